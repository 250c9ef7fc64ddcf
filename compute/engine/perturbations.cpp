/*
 * Evaluates the mutual perturbations of the giant planets as trigonometric sums and applies them
 * to orbital elements. What the planets share at one instant is prepared once:
 * PreparePerturbations turns t into arguments and those into a flat array of sines and cosines,
 * which the four planet methods then read. Jupiter and Saturn are summed from tables whose factors
 * were resolved to array positions at compile time; Uranus and Neptune are written out as
 * formulas. The resulting Perturbation goes to ApplyPerturbation, which alone changes elements. No
 * state is kept between calls.
 */
#include "compute/engine/perturbations.h"

#include "compute/engine/angle_sums.h"
#include "compute/engine/perturbation_tables.h"
#include "compute/angles.h"

namespace miradone {

namespace {
using namespace perturbation_terms;

// The total length of the eight tables is fixed, so a single lost row stops the build; a
// deliberate change of length must change 207 too.
static_assert(std::size(JUPITER_A) + std::size(JUPITER_B) + std::size(JUPITER_DELTA_E) + std::size(JUPITER_DELTA_A) +
                  std::size(SATURN_A) + std::size(SATURN_B) + std::size(SATURN_DELTA_E) + std::size(SATURN_DELTA_A) ==
              207);
static_assert(WithinPreparedMultiples(JUPITER_A) && WithinPreparedMultiples(JUPITER_B) &&
              WithinPreparedMultiples(JUPITER_DELTA_E) && WithinPreparedMultiples(JUPITER_DELTA_A) &&
              WithinPreparedMultiples(SATURN_A) && WithinPreparedMultiples(SATURN_B) &&
              WithinPreparedMultiples(SATURN_DELTA_E) && WithinPreparedMultiples(SATURN_DELTA_A));
// Positions are packed as argument * 6 + multiple, so a multiple of 6 would run into the next
// argument: multiple 6 of argument 0 has position 6, which is multiple 0 of argument 1. The
// highest that fits is 5.
constexpr bool MultiplesFit() {
  if (ARGUMENT_COUNT != PerturbationMultiples::ARGUMENTS) return false;
  for (int m : MAX_MULTIPLE) {
    if (m >= PerturbationMultiples::SLOTS) return false;
  }
  return true;
}
static_assert(MultiplesFit());

// A term with its factors resolved to positions in PerturbationMultiples; a missing second
// factor is the cosine of multiple 0, the value 1, and multiplying by it is exact.
struct ResolvedTerm {
  perturbation_terms::Coefficient coefficient;
  uint8_t first, second;
};
// Runs only at compile time, so that a sum needs no position arithmetic. The largest position is
// (5 + 4) * 6 + 5 = 59, well within uint8_t; the cosine of 2 zeta, for example, is at (5 + 2) * 6
// + 2 = 44.
template <std::size_t N>
consteval std::array<ResolvedTerm, N> Resolve(const PerturbationTerm (&table)[N]) {
  std::array<ResolvedTerm, N> resolved{};
  for (std::size_t i = 0; i < N; ++i) {
    const perturbation_terms::Factor& f = table[i].factor;
    const perturbation_terms::Trig second = f.second.of.multiple != 0 ? f.second : perturbation_terms::Trig{true, {}};
    resolved[i] = {table[i].coefficient,
                   static_cast<uint8_t>(PerturbationMultiples::Position(f.first.cosine, f.first.of.argument,
                                                                        f.first.of.multiple)),
                   static_cast<uint8_t>(PerturbationMultiples::Position(second.cosine, second.of.argument,
                                                                        second.of.multiple))};
  }
  return resolved;
}

// Terms are added in table order; reordering the rows can change the last bits of the result.
template <std::size_t N>
double Sum(const std::array<ResolvedTerm, N>& table, double nu, const PerturbationMultiples& trig) {
  double sum = 0;
  for (const ResolvedTerm& term : table) {
    const double value = EvaluateCoefficient(term.coefficient, nu) * trig.value[term.first] * trig.value[term.second];
    sum = sum + value;
  }
  return sum;
}

template <std::size_t NA, std::size_t NB, std::size_t NE, std::size_t ND>
Perturbation Evaluate(const PerturbationMultiples& trig, double nu, const std::array<ResolvedTerm, NA>& a,
                      const std::array<ResolvedTerm, NB>& b, const std::array<ResolvedTerm, NE>& deltaE,
                      const std::array<ResolvedTerm, ND>& deltaA) {
  Perturbation p;
  p.a = Sum(a, nu, trig);
  p.b = Sum(b, nu, trig);
  // The tables give deltaE in units of 1e-7 and deltaA in units of 1e-6, so a deltaE sum of 3000
  // becomes 0.0003. A and B are used as summed.
  p.deltaE = Sum(deltaE, nu, trig) / 1e7;
  p.deltaA = Sum(deltaA, nu, trig) / 1e6;
  return p;
}

constexpr auto JUPITER_A_TERMS = Resolve(JUPITER_A);
constexpr auto JUPITER_B_TERMS = Resolve(JUPITER_B);
constexpr auto JUPITER_DELTA_E_TERMS = Resolve(JUPITER_DELTA_E);
constexpr auto JUPITER_DELTA_A_TERMS = Resolve(JUPITER_DELTA_A);
constexpr auto SATURN_A_TERMS = Resolve(SATURN_A);
constexpr auto SATURN_B_TERMS = Resolve(SATURN_B);
constexpr auto SATURN_DELTA_E_TERMS = Resolve(SATURN_DELTA_E);
constexpr auto SATURN_DELTA_A_TERMS = Resolve(SATURN_DELTA_A);

// The four tables are told apart by their place in the call alone: each size is deduced, so a
// swapped pair would still compile.
Perturbation EvaluateJupiter(const PerturbationMultiples& trig, double nu) {
  return Evaluate(trig, nu, JUPITER_A_TERMS, JUPITER_B_TERMS, JUPITER_DELTA_E_TERMS, JUPITER_DELTA_A_TERMS);
}
Perturbation EvaluateSaturn(const PerturbationMultiples& trig, double nu) {
  return Evaluate(trig, nu, SATURN_A_TERMS, SATURN_B_TERMS, SATURN_DELTA_E_TERMS, SATURN_DELTA_A_TERMS);
}
}  // namespace

PerturbationArgumentSet PerturbationArguments(double t) {
  PerturbationArgumentSet a;
  a.nu = t / 5 + 0.1;
  a.p = 237.47555 + 3034.9061 * t;
  a.q = 265.9165 + 1222.1139 * t;
  a.s = 243.51721 + 428.4677 * t;
  // V and W are slow combinations of faster angles: per century V moves 5 * 1222.1139 - 2 *
  // 3034.9061 = 40.7573 degrees, and W 22.5319. They need p, q and s from above.
  a.v = 5 * a.q - 2 * a.p;
  a.w = 2 * a.p - 6 * a.q + 3 * a.s;
  a.zeta = a.q - a.p;
  a.psi = a.s - a.q;
  return a;
}

// Takes one SinCosDeg per argument; the higher multiples follow by angle addition, 3x from 2x and
// x.
PerturbationMultiples PrepareMultiples(const PerturbationArgumentSet& a) {
  PerturbationMultiples m{};
  // This order is the argument numbering by which the positions are formed, so it must not change
  // on its own.
  const std::array<double, ARGUMENT_COUNT> value = {a.v, a.w, a.zeta, a.psi, a.q};
  for (int arg = 0; arg < ARGUMENT_COUNT; ++arg) {
    m.value[PerturbationMultiples::Position(false, arg, 0)] = 0;
    m.value[PerturbationMultiples::Position(true, arg, 0)] = 1;
    const SinCos angle = SinCosDeg(value[arg]);
    SinCos multiple = angle;
    for (int k = 1; k <= MAX_MULTIPLE[arg]; ++k) {
      // Slot 1 takes the angle itself; adding already at k = 1 would store 2x there and shift the
      // later multiples.
      if (k > 1) multiple = AngleSum(multiple, angle);
      m.value[PerturbationMultiples::Position(false, arg, k)] = multiple.sin;
      m.value[PerturbationMultiples::Position(true, arg, k)] = multiple.cos;
    }
  }
  return m;
}

PerturbationTrig PreparePerturbations(double t) {
  PerturbationTrig trig;
  trig.t = t;
  trig.arguments = PerturbationArguments(t);
  trig.multiples = PrepareMultiples(trig.arguments);
  const double s = trig.arguments.s;
  trig.g = 83.76922 + 218.4901 * t;
  // H is slow as well, 2 * 218.4901 - 428.4677 = 8.5125 degrees per century. It may be negative:
  // at t = 0 it is -75.97877.
  trig.h = 2 * trig.g - s;
  trig.theta = trig.g - s;
  const SinCos h = SinCosDeg(trig.h);
  const SinCos twoH = AngleSum(h, h);
  trig.sinH = h.sin;
  trig.cosH = h.cos;
  trig.sin2H = twoH.sin;
  trig.cos2H = twoH.cos;
  trig.sin2Theta = SinDeg(2 * trig.theta);
  return trig;
}

Perturbation JupiterPerturbations(const PerturbationTrig& trig) {
  return EvaluateJupiter(trig.multiples, trig.arguments.nu);
}
Perturbation SaturnPerturbations(const PerturbationTrig& trig) {
  return EvaluateSaturn(trig.multiples, trig.arguments.nu);
}

Perturbation UranusPerturbations(const PerturbationTrig& trig) {
  const PerturbationArgumentSet& arg = trig.arguments;
  const double t = trig.t;
  const double nu = arg.nu, s = arg.s;
  // This zeta is S - P, not the Q - P kept in the arguments; eta equals the psi kept there.
  const double zeta = s - arg.p;
  const double eta = s - arg.q;
  const double theta = trig.theta;
  const double sinH = trig.sinH, cosH = trig.cosH, sin2H = trig.sin2H, cos2H = trig.cos2H;
  const double sinW = trig.multiples.Sine(perturbation_terms::W, 1);  // SinDeg(1 * W), the same value

  Perturbation p;
  p.a = (0.864319 - 0.001583 * nu) * sinH + (0.082222 - 0.006833 * nu) * cosH + 0.036017 * sin2H -
        0.003019 * cos2H + 0.008122 * sinW;
  p.b = 0.120303 * sinH + (0.019472 - 0.000947 * nu) * cosH + 0.006197 * sin2H;
  p.deltaE = ((163 * nu - 3349) * sinH + 20981 * cosH + 1311 * cos2H) / 1e7;
  p.deltaA = -0.003825 * cosH;
  // Uranus gets its mean anomaly from this polynomial, not from a mean longitude. It is not
  // reduced: t = 1 gives 501.027969.
  p.meanAnomaly = 72.64878 + 428.37911 * t + 0.000079 * (t * t);
  // Belongs to the final longitude, not to the elements, so ApplyPerturbation ignores it and the
  // caller has to add it.
  p.longitudeCorrection = (0.010122 - 0.000988 * nu) * SinDeg(s + eta) +
                          (-0.038581 + 0.002031 * nu - 0.00191 * (nu * nu)) * CosDeg(s + eta) +
                          (0.034964 - 0.001038 * nu + 0.000868 * (nu * nu)) * CosDeg(2 * s + eta) +
                          0.005594 * SinDeg(s + 3 * theta) - 0.014808 * SinDeg(zeta) - 0.005794 * SinDeg(eta) +
                          0.002347 * CosDeg(eta) + 0.009872 * SinDeg(theta) + 0.008803 * trig.sin2Theta -
                          0.004308 * SinDeg(3 * theta);
  return p;
}

Perturbation NeptunePerturbations(const PerturbationTrig& trig) {
  const PerturbationArgumentSet& arg = trig.arguments;
  const double t = trig.t;
  const double nu = arg.nu;
  const double g = trig.g;
  // For Neptune zeta and eta are measured from G, where Uranus measures them from S.
  const double zeta = g - arg.p;
  const double eta = g - arg.q;
  const double sinH = trig.sinH, cosH = trig.cosH, sin2H = trig.sin2H, cos2H = trig.cos2H;
  const double sin2Theta = trig.sin2Theta;

  Perturbation p;
  p.a = (-0.589833 + 0.001089 * nu) * sinH + (-0.056094 + 0.004658 * nu) * cosH - 0.024286 * sin2H;
  p.b = 0.024039 * sinH - 0.025303 * cosH + 0.006206 * sin2H - 0.005992 * cos2H;
  p.deltaE = (4389 * sinH + 1129 * sin2H + 4262 * cosH + 1089 * cos2H) / 1e7;
  p.deltaA = (-817 * sinH + 8189 * cosH + 781 * cos2H) / 1e6;
  p.meanAnomaly = 37.73063 + 218.46134 * t - 0.00007 * (t * t);
  p.longitudeCorrection = -0.009556 * SinDeg(zeta) - 0.005178 * SinDeg(eta) + 0.002572 * sin2Theta -
                          0.002972 * CosDeg(2 * trig.theta) * SinDeg(g) - 0.002833 * sin2Theta * CosDeg(g);
  return p;
}

// B / e is taken from the mean anomaly and added to the perihelion argument, so their sum changes
// by A alone. With e = 0.05, A = 0.3 and B = 0.01, B / e is 0.2: the anomaly gains 0.1 and the
// perihelion 0.2, together 0.3. The eccentricity must not be 0.
OrbitalElements ApplyPerturbation(OrbitalElements elements, double m0, const Perturbation& perturbation) {
  // Kept aside because both divisions need the eccentricity before deltaE is added.
  const double e = elements.eccentricity;
  elements.meanAnomaly = m0 + perturbation.a - perturbation.b / e;
  elements.perihelionArgument = elements.perihelionArgument + perturbation.b / e;
  elements.eccentricity = e + perturbation.deltaE;
  elements.semiMajorAxis = elements.semiMajorAxis + perturbation.deltaA * ASTRONOMICAL_UNIT_KM;
  return elements;
}

}  // namespace miradone
