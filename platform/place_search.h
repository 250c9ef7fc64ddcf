// The atlas of places: the geonames database of cities (name, region, country, population,
// coordinates and IANA time-zone name), searched by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace miradone {

struct Place {
  std::string name, region, country;  // UTF-8
  std::string zone;                   // tz database name, "Europe/Berlin"
  double latitude = 0;                // degrees, north positive
  double longitude = 0;               // degrees, east positive
  unsigned population = 0;
};

// The places whose name has a word beginning with the query (UTF-8; case and accents do not
// matter: "sao" finds São Paulo), largest population first, at most `limit` of them. An empty
// or blank query finds nothing.
std::vector<Place> FindPlaces(std::string_view query, size_t limit = 500);

// A place's text for the screen in code page 437: characters the code page lacks become their
// plain Latin letters ("São" gives "Sao", "Łódź" "Lodz"), '?' where there is none.
std::string PlaceTextCp437(std::string_view utf8);

}  // namespace miradone
