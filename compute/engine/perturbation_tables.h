// Periodic perturbations of Jupiter and Saturn in the arguments V, W, zeta, psi and Q: each term
// is a coefficient polynomial in nu times one sine or cosine, or the product of two.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace miradone {

namespace perturbation_terms {

// The enumerators double as indices into MAX_MULTIPLE, so their order and that array's order must
// change together. The enum is unscoped so that a value can be used as an index without a cast.
enum Argument : uint8_t { V, W, ZETA, PSI, Q };
// Has to equal the number of enumerators, because it sizes MAX_MULTIPLE. If it is raised for a new
// argument but no limit is added, the new entry is 0 and WithinPreparedMultiples rejects every use
// of that argument.
inline constexpr int ARGUMENT_COUNT = 5;
// Highest multiple of each argument in the tables; the evaluation prepares these sines and cosines.
inline constexpr std::array<int, ARGUMENT_COUNT> MAX_MULTIPLE = {2, 1, 5, 3, 4};

// What a table writes as 3 * ZETA, stored as {ZETA, 3}. The product stays symbolic, since the
// angle is known only at run time while the tables are constants.
struct Multiple {
  Argument argument;
  // Runs from 0 to the argument's entry in MAX_MULTIPLE; negative values are refused by
  // WithinPreparedMultiples, so a term in a negative angle has to carry the sign in its
  // coefficient instead.
  int multiple;
};
// Without this overload 2 * V would be plain integer arithmetic on the enumerator's value and the
// argument would be lost. The number must stand on the left: V * 2 still gives an int, which
// neither Sin nor Cos accepts.
constexpr Multiple operator*(int k, Argument a) { return {a, k}; }

// A default-constructed Trig stands for an absent factor, which is how a single sine or cosine
// fills the second half of its Factor.
struct Trig {
  bool cosine = false;
  // V is only a placeholder here. The zero must be read as the value 1 and not as the sine of a
  // zero angle, which would be 0 and wipe out the whole term.
  Multiple of{V, 0};  // multiple 0: no trigonometric factor (the value 1)
};

// Two slots suffice because no term multiplies more than two sines or cosines. A longer product
// would need another slot here, in operator* and in the check at the end.
struct Factor {
  Trig first, second;  // second.of.multiple == 0 for a single sine or cosine
};
// The empty braces leave the second half at its defaults, multiple 0, so the result is a single
// sine until operator* fills that half.
constexpr Factor Sin(Multiple m) { return {{false, m}, {}}; }
constexpr Factor Cos(Multiple m) { return {{true, m}, {}}; }
// Lets a table write Sin(V) for the angle itself. The 1 * a goes through the overload above and
// gives {V, 1}, which keeps it apart from the multiple 0 of an absent factor.
constexpr Factor Sin(Argument a) { return Sin(1 * a); }
constexpr Factor Cos(Argument a) { return Cos(1 * a); }
// Takes only the first half of each operand, so both must be single sines or cosines; in a chain
// of three the middle one would be dropped. Sin(ZETA) * Cos(Q) becomes {false, {ZETA, 1}} and
// {true, {Q, 1}}.
constexpr Factor operator*(Factor a, Factor b) { return {a.first, b.first}; }

// c0 + c1 nu + c2 nu^2
struct Coefficient {
  // The zero defaults let a row stop at its last power: {0.002472} is constant in nu. A missing
  // lower power must be written out, as in {0, 572}, which is 572 nu.
  double c0, c1 = 0, c2 = 0;
};
// The result is in the unit of the table the coefficient comes from. The first row of JUPITER_A at
// nu = 1 gives 0.331364 - 0.010281 - 0.004692 = 0.316391 degrees; at nu = 0 only c0 remains.
constexpr double EvaluateCoefficient(const Coefficient& c, double nu) { return c.c0 + c.c1 * nu + c.c2 * (nu * nu); }

// Stands for the coefficient at nu times both factors. The row {{-0.033839, -0.001125}, Cos(ZETA)
// * Sin(Q)} means (-0.033839 - 0.001125 nu) cos zeta sin Q, so at nu = 0, zeta = 0 and Q = 90
// degrees it contributes -0.033839.
struct PerturbationTerm {
  // Carries no unit of its own, so a row cannot be moved between tables without rescaling: 3606 in
  // JUPITER_DELTA_E is 0.0003606, while 693 in JUPITER_DELTA_A is 0.000693 astronomical unit.
  Coefficient coefficient;
  Factor factor;
};

// Jupiter, A: degrees.
inline constexpr PerturbationTerm JUPITER_A[] = {
    {{0.331364, -0.010281, -0.004692}, Sin(V)},
    {{0.003228, -0.064436, 0.002075}, Cos(V)},
    {{-0.003083, -0.000275, 0.000489}, Sin(2 * V)},
    {{0.002472}, Sin(W)},
    {{0.013619}, Sin(ZETA)},
    {{0.018472}, Sin(2 * ZETA)},
    {{0.006717}, Sin(3 * ZETA)},
    {{0.002775}, Sin(4 * ZETA)},
    {{0.007275, -0.001253}, Sin(ZETA) * Sin(Q)},
    {{0.006417}, Sin(2 * ZETA) * Sin(Q)},
    {{0.002439}, Sin(3 * ZETA) * Sin(Q)},
    {{-0.033839, -0.001125}, Cos(ZETA) * Sin(Q)},
    {{-0.003767}, Cos(2 * ZETA) * Sin(Q)},
    {{-0.035681, -0.001208}, Sin(ZETA) * Cos(Q)},
    {{-0.004261}, Sin(2 * ZETA) * Cos(Q)},
    {{0.002178}, Cos(Q)},
    {{-0.006333, 0.001161}, Cos(ZETA) * Cos(Q)},
    {{-0.006675}, Cos(2 * ZETA) * Cos(Q)},
    {{-0.002664}, Cos(3 * ZETA) * Cos(Q)},
    {{-0.002572}, Sin(ZETA) * Sin(2 * Q)},
    {{-0.003567}, Sin(2 * ZETA) * Sin(2 * Q)},
    {{0.002094}, Cos(ZETA) * Cos(2 * Q)},
    {{0.003342}, Cos(2 * ZETA) * Cos(2 * Q)},
};

// Jupiter, B: degrees.
inline constexpr PerturbationTerm JUPITER_B[] = {
    {{0.007192, -0.003147}, Sin(V)},
    {{-0.020428, -0.000675, 0.000197}, Cos(V)},
    {{0.007269, 0.000672}, Sin(ZETA) * Sin(Q)},
    {{-0.004344}, Sin(Q)},
    {{0.034036}, Cos(ZETA) * Sin(Q)},
    {{0.005614}, Cos(2 * ZETA) * Sin(Q)},
    {{0.002964}, Cos(3 * ZETA) * Sin(Q)},
    {{0.037761}, Sin(ZETA) * Cos(Q)},
    {{0.006158}, Sin(2 * ZETA) * Cos(Q)},
    {{-0.006603}, Cos(ZETA) * Cos(Q)},
    {{-0.005356}, Sin(ZETA) * Sin(2 * Q)},
    {{0.002722}, Sin(2 * ZETA) * Sin(2 * Q)},
    {{0.004483}, Cos(ZETA) * Sin(2 * Q)},
    {{-0.002642}, Cos(2 * ZETA) * Sin(2 * Q)},
    {{0.004403}, Sin(ZETA) * Cos(2 * Q)},
    {{-0.002536}, Sin(2 * ZETA) * Cos(2 * Q)},
    {{0.005547}, Cos(ZETA) * Cos(2 * Q)},
    {{-0.002689}, Cos(2 * ZETA) * Cos(2 * Q)},
};

// Jupiter, delta e: units of 1e-7.
inline constexpr PerturbationTerm JUPITER_DELTA_E[] = {
    {{3606, 130, -43}, Sin(V)},
    {{1289, -580}, Cos(V)},
    {{-6764}, Sin(ZETA) * Sin(Q)},
    {{-1110}, Sin(2 * ZETA) * Sin(Q)},
    {{-224}, Sin(3 * ZETA) * Sin(Q)},
    {{-204}, Sin(Q)},
    {{1284, 116}, Cos(ZETA) * Sin(Q)},
    {{188}, Cos(2 * ZETA) * Sin(Q)},
    {{1460, 130}, Sin(ZETA) * Cos(Q)},
    {{224}, Sin(2 * ZETA) * Cos(Q)},
    {{-817}, Cos(Q)},
    {{6074}, Cos(ZETA) * Cos(Q)},
    {{992}, Cos(2 * ZETA) * Cos(Q)},
    {{508}, Cos(3 * ZETA) * Cos(Q)},
    {{230}, Cos(4 * ZETA) * Cos(Q)},
    {{108}, Cos(5 * ZETA) * Cos(Q)},
    {{-956, -73}, Sin(ZETA) * Sin(2 * Q)},
    {{448}, Sin(2 * ZETA) * Sin(2 * Q)},
    {{137}, Sin(3 * ZETA) * Sin(2 * Q)},
    {{-997, 108}, Cos(ZETA) * Sin(2 * Q)},
    {{480}, Cos(2 * ZETA) * Sin(2 * Q)},
    {{148}, Cos(3 * ZETA) * Sin(2 * Q)},
    {{-956, 99}, Sin(ZETA) * Cos(2 * Q)},
    {{490}, Sin(2 * ZETA) * Cos(2 * Q)},
    {{158}, Sin(3 * ZETA) * Cos(2 * Q)},
    {{179}, Cos(2 * Q)},
    {{1024, 75}, Cos(ZETA) * Cos(2 * Q)},
    {{-437}, Cos(2 * ZETA) * Cos(2 * Q)},
    {{-132}, Cos(3 * ZETA) * Cos(2 * Q)},
};

// Jupiter, delta a: units of 1e-6 astronomical unit.
inline constexpr PerturbationTerm JUPITER_DELTA_A[] = {
    {{-263}, Cos(V)},
    {{205}, Cos(ZETA)},
    {{693}, Cos(2 * ZETA)},
    {{312}, Cos(3 * ZETA)},
    {{147}, Cos(4 * ZETA)},
    {{299}, Sin(ZETA) * Sin(Q)},
    {{181}, Cos(2 * ZETA) * Sin(Q)},
    {{204}, Sin(2 * ZETA) * Cos(Q)},
    {{111}, Sin(3 * ZETA) * Cos(Q)},
    {{-337}, Cos(ZETA) * Cos(Q)},
    {{-111}, Cos(2 * ZETA) * Cos(Q)},
};

// Saturn, A: degrees.
inline constexpr PerturbationTerm SATURN_A[] = {
    {{-0.814181, 0.01815, 0.016714}, Sin(V)},
    {{-0.010497, 0.160906, -0.0041}, Cos(V)},
    {{0.007581}, Sin(2 * V)},
    {{-0.007986}, Sin(W)},
    {{-0.148811}, Sin(ZETA)},
    {{-0.040786}, Sin(2 * ZETA)},
    {{-0.015208}, Sin(3 * ZETA)},
    {{-0.006339}, Sin(4 * ZETA)},
    {{-0.006244}, Sin(Q)},
    {{0.008931, 0.002728}, Sin(ZETA) * Sin(Q)},
    {{-0.0165}, Sin(2 * ZETA) * Sin(Q)},
    {{-0.005775}, Sin(3 * ZETA) * Sin(Q)},
    {{0.081344, 0.003206}, Cos(ZETA) * Sin(Q)},
    {{0.015019}, Cos(2 * ZETA) * Sin(Q)},
    {{0.085581, 0.002494}, Sin(ZETA) * Cos(Q)},
    {{0.025328, -0.003117}, Cos(ZETA) * Cos(Q)},
    {{0.014394}, Cos(2 * ZETA) * Cos(Q)},
    {{0.006319}, Cos(3 * ZETA) * Cos(Q)},
    {{0.006369}, Sin(ZETA) * Sin(2 * Q)},
    {{0.009156}, Sin(2 * ZETA) * Sin(2 * Q)},
    {{0.007525}, Sin(3 * PSI) * Sin(2 * Q)},
    {{-0.005236}, Cos(ZETA) * Cos(2 * Q)},
    {{-0.007736}, Cos(2 * ZETA) * Cos(2 * Q)},
    {{-0.007528}, Cos(3 * PSI) * Cos(2 * Q)},
};

// Saturn, B: degrees.
inline constexpr PerturbationTerm SATURN_B[] = {
    {{0.077108, 0.007186, -0.001533}, Sin(V)},
    {{0.045803, -0.014766, -0.000536}, Cos(V)},
    {{-0.007075}, Sin(ZETA)},
    {{-0.075825}, Sin(ZETA) * Sin(Q)},
    {{-0.024839}, Sin(2 * ZETA) * Sin(Q)},
    {{-0.008631}, Sin(3 * ZETA) * Sin(Q)},
    {{-0.072586}, Cos(Q)},
    {{-0.150383}, Cos(ZETA) * Cos(Q)},
    {{0.026897}, Cos(2 * ZETA) * Cos(Q)},
    {{0.010053}, Cos(3 * ZETA) * Cos(Q)},
    {{-0.013597, -0.001719}, Sin(ZETA) * Sin(2 * Q)},
    {{-0.007742, 0.001517}, Cos(ZETA) * Sin(2 * Q)},
    {{0.013586, -0.001375}, Cos(2 * ZETA) * Sin(2 * Q)},
    {{-0.013667, 0.001239}, Sin(ZETA) * Cos(2 * Q)},
    {{0.011981}, Sin(2 * ZETA) * Cos(2 * Q)},
    {{0.014861, 0.001136}, Cos(ZETA) * Cos(2 * Q)},
    {{-0.013064, -0.001628}, Cos(2 * ZETA) * Cos(2 * Q)},
};

// Saturn, delta e: units of 1e-7.
inline constexpr PerturbationTerm SATURN_DELTA_E[] = {
    {{-7927, 2548, 91}, Sin(V)},
    {{13381, 1226, -253}, Cos(V)},
    {{248, -121}, Sin(2 * V)},
    {{-305, -91}, Cos(2 * V)},
    {{412}, Sin(2 * ZETA)},
    {{12415}, Sin(Q)},
    {{390, -617}, Sin(ZETA) * Sin(Q)},
    {{165, -204}, Sin(2 * ZETA) * Sin(Q)},
    {{26599}, Cos(ZETA) * Sin(Q)},
    {{-4687}, Cos(2 * ZETA) * Sin(Q)},
    {{-1870}, Cos(3 * ZETA) * Sin(Q)},
    {{-821}, Cos(4 * ZETA) * Sin(Q)},
    {{-377}, Cos(5 * ZETA) * Sin(Q)},
    {{497}, Cos(2 * PSI) * Sin(Q)},
    {{163, -611}, Cos(Q)},
    {{-12696}, Sin(ZETA) * Cos(Q)},
    {{-4200}, Sin(2 * ZETA) * Cos(Q)},
    {{-1503}, Sin(3 * ZETA) * Cos(Q)},
    {{-619}, Sin(4 * ZETA) * Cos(Q)},
    {{-268}, Sin(5 * ZETA) * Cos(Q)},
    {{-282, -1306}, Cos(ZETA) * Cos(Q)},
    {{-86, 230}, Cos(2 * ZETA) * Cos(Q)},
    {{461}, Sin(2 * PSI) * Cos(Q)},
    {{-350}, Sin(2 * Q)},
    {{2211, -286}, Sin(ZETA) * Sin(2 * Q)},
    {{-2208}, Sin(2 * ZETA) * Sin(2 * Q)},
    {{-568}, Sin(3 * ZETA) * Sin(2 * Q)},
    {{-346}, Sin(4 * ZETA) * Sin(2 * Q)},
    {{-2780, -222}, Cos(ZETA) * Sin(2 * Q)},
    {{2022, 263}, Cos(2 * ZETA) * Sin(2 * Q)},
    {{248}, Cos(3 * ZETA) * Sin(2 * Q)},
    {{242}, Sin(3 * PSI) * Sin(2 * Q)},
    {{467}, Cos(3 * PSI) * Sin(2 * Q)},
    {{-490}, Cos(2 * Q)},
    {{-2842, -279}, Sin(ZETA) * Cos(2 * Q)},
    {{128, 226}, Sin(2 * ZETA) * Cos(2 * Q)},
    {{224}, Sin(3 * ZETA) * Cos(2 * Q)},
    {{-1594, 282}, Cos(ZETA) * Cos(2 * Q)},
    {{2162, -207}, Cos(2 * ZETA) * Cos(2 * Q)},
    {{561}, Cos(3 * ZETA) * Cos(2 * Q)},
    {{343}, Cos(4 * ZETA) * Cos(2 * Q)},
    {{469}, Sin(3 * PSI) * Cos(2 * Q)},
    {{-242}, Cos(3 * PSI) * Cos(2 * Q)},
    {{-205}, Sin(ZETA) * Sin(3 * Q)},
    {{262}, Sin(3 * ZETA) * Sin(3 * Q)},
    {{208}, Cos(ZETA) * Cos(3 * Q)},
    {{-271}, Cos(3 * ZETA) * Cos(3 * Q)},
    {{-382}, Cos(3 * ZETA) * Sin(4 * Q)},
    {{-376}, Sin(3 * ZETA) * Cos(4 * Q)},
};

// Saturn, delta a: units of 1e-6 astronomical unit.
inline constexpr PerturbationTerm SATURN_DELTA_A[] = {
    {{0, 572}, Sin(V)},
    {{2933}, Cos(V)},
    {{33629}, Cos(ZETA)},
    {{-3081}, Cos(2 * ZETA)},
    {{-1423}, Cos(3 * ZETA)},
    {{-671}, Cos(4 * ZETA)},
    {{-320}, Cos(5 * ZETA)},
    {{1098}, Sin(Q)},
    {{-2812}, Sin(ZETA) * Sin(Q)},
    {{688}, Sin(2 * ZETA) * Sin(Q)},
    {{-393}, Sin(3 * ZETA) * Sin(Q)},
    {{-228}, Sin(4 * ZETA) * Sin(Q)},
    {{2138}, Cos(ZETA) * Sin(Q)},
    {{-999}, Cos(2 * ZETA) * Sin(Q)},
    {{-642}, Cos(3 * ZETA) * Sin(Q)},
    {{-325}, Cos(4 * ZETA) * Sin(Q)},
    {{-890}, Cos(Q)},
    {{2206}, Sin(ZETA) * Cos(Q)},
    {{-1590}, Sin(2 * ZETA) * Cos(Q)},
    {{-647}, Sin(3 * ZETA) * Cos(Q)},
    {{-344}, Sin(4 * ZETA) * Cos(Q)},
    {{2885}, Cos(ZETA) * Cos(Q)},
    {{2172, 102}, Cos(2 * ZETA) * Cos(Q)},
    {{296}, Cos(3 * ZETA) * Cos(Q)},
    {{-267}, Sin(2 * ZETA) * Sin(2 * Q)},
    {{-778}, Cos(ZETA) * Sin(2 * Q)},
    {{495}, Cos(2 * ZETA) * Sin(2 * Q)},
    {{250}, Cos(3 * ZETA) * Sin(2 * Q)},
    {{-856}, Sin(ZETA) * Cos(2 * Q)},
    {{441}, Sin(2 * ZETA) * Cos(2 * Q)},
    {{296}, Cos(2 * ZETA) * Cos(2 * Q)},
    {{211}, Cos(3 * ZETA) * Cos(2 * Q)},
    {{-427}, Sin(ZETA) * Sin(3 * Q)},
    {{398}, Sin(3 * ZETA) * Sin(3 * Q)},
    {{344}, Cos(ZETA) * Cos(3 * Q)},
    {{-427}, Cos(3 * ZETA) * Cos(3 * Q)},
};

// Every factor of a table stays within MAX_MULTIPLE.
template <std::size_t N>
constexpr bool WithinPreparedMultiples(const PerturbationTerm (&table)[N]) {
  for (const PerturbationTerm& term : table) {
    // Both halves go through the same test. An absent second half needs no special case, because
    // its {V, 0} lies within the range of V.
    for (const Trig& trig : {term.factor.first, term.factor.second}) {
      // The limit belongs to each argument: 5 * ZETA passes with 5 <= 5, while 3 * V fails because
      // V stops at 2. A row with a higher multiple therefore needs a larger MAX_MULTIPLE entry
      // first.
      if (trig.of.multiple < 0 || trig.of.multiple > MAX_MULTIPLE[trig.of.argument]) return false;
    }
    // Zero passes the range test above, so it is refused separately here: only the second half may
    // be absent, and each term has at least one real sine or cosine.
    if (term.factor.first.of.multiple == 0) return false;
  }
  // Being constexpr, the answer can be asserted at compile time, so that a row beyond the prepared
  // multiples stops the build instead of reading a sine or cosine that was not computed.
  return true;
}

}  // namespace perturbation_terms

using perturbation_terms::JUPITER_A;
using perturbation_terms::JUPITER_B;
using perturbation_terms::JUPITER_DELTA_A;
using perturbation_terms::JUPITER_DELTA_E;
using perturbation_terms::PerturbationTerm;
using perturbation_terms::SATURN_A;
using perturbation_terms::SATURN_B;
using perturbation_terms::SATURN_DELTA_A;
using perturbation_terms::SATURN_DELTA_E;

}  // namespace miradone
