// The atlas's data file (the web page's atlas) against libgeonames itself: the same words of
// every name, the same places in the same order for every query, the same plain letters.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <geonames.h>

#include "platform/place_search.h"
#include "platform/place_table.h"

namespace miradone {
namespace {

const PlaceTable& Table() {
  static const std::optional<PlaceTable> table = ReadPlaceTable(std::string(MIRADONE_ATLAS_DIR) + "/places.txt");
  if (!table) throw std::runtime_error("the atlas's places file cannot be read");
  return *table;
}

std::vector<std::string> GlibWords(const std::string& text) {
  std::vector<std::string> words;
  gchar** tokens = g_str_tokenize_and_fold(text.c_str(), nullptr, nullptr);
  for (gchar** t = tokens; *t != nullptr; ++t) words.emplace_back(*t);
  g_strfreev(tokens);
  return words;
}

TEST(PlaceTable, HoldsEveryPlaceOfTheDatabase) {
  EXPECT_EQ(Table().places.size(), static_cast<size_t>(geonames_get_n_cities()));
}

// The search looks at a name from its first character and again after the bytes of a word that
// did not match, so the words of every tail of every name count.
TEST(PlaceTable, WordsOfEveryNameAsGlibSplitsAndFoldsThem) {
  size_t compared = 0;
  for (const Place& place : Table().places) {
    for (size_t start = 0; start < place.name.size(); ++start) {
      // A tail that starts inside a character is not text GLib reads the same way twice.
      if ((static_cast<unsigned char>(place.name[start]) & 0xC0) == 0x80) continue;
      const std::string tail = place.name.substr(start);
      ASSERT_EQ(FoldedWords(Table(), tail), GlibWords(tail)) << place.name << " from byte " << start;
      ++compared;
    }
  }
  EXPECT_GT(compared, Table().places.size());
}

TEST(PlaceTable, FindsWhatLibgeonamesFinds) {
  std::vector<std::string> queries = {
      "reykjav", "san", "SAO PAULO", "s\u00e3o", "", "   ", "qqxxzz", "new york", "NEW YORK", "york", "new y",
      "rio de", "de janeiro", "m\u00fcnch", "munch", "\u0142\u00f3d\u017a", "lodz", "'s-hert", "hertog",
      "st. pete", "saint", "al", "el", "la paz", "ho chi", "frankfurt am", "bad", "los angeles", "-", "1",
      "\u00e5", "\u00df", "strasse", "k\u00f8ben", "\u0130stanbul", "x y z"};
  for (char c = 'a'; c <= 'z'; ++c) queries.emplace_back(1, c);
  for (const std::string& query : queries) {
    SCOPED_TRACE("query '" + query + "'");
    const std::vector<Place> expected = FindPlaces(query, 100000), found = FindPlacesIn(Table(), query, 100000);
    ASSERT_EQ(found.size(), expected.size());
    for (size_t k = 0; k < found.size(); ++k) {
      SCOPED_TRACE("place " + std::to_string(k + 1) + ", " + expected[k].name);
      EXPECT_EQ(found[k].name, expected[k].name);
      EXPECT_EQ(found[k].region, expected[k].region);
      EXPECT_EQ(found[k].country, expected[k].country);
      EXPECT_EQ(found[k].zone, expected[k].zone);
      EXPECT_EQ(found[k].latitude, expected[k].latitude);
      EXPECT_EQ(found[k].longitude, expected[k].longitude);
      EXPECT_EQ(found[k].population, expected[k].population);
    }
  }
  EXPECT_EQ(FindPlacesIn(Table(), "san", 5).size(), 5u);
}

TEST(PlaceTable, PlainLettersAsTheNativeAtlasGivesThem) {
  for (const auto& [code, letter] : Table().letters) {
    char bytes[8];
    const int n = g_unichar_to_utf8(code, bytes);
    EXPECT_EQ(letter.plain.empty() ? "?" : letter.plain, PlainLetters(std::string(bytes, static_cast<size_t>(n))))
        << std::hex << static_cast<unsigned>(code);
  }
}

TEST(PlaceTable, MalformedFilesAreRefused) {
  const std::string file = testing::TempDir() + "/places.txt";
  const char* cases[] = {
      "P\tOslo\tOslo\tNorway\tEurope/Oslo\t59.9\t10.7\n",               // a field short
      "P\tOslo\tOslo\tNorway\tEurope/Oslo\tnorth\t10.7\t580000\n",     // a latitude that is no number
      "L\tzz\tw\ta\ta\tA\n",                                           // a character that is no number
      "Q\tsomething\n",                                                // an unknown line
  };
  for (const char* text : cases) {
    std::ofstream(file, std::ios::binary) << text;
    EXPECT_FALSE(ReadPlaceTable(file).has_value()) << text;
  }
  std::ofstream(file, std::ios::binary) << "# a comment\nP\tOslo\tOslo\tNorway\tEurope/Oslo\t59.9\t10.7\t580000\n";
  const std::optional<PlaceTable> one = ReadPlaceTable(file);
  ASSERT_TRUE(one.has_value());
  ASSERT_EQ(one->places.size(), 1u);
  EXPECT_EQ(one->places[0].population, 580000u);
  EXPECT_FALSE(ReadPlaceTable(testing::TempDir() + "/no-such-file.txt").has_value());
}

}  // namespace
}  // namespace miradone
