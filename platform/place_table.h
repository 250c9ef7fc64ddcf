// The atlas read from a data file, for a build without libgeonames (the web page): the places in
// the database's order and the folding of the letters of their names, searched the way
// libgeonames searches. miradone_atlas_data writes the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/place_search.h"

namespace miradone {

struct PlaceTable {
  // How a character takes part in a search and on the screen.
  struct Letter {
    bool word = true;    // part of a word, not a separator
    std::string folded;  // its case-folded, compatibility-composed form
    std::string ascii;   // that form in ASCII, as the search also compares it
    std::string plain;   // its plain Latin letters for the screen; "?" when it has none
  };
  std::unordered_map<char32_t, Letter> letters;
  std::vector<Place> places;
};

// The table of the file; nothing when it cannot be read or a line is malformed.
std::optional<PlaceTable> ReadPlaceTable(const std::string& path);

// The words of a UTF-8 text, folded, as the search splits a name or a query.
std::vector<std::string> FoldedWords(const PlaceTable& table, std::string_view utf8);

// FindPlaces over the table.
std::vector<Place> FindPlacesIn(const PlaceTable& table, std::string_view query, size_t limit);

// A character's plain Latin letters for PlaceTextCp437, one definition in each build.
std::string PlainLetters(std::string_view oneCharacterUtf8);

}  // namespace miradone
