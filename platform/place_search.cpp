/*
 * Looks up cities by name in the geonames library, copies them into Place values and orders them
 * by population; a second function reduces a character to ASCII through GLib.
 */
#include "platform/place_search.h"

#include <algorithm>

#include <geonames.h>

#include "platform/place_table.h"

namespace miradone {

std::vector<Place> FindPlaces(std::string_view query, size_t limit) {
  std::vector<Place> places;
  if (query.find_first_not_of(" \t") == std::string_view::npos) return places;
  // A string_view need not end in a null character, which the C call relies on.
  std::string text(query);
  guint count = 0;
  gint* indices = geonames_query_cities_sync(text.c_str(), GEONAMES_QUERY_DEFAULT, &count, nullptr, nullptr);
  if (indices == nullptr) return places;
  places.reserve(count);
  for (guint i = 0; i < count; ++i) {
    GeonamesCity* city = geonames_get_city(indices[i]);
    if (city == nullptr) continue;
    // Building a std::string from a null pointer is undefined, so a null text becomes an empty
    // one.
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
  // Cut only after sorting, so that the limit drops the smallest places.
  if (places.size() > limit) places.resize(limit);
  return places;
}

std::string PlainLetters(std::string_view oneCharacterUtf8) {
  gchar* ascii = g_str_to_ascii(std::string(oneCharacterUtf8).c_str(), "C");
  // A null or empty result becomes a question mark.
  std::string plain = ascii != nullptr && *ascii != '\0' ? ascii : "?";
  g_free(ascii);
  return plain;
}

}  // namespace miradone
