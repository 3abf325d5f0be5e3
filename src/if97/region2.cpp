// Region 2 of IAPWS-IF97: steam, from the Gibbs free energy gamma = gamma0 + gammar.

#include <cmath>

#include "basic_equations.hpp"
#include "polynomial.hpp"

namespace heatbal::if97::detail {

namespace {

constexpr double REDUCING_PRESSURE = 1.0;       // p* [MPa]
constexpr double REDUCING_TEMPERATURE = 540.0;  // T* [K]
constexpr double TAU_OFFSET = 0.5;              // the residual part is a sum in (tau - 0.5)

// One term n0 tau^J0 of the ideal-gas part.
struct IdealGasTerm {
  int j;
  double n;
};

// IAPWS R7-97(2012), Table 10: coefficients and exponents of the ideal-gas part of region 2,
// gamma0 = ln pi + sum n0 tau^J0.
constexpr std::array<IdealGasTerm, 9> REGION2_IDEAL_GAS_TERMS{{
    {0, -9.6927686500217},
    {1, 10.086655968018},
    {-5, -0.005608791128302},
    {-4, 0.071452738081455},
    {-3, -0.40710498223928},
    {-2, 1.4240819171444},
    {-1, -4.383951131945},
    {2, -0.28408632460772},
    {3, 0.021268463753307},
}};

// IAPWS R7-97(2012), Table 11: coefficients and exponents of the residual part of region 2,
// gammar = sum n pi^I (tau - 0.5)^J.
constexpr std::array<Term, 43> REGION2_RESIDUAL_TERMS{{
    {1, 0, -0.0017731742473213},    {1, 1, -0.017834862292358},     {1, 2, -0.045996013696365},
    {1, 3, -0.057581259083432},     {1, 6, -0.05032527872793},      {2, 1, -3.3032641670203e-05},
    {2, 2, -0.00018948987516315},   {2, 4, -0.0039392777243355},    {2, 7, -0.043797295650573},
    {2, 36, -2.6674547914087e-05},  {3, 0, 2.0481737692309e-08},    {3, 1, 4.3870667284435e-07},
    {3, 3, -3.227767723857e-05},    {3, 6, -0.0015033924542148},    {3, 35, -0.040668253562649},
    {4, 1, -7.8847309559367e-10},   {4, 2, 1.2790717852285e-08},    {4, 3, 4.8225372718507e-07},
    {5, 7, 2.2922076337661e-06},    {6, 3, -1.6714766451061e-11},   {6, 16, -0.0021171472321355},
    {6, 35, -23.895741934104},      {7, 0, -5.905956432427e-18},    {7, 11, -1.2621808899101e-06},
    {7, 25, -0.038946842435739},    {8, 8, 1.1256211360459e-11},    {8, 36, -8.2311340897998},
    {9, 13, 1.9809712802088e-08},   {10, 4, 1.0406965210174e-19},   {10, 10, -1.0234747095929e-13},
    {10, 14, -1.0018179379511e-09}, {16, 29, -8.0882908646985e-11}, {16, 50, 0.10693031879409},
    {18, 57, -0.33662250574171},    {20, 20, 8.9185845355421e-25},  {20, 35, 3.0629316876232e-13},
    {20, 48, -4.2002467698208e-06}, {21, 21, -5.9056029685639e-26}, {22, 53, 3.7826947613457e-06},
    {23, 39, -1.2768608934681e-15}, {24, 26, 7.3087610595061e-29},  {24, 40, 5.5414715350778e-17},
    {24, 58, -9.436970724121e-07},
}};

}  // namespace

GibbsDerivatives region2_gibbs(double p, double T) {
  const double pi = p / REDUCING_PRESSURE;
  const double tau = REDUCING_TEMPERATURE / T;
  const double inverse_pi = 1 / pi;

  // Ideal-gas part: its pi-dependence is ln pi alone.
  const PowerTable<-7, 3> tau_powers(tau);
  double g0 = std::log(pi), g0_tau = 0, g0_tautau = 0;
  for (const IdealGasTerm& t : REGION2_IDEAL_GAS_TERMS) {
    g0 += t.n * tau_powers[t.j];
    g0_tau += t.n * t.j * tau_powers[t.j - 1];
    g0_tautau += t.n * t.j * (t.j - 1) * tau_powers[t.j - 2];
  }

  // Residual part.
  const double b = tau - TAU_OFFSET;
  const DerivativeSums sums = derivative_sums<REGION2_RESIDUAL_TERMS>(pi, b);
  const double inverse_b = 1 / b;
  return GibbsDerivatives{
      .pi = pi,
      .tau = tau,
      .g = g0 + sums.value,
      .g_pi = inverse_pi + sums.sum_i * inverse_pi,
      .g_pipi = -inverse_pi * inverse_pi + sums.sum_ii * inverse_pi * inverse_pi,
      .g_tau = g0_tau + sums.sum_j * inverse_b,
      .g_tautau = g0_tautau + sums.sum_jj * inverse_b * inverse_b,
      .g_pitau = sums.sum_ij * inverse_pi * inverse_b,
  };
}

double region2_enthalpy(double p, double T) {
  return gibbs_properties(region2_gibbs(p, T), p, T, Region::vapour).enthalpy;
}

double region2_entropy(double p, double T) {
  return gibbs_properties(region2_gibbs(p, T), p, T, Region::vapour).entropy;
}

}  // namespace heatbal::if97::detail
