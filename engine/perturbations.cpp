/*
 * Computes how the giant planets disturb the orbits of Jupiter, Saturn, Uranus and Neptune at a
 * time t, and applies the result to a set of orbital elements. Jupiter and Saturn are summed from
 * coefficient tables over prepared sines and cosines; Uranus and Neptune use short formulas
 * written out in code. PreparePerturbations gathers the shared angles and their sines once, so
 * that its result can serve all four planets at the same t, while the overloads that take t or the
 * bare arguments prepare their own on each call.
 */
#include "engine/perturbation_tables.h"
#include "engine/planets.h"
#include "timehouses/angles.h"

namespace miradone {

namespace {
using namespace perturbation_terms;

// Pins the total number of rows, so that one lost or added in editing stops the build; a row moved
// between tables goes unnoticed.
static_assert(std::size(JUPITER_A) + std::size(JUPITER_B) + std::size(JUPITER_DELTA_E) + std::size(JUPITER_DELTA_A) +
                  std::size(SATURN_A) + std::size(SATURN_B) + std::size(SATURN_DELTA_E) + std::size(SATURN_DELTA_A) ==
              207);
// The lookup in Of has no range check, and a multiple that PrepareMultiples did not fill would be
// read as 0 and silently drop its term.
static_assert(WithinPreparedMultiples(JUPITER_A) && WithinPreparedMultiples(JUPITER_B) &&
              WithinPreparedMultiples(JUPITER_DELTA_E) && WithinPreparedMultiples(JUPITER_DELTA_A) &&
              WithinPreparedMultiples(SATURN_A) && WithinPreparedMultiples(SATURN_B) &&
              WithinPreparedMultiples(SATURN_DELTA_E) && WithinPreparedMultiples(SATURN_DELTA_A));
// The largest multiple is itself used as an index, so a maximum of 5 needs six columns.
constexpr bool MultiplesFit() {
  if (ARGUMENT_COUNT != std::size(PerturbationMultiples{}.sine)) return false;
  for (int m : MAX_MULTIPLE) {
    if (m >= static_cast<int>(std::size(PerturbationMultiples{}.sine[0]))) return false;
  }
  return true;
}
static_assert(MultiplesFit());

// The prepared sine or cosine of one factor of a term.
double Of(const PerturbationMultiples& m, const perturbation_terms::Trig& trig) {
  return trig.cosine ? m.cosine[trig.of.argument][trig.of.multiple] : m.sine[trig.of.argument][trig.of.multiple];
}

template <std::size_t N>
double Sum(const PerturbationTerm (&table)[N], double nu, const PerturbationMultiples& trig) {
  double sum = 0;
  for (const PerturbationTerm& term : table) {
    double value = EvaluateCoefficient(term.coefficient, nu) * Of(trig, term.factor.first);
    // Multiple 0 marks a term with a single factor. It has to be skipped, since the prepared sine
    // of multiple 0 is 0 and would wipe out the term.
    if (term.factor.second.of.multiple != 0) value = value * Of(trig, term.factor.second);
    sum = sum + value;
  }
  return sum;
}

template <std::size_t NA, std::size_t NB, std::size_t NE, std::size_t ND>
Perturbation Evaluate(const PerturbationMultiples& trig, double nu, const PerturbationTerm (&a)[NA],
                      const PerturbationTerm (&b)[NB], const PerturbationTerm (&deltaE)[NE],
                      const PerturbationTerm (&deltaA)[ND]) {
  Perturbation p;
  p.a = Sum(a, nu, trig);
  p.b = Sum(b, nu, trig);
  // The tables hold deltaE in units of 1e-7 and deltaA in units of 1e-6 astronomical units; a and
  // b are already in degrees.
  p.deltaE = Sum(deltaE, nu, trig) / 1e7;
  p.deltaA = Sum(deltaA, nu, trig) / 1e6;
  return p;
}
}  // namespace

// The angles are in degrees and are not reduced, so they grow with t.
PerturbationArgumentSet PerturbationArguments(double t) {
  PerturbationArgumentSet a;
  a.nu = t / 5 + 0.1;
  a.p = 237.47555 + 3034.9061 * t;
  a.q = 265.9165 + 1222.1139 * t;
  a.s = 243.51721 + 428.4677 * t;
  // A slow angle: 5 * 1222.1139 - 2 * 3034.9061 leaves about 40.76 degrees per century, the
  // long-period inequality of Jupiter and Saturn.
  a.v = 5 * a.q - 2 * a.p;
  a.w = 2 * a.p - 6 * a.q + 3 * a.s;
  a.zeta = a.q - a.p;
  a.psi = a.s - a.q;
  return a;
}

PerturbationMultiples PrepareMultiples(const PerturbationArgumentSet& a) {
  PerturbationMultiples m{};
  // The order must match the argument indices that the tables use, because Of looks the values up
  // by the same index.
  const std::array<double, ARGUMENT_COUNT> value = {a.v, a.w, a.zeta, a.psi, a.q};
  for (int arg = 0; arg < ARGUMENT_COUNT; ++arg) {
    m.sine[arg][0] = 0;
    m.cosine[arg][0] = 1;
    for (int k = 1; k <= MAX_MULTIPLE[arg]; ++k) {
      m.sine[arg][k] = SinDeg(k * value[arg]);
      m.cosine[arg][k] = CosDeg(k * value[arg]);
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
  // Also slow: 2 * 218.4901 - 428.4677 is about 8.51 degrees per century. Uranus and Neptune both
  // take their leading terms from this angle.
  trig.h = 2 * trig.g - s;
  trig.theta = trig.g - s;
  trig.sinH = SinDeg(trig.h);
  trig.cosH = CosDeg(trig.h);
  trig.sin2H = SinDeg(2 * trig.h);
  trig.cos2H = CosDeg(2 * trig.h);
  trig.sin2Theta = SinDeg(2 * trig.theta);
  return trig;
}

// Prepares the multiples anew on each call; when both planets are wanted for one t, the overloads
// on PerturbationTrig save the second round of sines.
Perturbation JupiterPerturbations(const PerturbationArgumentSet& arguments) {
  return Evaluate(PrepareMultiples(arguments), arguments.nu, JUPITER_A, JUPITER_B, JUPITER_DELTA_E, JUPITER_DELTA_A);
}
Perturbation SaturnPerturbations(const PerturbationArgumentSet& arguments) {
  return Evaluate(PrepareMultiples(arguments), arguments.nu, SATURN_A, SATURN_B, SATURN_DELTA_E, SATURN_DELTA_A);
}
Perturbation JupiterPerturbations(const PerturbationTrig& trig) {
  return Evaluate(trig.multiples, trig.arguments.nu, JUPITER_A, JUPITER_B, JUPITER_DELTA_E, JUPITER_DELTA_A);
}
Perturbation SaturnPerturbations(const PerturbationTrig& trig) {
  return Evaluate(trig.multiples, trig.arguments.nu, SATURN_A, SATURN_B, SATURN_DELTA_E, SATURN_DELTA_A);
}
Perturbation JupiterPerturbations(double t) { return JupiterPerturbations(PerturbationArguments(t)); }
Perturbation SaturnPerturbations(double t) { return SaturnPerturbations(PerturbationArguments(t)); }
Perturbation UranusPerturbations(double t) { return UranusPerturbations(PreparePerturbations(t)); }
Perturbation NeptunePerturbations(double t) { return NeptunePerturbations(PreparePerturbations(t)); }

Perturbation UranusPerturbations(const PerturbationTrig& trig) {
  const PerturbationArgumentSet& arg = trig.arguments;
  const double t = trig.t;
  const double nu = arg.nu, s = arg.s;
  // Measured from s here, so this zeta is not the q - p of the argument set; NeptunePerturbations
  // measures its own from g.
  const double zeta = s - arg.p;
  const double eta = s - arg.q;
  const double theta = trig.theta;
  const double sinH = trig.sinH, cosH = trig.cosH, sin2H = trig.sin2H, cos2H = trig.cos2H;
  const double sinW = trig.multiples.sine[perturbation_terms::W][1];  // SinDeg(1 * W), the same value

  Perturbation p;
  p.a = (0.864319 - 0.001583 * nu) * sinH + (0.082222 - 0.006833 * nu) * cosH + 0.036017 * sin2H -
        0.003019 * cos2H + 0.008122 * sinW;
  p.b = 0.120303 * sinH + (0.019472 - 0.000947 * nu) * cosH + 0.006197 * sin2H;
  p.deltaE = ((163 * nu - 3349) * sinH + 20981 * cosH + 1311 * cos2H) / 1e7;
  // Already in astronomical units, hence no division by 1e6 as for Neptune.
  p.deltaA = -0.003825 * cosH;
  // Uranus and Neptune supply a mean anomaly and a longitude correction of their own; Evaluate
  // sets neither for Jupiter and Saturn.
  p.meanAnomaly = 72.64878 + 428.37911 * t + 0.000079 * (t * t);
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

// Replaces the mean anomaly by m0 plus its correction and adds the others to the elements. The
// longitude correction and the perturbation's own mean anomaly are not used here, so they remain
// for the caller.
OrbitalElements ApplyPerturbation(OrbitalElements elements, double m0, const Perturbation& perturbation) {
  // Both divisions need the undisturbed eccentricity, which must not be zero. What b / e takes
  // from the anomaly it gives to the perihelion: with a = 0.3, b = 0.01 and e = 0.05 they change
  // by 0.1 and 0.2, together by a.
  const double e = elements.eccentricity;
  elements.meanAnomaly = m0 + perturbation.a - perturbation.b / e;
  elements.perihelionArgument = elements.perihelionArgument + perturbation.b / e;
  elements.eccentricity = e + perturbation.deltaE;
  elements.semiMajorAxis = elements.semiMajorAxis + perturbation.deltaA * ASTRONOMICAL_UNIT_KM;
  return elements;
}

}  // namespace miradone
