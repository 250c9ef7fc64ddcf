#include "platform/place_search.h"

#include <algorithm>

#include <geonames.h>

#include "platform/text_screen.h"

namespace miradone {

std::vector<Place> FindPlaces(std::string_view query, size_t limit) {
  std::vector<Place> places;
  if (query.find_first_not_of(" \t") == std::string_view::npos) return places;
  std::string text(query);
  guint count = 0;
  gint* indices = geonames_query_cities_sync(text.c_str(), GEONAMES_QUERY_DEFAULT, &count, nullptr, nullptr);
  if (indices == nullptr) return places;
  places.reserve(count);
  for (guint i = 0; i < count; ++i) {
    GeonamesCity* city = geonames_get_city(indices[i]);
    if (city == nullptr) continue;
    auto text_of = [](const gchar* s) { return std::string(s != nullptr ? s : ""); };
    places.push_back({text_of(geonames_city_get_name(city)), text_of(geonames_city_get_state(city)),
                      text_of(geonames_city_get_country(city)), text_of(geonames_city_get_timezone(city)),
                      geonames_city_get_latitude(city), geonames_city_get_longitude(city),
                      geonames_city_get_population(city)});
    geonames_city_free(city);
  }
  g_free(indices);
  // Largest first; the database's own order among equals.
  std::stable_sort(places.begin(), places.end(),
                   [](const Place& a, const Place& b) { return a.population > b.population; });
  if (places.size() > limit) places.resize(limit);
  return places;
}

std::string PlaceTextCp437(std::string_view utf8) {
  std::string text(utf8);
  if (!g_utf8_validate(text.c_str(), static_cast<gssize>(text.size()), nullptr)) return Utf8ToCp437(text);
  std::string out;
  for (const gchar* p = text.c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
    uint8_t c = UnicodeToCp437(g_utf8_get_char(p));
    if (c != 0) {
      out += static_cast<char>(c);
      continue;
    }
    const gchar* next = g_utf8_next_char(p);
    std::string one(p, static_cast<size_t>(next - p));
    gchar* ascii = g_str_to_ascii(one.c_str(), "C");
    out += ascii != nullptr && *ascii != '\0' ? ascii : "?";
    g_free(ascii);
  }
  return out;
}

}  // namespace miradone
