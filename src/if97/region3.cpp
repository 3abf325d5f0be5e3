// Region 3 of IAPWS-IF97: the near-critical region, from the Helmholtz free energy
// phi(delta, tau) = n1 ln delta + sum n delta^I tau^J.

#include <cmath>

#include "basic_equations.hpp"
#include "heatbal/if97/constants.hpp"
#include "polynomial.hpp"

namespace heatbal::if97::detail {

namespace {

// IAPWS R7-97(2012), Table 30: coefficient n1 of the logarithmic term of region 3.
constexpr double LOG_DELTA_COEFFICIENT = 1.0658070028513;

// IAPWS R7-97(2012), Table 30: coefficients and exponents n, I, J of region 3, i = 2 to 40.
constexpr std::array<Term, 39> REGION3_TERMS{{
    {0, 0, -15.732845290239},     {0, 1, 20.944396974307},       {0, 2, -7.6867707878716},
    {0, 7, 2.6185947787954},      {0, 10, -2.808078114862},      {0, 12, 1.2053369696517},
    {0, 23, -0.0084566812812502}, {1, 2, -1.2654315477714},      {1, 6, -1.1524407806681},
    {1, 15, 0.88521043984318},    {1, 17, -0.64207765181607},    {2, 0, 0.38493460186671},
    {2, 2, -0.85214708824206},    {2, 6, 4.8972281541877},       {2, 7, -3.0502617256965},
    {2, 22, 0.039420536879154},   {2, 26, 0.12558408424308},     {3, 0, -0.2799932969871},
    {3, 2, 1.389979956946},       {3, 4, -2.018991502357},       {3, 16, -0.0082147637173963},
    {3, 26, -0.47596035734923},   {4, 0, 0.0439840744735},       {4, 2, -0.44476435428739},
    {4, 4, 0.90572070719733},     {4, 26, 0.70522450087967},     {5, 1, 0.10770512626332},
    {5, 3, -0.32913623258954},    {5, 26, -0.50871062041158},    {6, 0, -0.022175400873096},
    {6, 2, 0.094260751665092},    {6, 26, 0.16436278447961},     {7, 2, -0.013503372241348},
    {8, 26, -0.014834345352472},  {9, 2, 0.00057922953628084},   {9, 26, 0.0032308904703711},
    {10, 0, 8.0964802996215e-05}, {10, 1, -0.00016557679795037}, {11, 26, -4.4923899061815e-05},
}};

}  // namespace

HelmholtzDerivatives region3_helmholtz(double rho, double T) {
  const double delta = rho / CRITICAL_DENSITY;
  const double tau = CRITICAL_TEMPERATURE / T;
  const DerivativeSums sums = derivative_sums<REGION3_TERMS>(delta, tau);
  const double inverse_delta = 1 / delta;
  const double inverse_tau = 1 / tau;
  return HelmholtzDerivatives{
      .delta = delta,
      .tau = tau,
      .f = sums.value + LOG_DELTA_COEFFICIENT * std::log(delta),
      .f_delta = (LOG_DELTA_COEFFICIENT + sums.sum_i) * inverse_delta,
      .f_deltadelta = (sums.sum_ii - LOG_DELTA_COEFFICIENT) * inverse_delta * inverse_delta,
      .f_tau = sums.sum_j * inverse_tau,
      .f_tautau = sums.sum_jj * inverse_tau * inverse_tau,
      .f_deltatau = sums.sum_ij * inverse_delta * inverse_tau,
  };
}

// IAPWS R7-97(2012), Table 31: the properties in terms of phi.
Properties region3_properties(double rho, double T) {
  const HelmholtzDerivatives d = region3_helmholtz(rho, T);
  const double RT = GAS_CONSTANT * T;  // kJ/kg
  const double delta_f_delta = d.delta * d.f_delta;
  const double tau_f_tau = d.tau * d.f_tau;
  const double compressibility = 2 * delta_f_delta + d.delta * d.delta * d.f_deltadelta;
  const double cross = delta_f_delta - d.delta * d.tau * d.f_deltatau;
  const double tau_squared_f_tautau = d.tau * d.tau * d.f_tautau;
  // rho R T with R in kJ/(kg K) is in kPa: 1e-3 for MPa.
  const double p = rho * RT * delta_f_delta * 1e-3;
  const double cp = GAS_CONSTANT * (-tau_squared_f_tautau + cross * cross / compressibility);
  const double w_squared = RT * 1e3 * (compressibility - cross * cross / tau_squared_f_tautau);
  return Properties{
      .pressure = p,
      .temperature = T,
      .specific_volume = 1 / rho,
      .enthalpy = RT * (tau_f_tau + delta_f_delta),
      .entropy = GAS_CONSTANT * (tau_f_tau - d.f),
      .internal_energy = RT * tau_f_tau,
      .isobaric_heat_capacity = cp,
      .speed_of_sound = std::sqrt(w_squared),
      .region = Region::near_critical,
  };
}

}  // namespace heatbal::if97::detail
