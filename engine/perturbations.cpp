#include "engine/perturbation_tables.h"
#include "engine/planets.h"
#include "timehouses/angles.h"

namespace miradone {

namespace {
using namespace perturbation_terms;

static_assert(std::size(JUPITER_A) + std::size(JUPITER_B) + std::size(JUPITER_DELTA_E) + std::size(JUPITER_DELTA_A) +
                  std::size(SATURN_A) + std::size(SATURN_B) + std::size(SATURN_DELTA_E) + std::size(SATURN_DELTA_A) ==
              207);
static_assert(WithinPreparedMultiples(JUPITER_A) && WithinPreparedMultiples(JUPITER_B) &&
              WithinPreparedMultiples(JUPITER_DELTA_E) && WithinPreparedMultiples(JUPITER_DELTA_A) &&
              WithinPreparedMultiples(SATURN_A) && WithinPreparedMultiples(SATURN_B) &&
              WithinPreparedMultiples(SATURN_DELTA_E) && WithinPreparedMultiples(SATURN_DELTA_A));

constexpr int MULTIPLE_SLOTS = 6;  // multiples 0..5

// Sines and cosines of the multiples of the five arguments that the tables use, computed once
// for one set of arguments.
class PreparedTrig {
 public:
  explicit PreparedTrig(const PerturbationArgumentSet& a) {
    const std::array<double, ARGUMENT_COUNT> value = {a.v, a.w, a.zeta, a.psi, a.q};
    for (int arg = 0; arg < ARGUMENT_COUNT; ++arg) {
      sin_[arg][0] = 0;
      cos_[arg][0] = 1;
      for (int k = 1; k <= MAX_MULTIPLE[arg]; ++k) {
        sin_[arg][k] = SinDeg(k * value[arg]);
        cos_[arg][k] = CosDeg(k * value[arg]);
      }
    }
  }
  double Of(const Trig& trig) const {
    return trig.cosine ? cos_[trig.of.argument][trig.of.multiple] : sin_[trig.of.argument][trig.of.multiple];
  }

 private:
  double sin_[ARGUMENT_COUNT][MULTIPLE_SLOTS];
  double cos_[ARGUMENT_COUNT][MULTIPLE_SLOTS];
};

template <std::size_t N>
double Sum(const PerturbationTerm (&table)[N], double nu, const PreparedTrig& trig) {
  double sum = 0;
  for (const PerturbationTerm& term : table) {
    double value = EvaluateCoefficient(term.coefficient, nu) * trig.Of(term.factor.first);
    if (term.factor.second.of.multiple != 0) value = value * trig.Of(term.factor.second);
    sum = sum + value;
  }
  return sum;
}

template <std::size_t NA, std::size_t NB, std::size_t NE, std::size_t ND>
Perturbation Evaluate(const PerturbationArgumentSet& arguments, const PerturbationTerm (&a)[NA],
                      const PerturbationTerm (&b)[NB], const PerturbationTerm (&deltaE)[NE],
                      const PerturbationTerm (&deltaA)[ND]) {
  const PreparedTrig trig(arguments);
  Perturbation p;
  p.a = Sum(a, arguments.nu, trig);
  p.b = Sum(b, arguments.nu, trig);
  p.deltaE = Sum(deltaE, arguments.nu, trig) / 1e7;
  p.deltaA = Sum(deltaA, arguments.nu, trig) / 1e6;
  return p;
}
}  // namespace

PerturbationArgumentSet PerturbationArguments(double t) {
  PerturbationArgumentSet a;
  a.nu = t / 5 + 0.1;
  a.p = 237.47555 + 3034.9061 * t;
  a.q = 265.9165 + 1222.1139 * t;
  a.s = 243.51721 + 428.4677 * t;
  a.v = 5 * a.q - 2 * a.p;
  a.w = 2 * a.p - 6 * a.q + 3 * a.s;
  a.zeta = a.q - a.p;
  a.psi = a.s - a.q;
  return a;
}

Perturbation JupiterPerturbations(const PerturbationArgumentSet& arguments) {
  return Evaluate(arguments, JUPITER_A, JUPITER_B, JUPITER_DELTA_E, JUPITER_DELTA_A);
}
Perturbation SaturnPerturbations(const PerturbationArgumentSet& arguments) {
  return Evaluate(arguments, SATURN_A, SATURN_B, SATURN_DELTA_E, SATURN_DELTA_A);
}
Perturbation JupiterPerturbations(double t) { return JupiterPerturbations(PerturbationArguments(t)); }
Perturbation SaturnPerturbations(double t) { return SaturnPerturbations(PerturbationArguments(t)); }

Perturbation UranusPerturbations(double t) {
  const PerturbationArgumentSet arg = PerturbationArguments(t);
  const double nu = arg.nu, s = arg.s;
  const double g = 83.76922 + 218.4901 * t;
  const double h = 2 * g - s;
  const double zeta = s - arg.p;
  const double eta = s - arg.q;
  const double theta = g - s;

  Perturbation p;
  p.a = (0.864319 - 0.001583 * nu) * SinDeg(h) + (0.082222 - 0.006833 * nu) * CosDeg(h) + 0.036017 * SinDeg(2 * h) -
        0.003019 * CosDeg(2 * h) + 0.008122 * SinDeg(arg.w);
  p.b = 0.120303 * SinDeg(h) + (0.019472 - 0.000947 * nu) * CosDeg(h) + 0.006197 * SinDeg(2 * h);
  p.deltaE = ((163 * nu - 3349) * SinDeg(h) + 20981 * CosDeg(h) + 1311 * CosDeg(2 * h)) / 1e7;
  p.deltaA = -0.003825 * CosDeg(h);
  p.meanAnomaly = 72.64878 + 428.37911 * t + 0.000079 * (t * t);
  p.longitudeCorrection = (0.010122 - 0.000988 * nu) * SinDeg(s + eta) +
                          (-0.038581 + 0.002031 * nu - 0.00191 * (nu * nu)) * CosDeg(s + eta) +
                          (0.034964 - 0.001038 * nu + 0.000868 * (nu * nu)) * CosDeg(2 * s + eta) +
                          0.005594 * SinDeg(s + 3 * theta) - 0.014808 * SinDeg(zeta) - 0.005794 * SinDeg(eta) +
                          0.002347 * CosDeg(eta) + 0.009872 * SinDeg(theta) + 0.008803 * SinDeg(2 * theta) -
                          0.004308 * SinDeg(3 * theta);
  return p;
}

Perturbation NeptunePerturbations(double t) {
  const PerturbationArgumentSet arg = PerturbationArguments(t);
  const double nu = arg.nu, s = arg.s;
  const double g = 83.76922 + 218.4901 * t;
  const double h = 2 * g - s;
  const double zeta = g - arg.p;
  const double eta = g - arg.q;
  const double theta = g - s;

  Perturbation p;
  p.a = (-0.589833 + 0.001089 * nu) * SinDeg(h) + (-0.056094 + 0.004658 * nu) * CosDeg(h) - 0.024286 * SinDeg(2 * h);
  p.b = 0.024039 * SinDeg(h) - 0.025303 * CosDeg(h) + 0.006206 * SinDeg(2 * h) - 0.005992 * CosDeg(2 * h);
  p.deltaE = (4389 * SinDeg(h) + 1129 * SinDeg(2 * h) + 4262 * CosDeg(h) + 1089 * CosDeg(2 * h)) / 1e7;
  p.deltaA = (-817 * SinDeg(h) + 8189 * CosDeg(h) + 781 * CosDeg(2 * h)) / 1e6;
  p.meanAnomaly = 37.73063 + 218.46134 * t - 0.00007 * (t * t);
  p.longitudeCorrection = -0.009556 * SinDeg(zeta) - 0.005178 * SinDeg(eta) + 0.002572 * SinDeg(2 * theta) -
                          0.002972 * CosDeg(2 * theta) * SinDeg(g) - 0.002833 * SinDeg(2 * theta) * CosDeg(g);
  return p;
}

OrbitalElements ApplyPerturbation(OrbitalElements elements, double m0, const Perturbation& perturbation) {
  const double e = elements.eccentricity;
  elements.meanAnomaly = m0 + perturbation.a - perturbation.b / e;
  elements.perihelionArgument = elements.perihelionArgument + perturbation.b / e;
  elements.eccentricity = e + perturbation.deltaE;
  elements.semiMajorAxis = elements.semiMajorAxis + perturbation.deltaA * ASTRONOMICAL_UNIT_KM;
  return elements;
}

}  // namespace miradone
