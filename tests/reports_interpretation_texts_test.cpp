// The interpretation lookup and the five interpretation files it reads.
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

#include "file_system_support.h"
#include "ground/blanks.h"
#include "ground/program_state.h"
#include "platform/channels.h"
#include "reports/interpretation_file.h"
#include "reports_test_support.h"

namespace miradone {
namespace {

using testing_support::ScratchDirectory;
using testing_support::WriteFile;

// ---------------------------------------------------------------------------------------------
// Reader

TEST(InterpretationKey, BuildsThreeWordsFromTheNameTables) {
  // The two planets are not interchangeable: the transiting one gives the first word and the natal
  // one the last, with the aspect between them.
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

// Each call has one number outside its range: the aspect below and above the table, the transiting
// point 0, and a natal point that has no texts. The answer is an empty key.
TEST(InterpretationKey, NumbersOutsideTheTablesGiveNoKey) {
  EXPECT_EQ(InterpretationKey(SUN, NO_ASPECT, MOON), "");
  EXPECT_EQ(InterpretationKey(SUN, OPPOSITE + 1, MOON), "");
  EXPECT_EQ(InterpretationKey(0, SQUARE, MOON), "");
  EXPECT_EQ(InterpretationKey(SUN, SQUARE, NORTH_NODE), "");
}

// A lookup in a file of the working directory (a scratch directory).
InterpretationLookup LookUp(InterpretationTexts& texts, const std::string& fileName, std::string_view key) {
  // The file name stays bare and the directory goes in separately, so error messages can be
  // checked without the name of the scratch directory.
  return texts.LookUp(fileName, std::filesystem::current_path().string(), key);
}

using Outcome = InterpretationLookup::Outcome;

TEST(InterpretationTexts, AKeyLineMatchesAfterItsLeadingBlanksOnly) {
  struct Case {
    const char* line;
    bool matches;
  };
  // Blanks before the key are dropped and the rest must be equal to the last character. A trailing
  // blank, other letter case, a doubled inner blank, a shorter or longer line and a leading tab
  // therefore all fail.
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
  ScratchDirectory dir;
  InterpretationTexts texts;
  for (const Case& c : cases) {
    // The same file is rewritten for each case while one InterpretationTexts serves them all.
    // Neighbouring cases can have the same size, such as the lower-case and upper-case keys, so a
    // stale result from the case before would show here.
    WriteFile("SUN.TXT", std::string(c.line) + "\r\ntext\r\n\r\n");
    const InterpretationLookup found = LookUp(texts, "SUN.TXT", "Sun Square Moon");
    EXPECT_EQ(found.outcome, c.matches ? Outcome::Text : Outcome::NoKey) << '"' << c.line << '"';
    // A lookup that finds no key must also leave the text empty, not return lines from the
    // neighbouring record.
    EXPECT_EQ(found.text, c.matches ? std::vector<std::string>{"text"} : std::vector<std::string>{}) << c.line;
  }
}

TEST(InterpretationTexts, FindsTheTextAfterTheFirstMatchingLineAsTheChannelsReadIt) {
  // 300 characters do not fit one piece of 255, so this line is expected as two: 255 characters
  // and the remaining 45.
  const std::string longLine(300, 'x');
  // Exactly one full piece. The line end that follows it must not be read as an empty line,
  // because an empty line would end the text before "end".
  const std::string fullPiece(255, 'y');
  struct Case {
    const char* what;
    std::string content;
    Outcome outcome;
    std::vector<std::string> text;
  };
  // A record is a key line, its text lines and an empty line. In the case with bare carriage
  // returns, "one" and "two" are text, the second of the two returns in a row makes the empty
  // line, and "three" is no longer part of the text. The end of the file or a Ctrl-Z ends a text
  // as well.
  const Case cases[] = {
      {"records in file order, the key after leading blanks",
       "Sun Trine Venus\r\nfirst\r\n\r\n  Sun Square Moon\r\nOnly line, \"quoted\".\r\n  Indented.\r\n\r\nSun Square "
       "Moon\r\nlater\r\n\r\n",
       Outcome::Text, {"Only line, \"quoted\".", "  Indented."}},
      {"a line of blanks is text", "Sun Square Moon\r\none\r\n   \r\ntwo\r\n\r\nthree\r\n", Outcome::Text,
       {"one", "   ", "two"}},
      {"a key without text", "\r\nSun Square Moon\r\n\r\nSun Trine Moon\r\nx\r\n\r\n", Outcome::Text, {}},
      {"a text line that reads as the key comes first", "Sun Trine Sun\r\n Sun Square Moon\r\nafter\r\n\r\n",
       Outcome::Text, {"after"}},
      {"bare line feeds", "Sun Square Moon\nheat\r\nand haste\n\nnext\n", Outcome::Text, {"heat", "and haste"}},
      {"a bare carriage return ends a line", "Sun Square Moon\rone\rtwo\r\rthree\r\n", Outcome::Text,
       {"one", "two"}},
      {"a long line comes in pieces of 255", "Sun Square Moon\r\n" + longLine + "\r\nend\r\n\r\n", Outcome::Text,
       {longLine.substr(0, 255), longLine.substr(255), "end"}},
      {"a line end right after a full piece goes with it",
       "Sun Square Moon\r\n" + fullPiece + "\r\nend\r\n\r\n", Outcome::Text,
       {fullPiece, "end"}},
      {"the rest of a long line reads as a line of its own",
       std::string(255, ' ') + "Sun Square Moon\r\ntext\r\n\r\n", Outcome::Text, {"text"}},
      {"a text cut off by the end of the file", "Sun Square Moon\r\ncalm", Outcome::Text, {"calm"}},
      {"Ctrl-Z ends the file", "Sun Square Moon\r\none\x1Atwo\r\n\r\n", Outcome::Text, {"one"}},
      {"a key after Ctrl-Z is not read", "Sun Trine Moon\r\nx\r\n\r\n\x1ASun Square Moon\r\ny\r\n\r\n",
       Outcome::NoKey, {}},
      {"a file of one empty line is not empty", "\r\n", Outcome::NoKey, {}},
      {"an empty file", "", Outcome::EmptyFile, {}},
      {"a file that starts with Ctrl-Z is empty", "\x1ASun Square Moon\r\nx\r\n\r\n", Outcome::EmptyFile, {}},
      {"a byte-order mark before the first key", "\xEF\xBB\xBFSun Square Moon\r\nfirst\r\n\r\n", Outcome::Text,
       {"first"}},
  };
  ScratchDirectory dir;
  InterpretationTexts texts;
  for (const Case& c : cases) {
    WriteFile("SUN.TXT", c.content);
    const InterpretationLookup found = LookUp(texts, "SUN.TXT", "Sun Square Moon");
    // The outcome is needed beside the text: a key without text and a missing key both give an
    // empty list, and only Text against NoKey tells them apart.
    EXPECT_EQ(found.outcome, c.outcome) << c.what;
    EXPECT_EQ(found.text, c.text) << c.what;
  }
}

TEST(InterpretationTexts, AFileThatCannotBeReadIsToldApartFromAMissingOne) {
  ScratchDirectory dir;
  InterpretationTexts texts;
  EXPECT_EQ(LookUp(texts, "SUN.TXT", "Sun Square Moon").outcome, Outcome::NotFound);
  // A directory of that name exists but cannot be read as a file, so the outcome has to change
  // from NotFound to Unreadable and bring a message that can be shown.
  std::filesystem::create_directory("SUN.TXT");
  const InterpretationLookup directory = LookUp(texts, "SUN.TXT", "Sun Square Moon");
  EXPECT_EQ(directory.outcome, Outcome::Unreadable);
  EXPECT_EQ(directory.error, "SUN.TXT is a directory");
}

// Every way of a lookup closes the file it opened: a file read whole (and one read before), one
// searched as it is read, and the ones that cannot be read.
TEST(InterpretationTexts, ALookUpLeavesNoFileOpen) {
  ScratchDirectory dir;
  InterpretationTexts texts;
  WriteFile("SUN.TXT", "Sun Square Moon\r\ntext\r\n\r\n");
  // 17 MiB is above the 16 MiB limit, so this file takes the path that searches while reading. It
  // is one long line without the key, which makes the search go through to the end.
  WriteFile("MARS.TXT", std::string(17 << 20, 'x'));
  std::filesystem::create_directory("VENUS.TXT");
  // Opening a FIFO for reading normally blocks until a writer comes. None ever does here, so a
  // lookup that simply opened the file and waited would hang the test.
  ASSERT_TRUE(fs_test::MakeFifo("JUPITER.TXT"));
  // Counted after the files are set up and before the first lookup, so any later difference comes
  // from the lookups.
  const std::size_t descriptors = test_support::OpenDescriptorCount();
  // SUN.TXT stands here twice, so that the lookup of a file already read is covered as well as the
  // first one.
  const std::pair<const char*, Outcome> lookups[] = {
      {"SUN.TXT", Outcome::Text},           {"SUN.TXT", Outcome::Text},
      {"MARS.TXT", Outcome::NoKey},         {"VENUS.TXT", Outcome::Unreadable},
      {"JUPITER.TXT", Outcome::Unreadable}, {"MERCURY.TXT", Outcome::NotFound},
  };
  for (const auto& [fileName, outcome] : lookups) {
    EXPECT_EQ(LookUp(texts, fileName, "Sun Square Moon").outcome, outcome) << fileName;
    EXPECT_EQ(test_support::OpenDescriptorCount(), descriptors) << fileName;
  }
}

// A file over 16 MiB is searched as it is read, at every lookup: a change shows at once, and a
// text is decoded in the encoding all of the file shows, also by its bytes long after the text
// (here CP437 bytes more than a read block of 64 KiB later).
TEST(InterpretationTexts, AFileOver16MiBIsSearchedAsItIsRead) {
  ScratchDirectory dir;
  InterpretationTexts texts;
  // The filler holds records with another key and grows past 16 MiB, so the wanted record lies
  // beyond the limit and the file cannot take the path for smaller ones.
  std::string records;
  while (records.size() <= (16u << 20)) records += "Sun Trine Venus\r\n" + std::string(70, 'x') + "\r\n\r\n";
  // C3 A9 is the UTF-8 form of é. The same two bytes are two separate characters in CP437, which
  // makes the chosen encoding visible in the result.
  const std::string text = "Sun Square Moon\r\ncaf\xC3\xA9\r\n\r\n";
  const std::string after = "Sun Trine Moon\r\n" + std::string(100'000, 'y') + "\r\n\r\n";
  WriteFile("SUN.TXT", records + text + after);
  EXPECT_EQ(LookUp(texts, "SUN.TXT", "Sun Square Moon").text, std::vector<std::string>{"caf\u00E9"});
  // No record has this key, so the whole file is read before the answer is NoKey.
  EXPECT_EQ(LookUp(texts, "SUN.TXT", "Sun Sextile Moon").outcome, Outcome::NoKey);
  // 82 cannot start a character in UTF-8, so the added line makes the whole file count as CP437.
  // The text far before it must then change too: C3 becomes U+251C and A9 becomes U+2310. The
  // 100,000 filler characters keep the deciding bytes out of the read block that holds the text.
  WriteFile("SUN.TXT", records + text + after + "d\x82j\x85\r\n");
  EXPECT_EQ(LookUp(texts, "SUN.TXT", "Sun Square Moon").text, std::vector<std::string>{"caf\u251C\u2310"});
}

// The resident memory of this process in kB: now, or at its peak since the last ResetPeakMemory.
long MemoryKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The colon is part of the comparison, so a field whose name merely starts the same does not
    // match. stol skips the blanks before the number and stops at the unit: "VmRSS:   5120 kB"
    // gives 5120. The result is -1 when the file or the field is missing.
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}
// Writing 5 to clear_refs sets the kernel's peak, VmHWM, back to the present resident size.
// Without that, the peak would still include the building of the test file.
bool ResetPeakMemory() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

// A file of millions of short lines just under 16 MiB is indexed in a small multiple of its size
// (the peak while it is read and indexed, the bytes read included).
TEST(InterpretationTexts, TheIndexOfAFileOfShortLinesCostsASmallMultipleOfItsSize) {
#ifndef MIRADONE_MEASURE_MEMORY
  GTEST_SKIP() << "memory is measured in the Release build only";
#endif
  ScratchDirectory dir;
  const std::string record = "Sun Square Moon\r\nfound\r\n\r\n";
  std::size_t size = 0;
  {
    // The string of almost 16 MiB lives in this block only, so it is released before the starting
    // value is read.
    std::string content;
    const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Each line takes 6 bytes: four base-36 digits, lowest first, and the line end. k = 37 gives
    // "1100". The condition leaves room for the record that is appended last, so the file stays
    // below 16 MiB and is indexed, not searched as it is read.
    for (std::size_t k = 0; content.size() + 6 + record.size() < (16u << 20); ++k) {
      content += {digits[k % 36], digits[k / 36 % 36], digits[k / 1296 % 36], digits[k / 46656 % 36], '\r', '\n'};
    }
    content += record;
    size = content.size();
    WriteFile("SUN.TXT", content);
  }
  InterpretationTexts texts;
  const long before = MemoryKb("VmRSS");
  if (before < 0 || !ResetPeakMemory()) GTEST_SKIP() << "no /proc/self/status or clear_refs";
  EXPECT_EQ(LookUp(texts, "SUN.TXT", "Sun Square Moon").text, std::vector<std::string>{"found"});
  // /proc counts in units of 1024 bytes. A peak 49152 kB above the start for a file of 16 MiB
  // would give 3.0.
  const double ratio = static_cast<double>(MemoryKb("VmHWM") - before) * 1024 / static_cast<double>(size);
  RecordProperty("peak_to_size", std::to_string(ratio));
  EXPECT_LT(ratio, 5.0) << "peak memory " << ratio << " times the file's " << size << " bytes";
}

// A file read before is read again when it changed, also within the same second and at the same
// size, when it was replaced, or when it is gone.
TEST(InterpretationTexts, SeesEveryChangeToAFileReadBefore) {
  ScratchDirectory dir;
  InterpretationTexts texts;
  // Puts a chosen modification time on a file, so that a change cannot be recognised by that time.
  const auto sameTimes = [](const char* name, std::filesystem::file_time_type time) {
    std::filesystem::last_write_time(name, time);
  };
  WriteFile("SUN.TXT", "Sun Square Moon\r\none\r\n\r\n");
  const auto written = std::filesystem::last_write_time("SUN.TXT");
  EXPECT_EQ(LookUp(texts, "SUN.TXT", "Sun Square Moon").text, std::vector<std::string>{"one"});
  WriteFile("SUN.TXT", "Sun Square Moon\r\ntwo\r\n\r\n");
  // "one" and "two" are equally long and the time is now the old one again. A check of size and
  // modification time alone would return the old text.
  sameTimes("SUN.TXT", written);
  EXPECT_EQ(LookUp(texts, "SUN.TXT", "Sun Square Moon").text, std::vector<std::string>{"two"});

  // An edit that sets the times back to those before still counts.
  const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  // Here the time changes and the content does not. The first lookup meets a file with a new time,
  // the second one a file untouched since the last lookup, and both must give the same text.
  sameTimes("SUN.TXT", hourAgo);
  EXPECT_EQ(LookUp(texts, "SUN.TXT", "Sun Square Moon").text, std::vector<std::string>{"two"});
  EXPECT_EQ(LookUp(texts, "SUN.TXT", "Sun Square Moon").text, std::vector<std::string>{"two"});
  WriteFile("SUN.TXT", "Sun Square Moon\r\nsix\r\n\r\n");
  sameTimes("SUN.TXT", hourAgo);
  EXPECT_EQ(LookUp(texts, "SUN.TXT", "Sun Square Moon").text, std::vector<std::string>{"six"});

  WriteFile("NEW.TXT", "Sun Square Moon\r\nten\r\n\r\n");
  sameTimes("NEW.TXT", hourAgo);
  // The file moved into place has the same size and modification time as the one read before, so
  // the replacement has to be noticed by something else.
  std::filesystem::rename("NEW.TXT", "SUN.TXT");
  EXPECT_EQ(LookUp(texts, "SUN.TXT", "Sun Square Moon").text, std::vector<std::string>{"ten"});
  // A file that has become empty and a file that is gone are different outcomes, and neither may
  // bring back the text read earlier.
  WriteFile("SUN.TXT", "");
  EXPECT_EQ(LookUp(texts, "SUN.TXT", "Sun Square Moon").outcome, Outcome::EmptyFile);
  std::filesystem::remove("SUN.TXT");
  EXPECT_EQ(LookUp(texts, "SUN.TXT", "Sun Square Moon").outcome, Outcome::NotFound);
}

// ---------------------------------------------------------------------------------------------
// The interpretation files in data/

struct TextFile {
  const char* fileName;
  // The first word of every key in the file, and the name of the file's test cases.
  const char* transitingName;
};
// GoogleTest finds this function by its name and argument type and uses it to show the parameter;
// otherwise it would print the bytes of the struct.
void PrintTo(const TextFile& file, std::ostream* os) { *os << file.fileName; }
constexpr std::array<TextFile, 5> TEXT_FILES = {{
    {"SUN.TXT", "Sun"},
    {"MERCURY.TXT", "Mercury"},
    {"VENUS.TXT", "Venus"},
    {"MARS.TXT", "Mars"},
    {"JUPITER.TXT", "Jupiter"},
}};
// Five aspects with the ten natal names below make 50 keys for each file.
constexpr std::array<const char*, 5> ASPECT_WORDS = {"Conjunct", "Sextile", "Square", "Trine", "Opposite"};
constexpr std::array<const char*, 10> NATAL_NAMES = {"Sun",    "Mercury", "Venus",   "Mars",  "Jupiter",
                                                     "Saturn", "Uranus",  "Neptune", "Pluto", "Moon"};
constexpr std::size_t MAX_LINE_LENGTH = 72;
constexpr std::size_t MIN_TEXT_LINES = 4;
constexpr std::size_t MAX_TEXT_LINES = 12;

std::string ReadWholeFile(const std::string& path) {
  // Binary mode keeps carriage returns and line feeds as they are in the file, which the line end
  // test depends on. A missing file is recorded as a failure and gives an empty string, as an
  // ASSERT cannot be used in a function that returns a value.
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

// Each TEST_P of this fixture runs once for every entry of TEXT_FILES.
class InterpretationDataFile : public ::testing::TestWithParam<TextFile> {};

TEST_P(InterpretationDataFile, LinesEndInCarriageReturnLineFeedAndTheFileInAnEmptyLine) {
  const std::string content = ReadWholeFile(DataPath(GetParam().fileName));
  ASSERT_FALSE(content.empty());
  // Both directions are checked: a line feed needs a carriage return before it, and a carriage
  // return needs a line feed after it. Any other byte must be printable ASCII, so tabs and
  // accented letters fail. The first offence ends the test, which avoids thousands of messages.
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
  // With fewer than 4 bytes the subtraction in the next line would wrap around, so this must be an
  // ASSERT.
  ASSERT_GE(content.size(), 4u);
  EXPECT_EQ(content.substr(content.size() - 4), "\r\n\r\n");
}

// The file's lines as the file channels read them.
std::vector<std::string> ChannelLines(const std::string& path) {
  TestPc t;
  std::vector<std::string> lines;
  EXPECT_TRUE(t.pc.channels.Open(2, path, ChannelMode::Input)) << path;
  // An empty line is kept as an entry of its own; the record count in the test below relies on
  // that.
  for (std::string line; t.pc.channels.ReadLine(2, line);) lines.push_back(line);
  return lines;
}

// The texts of every key as the transit list looks them up (twice, as a file read before may
// be kept).
std::map<std::string, std::vector<std::string>> LookUpEveryKey(const TextFile& file) {
  InterpretationTexts interpretations;
  std::map<std::string, std::vector<std::string>> texts;
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& key : ExpectedKeys(file.transitingName)) {
      const auto found = interpretations.LookUp(DataPath(file.fileName), "", key);
      EXPECT_EQ(found.outcome, InterpretationLookup::Outcome::Text) << key;
      // The first pass stores each text and the second compares with it, so a repeated lookup that
      // gives other lines is reported under its key.
      if (pass == 0) texts[key] = found.text;
      EXPECT_EQ(found.text, texts[key]) << key;
    }
  }
  return texts;
}

TEST_P(InterpretationDataFile, HoldsEveryKeyOnceWithTextsThatFitTheWindow) {
  const std::vector<std::string> lines = ChannelLines(DataPath(GetParam().fileName));
  const std::set<std::string> expected = ExpectedKeys(GetParam().transitingName);
  std::map<std::string, int> keyLines;
  for (const std::string& line : lines) {
    // Adding 0 still creates the entry, so a key that is nowhere in the file counts 0 and fails
    // the check below. Only leading blanks are trimmed, which is also the rule of the lookup.
    for (const auto& key : expected) keyLines[key] += TrimLeadingBlanks(line) == key ? 1 : 0;
  }
  for (const auto& key : expected) EXPECT_EQ(keyLines[key], 1) << key;

  // Each key line, its text and an empty line: nothing else is in the file.
  std::size_t recordLines = 0;
  for (const auto& [key, text] : LookUpEveryKey(GetParam())) {
    // The 2 stands for the key line and the empty line after the text: a text of 6 lines accounts
    // for 8 lines of the file. If the sum equals the number of lines read, no line lies outside a
    // record.
    recordLines += text.size() + 2;
    EXPECT_GE(text.size(), MIN_TEXT_LINES) << key;
    EXPECT_LE(text.size(), MAX_TEXT_LINES) << key;
    for (const auto& line : text) {
      EXPECT_LE(line.size(), MAX_LINE_LENGTH) << key << ": " << line;
      // The lookup accepts a line of blanks as text, but on the screen it would look like the end
      // of the text, so the data files may not contain one.
      EXPECT_FALSE(line.empty() || line.find_first_not_of(' ') == std::string::npos) << key;
      EXPECT_NE(line.back(), ' ') << key << ": " << line;
    }
  }
  EXPECT_EQ(recordLines, lines.size());
}

INSTANTIATE_TEST_SUITE_P(DataFiles, InterpretationDataFile, ::testing::ValuesIn(TEXT_FILES),
                         [](const ::testing::TestParamInfo<TextFile>& info) {
                           // Names of test cases may not contain a dot, so the planet's name is
                           // used and not the file name.
                           return std::string(info.param.transitingName);
                         });

std::vector<std::string> Words(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const auto& line : lines) {
    // Extraction splits at any run of white space, so two texts with the same words broken into
    // different lines give the same sequence.
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
  }
  return words;
}

// True when the word sequences are equal or one word replaced, inserted or removed makes them so.
bool WithinOneWord(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const auto& longer = a.size() >= b.size() ? a : b;
  const auto& shorter = a.size() >= b.size() ? b : a;
  // One change can alter the length by at most one word. longer is never the shorter of the two,
  // so the unsigned subtraction cannot wrap.
  if (longer.size() - shorter.size() > 1) return false;
  std::size_t front = 0;
  while (front < shorter.size() && longer[front] == shorter[front]) ++front;
  // Matches are counted from the end, but never over words already counted from the front. For "a
  // a a" and "a a", front is 2 and back must stay 0; otherwise the subtraction below would go
  // under zero.
  std::size_t back = 0;
  while (back < shorter.size() - front && longer[longer.size() - 1 - back] == shorter[shorter.size() - 1 - back]) ++back;
  // What remains of the longer text between the common start and the common end is the difference.
  // "a b c" and "a x c" give 3 - 1 - 1 = 1, so true; "a b c d" and "x b c y" share neither end and
  // give 4, so false.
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
    for (const auto& [key, text] : LookUpEveryKey(file)) texts.push_back({key, Words(text)});
  }
  // 50 keys in 5 files make 250 texts. Without this check, missing texts would leave fewer pairs
  // to compare and the test could pass for that reason.
  ASSERT_EQ(texts.size(), 50 * TEXT_FILES.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Starting at i + 1 takes each pair once and never compares a text with itself, which would
    // fail at once.
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      EXPECT_FALSE(WithinOneWord(texts[i].words, texts[j].words)) << texts[i].key << " / " << texts[j].key;
    }
  }
}

}  // namespace
}  // namespace miradone
