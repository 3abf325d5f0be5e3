#pragma once
// Building blocks of the IF97 sums: a coefficient term (I, J, n) and tables of integer powers
// built by repeated multiplication, so that no sum calls std::pow.

#include <algorithm>
#include <array>
#include <span>

namespace heatbal::if97::detail {

// One term n * x^I * y^J of a sum in two variables.
struct Term {
  int i;
  int j;
  double n;
};

// Smallest and largest exponent of the first (I) or second (J) variable in a table.
template <std::size_t N>
constexpr int min_i(const std::array<Term, N>& terms) {
  return std::ranges::min(terms, {}, &Term::i).i;
}
template <std::size_t N>
constexpr int max_i(const std::array<Term, N>& terms) {
  return std::ranges::max(terms, {}, &Term::i).i;
}
template <std::size_t N>
constexpr int min_j(const std::array<Term, N>& terms) {
  return std::ranges::min(terms, {}, &Term::j).j;
}
template <std::size_t N>
constexpr int max_j(const std::array<Term, N>& terms) {
  return std::ranges::max(terms, {}, &Term::j).j;
}

// The powers x^Min .. x^Max (Min <= 0 <= Max is not required), each built from x or 1/x by
// repeated multiplication.
template <int Min, int Max>
class PowerTable {
  static_assert(Min <= Max);

 public:
  explicit PowerTable(double x) {
    // Walk from x^0 outward in both directions, keeping the entries inside [Min, Max].
    double up = 1;
    for (int k = 0; k <= std::max(Max, 0); ++k) {
      if (k >= Min) values_[k - Min] = up;
      up *= x;
    }
    if constexpr (Min < 0) {
      const double inverse = 1 / x;
      double down = inverse;
      for (int k = -1; k >= Min; --k) {
        if (k <= Max) values_[k - Min] = down;
        down *= inverse;
      }
    }
  }

  double operator[](int k) const { return values_[k - Min]; }

 private:
  std::array<double, Max - Min + 1> values_{};
};

// A power table that covers the first (I) or second (J) exponents of a coefficient table.
template <const auto& Terms>
using IPowers = PowerTable<min_i(Terms), max_i(Terms)>;
template <const auto& Terms>
using JPowers = PowerTable<min_j(Terms), max_j(Terms)>;

// sum n x^I y^J over a table, the plain value of a backward equation.
template <const auto& Terms>
double evaluate_sum(double x, double y) {
  const IPowers<Terms> x_powers(x);
  const JPowers<Terms> y_powers(y);
  double sum = 0;
  for (const Term& term : Terms) sum += term.n * x_powers[term.i] * y_powers[term.j];
  return sum;
}

}  // namespace heatbal::if97::detail
