// The interpretation file reader and the five interpretation files it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ground/program_state.h"
#include "reports/interpretation_file.h"

namespace miradone {
namespace {

// ---------------------------------------------------------------------------------------------
// Reader

TEST(InterpretationKey, BuildsThreeWordsFromTheNameTables) {
  struct Case {
    int transiting, aspect, natal;
    const char* key;
  };
  const Case cases[] = {
      {SUN, SQUARE, MOON, "Sun Square Moon"},
      {MERCURY, CONJUNCT, MERCURY, "Mercury Conjunct Mercury"},
      {VENUS, SEXTILE, PLUTO, "Venus Sextile Pluto"},
      {MARS, TRINE, SATURN, "Mars Trine Saturn"},
      {JUPITER, OPPOSITE, NEPTUNE, "Jupiter Opposite Neptune"},
      {JUPITER, OPPOSITE, URANUS, "Jupiter Opposite Uranus"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InterpretationKey(c.transiting, c.aspect, c.natal), c.key);
  }
}

TEST(InterpretationKey, NumbersOutsideTheTablesGiveNoKey) {
  EXPECT_EQ(InterpretationKey(SUN, NO_ASPECT, MOON), "");
  EXPECT_EQ(InterpretationKey(SUN, OPPOSITE + 1, MOON), "");
  EXPECT_EQ(InterpretationKey(0, SQUARE, MOON), "");
  EXPECT_EQ(InterpretationKey(SUN, SQUARE, NORTH_NODE), "");
}

TEST(KeyLineMatches, LeadingBlanksAreRemovedTrailingBlanksAndCaseCount) {
  struct Case {
    const char* line;
    bool matches;
  };
  const Case cases[] = {
      {"Sun Square Moon", true},
      {"   Sun Square Moon", true},
      {"Sun Square Moon ", false},
      {"  Sun Square Moon  ", false},
      {"sun square moon", false},
      {"SUN SQUARE MOON", false},
      {"Sun  Square Moon", false},
      {"Sun Square", false},
      {"Sun Square Moon and more", false},
      {"", false},
      {"\tSun Square Moon", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyLineMatches(c.line, "Sun Square Moon"), c.matches) << '"' << c.line << '"';
  }
}

TEST(ParseInterpretationRecords, ReadsRecordsInFileOrder) {
  const std::string content =
      "Sun Trine Venus\r\n"
      "First line, with \"quotes\" and commas.\r\n"
      "  Indented second line.\r\n"
      "\r\n"
      "  Sun Square Moon\r\n"
      "Only line.\r\n"
      "\r\n";
  const auto records = ParseInterpretationRecords(content);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].key, "Sun Trine Venus");
  EXPECT_EQ(records[0].lines,
            (std::vector<std::string>{"First line, with \"quotes\" and commas.", "  Indented second line."}));
  EXPECT_TRUE(records[0].endedByEmptyLine);
  EXPECT_EQ(records[1].key, "Sun Square Moon");
  EXPECT_EQ(records[1].lines, (std::vector<std::string>{"Only line."}));
  EXPECT_TRUE(records[1].endedByEmptyLine);
}

TEST(ParseInterpretationRecords, OnlyAnEmptyLineEndsAText) {
  const auto records = ParseInterpretationRecords("Sun Conjunct Sun\r\none\r\n   \r\ntwo\r\n\r\n");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].lines, (std::vector<std::string>{"one", "   ", "two"}));
}

TEST(ParseInterpretationRecords, KeyWithoutTextAndExtraEmptyLines) {
  const auto records = ParseInterpretationRecords("\r\nSun Trine Sun\r\n\r\n\r\nSun Trine Moon\r\nx\r\n\r\n");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].key, "Sun Trine Sun");
  EXPECT_TRUE(records[0].lines.empty());
  EXPECT_TRUE(records[0].endedByEmptyLine);
  EXPECT_EQ(records[1].key, "Sun Trine Moon");
}

TEST(ParseInterpretationRecords, AcceptsBareLineFeeds) {
  const auto records = ParseInterpretationRecords("Mars Square Sun\nheat\r\nand haste\n\n");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].lines, (std::vector<std::string>{"heat", "and haste"}));
  EXPECT_TRUE(records[0].endedByEmptyLine);
}

TEST(ParseInterpretationRecords, ARecordCutOffByTheEndOfTheFileIsMarked) {
  for (const char* content : {"Venus Trine Moon\r\ncalm\r\n", "Venus Trine Moon\r\ncalm"}) {
    const auto records = ParseInterpretationRecords(content);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].lines, (std::vector<std::string>{"calm"}));
    EXPECT_FALSE(records[0].endedByEmptyLine);
  }
  EXPECT_TRUE(ParseInterpretationRecords("").empty());
}

// ---------------------------------------------------------------------------------------------
// The interpretation files in data/

struct TextFile {
  const char* fileName;
  const char* transitingName;
};
void PrintTo(const TextFile& file, std::ostream* os) { *os << file.fileName; }
constexpr std::array<TextFile, 5> TEXT_FILES = {{
    {"SUN.TXT", "Sun"},
    {"MERCURY.TXT", "Mercury"},
    {"VENUS.TXT", "Venus"},
    {"MARS.TXT", "Mars"},
    {"JUPITER.TXT", "Jupiter"},
}};
constexpr std::array<const char*, 5> ASPECT_WORDS = {"Conjunct", "Sextile", "Square", "Trine", "Opposite"};
constexpr std::array<const char*, 10> NATAL_NAMES = {"Sun",    "Mercury", "Venus",   "Mars",  "Jupiter",
                                                     "Saturn", "Uranus",  "Neptune", "Pluto", "Moon"};
constexpr std::size_t MAX_LINE_LENGTH = 72;
constexpr std::size_t MIN_TEXT_LINES = 4;
constexpr std::size_t MAX_TEXT_LINES = 12;

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot open " << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string DataPath(const char* fileName) { return std::string(MIRADONE_SOURCE_DIR) + "/data/" + fileName; }

std::set<std::string> ExpectedKeys(const std::string& transitingName) {
  std::set<std::string> keys;
  for (const char* aspect : ASPECT_WORDS) {
    for (const char* natal : NATAL_NAMES) keys.insert(transitingName + " " + aspect + " " + natal);
  }
  return keys;
}

class InterpretationFile : public ::testing::TestWithParam<TextFile> {};

TEST_P(InterpretationFile, LinesEndInCarriageReturnLineFeedAndTheFileInAnEmptyLine) {
  const std::string content = ReadWholeFile(DataPath(GetParam().fileName));
  ASSERT_FALSE(content.empty());
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '\n') {
      ASSERT_TRUE(i > 0 && content[i - 1] == '\r') << "bare line feed at byte " << i;
    } else if (content[i] == '\r') {
      ASSERT_TRUE(i + 1 < content.size() && content[i + 1] == '\n') << "bare carriage return at byte " << i;
    } else {
      const auto byte = static_cast<unsigned char>(content[i]);
      ASSERT_TRUE(byte >= 0x20 && byte < 0x7F) << "not printable ASCII at byte " << i;
    }
  }
  ASSERT_GE(content.size(), 4u);
  EXPECT_EQ(content.substr(content.size() - 4), "\r\n\r\n");
}

TEST_P(InterpretationFile, HoldsEveryKeyOnceWithTextsThatFitTheWindow) {
  const std::string content = ReadWholeFile(DataPath(GetParam().fileName));
  const auto records = ParseInterpretationRecords(content);
  const std::set<std::string> expected = ExpectedKeys(GetParam().transitingName);
  EXPECT_EQ(records.size(), expected.size());

  std::map<std::string, int> seen;
  for (const auto& record : records) {
    ++seen[record.key];
    EXPECT_EQ(expected.count(record.key), 1u) << "unexpected key \"" << record.key << '"';
    EXPECT_TRUE(record.endedByEmptyLine) << record.key;
    EXPECT_GE(record.lines.size(), MIN_TEXT_LINES) << record.key;
    EXPECT_LE(record.lines.size(), MAX_TEXT_LINES) << record.key;
    for (const auto& line : record.lines) {
      EXPECT_LE(line.size(), MAX_LINE_LENGTH) << record.key << ": " << line;
      EXPECT_FALSE(line.empty() || line.find_first_not_of(' ') == std::string::npos) << record.key;
      EXPECT_NE(line.back(), ' ') << record.key << ": " << line;
      for (const auto& key : expected) EXPECT_FALSE(KeyLineMatches(line, key)) << record.key << ": " << line;
    }
  }
  for (const auto& key : expected) EXPECT_EQ(seen[key], 1) << key;
}

TEST_P(InterpretationFile, TheListFindsEachTextByScanningForItsKey) {
  // The lookup the transit list does: the first line matching the key, then lines up to an empty one.
  const std::string content = ReadWholeFile(DataPath(GetParam().fileName));
  const auto lines = SplitInterpretationLines(content);
  const auto records = ParseInterpretationRecords(content);
  for (const auto& record : records) {
    auto it = std::find_if(lines.begin(), lines.end(), [&](std::string_view l) { return KeyLineMatches(l, record.key); });
    ASSERT_NE(it, lines.end()) << record.key;
    std::vector<std::string> text;
    for (++it; it != lines.end() && !it->empty(); ++it) text.emplace_back(*it);
    EXPECT_EQ(text, record.lines) << record.key;
  }
}

INSTANTIATE_TEST_SUITE_P(DataFiles, InterpretationFile, ::testing::ValuesIn(TEXT_FILES),
                         [](const ::testing::TestParamInfo<TextFile>& info) {
                           return std::string(info.param.transitingName);
                         });

std::vector<std::string> Words(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const auto& line : lines) {
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
  }
  return words;
}

// True when the word sequences are equal or one word replaced, inserted or removed makes them so.
bool WithinOneWord(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const auto& longer = a.size() >= b.size() ? a : b;
  const auto& shorter = a.size() >= b.size() ? b : a;
  if (longer.size() - shorter.size() > 1) return false;
  std::size_t front = 0;
  while (front < shorter.size() && longer[front] == shorter[front]) ++front;
  std::size_t back = 0;
  while (back < shorter.size() - front && longer[longer.size() - 1 - back] == shorter[shorter.size() - 1 - back]) ++back;
  return longer.size() - front - back <= 1;
}

TEST(WithinOneWord, RecognisesTextsThatDifferInOnlyOneWord) {
  const auto w = [](const char* s) { return Words({s}); };
  EXPECT_TRUE(WithinOneWord(w("a b c"), w("a b c")));
  EXPECT_TRUE(WithinOneWord(w("a b c"), w("a x c")));
  EXPECT_TRUE(WithinOneWord(w("a b c"), w("a b c d")));
  EXPECT_TRUE(WithinOneWord(w("a b c"), w("b c")));
  EXPECT_FALSE(WithinOneWord(w("a b c"), w("a x y")));
  EXPECT_FALSE(WithinOneWord(w("a b c d"), w("x b c y")));
  EXPECT_FALSE(WithinOneWord(w("a b c"), w("a")));
}

TEST(InterpretationTexts, NoTwoTextsInTheWholeSetDifferInOnlyOneWord) {
  struct Text {
    std::string key;
    std::vector<std::string> words;
  };
  std::vector<Text> texts;
  for (const TextFile& file : TEXT_FILES) {
    for (const auto& record : ParseInterpretationRecords(ReadWholeFile(DataPath(file.fileName)))) {
      texts.push_back({record.key, Words(record.lines)});
    }
  }
  ASSERT_EQ(texts.size(), 50 * TEXT_FILES.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      EXPECT_FALSE(WithinOneWord(texts[i].words, texts[j].words)) << texts[i].key << " / " << texts[j].key;
    }
  }
}

}  // namespace
}  // namespace miradone
