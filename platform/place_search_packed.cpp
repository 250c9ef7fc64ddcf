// The atlas of a build without libgeonames: the places of the data file that miradone_atlas_data
// wrote, read at the first search.
#include <optional>

#include "platform/place_search.h"
#include "platform/place_table.h"
#include "platform/text_screen.h"

namespace miradone {

namespace {

// Where the web page's file system holds the file.
constexpr const char* PLACES_FILE = "/atlas/places.txt";

const PlaceTable& Table() {
  static const PlaceTable table = ReadPlaceTable(PLACES_FILE).value_or(PlaceTable{});
  return table;
}

}  // namespace

std::vector<Place> FindPlaces(std::string_view query, size_t limit) { return FindPlacesIn(Table(), query, limit); }

std::string PlainLetters(std::string_view oneCharacterUtf8) {
  size_t k = 0;
  const char32_t code = DecodeUtf8(oneCharacterUtf8, k);
  auto found = Table().letters.find(code);
  return found != Table().letters.end() && !found->second.plain.empty() ? found->second.plain : "?";
}

}  // namespace miradone
