#include "heatbal/chart/ticks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace heatbal::chart {

namespace {

// Tick labels switch to exponent form beyond these magnitudes.
constexpr double LARGEST_FIXED_FORM = 1e7;
constexpr double SMALLEST_FIXED_FORM_STEP = 1e-5;

// Two bounds closer than this, relative to their magnitude, are one value.
constexpr double SINGLE_VALUE_RELATIVE_SPAN = 1e-12;

// 10 to the power k, as exact as a double allows for either sign of k.
double power_of_ten(int k) {
  double value = 1;
  for (int i = 0; i < std::abs(k); ++i) value *= 10;
  return value;
}

// multiplier x 10^k, rounded once: the nearest double to the round value.
double round_value(double multiplier, int k) {
  return k >= 0 ? multiplier * power_of_ten(k) : multiplier / power_of_ten(-k);
}

void check_finite(double low, double high) {
  if (!std::isfinite(low) || !std::isfinite(high)) {
    throw std::invalid_argument("axis range bounds must be finite numbers");
  }
}

// Decimals of multiplier x 10^k written exactly.
int decimals_of(double multiplier, int k) {
  const int fraction_digits = multiplier == 2.5 ? 1 : 0;
  return std::max(0, fraction_digits - k);
}

bool needs_exponent_form(const std::vector<double>& values, double step) {
  double largest = 0;
  for (const double value : values) largest = std::max(largest, std::fabs(value));
  return largest >= LARGEST_FIXED_FORM || step < SMALLEST_FIXED_FORM_STEP;
}

}  // namespace

Ticks linear_ticks(double low, double high, int target) {
  check_finite(low, high);
  if (low > high) std::swap(low, high);
  target = std::max(target, 2);
  const double magnitude = std::max(std::fabs(low), std::fabs(high));
  if (high - low <= magnitude * SINGLE_VALUE_RELATIVE_SPAN) {
    const double half = magnitude == 0 ? 1 : magnitude * 0.1;
    low -= half;
    high += half;
  }
  const double span = high - low;
  if (!std::isfinite(span)) throw std::invalid_argument("axis range too wide");

  const double raw_step = span / target;
  int k = static_cast<int>(std::floor(std::log10(raw_step)));
  // The smallest round step at least the raw one.
  constexpr std::array<double, 5> MULTIPLIERS = {1, 2, 2.5, 5, 10};
  double multiplier = 10;
  for (const double candidate : MULTIPLIERS) {
    if (round_value(candidate, k) >= raw_step) {
      multiplier = candidate;
      break;
    }
  }
  if (multiplier == 10) {
    multiplier = 1;
    k += 1;
  }
  const double step = round_value(multiplier, k);

  double first = std::floor(low / step);
  if ((first + 1) * step <= low) first += 1;
  double last = std::ceil(high / step);
  if ((last - 1) * step >= high) last -= 1;

  Ticks ticks;
  for (double index = first; index <= last; index += 1) {
    ticks.values.push_back(round_value(index * multiplier, k));
  }
  ticks.decimals = decimals_of(multiplier, k);
  ticks.exponent_form = needs_exponent_form(ticks.values, step);
  return ticks;
}

Ticks logarithmic_ticks(double low, double high, int target) {
  check_finite(low, high);
  if (low <= 0 || high <= 0) {
    throw std::invalid_argument("a logarithmic axis needs bounds above 0");
  }
  if (low > high) std::swap(low, high);
  target = std::max(target, 2);
  const int low_decade = static_cast<int>(std::floor(std::log10(low)));
  const int high_decade = static_cast<int>(std::ceil(std::log10(high)));
  const double decades = std::log10(high) - std::log10(low);

  // The round values m x 10^k of one set from the largest at or below low to the smallest at
  // or above high.
  const auto covering = [&](std::initializer_list<double> multipliers, int decade_step) {
    std::vector<double> all;
    const int from =
        static_cast<int>(std::floor(double(low_decade - 1) / decade_step)) * decade_step;
    for (int k = from; k <= high_decade + decade_step; k += decade_step) {
      for (const double m : multipliers) all.push_back(round_value(m, k));
    }
    std::sort(all.begin(), all.end());
    std::vector<double> values;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const bool below_next = i + 1 < all.size() && all[i + 1] <= low;
      const bool above_previous = i > 0 && all[i - 1] >= high;
      if (!below_next && !above_previous) values.push_back(all[i]);
    }
    return values;
  };
  const auto finish = [](std::vector<double> values) {
    Ticks ticks;
    int decimals = 0;
    for (const double value : values) {
      const int k = static_cast<int>(std::floor(std::log10(value) + 1e-9));
      decimals = std::max(decimals, std::max(0, -k));
    }
    const double smallest = values.front();
    ticks.decimals = decimals;
    ticks.own_decimals = true;
    ticks.exponent_form = needs_exponent_form(values, smallest);
    ticks.values = std::move(values);
    return ticks;
  };

  if (decades > target / 2.0) {
    const int decade_step =
        std::max(1, static_cast<int>(std::ceil((high_decade - low_decade) / double(target))));
    return finish(covering({1}, decade_step));
  }
  const std::size_t most = static_cast<std::size_t>(2 * target);
  for (const auto& multipliers : {std::initializer_list<double>{1, 2, 5},
                                  std::initializer_list<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}}) {
    std::vector<double> values = covering(multipliers, 1);
    if (values.size() >= 3 && values.size() <= most) return finish(std::move(values));
  }
  // Within a factor of a few: linear ticks read best, as long as they stay above 0.
  Ticks linear = linear_ticks(low, high, target);
  if (linear.values.front() > 0) return linear;
  return finish(covering({1, 2, 3, 4, 5, 6, 7, 8, 9}, 1));
}

std::string tick_text(double value, const Ticks& ticks) {
  char text[64];
  if (ticks.exponent_form) {
    // The shortest text that reads back as the value.
    for (int precision = 1; precision <= 17; ++precision) {
      std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
      if (std::strtod(text, nullptr) == value) break;
    }
    return text;
  }
  int decimals = ticks.decimals;
  if (ticks.own_decimals) {
    // The fewest decimals that still give the value to nine significant digits.
    decimals = 0;
    while (decimals < ticks.decimals) {
      std::snprintf(text, sizeof text, "%.*f", decimals, value);
      if (std::fabs(std::strtod(text, nullptr) - value) <= std::fabs(value) * 1e-9) break;
      ++decimals;
    }
  }
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string result = text;
  if (result.front() == '-' && result.find_first_not_of("-0.") == std::string::npos) {
    result.erase(0, 1);
  }
  return result;
}

}  // namespace heatbal::chart
