/*
 * Builds one sentence of text from a chart, giving each body's place, retrograde state and house,
 * then the two angles. PlaceText uses SplitLongitude, as the ring labels do, so the words and the
 * picture agree.
 */
#include "wheels/wheel_description.h"

#include <array>
#include <cmath>
#include <string_view>

#include "compute/placement.h"
#include "ground/points.h"

namespace miradone {

namespace {

constexpr std::array<std::string_view, 12> SIGN_NAMES = {"Aries", "Taurus", "Gemini",      "Cancer",    "Leo",      "Virgo",
                                                         "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

// "21 degrees 35 minutes Cancer", the numbers the wheel's label shows.
std::string PlaceText(double longitude) {
  const SignPosition pos = SplitLongitude(longitude);
  // The finite test comes before the casts, and the range test keeps the index signNumber - 1
  // within 0 to 11; sign 4 reads entry 3, Cancer.
  if (!std::isfinite(pos.signNumber) || pos.signNumber < 1 || pos.signNumber > 12) return "unknown";
  return std::to_string(static_cast<int>(pos.signDegree)) + " degrees " + std::to_string(static_cast<int>(pos.signMinute)) +
         " minutes " + std::string(SIGN_NAMES[static_cast<std::size_t>(pos.signNumber) - 1]);
}

}  // namespace

std::string DescribeChart(const Chart& chart) {
  std::string text;
  for (int body = 1; body <= BODY_COUNT; ++body) {
    text += std::string(BODY_NAMES[static_cast<std::size_t>(body)]) + " " + PlaceText(chart.longitude[static_cast<std::size_t>(body)]);
    if (chart.retrograde[static_cast<std::size_t>(body)]) text += " retrograde";
    // House 0 means that no house holds the body, so the phrase is left out.
    if (const int house = chart.house[static_cast<std::size_t>(body)]; house != 0) text += ", house " + std::to_string(house);
    text += "; ";
  }
  text += "Ascendant " + PlaceText(chart.angles.ascendant) + "; Midheaven " + PlaceText(chart.angles.midheaven) + ".";
  return text;
}

}  // namespace miradone
