// Mean orbital elements, mean ecliptic and equinox of date. Angles in degrees, the semi-major
// axis in astronomical units.
#pragma once

#include <array>

namespace miradone {

// Constant and rate per Julian century of T2000 (centuries from Julian date 2451545.0).
struct LinearElement {
  double constant, rate;
};

struct InnerElementRow {
  double semiMajorAxis;
  LinearElement eccentricity, inclination, ascendingNode, perihelionLongitude, meanAnomaly;
};

// Index 1 (EARTH_ROW) Earth, 2 Mercury, 3 Venus, 4 Mars.
inline constexpr std::array<InnerElementRow, 5> INNER_ELEMENTS = {{
    {},
    {1.000000031, {0.016709, -0.000042}, {0, 0}, {0, 0}, {102.94, 1.7192}, {357.5256, 35999.0498}},
    {0.387099, {0.205634, 0.00002}, {7.0048, 0.0019}, {48.331, 1.185}, {77.4552, 1.5555},
     {174.7947, 149472.5153}},
    {0.723332, {0.006773, -0.000048}, {3.3946, 0.001}, {76.68, 0.9}, {131.5718, 1.408},
     {50.4071, 58517.8039}},
    {1.523692, {0.093405, 0.000092}, {1.8496, -0.0007}, {49.557, 0.771}, {336.059, 1.8408},
     {19.3879, 19139.8585}},
}};

// c0 + c1 T + c2 T^2 + c3 T^3, T in Julian centuries from 1900 January 0.5.
using CubicElement = std::array<double, 4>;

struct OuterElementRow {
  CubicElement meanLongitude;  // Earth, Jupiter, Saturn; Uranus and Neptune take theirs from the perturbations
  double semiMajorAxis;
  CubicElement eccentricity, inclination, perihelionArgument, ascendingNode;
};

// Index 1 (EARTH_ROW) Earth (the Sun's geocentric orbit), 5 Jupiter, 6 Saturn, 7 Uranus, 8 Neptune.
inline constexpr std::array<OuterElementRow, 9> OUTER_ELEMENTS = {{
    {},
    {{279.696678, 36000.768925, .0003025, 0}, 1.0000002, {.01675104, -.0000418, -.000000126, 0}, {0, 0, 0, 0},
     {101.22085, 1.71917, .0004525, .0000033}, {0, 0, 0, 0}},
    {}, {}, {},
    {{238.049257, 3036.301986, .0003347, -.00000165}, 5.202561,
     {.04833475, .00016418, -.0000004676, -.0000000017}, {1.308736, -.0056961, .0000039, 0},
     {273.277558, .5994317, .00070405, .00000508}, {99.443414, 1.01053, .00035222, -.00000851}},
    {{266.564377, 1223.509884, .0003245, -.0000058}, 9.554747,
     {.05589232, -.0003455, -.000000728, .00000000074}, {2.492519, -.0039189, -.00001549, .00000004},
     {338.3078, 1.0852207, .00097854, .00000992}, {112.790414, .8731951, -.00015218, -.00000531}},
    {{0, 0, 0, 0}, 19.21814, {.0463444, -.00002658, .000000077, 0}, {.772464, .0006253, .0000395, 0},
     {98.071581, .985765, -.0010745, -.00000061}, {73.477111, .4986678, .0013117, 0}},
    {{0, 0, 0, 0}, 30.10957, {.00899704, .00000633, -.000000002, 0}, {1.779242, -.0095436, -.0000091, 0},
     {276.045975, .3256394, .00014095, .000004113}, {130.681389, 1.0989350, .00024987, -.000004718}},
}};

}  // namespace miradone
