// Constants, point and aspect numbers and the fixed-width name tables.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace miradone {

inline constexpr double PI = 3.1415926535;
inline constexpr double ASTRONOMICAL_UNIT_KM = 149597870;

// Epochs of the time arguments as Julian dates, and the length of their unit.
inline constexpr double J1900 = 2415020;  // 1900 January 0.5
inline constexpr double J2000 = 2451545;  // 2000 January 1.5
inline constexpr double DAYS_PER_CENTURY = 36525;  // one Julian century

// Point numbers: index of every per-point array, text and table.
enum PointNumber : int {
  SUN = 1, MERCURY, VENUS, MARS, JUPITER, SATURN, URANUS, NEPTUNE, PLUTO, MOON,
  NORTH_NODE, SOUTH_NODE, PART_OF_FORTUNE, ASCENDANT, MIDHEAVEN
};
inline constexpr int BODY_COUNT = 10;   // points with longitudes
inline constexpr int POINT_COUNT = 15;  // points with label slots
inline constexpr int CUSP_COUNT = 13;   // cusp 13 is never computed and stays 0

// Aspect numbers shared by the transit list and the wheels' aspect list.
enum AspectNumber : int { NO_ASPECT = 1, CONJUNCT, SEXTILE, SQUARE, TRINE, OPPOSITE };

// Fixed-width name tables: entry k of width w is characters (k-1)*w+1 .. k*w.
inline constexpr std::string_view POINT_LABELS =
    "SUN       MERCURY   VENUS     MARS      JUPITER   SATURN    URANUS    NEPTUNE   "
    "PLUTO     MOON      NORTH NODESOUTH NODEPART OF F.ASCENDANT MIDHEAVEN ";
inline constexpr std::string_view SIGN_ABBREVIATIONS = "ARITAUGEMCANLEOVIRLIBSCOSAGCPRAQUPIS";
inline constexpr std::string_view HOUSE_ORDINALS =
    "10TH11TH12TH 1ST 2ND 3RD 4TH 5TH 6TH 7TH 8TH 9TH    ";
inline constexpr std::string_view ASPECT_NAMES =
    "            Conjunct    Sextile     Square      Trine       Opposite    ";
inline constexpr std::string_view MONTH_ABBREVIATIONS = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

inline constexpr int POINT_LABEL_WIDTH = 10;
inline constexpr int SIGN_ABBREVIATION_WIDTH = 3;
inline constexpr int HOUSE_ORDINAL_WIDTH = 4;
inline constexpr int ASPECT_NAME_WIDTH = 12;
inline constexpr int MONTH_ABBREVIATION_WIDTH = 3;

// Entry k (from 1) of a fixed-width table; an index outside the table gives an empty view.
constexpr std::string_view TableEntry(std::string_view table, int width, int k) {
  if (k < 1 || static_cast<std::size_t>(k * width) > table.size()) return {};
  return table.substr(static_cast<std::size_t>((k - 1) * width), static_cast<std::size_t>(width));
}
constexpr std::string_view PointLabel(int point) { return TableEntry(POINT_LABELS, POINT_LABEL_WIDTH, point); }
constexpr std::string_view SignAbbreviation(int sign) {
  return TableEntry(SIGN_ABBREVIATIONS, SIGN_ABBREVIATION_WIDTH, sign);
}
constexpr std::string_view HouseOrdinal(int cuspIndex) {
  return TableEntry(HOUSE_ORDINALS, HOUSE_ORDINAL_WIDTH, cuspIndex);
}
constexpr std::string_view AspectName(int aspect) { return TableEntry(ASPECT_NAMES, ASPECT_NAME_WIDTH, aspect); }
constexpr std::string_view MonthAbbreviation(int month) {
  return TableEntry(MONTH_ABBREVIATIONS, MONTH_ABBREVIATION_WIDTH, month);
}

// Mixed-case body names, index 1..10; they build the interpretation keys.
inline constexpr std::array<std::string_view, BODY_COUNT + 1> BODY_NAMES = {
    "", "Sun", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto", "Moon"};

}  // namespace miradone
