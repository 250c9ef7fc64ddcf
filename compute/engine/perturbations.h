// The perturbations of Jupiter, Saturn, Uranus and Neptune by each other. T is in Julian
// centuries from 1900 January 0.5; angles in degrees.
#pragma once

#include <array>

#include "compute/engine/orbit.h"

namespace miradone {

// Shared arguments of the giant-planet perturbations, degrees, unreduced (nu is a time factor).
struct PerturbationArgumentSet {
  double nu, p, q, s, v, w, zeta, psi;
};
PerturbationArgumentSet PerturbationArguments(double t);

// Sines and cosines of the multiples 0..5 of V, W, zeta, psi and Q (arguments 0..4 in this
// order) that the Jupiter and Saturn tables use; those beyond the tables' highest multiples
// stay 0. One flat array, so that a table term can name its factors by position.
struct PerturbationMultiples {
  static constexpr int ARGUMENTS = 5, SLOTS = 6;
  static constexpr int Position(bool cosine, int argument, int multiple) {
    return ((cosine ? ARGUMENTS : 0) + argument) * SLOTS + multiple;
  }
  std::array<double, 2 * ARGUMENTS * SLOTS> value;
  double Sine(int argument, int multiple) const { return value[Position(false, argument, multiple)]; }
  double Cosine(int argument, int multiple) const { return value[Position(true, argument, multiple)]; }
};
PerturbationMultiples PrepareMultiples(const PerturbationArgumentSet& arguments);

// What the perturbations of Jupiter, Saturn, Uranus and Neptune at one instant have in common,
// each sine and cosine computed once.
struct PerturbationTrig {
  double t;
  PerturbationArgumentSet arguments;
  PerturbationMultiples multiples;
  double g, h, theta;  // Uranus and Neptune: G, H = 2G - S, theta = G - S
  double sinH, cosH, sin2H, cos2H, sin2Theta;
};
PerturbationTrig PreparePerturbations(double t);

// A and B in degrees, deltaE dimensionless, deltaA in astronomical units (sums already scaled).
// Uranus and Neptune also give their own mean anomaly M0 and the longitudeCorrection.
struct Perturbation {
  double a = 0, b = 0, deltaE = 0, deltaA = 0;
  double meanAnomaly = 0;          // Uranus, Neptune
  double longitudeCorrection = 0;  // Uranus, Neptune
};
Perturbation JupiterPerturbations(const PerturbationTrig& trig);
Perturbation SaturnPerturbations(const PerturbationTrig& trig);
Perturbation UranusPerturbations(const PerturbationTrig& trig);
Perturbation NeptunePerturbations(const PerturbationTrig& trig);

// Applies A, B, deltaE and deltaA to elements whose mean anomaly before perturbation is m0.
OrbitalElements ApplyPerturbation(OrbitalElements elements, double m0, const Perturbation& perturbation);

}  // namespace miradone
