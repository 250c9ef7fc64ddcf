// Outer planets: elements, the giant-planet perturbations, Uranus and Neptune, and Pluto.
#include <gtest/gtest.h>

#include <algorithm>

#include "compute/engine/perturbation_tables.h"
#include "compute/engine/perturbations.h"
#include "compute/engine/planet_elements.h"
#include "compute/angles.h"

namespace miradone {
namespace {

// With nu at 0.1, the last four values are plain combinations of p, q and s: v = 5q - 2p =
// 1329.5825 - 474.9511 = 854.6314, w = 2p - 6q + 3s, zeta = q - p and psi = s - q. They keep
// whatever turns and sign the arithmetic yields, so reducing them inside the function breaks this
// test.
TEST(PerturbationArgumentsTest, ValuesAtEpochAreUnreduced) {
  const PerturbationArgumentSet a = PerturbationArguments(0);
  EXPECT_DOUBLE_EQ(a.nu, 0.1);
  EXPECT_DOUBLE_EQ(a.p, 237.47555);
  EXPECT_DOUBLE_EQ(a.q, 265.9165);
  EXPECT_DOUBLE_EQ(a.s, 243.51721);
  EXPECT_NEAR(a.v, 854.6314, 1e-9);
  EXPECT_NEAR(a.w, -389.99627, 1e-9);
  EXPECT_NEAR(a.zeta, 28.44095, 1e-9);
  EXPECT_NEAR(a.psi, -22.39929, 1e-9);
}

TEST(PerturbationTablesTest, PolynomialCoefficientAtEpoch) {
  using perturbation_terms::EvaluateCoefficient;
  // The coefficient is a polynomial in nu, so at 0.1 the linear term shrinks by ten and the
  // quadratic by a hundred.
  EXPECT_NEAR(EvaluateCoefficient(JUPITER_A[0].coefficient, 0.1), 0.331364 - 0.0010281 - 0.00004692, 1e-15);
  EXPECT_NEAR(EvaluateCoefficient(SATURN_DELTA_A[0].coefficient, 0.1), 57.2, 1e-12);  // 572 nu
}

TEST(PerturbationTest, ReducedArgumentsGiveTheSameSums) {
  for (double t : {-3.0, 0.0, 1.0, 4.5}) {
    const PerturbationTrig trig = PreparePerturbations(t);
    PerturbationArgumentSet reduced = trig.arguments;
    reduced.v = Normalize360(reduced.v);
    reduced.w = Normalize360(reduced.w);
    reduced.zeta = Normalize360(reduced.zeta);
    reduced.psi = Normalize360(reduced.psi);
    reduced.q = Normalize360(reduced.q);
    PerturbationTrig reducedTrig = trig;
    reducedTrig.arguments = reduced;
    // The multiples derive from the arguments and must be rebuilt; the copied struct would
    // otherwise still hold those of the unreduced angles.
    reducedTrig.multiples = PrepareMultiples(reduced);
    using Evaluate = Perturbation (*)(const PerturbationTrig&);
    for (Evaluate evaluate : {Evaluate{&JupiterPerturbations}, Evaluate{&SaturnPerturbations}}) {
      const Perturbation x = evaluate(trig), y = evaluate(reducedTrig);
      // The sine with PI's ten decimals repeats every 360 degrees only within rounding.
      EXPECT_NEAR(x.a, y.a, 1e-8) << t;
      EXPECT_NEAR(x.b, y.b, 1e-8) << t;
      EXPECT_NEAR(x.deltaE, y.deltaE, 1e-9) << t;
      EXPECT_NEAR(x.deltaA, y.deltaA, 1e-9) << t;
    }
  }
}

// The shift b / e uses the incoming eccentricity: 0.01 / 0.05 = 0.2, subtracted from the anomaly
// and added to the perihelion. Correcting e to 0.051 first would give about 0.196 and miss both
// tolerances.
TEST(PerturbationTest, AppliedWithTheEccentricityBeforeItsCorrection) {
  OrbitalElements el;
  el.eccentricity = 0.05;
  el.perihelionArgument = 270;
  el.semiMajorAxis = 5 * ASTRONOMICAL_UNIT_KM;
  Perturbation p;
  p.a = 0.1;
  p.b = 0.01;
  p.deltaE = 0.001;
  p.deltaA = 0.002;
  const OrbitalElements out = ApplyPerturbation(el, 40, p);
  EXPECT_NEAR(out.meanAnomaly, 40 + 0.1 - 0.2, 1e-12);
  EXPECT_NEAR(out.perihelionArgument, 270.2, 1e-12);
  EXPECT_NEAR(out.eccentricity, 0.051, 1e-15);
  // deltaA is in astronomical units while the element is in kilometres, hence 5.002 units.
  EXPECT_NEAR(out.semiMajorAxis, 5.002 * 149597870, 1e-6);
}

TEST(OuterPlanetTest, EarthOfTheOuterPassAtEpoch) {
  const OrbitalElements earth = OuterPlanetElements(EARTH_ROW, PreparePerturbations(0));
  EXPECT_NEAR(earth.perihelionLongitude, 101.22085, 1e-12);
  EXPECT_NEAR(earth.meanAnomaly, 358.475828, 1e-9);
  EXPECT_DOUBLE_EQ(earth.semiMajorAxis, 1.0000002 * 149597870);
}

// The argument counts centuries from 1900, so 1 is J2000.
TEST(PlutoTest, SeriesAtJ2000) {
  const PlutoPosition p = PlutoSeries(1);
  EXPECT_NEAR(p.l, 249.847, 0.0005);
  EXPECT_NEAR(p.b, 11.168, 0.0005);
  EXPECT_NEAR(p.r, 30.2236, 0.00005);
}

// Steps of 0.001 century, about 36.5 days, are fine enough to catch both extremes.
TEST(PlutoTest, DistanceStaysWithinItsOrbitFrom1800To2100) {
  double nearest = 1e9, farthest = 0;
  for (double t = -1; t <= 2; t += 0.001) {
    const double r = PlutoSeries(t).r;
    nearest = std::min(nearest, r);
    farthest = std::max(farthest, r);
  }
  EXPECT_NEAR(nearest, 29.6, 0.1);
  EXPECT_NEAR(farthest, 49.4, 0.1);
}

}  // namespace
}  // namespace miradone
