// The persons list and NAMES.FIL: reading, the list pages, the error screen, and saving.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <unistd.h>
#include <string>

#include "file_system_support.h"
#include "persons/persons_file.h"
#include "persons_test_support.h"
#include "platform/text_screen.h"

namespace miradone {
namespace {

using persons_test::Placed;
using persons_test::ELENA;
using persons_test::KENJI;
using persons_test::GRACE;
using persons_test::RecordLine;
using persons_test::Row;
using persons_test::ScreenHas;
using persons_test::ScreenRow;


// n records PERSON 1 .. PERSON n, day k of January.
std::string NumberedRecords(int n) {
  std::string content;
  for (int k = 1; k <= n; ++k) {
    std::string day = (k < 10 ? "0" : "") + std::to_string(k % 31 == 0 ? 1 : k % 31);
    content += RecordLine("PERSON " + std::to_string(k) + "," + day + " JAN 1950,1.3,A,5,74.00,40.43");
  }
  return content;
}

const char* const EXIT_PROMPT = "Enter the number of the name you want to view OR hit <ENTER> to exit.";
const char* const MORE_PROMPT = "Enter the number of the name you want to view OR hit <ENTER> to see more names.";
const char* const HEADING = "Choose the number of the name you want to view:";
const char* const FILE_ERROR = "ERROR in file called NAMES.FIL";

class PersonsList : public persons_test::PersonsFileTest {
 protected:
  // Runs the list with the given keys; the default record as given (-99: always ask).
  void Choose(const std::string& keys, float defaultRecord = -99, int reviewChoice = 0) {
    t_ = std::make_unique<TestPc>(keys);
    state_ = FreshState();
    state_.settingsTable[DEFAULT_PERSON_RECORD] = defaultRecord;
    state_.persons.reviewChoice = static_cast<int16_t>(reviewChoice);
    const std::size_t descriptors = test_support::OpenDescriptorCount();
    ASSERT_NO_THROW(choice_ = ChoosePerson(state_, t_->pc));
    EXPECT_EQ(t_->fe.KeysLeft(), 0u);
    EXPECT_EQ(test_support::OpenDescriptorCount(), descriptors);  // the file is closed again
  }
  // The records the list read from the test's file.
  PersonsFile Read() const {
    const FileResult<PersonsFile> file = ReadPersonsFile(state_.persons);
    EXPECT_TRUE(file) << file.Error().reason;
    return file ? *file : PersonsFile{};
  }
  // The name of the record chosen; empty when none was.
  std::string ChosenName() const {
    EXPECT_EQ(choice_.outcome == ListOutcome::Chosen, !choice_.record.nameText.empty());
    return choice_.record.nameText;
  }
  // Screens recorded at the waits for a key that showed `text`.
  int ScreensShowing(const std::string& text) const {
    int count = 0;
    for (const std::string& screen : t_->fe.TextScreens()) count += ScreenHas(screen, text);
    return count;
  }
  // Waits at the error screen: while the file is read, before the list is drawn.
  int ErrorScreens() const {
    int count = 0;
    for (const std::string& screen : t_->fe.TextScreens()) {
      count += ScreenHas(screen, FILE_ERROR) && !ScreenHas(screen, HEADING);
    }
    return count;
  }
  // Times the list asked with `prompt`.
  int Asked(const std::string& prompt) const {
    int count = 0;
    for (const std::string& screen : t_->fe.TextScreens()) count += persons_test::WaitsFreshlyAfter(screen, prompt);
    return count;
  }
  std::unique_ptr<TestPc> t_;
  ProgramState state_;
  PersonChoice choice_;
};


TEST_F(PersonsList, ShowsNamesAndDatesInTheirColumns) {
  WritePersons(RecordLine(ELENA) + RecordLine(KENJI) + RecordLine(GRACE));
  Choose("2\n");
  const std::string& screen = t_->fe.TextScreens().front();
  EXPECT_EQ(ScreenRow(screen, 2), HEADING);
  EXPECT_EQ(ScreenRow(screen, 3), "");
  EXPECT_EQ(ScreenRow(screen, 4), Placed({{1, " 1"}, {7, "ELENA VARGAS"}, {30, "14 JUL 1972"}}));
  EXPECT_EQ(ScreenRow(screen, 5), Placed({{1, " 2"}, {7, "KENJI NAKAMURA"}, {30, "03 NOV 1975"}}));
  EXPECT_EQ(ScreenRow(screen, 6), Placed({{1, " 3"}, {7, "GRACE WHITFIELD"}, {30, "27 JUN 1990"}}));
  EXPECT_EQ(ScreenRow(screen, 7), "");
  EXPECT_EQ(ScreenRow(screen, 8), EXIT_PROMPT);
  EXPECT_EQ(ScreenRow(screen, 9), "?");
  EXPECT_EQ(Read().records.size(), 3u);
  EXPECT_EQ(choice_.outcome, ListOutcome::Chosen);
  EXPECT_EQ(choice_.record, (PersonRecord{"KENJI NAKAMURA", "03 NOV 1975", "10.05", "A", "-9", "-139.46", "35.41"}));
  // Whole screen cleared on the way out.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(Row(t_->pc, r), "") << r;
}

TEST_F(PersonsList, ColoursOfTheList) {
  WritePersons(RecordLine(ELENA));
  TestPc t("");
  ProgramState state = FreshState();
  state.settingsTable[DEFAULT_PERSON_RECORD] = -99;
  EXPECT_THROW(ChoosePerson(state, t.pc), CtrlBreak);  // no keys: the wait ends the run
  EXPECT_EQ(t.pc.text.CellAt(2, 1).attribute, MakeAttribute(12, 0));
  EXPECT_EQ(t.pc.text.CellAt(4, 7).attribute, MakeAttribute(14, 0));
  EXPECT_EQ(t.pc.text.CellAt(6, 1).attribute, MakeAttribute(11, 0));
}

struct AnswerCase {
  const char* keys;
  int chosen;  // 0: none
  int listsShown;
};

TEST_F(PersonsList, AnswersOutsideTheListShowItAgain) {
  const AnswerCase cases[] = {
      {"3\n", 3, 1}, {"0\n3\n", 3, 2}, {"21\n4\n", 4, 2}, {"-1\n2.4\n", 2, 2}, {"abc\n\n", 0, 2},
      {"\n", 0, 1},  {"2.6\n", 3, 1},  {"1\n", 1, 1},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.keys);
    WritePersons(NumberedRecords(5));
    Choose(c.keys);
    EXPECT_EQ(Asked(EXIT_PROMPT), c.listsShown);
    if (c.chosen == 0) {
      EXPECT_EQ(choice_.outcome, ListOutcome::NothingChosen);
      EXPECT_EQ(choice_.record, PersonRecord{});
    } else {
      EXPECT_EQ(ChosenName(), "PERSON " + std::to_string(c.chosen));
    }
  }
}

TEST_F(PersonsList, EmptyFileShowsTheHeadingOnly) {
  WritePersons("");
  Choose("1\n0\n\n", 1);  // the default record is not in the file: the list waits
  EXPECT_TRUE(Read().records.empty());
  EXPECT_EQ(choice_.outcome, ListOutcome::NothingChosen);
  EXPECT_EQ(Asked(EXIT_PROMPT), 3);
  const std::string& screen = t_->fe.TextScreens().front();
  EXPECT_EQ(ScreenRow(screen, 2), HEADING);
  EXPECT_EQ(ScreenRow(screen, 4), "");
  EXPECT_EQ(ScreenRow(screen, 5), EXIT_PROMPT);
}

// Pages of 20 names: "20 records" still ends its only page with the prompt that offers more.
struct PagesCase {
  int records;
  const char* keys;
  int chosen;          // 0: none
  int pagesAsked;      // waits at the prompt that offers more names
  int exitsAsked;      // waits at the prompt that offers to exit
};

TEST_F(PersonsList, EveryRecordIsListedAndCanBeChosen) {
  const PagesCase cases[] = {
      {25, "\n25\n", 25, 1, 1},   // the second page, then the exit prompt
      {25, "\n21\n", 21, 1, 1},
      {25, "23\n", 23, 1, 0},      // a number from a later page, typed on the first
      {25, "\n26\n\n\n", 0, 2, 2},  // one past the last: the list again from its first page
      {25, "\n\n", 0, 1, 1},
      {20, "\n20\n", 20, 1, 1},
      {20, "\n\n", 0, 1, 1},
      {20, "\n21\n\n\n", 0, 2, 2},
      {45, "\n\n45\n", 45, 2, 1},
      {40, "\n\n40\n", 40, 2, 1},  // two full pages, then an empty one
  };
  for (const PagesCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records, keys " + c.keys);
    WritePersons(NumberedRecords(c.records));
    Choose(c.keys);
    EXPECT_EQ(Read().records.size(), static_cast<std::size_t>(c.records));
    EXPECT_EQ(Asked(MORE_PROMPT), c.pagesAsked);
    EXPECT_EQ(Asked(EXIT_PROMPT), c.exitsAsked);
    if (c.chosen == 0) {
      EXPECT_EQ(choice_.outcome, ListOutcome::NothingChosen);
      EXPECT_EQ(choice_.record, PersonRecord{});
    } else {
      EXPECT_EQ(ChosenName(), "PERSON " + std::to_string(c.chosen));
    }
  }
}

TEST_F(PersonsList, SecondPageShowsTheRestBelowTheHeading) {
  WritePersons(NumberedRecords(25));
  Choose("\n\n");
  ASSERT_EQ(t_->fe.TextScreens().size(), 2u);
  // A full page scrolls up by one line when the answer is asked for.
  const std::string& first = t_->fe.TextScreens()[0];
  EXPECT_EQ(ScreenRow(first, 1), HEADING);
  EXPECT_EQ(ScreenRow(first, 3), Placed({{1, " 1"}, {7, "PERSON 1"}, {30, "01 JAN 1950"}}));
  EXPECT_EQ(ScreenRow(first, 22), Placed({{1, " 20"}, {7, "PERSON 20"}, {30, "20 JAN 1950"}}));
  EXPECT_EQ(ScreenRow(first, 23), "");
  EXPECT_EQ(ScreenRow(first, 24), MORE_PROMPT);
  EXPECT_EQ(ScreenRow(first, 25), "?");
  EXPECT_FALSE(ScreenHas(first, "PERSON 21"));
  const std::string& second = t_->fe.TextScreens()[1];
  EXPECT_EQ(ScreenRow(second, 1), "");
  EXPECT_EQ(ScreenRow(second, 2), HEADING);
  EXPECT_EQ(ScreenRow(second, 3), "");
  EXPECT_EQ(ScreenRow(second, 4), Placed({{1, " 21"}, {7, "PERSON 21"}, {30, "21 JAN 1950"}}));
  EXPECT_EQ(ScreenRow(second, 8), Placed({{1, " 25"}, {7, "PERSON 25"}, {30, "25 JAN 1950"}}));
  EXPECT_EQ(ScreenRow(second, 9), "");
  EXPECT_EQ(ScreenRow(second, 10), EXIT_PROMPT);
  EXPECT_FALSE(ScreenHas(second, "PERSON 20 "));
}

TEST_F(PersonsList, TwentyRecordsAskForMoreThenShowTheExitPrompt) {
  WritePersons(NumberedRecords(20));
  Choose("\n\n");
  ASSERT_EQ(t_->fe.TextScreens().size(), 2u);
  EXPECT_TRUE(ScreenHas(t_->fe.TextScreens()[0], MORE_PROMPT));
  // After Enter: the heading again, no names, the exit prompt.
  const std::string& second = t_->fe.TextScreens()[1];
  EXPECT_EQ(ScreenRow(second, 2), HEADING);
  EXPECT_EQ(ScreenRow(second, 4), "");
  EXPECT_EQ(ScreenRow(second, 5), EXIT_PROMPT);
  EXPECT_FALSE(ScreenHas(second, "PERSON"));
}

TEST_F(PersonsList, AnAnswerOnTheFirstPageChooses) {
  WritePersons(NumberedRecords(20));
  Choose("7\n");
  EXPECT_EQ(ChosenName(), "PERSON 7");
  EXPECT_EQ(Asked(EXIT_PROMPT), 0);
}

// The default record: files of up to 20 records stop at their page prompt as the PC's list did;
// the pages of a larger file go by without a wait.
struct DefaultPagesCase {
  int records;
  int defaultRecord;
  const char* keys;
  int chosen;
  int pagesAsked;
};

TEST_F(PersonsList, TheDefaultIsTakenWithoutStoppingAtThePages) {
  const DefaultPagesCase cases[] = {
      {19, 1, "", 1, 0},         {19, 19, "", 19, 0},
      {20, 1, "\n", 1, 1},       {20, 20, "\n", 20, 1},
      {20, 1, "7\n", 7, 1},      // an answer at the page prompt is taken
      {20, 1, "0\n\n", 1, 2},    // refused: the list again, and its page prompt waits again
      {21, 1, "", 1, 0},         {21, 21, "", 21, 0},
      {25, 1, "", 1, 0},         {25, 25, "", 25, 0},
      {61, 1, "", 1, 0},         {61, 61, "", 61, 0},
  };
  for (const DefaultPagesCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records, default " + std::to_string(c.defaultRecord) + ", keys " +
                 c.keys);
    WritePersons(NumberedRecords(c.records));
    Choose(c.keys, static_cast<float>(c.defaultRecord));
    EXPECT_EQ(ChosenName(), "PERSON " + std::to_string(c.chosen));
    EXPECT_EQ(Asked(MORE_PROMPT), c.pagesAsked);
    EXPECT_EQ(ScreensShowing(MORE_PROMPT), static_cast<int>(t_->fe.TextScreens().size()));  // no other wait
    EXPECT_EQ(Asked(EXIT_PROMPT), 0);
  }
  // Start over (review choice 9): the pages wait again.
  WritePersons(NumberedRecords(25));
  Choose("\n22\n", 1, 9);
  EXPECT_EQ(ChosenName(), "PERSON 22");
  EXPECT_EQ(Asked(MORE_PROMPT), 1);
}

struct DefaultCase {
  float defaultRecord;
  int reviewChoice;
  const char* keys;
  int chosen;
};

TEST_F(PersonsList, DefaultRecord) {
  const DefaultCase cases[] = {
      {1, 0, "", 1},       // taken without waiting
      {2, 3, "", 2},       // any review choice but 9 and 1
      {1, 9, "3\n", 3},    // start over: the list waits
      {1, 1, "2\n", 2},    // the name from the review menu: the list waits
      {-99, 0, "2\n", 2},  // always ask
      {5, 0, "2\n", 2},    // more than the file holds: the list waits instead of repeating itself
      {0, 0, "\n", 0},
  };
  for (const DefaultCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.defaultRecord) + " / " + std::to_string(c.reviewChoice));
    WritePersons(RecordLine(ELENA) + RecordLine(KENJI) + RecordLine(GRACE));
    Choose(c.keys, c.defaultRecord, c.reviewChoice);
    const char* names[] = {"", "ELENA VARGAS", "KENJI NAKAMURA", "GRACE WHITFIELD"};
    EXPECT_EQ(ChosenName(), names[c.chosen]);
    EXPECT_EQ(choice_.outcome, c.chosen == 0 ? ListOutcome::NothingChosen : ListOutcome::Chosen);
  }
}

TEST_F(PersonsList, FieldsAcrossLineEndsAndInQuotes) {
  WritePersons("\"SMITH, JOHN\",02 SEP 1990\r\n2.45,  P,5\n74.00,\n40.43\r\n" + RecordLine(KENJI));
  Choose("1\n");
  EXPECT_EQ(choice_.outcome, ListOutcome::Chosen);
  EXPECT_EQ(choice_.record, (PersonRecord{"SMITH, JOHN", "02 SEP 1990", "2.45", "P", "5", "74.00", "40.43"}));
  const PersonsFile read = Read();
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[1].nameText, "KENJI NAKAMURA");
}

TEST_F(PersonsList, MissingFileShowsTheErrorScreen) {
  Choose(" ", 1);
  EXPECT_EQ(choice_.outcome, ListOutcome::FileError);
  EXPECT_EQ(choice_.record, PersonRecord{});
  ASSERT_EQ(t_->fe.TextScreens().size(), 1u);
  const std::string& screen = t_->fe.TextScreens()[0];
  EXPECT_EQ(ScreenRow(screen, 12), Placed({{26, FILE_ERROR}}));
  EXPECT_EQ(ScreenRow(screen, 14), Placed({{18, "Please fix this file before using this option."}}));
  EXPECT_EQ(ScreenRow(screen, 20), Placed({{18, "Press any key  when you are ready to continue."}}));
  EXPECT_FALSE(ScreenHas(screen, HEADING));
}

TEST_F(PersonsList, ErrorScreenColours) {
  TestPc t("");
  ProgramState state = FreshState();
  EXPECT_THROW(ChoosePerson(state, t.pc), CtrlBreak);  // stops at the error screen's wait
  EXPECT_EQ(t.pc.text.CellAt(12, 26).attribute, MakeAttribute(28, 0));
  EXPECT_EQ(t.pc.text.CellAt(12, 26).attribute & 0x80, 0x80);  // blinking
  EXPECT_EQ(t.pc.text.CellAt(14, 18).attribute, MakeAttribute(11, 0));
  EXPECT_EQ(t.pc.text.CellAt(20, 18).attribute, MakeAttribute(14, 0));
}

TEST_F(PersonsList, UnreadableFileShowsTheErrorScreen) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  WritePersons(RecordLine(ELENA));
  std::filesystem::permissions(PersonsPath(), std::filesystem::perms::none);
  Choose(" ", 1);
  EXPECT_EQ(choice_.outcome, ListOutcome::FileError);
  EXPECT_EQ(ScreensShowing(FILE_ERROR), 1);
}

TEST_F(PersonsList, DirectoryCountsAsUnreadable) {
  std::filesystem::create_directory(PersonsPath());
  Choose(" ", 1);
  EXPECT_EQ(choice_.outcome, ListOutcome::FileError);
  EXPECT_EQ(ScreensShowing(FILE_ERROR), 1);
}

struct DamagedCase {
  const char* name;
  std::string content;
  int errors;  // error screens shown
  int count;   // records listed
};

TEST_F(PersonsList, DamagedFilesAreReportedOncePerFailingRecord) {
  const DamagedCase cases[] = {
      {"cut short", RecordLine(ELENA) + "KENJI NAKAMURA,03 NOV 1975,10.05", 1, 2},
      {"unbalanced quote", RecordLine(ELENA) + "\"KENJI NAKAMURA,03 NOV 1975,10.05,A,-9,-139.46,35.41\r\n", 1, 2},
      {"extra field", RecordLine(ELENA + ",EXTRA"), 1, 2},
      {"blank line at the end", RecordLine(ELENA) + "\r\n\r\n", 1, 2},
      {"two records cut short", "A,B\r\n", 1, 1},
      {"only blanks", "   \r\n  ", 1, 1},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    WritePersons(c.content);
    std::string keys(c.errors, 'x');  // a stray 'x' would spoil the list answer
    Choose(keys + "1\n");
    EXPECT_EQ(ErrorScreens(), c.errors);
    EXPECT_EQ(choice_.outcome, ListOutcome::FileError);  // the record chosen is not taken
    EXPECT_EQ(choice_.record, PersonRecord{});
    const PersonsFile read = Read();
    EXPECT_EQ(read.records.size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(read.damagedRecords, c.errors);
  }
}

TEST_F(PersonsList, CtrlZEndsTheFile) {
  WritePersons(RecordLine(ELENA) + "\x1A" + RecordLine(KENJI));
  Choose("1\n");
  EXPECT_EQ(Read().records.size(), 1u);
  EXPECT_EQ(choice_.outcome, ListOutcome::Chosen);
}

TEST_F(PersonsList, HugeAndBinaryFilesNeverBreakTheList) {
  std::mt19937 random(7);
  std::string binary(4096, '\0');
  for (char& c : binary) c = static_cast<char>(random());
  std::string hugeLine(100000, 'X');
  std::string tenMegabytes;
  while (tenMegabytes.size() < 10'000'000) tenMegabytes += RecordLine(KENJI);
  const std::pair<const char*, std::string> cases[] = {
      {"binary", binary},
      {"100000-character line", hugeLine + "\r\n" + RecordLine(ELENA)},
      {"10 MB of records", tenMegabytes},
      {"10 MB without a line end", std::string(10'000'000, 'Y')},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    WritePersons(content);
    // Enough keys for every error screen, then the first record.
    TestPc t(std::string(20, ' ') + "1\n");
    ProgramState state = FreshState();
    state.settingsTable[DEFAULT_PERSON_RECORD] = -99;
    const std::size_t descriptors = test_support::OpenDescriptorCount();
    try {
      (void)ChoosePerson(state, t.pc);
    } catch (const CtrlBreak&) {
      // A damaged file may take every key for its error screens; running out ends the list.
    }
    EXPECT_EQ(test_support::OpenDescriptorCount(), descriptors);
    const FileResult<PersonsFile> read = ReadPersonsFile(state.persons);
    ASSERT_TRUE(read);
    EXPECT_LE(read->records.size(), static_cast<std::size_t>(PERSONS_FILE_LIMIT));
    for (const PersonRecord& record : read->records) EXPECT_LE(record.nameText.size(), 255u);
  }
}

TEST_F(PersonsList, RecordsPastTheLimitAreLeftOutWithANotice) {
  const std::string notice = "NAMES.FIL holds more than 10000 names; only the first 10000 are listed.";
  std::string tenMegabytes;
  while (tenMegabytes.size() < 10'000'000) tenMegabytes += RecordLine(KENJI);
  struct Case {
    const char* name;
    std::string content;
    const char* keys;
    std::string chosen;
    bool noticed;
  };
  const Case cases[] = {
      {"exactly the limit", NumberedRecords(PERSONS_FILE_LIMIT), "10000\n", "PERSON 10000", false},
      {"one more", NumberedRecords(PERSONS_FILE_LIMIT + 1), "10000\n", "PERSON 10000", true},
      {"one more, the first past the limit", NumberedRecords(PERSONS_FILE_LIMIT + 1), "10001\n3\n", "PERSON 3", true},
      {"10 MB of records", tenMegabytes, "20\n", "KENJI NAKAMURA", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WritePersons(c.content);
    Choose(c.keys);
    const PersonsFile read = Read();
    EXPECT_EQ(read.records.size(), static_cast<std::size_t>(PERSONS_FILE_LIMIT));
    EXPECT_EQ(read.moreRecords, c.noticed);
    EXPECT_EQ(choice_.outcome, ListOutcome::Chosen);
    EXPECT_EQ(ChosenName(), c.chosen);
    // Every page says so right above its prompt.
    ASSERT_FALSE(t_->fe.TextScreens().empty());
    for (const std::string& screen : t_->fe.TextScreens()) {
      EXPECT_EQ(ScreenRow(screen, 23), c.noticed ? notice : "");
      EXPECT_EQ(ScreenRow(screen, 24), MORE_PROMPT);
    }
  }
}

// Saving.

class SavingPersons : public persons_test::PersonsFileTest {
 protected:
  ProgramState TypedPerson() const {
    ProgramState state = FreshState();
    BirthData& b = state.birthData;
    b.personName = "JOHN SMITH";
    b.birthDateText = "02 SEP 1990";
    b.birthTime = 2.45f;
    b.amPmLetter = "P";
    b.timeZone = 5;
    b.longitudeEntry = "74.00";
    b.latitudeEntry = "40.43";
    return state;
  }
};

TEST_F(SavingPersons, RecordLineMatchesTheFileFormat) {
  ProgramState state = TypedPerson();
  EXPECT_EQ(PersonRecordLine(state.birthData), "JOHN SMITH,02 SEP 1990,2.45,P,5,74.00,40.43");
  state.birthData.birthTime = 1.30f;
  state.birthData.timeZone = -0.5f;
  EXPECT_EQ(PersonRecordLine(state.birthData), "JOHN SMITH,02 SEP 1990,1.3,P,-.5,74.00,40.43");
  state.birthData.birthTime = 10.00f;
  state.birthData.timeZone = -5.5f;
  state.birthData.personName = "SMITH, \"JOHNNY\" JOHN";
  EXPECT_EQ(PersonRecordLine(state.birthData), "SMITH; 'JOHNNY' JOHN,02 SEP 1990,10,P,-5.5,74.00,40.43");
}

TEST_F(SavingPersons, AppendsExactlyOneLine) {
  struct Case {
    const char* name;
    bool fileExists;
    std::string before;
    int person;  // the saved person's number in the file
  };
  const Case cases[] = {
      {"no file", false, "", 1},
      {"empty file", true, "", 1},
      {"two records", true, RecordLine(ELENA) + RecordLine(KENJI), 3},
      {"hand-edited, LF only", true, ELENA + "\n", 2},
      {"a record across lines", true, "ELENA VARGAS,14 JUL 1972,\r\n3.2,P,3,58.27,-34.36\r\n", 2},
  };
  for (const auto& [name, fileExists, before, person] : cases) {
    SCOPED_TRACE(name);
    std::filesystem::remove(PersonsPath());
    if (fileExists) WritePersons(before);
    TestPc t("");
    ProgramState state = TypedPerson();
    const std::size_t descriptors = test_support::OpenDescriptorCount();
    EXPECT_TRUE(SavePerson(state, t.pc));
    EXPECT_EQ(test_support::OpenDescriptorCount(), descriptors);
    EXPECT_EQ(ReadPersons(), before + "JOHN SMITH,02 SEP 1990,2.45,P,5,74.00,40.43\r\n");
    EXPECT_EQ(t.fe.TextScreens().size(), 0u);  // nothing shown, nothing waited for
    EXPECT_EQ(t.fe.Titles(), std::vector<std::string>{"Saved as person " + std::to_string(person) + " of " +
                                                      (fileExists ? "" : "a new ") + PersonsPath()});
  }
}

TEST_F(SavingPersons, EveryBirthDataReadsBackAsOneRecord) {
  struct Case {
    const char* name;
    std::function<void(BirthData&)> change;
  };
  const Case cases[] = {
      {"a name of 255 characters", [](BirthData& b) { b.personName = std::string(255, 'N'); }},
      {"a quoted name with a comma", [](BirthData& b) { b.personName = "SMITH, JOHN"; }},
      {"a name that starts with a quote", [](BirthData& b) { b.personName = "\"JOHNNY\" SMITH"; }},
      {"an empty latitude from a damaged file", [](BirthData& b) { b.latitudeEntry = ""; }},
      {"a blank latitude", [](BirthData& b) { b.latitudeEntry = "   "; }},
      {"empty texts everywhere", [](BirthData& b) { b = BirthData{}; }},
      {"a date typed in quotes after a blank", [](BirthData& b) { b.birthDateText = " 20SEP 1990"; }},
      {"a longitude with a blank at its end", [](BirthData& b) { b.longitudeEntry = "74.00 "; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(PersonsPath());
    ProgramState state = TypedPerson();
    c.change(state.birthData);
    TestPc t("1\n");
    ASSERT_TRUE(SavePerson(state, t.pc));
    state.settingsTable[DEFAULT_PERSON_RECORD] = -99;
    const PersonChoice choice = ChoosePerson(state, t.pc);
    EXPECT_EQ(choice.outcome, ListOutcome::Chosen);
    const FileResult<PersonsFile> read = ReadPersonsFile(state.persons);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->records.size(), 1u);
    EXPECT_EQ(choice.record.dateText, state.birthData.birthDateText);
    EXPECT_EQ(choice.record.longitudeText, state.birthData.longitudeEntry);
  }
}

// NAMES.FIL in UTF-8 or, from the PC, in CP437: read into UTF-8, listed in character columns,
// and a saved person appended in the file's own encoding.
TEST_F(SavingPersons, NamesRoundTripInTheFileOwnEncoding) {
  const std::string zoe = "Zo\u00EB \u00C5ngstr\u00F6m";  // 12 characters
  const std::string jose = "Jos\u00E9 N\u00FA\u00F1ez";    // 10 characters
  const std::string tail = ",14 JUL 1972,3.2,P,3,58.27,-34.36";
  struct Case {
    const char* name;
    std::string before, listedName;  // the file's record 1 and its name as read
    std::string saved, appended;     // the name saved and the bytes appended for it
  };
  const Case cases[] = {
      {"UTF-8 file", RecordLine(zoe + tail), zoe, jose, jose},
      {"CP437 file", RecordLine("Jos\x82 N\xA3\xA4" "ez" + tail), jose, zoe, "Zo\x89 \x8Fngstr\x94m"},
      {"CP437 file, a name CP437 lacks", RecordLine("Jos\x82" + tail), "Jos\u00E9", "\u0141\u00F3d\u017A \u65E5",
       "L\xA2" "dz ?"},
      {"ASCII file", RecordLine(ELENA), "ELENA VARGAS", zoe, zoe},
      {"no file", "", "", jose, jose},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(PersonsPath());
    if (!c.before.empty()) WritePersons(c.before);
    if (!c.listedName.empty()) {
      TestPc list("1\n");
      ProgramState state = FreshState();
      state.settingsTable[DEFAULT_PERSON_RECORD] = -99;
      EXPECT_EQ(ChoosePerson(state, list.pc).record.nameText, c.listedName);
      // The date stays in its column whatever bytes the name takes.
      const std::string row = ScreenRow(list.fe.TextScreens().front(), 4);
      EXPECT_EQ(row.substr(row.size() - 11), c.before.substr(c.before.find(',') + 1, 11));
      EXPECT_EQ(row.substr(0, 6 + c.listedName.size()), " 1    " + c.listedName);
      std::size_t characters = 0;
      for (unsigned char b : row) characters += (b & 0xC0) != 0x80;
      EXPECT_EQ(characters, 29u + 11u);
    }
    TestPc t("");
    ProgramState state = TypedPerson();
    state.birthData.personName = c.saved;
    ASSERT_TRUE(SavePerson(state, t.pc));
    EXPECT_EQ(ReadPersons(), c.before + c.appended + ",02 SEP 1990,2.45,P,5,74.00,40.43\r\n");
  }
}

TEST_F(SavingPersons, LastLineWithoutItsLineEndIsEndedFirst) {
  WritePersons(RecordLine(ELENA) + KENJI);
  TestPc t("");
  ProgramState state = TypedPerson();
  EXPECT_TRUE(SavePerson(state, t.pc));
  EXPECT_EQ(ReadPersons(), RecordLine(ELENA) + RecordLine(KENJI) + RecordLine(PersonRecordLine(state.birthData)));
}

// A UTF-8 byte-order mark at the start of the file is no part of the first name, and stays at
// the start when a person is appended (also to a file holding only the mark).
TEST_F(SavingPersons, AByteOrderMarkStaysAtTheStartAndOutOfTheNames) {
  const std::string mark = "\xEF\xBB\xBF";
  for (const std::string& before : {mark + RecordLine(ELENA), mark}) {
    WritePersons(before);
    TestPc t("");
    ProgramState state = TypedPerson();
    const FileResult<PersonsFile> read = ReadPersonsFile(state.persons);
    ASSERT_TRUE(read);
    if (before != mark) {
      ASSERT_EQ(read->records.size(), 1u);
      EXPECT_EQ(read->records[0].nameText, "ELENA VARGAS");
    }
    EXPECT_TRUE(SavePerson(state, t.pc));
    EXPECT_EQ(ReadPersons(), before + RecordLine(PersonRecordLine(state.birthData)));
  }
}

TEST_F(SavingPersons, SavingTwiceWritesTwoRecords) {
  WritePersons(RecordLine(ELENA));
  TestPc t("");
  ProgramState state = TypedPerson();
  EXPECT_TRUE(SavePerson(state, t.pc));
  EXPECT_TRUE(SavePerson(state, t.pc));
  std::string line = RecordLine(PersonRecordLine(state.birthData));
  EXPECT_EQ(ReadPersons(), RecordLine(ELENA) + line + line);
}

// Started where there is no persons file: the list shows the installed sample, which stays as it
// is, and the first person saved starts the directory's own file with just that person.
TEST_F(SavingPersons, WithoutAFileTheSampleIsListedAndTheFirstSaveStartsANewFile) {
  const std::string samplePath = std::string(MIRADONE_SOURCE_DIR) + "/data/NAMES.FIL";
  const std::string sample = test_support::ReadFile(samplePath);
  ASSERT_FALSE(sample.empty());
  const std::string firstName = sample.substr(0, sample.find(','));

  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  TestPc t("1\n");
  ProgramState state = TypedPerson();
  state.persons.personsFileName = "NAMES.FIL";
  state.persons.personsSampleFallback = true;
  state.settingsTable[DEFAULT_PERSON_RECORD] = -99;
  const PersonChoice choice = ChoosePerson(state, t.pc);
  EXPECT_EQ(choice.outcome, ListOutcome::Chosen);
  EXPECT_EQ(choice.record.nameText, firstName);
  EXPECT_TRUE(SavePerson(state, t.pc));
  EXPECT_TRUE(SavePerson(state, t.pc));
  std::filesystem::current_path(previous);
  const std::string line = RecordLine(PersonRecordLine(state.birthData));
  EXPECT_EQ(ReadPersons(), line + line);
  EXPECT_EQ(t.fe.Titles(), (std::vector<std::string>{"Saved as person 1 of a new NAMES.FIL", "Saved as person 2 of NAMES.FIL"}));
  EXPECT_EQ(test_support::ReadFile(samplePath), sample);
}

TEST_F(SavingPersons, WriteFailureIsShownUntilAKey) {
  TestPc t(" ");
  ProgramState state = TypedPerson();
  state.persons.personsFileName = (dir_ / "missing-folder" / "NAMES.FIL").string();
  EXPECT_FALSE(SavePerson(state, t.pc));
  ASSERT_EQ(t.fe.TextScreens().size(), 1u);
  const std::string& screen = t.fe.TextScreens()[0];
  EXPECT_TRUE(ScreenHas(screen, "could NOT be saved to NAMES.FIL"));
  EXPECT_EQ(t.fe.KeysLeft(), 0u);
}

TEST_F(SavingPersons, DirectoryInThePlaceOfTheFile) {
  std::filesystem::create_directory(PersonsPath());
  TestPc t(" ");
  ProgramState state = TypedPerson();
  EXPECT_FALSE(SavePerson(state, t.pc));
  EXPECT_TRUE(std::filesystem::is_directory(PersonsPath()));
  EXPECT_EQ(t.fe.KeysLeft(), 0u);
}

// A FIFO, a device or a directory in the place of NAMES.FIL is never waited on or read without
// end: the list shows the error screen, a save is refused and leaves it as it was.
TEST_F(PersonsList, SpecialFilesShowTheErrorScreen) {
  fs_test::Watchdog watchdog(20);
  for (const auto& special : fs_test::SPECIAL_FILES) {
    SCOPED_TRACE(special.name);
    std::filesystem::remove_all(PersonsPath());
    ASSERT_TRUE(special.make(PersonsPath()));
    Choose(" ", 1);
    EXPECT_EQ(choice_.outcome, ListOutcome::FileError);
    EXPECT_EQ(ErrorScreens(), 1);
    EXPECT_EQ(ReadPersonsFile(state_.persons).Error().reason,
              PersonsPath() + (special.directory ? " is a directory" : " is not a regular file"));
  }
}

TEST_F(SavingPersons, SpecialFilesAreRefused) {
  fs_test::Watchdog watchdog(20);
  for (const auto& special : fs_test::SPECIAL_FILES) {
    SCOPED_TRACE(special.name);
    std::filesystem::remove_all(PersonsPath());
    ASSERT_TRUE(special.make(PersonsPath()));
    const std::filesystem::file_type type = fs_test::TypeAt(PersonsPath());
    TestPc t(" ");
    ProgramState state = TypedPerson();
    // A name short enough for the screen to show the whole reason.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    state.persons.personsFileName = "NAMES.FIL";
    EXPECT_FALSE(SavePerson(state, t.pc));
    std::filesystem::current_path(previous);
    ASSERT_EQ(t.fe.TextScreens().size(), 1u);
    EXPECT_TRUE(ScreenHas(t.fe.TextScreens()[0], "could NOT be saved to NAMES.FIL"));
    const std::string reason = special.directory ? "NAMES.FIL is a directory" : "NAMES.FIL is not a regular file";
    EXPECT_TRUE(ScreenHas(t.fe.TextScreens()[0], reason)) << t.fe.TextScreens()[0];
    EXPECT_EQ(fs_test::TypeAt(PersonsPath()), type);
  }
}

// A NAMES.FIL that cannot be examined (a loop of links, a chain longer than the system follows)
// is an error, never taken for a missing file: the list shows the file's error screen rather than
// the sample, and a save refuses and leaves the link as it is.
TEST_F(SavingPersons, ALinkThatCannotBeFollowedIsAnErrorNotAMissingFile) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"a link to itself", [](const std::filesystem::path& d) { std::filesystem::create_symlink("NAMES.FIL", d / "NAMES.FIL"); }},
      {"a chain of 41 links",
       [](const std::filesystem::path& d) {
         std::filesystem::create_symlink("link1", d / "NAMES.FIL");
         for (int k = 1; k <= 41; ++k) std::filesystem::create_symlink("link" + std::to_string(k + 1), d / ("link" + std::to_string(k)));
         test_support::WriteFile((d / "link42").string(), ELENA + "\r\n");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    c.make(dir_);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    TestPc t("  ");
    ProgramState state = TypedPerson();
    state.persons.personsFileName = "NAMES.FIL";
    state.persons.personsSampleFallback = true;
    EXPECT_EQ(ChoosePerson(state, t.pc).outcome, ListOutcome::FileError);
    EXPECT_FALSE(SavePerson(state, t.pc));
    std::filesystem::current_path(previous);
    ASSERT_EQ(t.fe.TextScreens().size(), 2u);
    EXPECT_TRUE(ScreenHas(t.fe.TextScreens()[0], "ERROR in file called NAMES.FIL"));
    EXPECT_TRUE(ScreenHas(t.fe.TextScreens()[1], "Too many levels of symbolic links")) << t.fe.TextScreens()[1];
    EXPECT_TRUE(std::filesystem::is_symlink(PersonsPath()));
    EXPECT_EQ(std::filesystem::read_symlink(PersonsPath()), c.name[2] == 'l' ? "NAMES.FIL" : "link1");
  }
}

// On a full file system a save is whole or absent: the file keeps every byte it had (no piece
// of the record, which would damage the file for every later start), a file the save would have
// started is not left behind, and the failure is shown. With room again the record is appended.
TEST_F(SavingPersons, AFullFileSystemLeavesNamesFilAsItWas) {
  fs_test::SmallTmpfs disk(64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs (needs root)";
  // Records up to a few bytes before the end of a page: the record fits only in part.
  const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) - 10;
  const std::string rest = ELENA.substr(ELENA.find(',')) + "\r\n";
  std::string before;
  while (before.size() + 2 * RecordLine(ELENA).size() + rest.size() < size) before += RecordLine(ELENA);
  before += std::string(size - before.size() - rest.size(), 'N') + rest;
  ASSERT_EQ(before.size(), size);
  const std::string names = disk.File("NAMES.FIL");
  std::ofstream(names, std::ios::binary) << before;
  std::filesystem::create_directory(disk.File("fresh"));
  disk.Fill("filler");
  auto contents = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };

  for (const std::string& path : {names, disk.File("NEW.FIL")}) {
    SCOPED_TRACE(path);
    TestPc t(" ");
    ProgramState state = TypedPerson();
    state.persons.personsFileName = path;
    EXPECT_FALSE(SavePerson(state, t.pc));
    ASSERT_EQ(t.fe.TextScreens().size(), 1u);
    const std::string& screen = t.fe.TextScreens()[0];
    EXPECT_TRUE(ScreenHas(screen, "The natal data could NOT be saved to NAMES.FIL.")) << screen;
    EXPECT_TRUE(ScreenHas(screen, "No space left on device")) << screen;
  }
  EXPECT_EQ(contents(names), before);
  EXPECT_FALSE(std::filesystem::exists(disk.File("NEW.FIL")));
  // Where the sample was listed, no file is left either: only the lock file, which is made once
  // and stays.
  {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(disk.File("fresh"));
    TestPc t(" ");
    ProgramState state = TypedPerson();
    state.persons.personsFileName = "NAMES.FIL";
    state.persons.personsSampleFallback = true;
    EXPECT_FALSE(SavePerson(state, t.pc));
    std::filesystem::current_path(previous);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(disk.File("fresh"))) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{".NAMES.FIL.lock"});
  }

  std::filesystem::remove(disk.File("filler"));
  TestPc t("");
  ProgramState state = TypedPerson();
  state.persons.personsFileName = names;
  EXPECT_TRUE(SavePerson(state, t.pc));
  EXPECT_EQ(contents(names), before + RecordLine(PersonRecordLine(state.birthData)));
  EXPECT_EQ(t.fe.TextScreens().size(), 0u);
}

}  // namespace
}  // namespace miradone
