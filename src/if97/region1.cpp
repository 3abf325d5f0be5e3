// Region 1 of IAPWS-IF97: compressed liquid, from the Gibbs free energy gamma(pi, tau).

#include "basic_equations.hpp"
#include "polynomial.hpp"

namespace heatbal::if97::detail {

namespace {

constexpr double REDUCING_PRESSURE = 16.53;      // p* [MPa]
constexpr double REDUCING_TEMPERATURE = 1386.0;  // T* [K]
constexpr double PI_OFFSET = 7.1;                // gamma is a sum in (7.1 - pi)
constexpr double TAU_OFFSET = 1.222;             // and in (tau - 1.222)

// IAPWS R7-97(2012), Table 2: coefficients and exponents of gamma of region 1,
// gamma = sum n (7.1 - pi)^I (tau - 1.222)^J.
constexpr std::array<Term, 34> REGION1_TERMS{{
    {0, -2, 0.14632971213167},       {0, -1, -0.84548187169114},
    {0, 0, -3.756360367204},         {0, 1, 3.3855169168385},
    {0, 2, -0.95791963387872},       {0, 3, 0.15772038513228},
    {0, 4, -0.016616417199501},      {0, 5, 0.00081214629983568},
    {1, -9, 0.00028319080123804},    {1, -7, -0.00060706301565874},
    {1, -1, -0.018990068218419},     {1, 0, -0.032529748770505},
    {1, 1, -0.021841717175414},      {1, 3, -5.283835796993e-05},
    {2, -3, -0.00047184321073267},   {2, 0, -0.00030001780793026},
    {2, 1, 4.7661393906987e-05},     {2, 3, -4.4141845330846e-06},
    {2, 17, -7.2694996297594e-16},   {3, -4, -3.1679644845054e-05},
    {3, 0, -2.8270797985312e-06},    {3, 6, -8.5205128120103e-10},
    {4, -5, -2.2425281908e-06},      {4, -2, -6.5171222895601e-07},
    {4, 10, -1.4341729937924e-13},   {5, -8, -4.0516996860117e-07},
    {8, -11, -1.2734301741641e-09},  {8, -6, -1.7424871230634e-10},
    {21, -29, -6.8762131295531e-19}, {23, -31, 1.4478307828521e-20},
    {29, -38, 2.6335781662795e-23},  {30, -39, -1.1947622640071e-23},
    {31, -40, 1.8228094581404e-24},  {32, -41, -9.3537087292458e-26},
}};

}  // namespace

GibbsDerivatives region1_gibbs(double p, double T) {
  const double pi = p / REDUCING_PRESSURE;
  const double tau = REDUCING_TEMPERATURE / T;
  const double a = PI_OFFSET - pi;
  const double b = tau - TAU_OFFSET;
  const DerivativeSums sums = derivative_sums<REGION1_TERMS>(a, b);
  // d/dpi of (7.1 - pi)^I is -I (7.1 - pi)^(I-1).
  const double inverse_a = 1 / a;
  const double inverse_b = 1 / b;
  return GibbsDerivatives{
      .pi = pi,
      .tau = tau,
      .g = sums.value,
      .g_pi = -sums.sum_i * inverse_a,
      .g_pipi = sums.sum_ii * inverse_a * inverse_a,
      .g_tau = sums.sum_j * inverse_b,
      .g_tautau = sums.sum_jj * inverse_b * inverse_b,
      .g_pitau = -sums.sum_ij * inverse_a * inverse_b,
  };
}

double region1_enthalpy(double p, double T) {
  return gibbs_properties(region1_gibbs(p, T), p, T, Region::liquid).enthalpy;
}

double region1_entropy(double p, double T) {
  return gibbs_properties(region1_gibbs(p, T), p, T, Region::liquid).entropy;
}

}  // namespace heatbal::if97::detail
