#include "platform/place_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "platform/text_screen.h"

namespace miradone {

namespace {

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

bool ReadNumber(std::string_view text, double& value) {
  const std::string s(text);
  char* end = nullptr;
  value = std::strtod(s.c_str(), &end);
  return !s.empty() && *end == '\0';
}

bool IsAsciiText(std::string_view text);

// A word of a text: its folded form and that form in ASCII.
struct Word {
  std::string folded, ascii;
  bool isAscii = true;
};

// The bytes a character takes from `lead` on, as GLib steps through a string; a continuation
// byte counts as a character of its own.
size_t CharacterLength(uint8_t lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  if (lead < 0xFC) return 5;
  return lead < 0xFE ? 6 : 1;
}

// The words of a text, split and folded character by character. A character the table lacks is
// a letter of its own; a byte that starts no character separates words.
std::vector<Word> Words(const PlaceTable& table, std::string_view text) {
  std::vector<Word> words;
  bool inWord = false;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const size_t length = std::min(CharacterLength(lead), text.size() - i);
    const std::string_view character = text.substr(i, length);
    i += length;
    const PlaceTable::Letter* letter = nullptr;
    std::string own;
    bool word = false;
    if (lead < 0x80 || (lead >= 0xC0 && lead < 0xF8)) {
      size_t k = 0;
      const char32_t code = DecodeUtf8(character, k);
      auto found = table.letters.find(code);
      if (found != table.letters.end()) {
        letter = &found->second;
        word = letter->word;
      } else if (code >= 0x80 && code != 0xFFFD) {
        own = std::string(character);
        word = true;
      }
    }
    if (!word) {
      inWord = false;
      continue;
    }
    if (!inWord) words.emplace_back();
    inWord = true;
    Word& w = words.back();
    if (letter != nullptr) {
      w.folded += letter->folded;
      w.ascii += letter->ascii;
      if (!IsAsciiText(letter->folded)) w.isAscii = false;
    } else {
      w.folded += own;
      w.ascii += '?';
      w.isAscii = false;
    }
  }
  return words;
}

bool IsAsciiText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// How well the query's words match the words of `hit` from its first on: the share of each word
// the query covers, averaged; where a word does not match, the match of the text after as many
// bytes as that word has. `allPrefix` tells whether every query word began the word in its place.
double MatchQuery(const PlaceTable& table, const std::vector<std::string>& query, std::string_view hit,
                  bool& allPrefix) {
  allPrefix = true;
  const std::vector<Word> words = Words(table, hit);
  double weight = 0.0;
  size_t i = 0;
  for (; i < query.size(); ++i) {
    if (i >= words.size()) {
      allPrefix = false;
      return 0.0;
    }
    const Word& word = words[i];
    if (StartsWith(word.folded, query[i]) || (!word.isAscii && StartsWith(word.ascii, query[i]))) {
      weight += static_cast<double>(query[i].size()) / static_cast<double>(word.folded.size());
    } else {
      const size_t skip = word.folded.size();
      if (skip == 0 || skip > hit.size()) {
        allPrefix = false;
        return 0.0;
      }
      const double rest = MatchQuery(table, query, hit.substr(skip), allPrefix);
      allPrefix = false;
      return rest;
    }
  }
  return weight / static_cast<double>(i);
}

struct Match {
  size_t index;
  double weight;
};

}  // namespace

std::optional<PlaceTable> ReadPlaceTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  PlaceTable table;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string_view> f = Fields(line);
    if (f[0] == "L" && f.size() == 6) {
      const std::string code(f[1]);
      char* end = nullptr;
      const unsigned long value = std::strtoul(code.c_str(), &end, 16);
      if (code.empty() || *end != '\0') return std::nullopt;
      table.letters[static_cast<char32_t>(value)] =
          PlaceTable::Letter{f[2] == "w", std::string(f[3]), std::string(f[4]), std::string(f[5])};
    } else if (f[0] == "P" && f.size() == 8) {
      Place place{std::string(f[1]), std::string(f[2]), std::string(f[3]), std::string(f[4])};
      double population = 0;
      if (!ReadNumber(f[5], place.latitude) || !ReadNumber(f[6], place.longitude) || !ReadNumber(f[7], population))
        return std::nullopt;
      place.population = static_cast<unsigned>(population);
      table.places.push_back(std::move(place));
    } else {
      return std::nullopt;
    }
  }
  return table;
}

std::vector<std::string> FoldedWords(const PlaceTable& table, std::string_view utf8) {
  std::vector<std::string> folded;
  for (Word& w : Words(table, utf8)) folded.push_back(std::move(w.folded));
  return folded;
}

std::vector<Place> FindPlacesIn(const PlaceTable& table, std::string_view query, size_t limit) {
  std::vector<Place> places;
  if (query.find_first_not_of(" \t") == std::string_view::npos) return places;
  const std::vector<std::string> words = FoldedWords(table, query);
  if (words.empty()) return places;
  // The matches by weight, the heaviest first; a match goes after those of about its weight.
  std::vector<Match> matches;
  for (size_t k = 0; k < table.places.size(); ++k) {
    const Place& place = table.places[k];
    bool allPrefix = false;
    double weight = MatchQuery(table, words, place.name, allPrefix);
    weight *= static_cast<double>(std::clamp(place.population, 1u, 1000000u)) / 1000000;
    if (allPrefix) weight += 1;
    if (!(weight > 0.0)) continue;
    auto after = std::partition_point(matches.begin(), matches.end(),
                                      [&](const Match& m) { return !(weight - m.weight > 1e-5); });
    matches.insert(after, Match{k, weight});
  }
  places.reserve(matches.size());
  for (const Match& m : matches) places.push_back(table.places[m.index]);
  // Largest first; the search's own order among equals.
  std::stable_sort(places.begin(), places.end(),
                   [](const Place& a, const Place& b) { return a.population > b.population; });
  if (places.size() > limit) places.resize(limit);
  return places;
}

}  // namespace miradone
