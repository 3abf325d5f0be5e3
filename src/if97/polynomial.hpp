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

// The powers x^Min .. x^Max, each built from x or 1/x by repeated multiplication. The table
// runs from x^0 outward (so it holds x^0 whether or not the range does) in four interleaved
// chains, four powers at a time from the four before: the chains of dependent products stay
// short and in registers.
template <int Min, int Max>
class PowerTable {
  static_assert(Min <= Max);
  // Each side of x^0 is filled in whole blocks of four.
  static constexpr int POSITIVE_SLOTS = ((Max > 0 ? Max : 0) / 4 + 1) * 4;
  static constexpr int NEGATIVE_SLOTS = Min < 0 ? (-Min / 4 + 1) * 4 : 0;

 public:
  explicit PowerTable(double x) {
    fill(&values_[NEGATIVE_SLOTS], x, POSITIVE_SLOTS, 1);
    if constexpr (NEGATIVE_SLOTS > 0) fill(&values_[NEGATIVE_SLOTS], 1 / x, NEGATIVE_SLOTS, -1);
  }

  double operator[](int k) const { return values_[NEGATIVE_SLOTS + k]; }

 private:
  // zero[step * k] = y^k for k = 0 .. slots - 1.
  static void fill(double* zero, double y, int slots, int step) {
    const double y2 = y * y;
    const double y4 = y2 * y2;
    double p0 = 1, p1 = y, p2 = y2, p3 = y2 * y;
    for (int k = 0; k < slots; k += 4) {
      zero[step * k] = p0;
      zero[step * (k + 1)] = p1;
      zero[step * (k + 2)] = p2;
      zero[step * (k + 3)] = p3;
      p0 *= y4;
      p1 *= y4;
      p2 *= y4;
      p3 *= y4;
    }
  }

  // x^-NEGATIVE_SLOTS .. x^(POSITIVE_SLOTS - 1); x^-NEGATIVE_SLOTS itself is never written.
  std::array<double, NEGATIVE_SLOTS + POSITIVE_SLOTS> values_;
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

// A term with its coefficient multiplied out by the exponent factors of the first and second
// derivatives, so that a sum and its derivatives cost one product of powers per term.
struct DerivativeTerm {
  int i;
  int j;
  double n, n_i, n_ii, n_j, n_jj, n_ij;  // n, n I, n I (I-1), n J, n J (J-1), n I J
};

template <std::size_t N>
constexpr std::array<DerivativeTerm, N> derivative_terms(const std::array<Term, N>& terms) {
  std::array<DerivativeTerm, N> result{};
  for (std::size_t k = 0; k < N; ++k) {
    const Term& t = terms[k];
    result[k] = {t.i,
                 t.j,
                 t.n,
                 t.n * t.i,
                 t.n * t.i * (t.i - 1),
                 t.n * t.j,
                 t.n * t.j * (t.j - 1),
                 t.n * t.i * t.j};
  }
  return result;
}

// sum n x^I y^J and the sums that give its first and second derivatives: multiplied by
// 1/x, 1/x^2, 1/y, 1/y^2 and 1/(x y) they are the derivatives by x, x x, y, y y and x y.
struct DerivativeSums {
  double value;
  double sum_i, sum_ii, sum_j, sum_jj, sum_ij;
};

template <const auto& Terms>
DerivativeSums derivative_sums(double x, double y) {
  static constexpr auto terms = derivative_terms(Terms);
  const IPowers<Terms> x_powers(x);
  const JPowers<Terms> y_powers(y);
  DerivativeSums sums{};
  for (const DerivativeTerm& t : terms) {
    const double powers = x_powers[t.i] * y_powers[t.j];
    sums.value += t.n * powers;
    sums.sum_i += t.n_i * powers;
    sums.sum_ii += t.n_ii * powers;
    sums.sum_j += t.n_j * powers;
    sums.sum_jj += t.n_jj * powers;
    sums.sum_ij += t.n_ij * powers;
  }
  return sums;
}

}  // namespace heatbal::if97::detail
