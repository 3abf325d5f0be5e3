/*
 * Reads sweep texts into ranges, checks that the ranges together make a countable study, and
 * produces the cases of their grid one by one. A case is computed from its index alone, so nothing
 * is stored per case and the only state that moves is the index of the next one. Ranges should
 * pass the parser and then the joint check before cases are built from them, since the case count
 * is multiplied up there without an overflow test.
 */
#include "study/sweep_cases.hpp"

#include <charconv>
#include <limits>

#include "console/number_form.hpp"
#include "form/form_operations.hpp"
#include "form/read_back_text.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal {

namespace {

// Sweeps larger than this are refused: far beyond any study's running time, and every case
// number stays exact in a double.
constexpr std::int64_t MAX_STUDY_CASES = std::int64_t{1} << 50;

// A whole number written in decimal digits only.
std::optional<std::int64_t> digits_value(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts a leading minus and stops quietly at the first character that is no digit,
  // so "-5" and "5x" need the tests for the sign and the end. A number too large for 64 bits
  // arrives as an error.
  if (text.empty() || text.front() == '-' || error != std::errc{} ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// A sweep end: a number as the read-back reads it, taken in double.
std::variant<double, std::string> end_value(std::string_view text, const char* which) {
  const std::string quoted = std::string(which) + " '" + std::string(text) + "'";
  if (!is_whole_number_text(text)) return quoted + " is not a number";
  // The sweep's values are narrowed to float later, so an end that single precision cannot hold is
  // refused here although it is kept as a double.
  if (!read_back_number(text)) return quoted + " is beyond the single-precision range";
  return parse_number(text);
}

}  // namespace

float SweepRange::value(std::int64_t i) const {
  // From 0 to 10 with a count of 5, i = 1 gives 0 + 1 * 10 / 4 = 2.5, while i = 4 returns 10
  // without the formula, whose rounding might miss it. This test also keeps a count of 1 from
  // dividing by zero.
  if (i == count - 1) return static_cast<float>(to);
  return static_cast<float>(from +
                            static_cast<double>(i) * (to - from) / static_cast<double>(count - 1));
}

std::variant<SweepRange, std::string> parse_sweep_range(std::string_view text) {
  const std::string expected = "expected N=FROM:TO:COUNT, got '" + std::string(text) + "'";
  const std::size_t equals = text.find('=');
  const std::size_t first_colon = text.find(':', equals == std::string_view::npos ? 0 : equals);
  // A missing first colon is passed on as npos, because npos + 1 wraps to 0 and would restart the
  // search at the beginning. The test below therefore catches either missing colon through
  // second_colon alone.
  const std::size_t second_colon =
      first_colon == std::string_view::npos ? first_colon : text.find(':', first_colon + 1);
  if (equals == std::string_view::npos || second_colon == std::string_view::npos ||
      text.find(':', second_colon + 1) != std::string_view::npos) {
    return expected;
  }

  SweepRange range;
  const std::optional<std::int64_t> field = digits_value(text.substr(0, equals));
  if (!field || *field < 1 || *field > MAX_FIELDS) {
    return "the field must be a number 1 to " + std::to_string(MAX_FIELDS) + ", got '" +
           std::string(text.substr(0, equals)) + "'";
  }
  range.field = static_cast<int>(*field);

  const auto from = end_value(text.substr(equals + 1, first_colon - equals - 1), "FROM");
  if (const auto* problem = std::get_if<std::string>(&from)) return *problem;
  const auto to = end_value(text.substr(first_colon + 1, second_colon - first_colon - 1), "TO");
  if (const auto* problem = std::get_if<std::string>(&to)) return *problem;
  // The ends are not compared: FROM may exceed TO, which gives a falling sweep, and equal ends
  // repeat one value.
  range.from = std::get<double>(from);
  range.to = std::get<double>(to);

  const std::string_view count_text = text.substr(second_colon + 1);
  const std::optional<std::int64_t> count = digits_value(count_text);
  if (!count || *count < 2 || *count > MAX_STUDY_CASES) {
    return "COUNT must be a whole number of at least 2, got '" + std::string(count_text) + "'";
  }
  range.count = *count;
  return range;
}

std::optional<std::string> sweep_problem(const std::vector<SweepRange>& ranges) {
  if (ranges.size() == 2 && ranges[0].field == ranges[1].field) {
    return "field " + std::to_string(ranges[0].field) + " is swept twice";
  }
  std::int64_t cases = 1;
  for (const SweepRange& range : ranges) {
    // Dividing the limit instead of multiplying the counts avoids overflow. Two counts of 2^26 are
    // refused, since 2^50 / 2^26 is only 2^24; two of 2^25 just fit.
    if (range.count > MAX_STUDY_CASES / cases) {
      return "the sweeps make more than " + std::to_string(MAX_STUDY_CASES) + " cases";
    }
    cases *= range.count;
  }
  return std::nullopt;
}

std::vector<int> sweep_fields(const std::vector<SweepRange>& ranges) {
  std::vector<int> fields;
  for (const SweepRange& range : ranges) fields.push_back(range.field);
  return fields;
}

// The loop reads the member, as the parameter has been moved from. Without ranges the count stays
// 1: a single case with no values.
SweepCases::SweepCases(std::vector<SweepRange> ranges) : ranges_(std::move(ranges)) {
  for (const SweepRange& range : ranges_) case_count_ *= range.count;
}

StudyCase SweepCases::case_at(std::int64_t index) const {
  StudyCase study_case;
  case_into(index, study_case);
  return study_case;
}

void SweepCases::case_into(std::int64_t index, StudyCase& into) const {
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, index + 1);
  // to_chars writes no terminating zero, so the name's end comes from written.ptr.
  into.name.assign(digits, written.ptr);
  into.input_error.clear();
  into.values.resize(ranges_.size());
  // The last range varies fastest.
  std::int64_t rest = index;
  // Takes the index apart like a number whose digits have the ranges' counts as bases. With counts
  // 3 and 4, index 7 gives 7 % 4 = 3 for the last range, then 7 / 4 = 1 for the first. values[k]
  // belongs to ranges_[k], the order sweep_fields() uses too.
  for (std::size_t k = ranges_.size(); k-- > 0;) {
    into.values[k] = ranges_[k].value(rest % ranges_[k].count);
    rest /= ranges_[k].count;
  }
}

// Shares next_index_ with next(), so calls to the two can be mixed without repeating or skipping a
// case. At the end `into` is left as it was.
bool SweepCases::next_into(StudyCase& into) {
  if (next_index_ >= case_count_) return false;
  case_into(next_index_++, into);
  return true;
}

std::optional<StudyCase> SweepCases::next() {
  if (next_index_ >= case_count_) return std::nullopt;
  return case_at(next_index_++);
}

}  // namespace heatbal
