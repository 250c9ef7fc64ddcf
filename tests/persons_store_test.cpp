// Changing NAMES.FIL: records rewritten with the others kept byte for byte, the record limit,
// the writers' lock (also between two processes), an interrupted first save, and full disks.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "file_system_support.h"
#include "persons/form_checks.h"
#include "persons/persons_file.h"
#include "persons/persons_store.h"
#include "persons_test_support.h"
#include "platform/ctrl_break.h"

namespace miradone {
namespace {

using persons_test::ELENA;
using persons_test::GRACE;
using persons_test::KENJI;
using persons_test::ScreenHas;

const PersonRecord ZOE{"Zo\u00EB \u00C5ngstr\u00F6m", "27 JUN 1990", "4.3", "P", "-2", "-18.04", "59.20"};

BirthData Named(const std::string& name) {
  BirthData b;
  b.personName = name;
  b.birthDateText = "02 SEP 1990";
  return b;
}

class PersonsStore : public persons_test::PersonsFileTest {
 protected:
  PersonsFileChange Begin() {
    FileResult<PersonsFileChange> change = PersonsFileChange::Begin(PersonsPath(), std::chrono::milliseconds(200));
    EXPECT_TRUE(change) << change.Error().reason;
    return std::move(*change);
  }
  static std::string Lines(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
  }
};

// Deleting or editing a record rewrites only that record: the others keep their bytes, the file
// its line ends and its encoding.
TEST_F(PersonsStore, UntouchedRecordsKeepTheirBytes) {
  const std::string zoeCp437 = "Zo\x89 \x8Fngstr\x94m,27 JUN 1990,4.3,P,-2,-18.04,59.20";
  struct Case {
    const char* name;
    std::string before;
    std::string afterDeleting2, afterEditing2;  // record 2 edited to ZOE
  };
  const std::string zoe = PersonsFileLine(ZOE);
  const Case cases[] = {
      {"CR LF", Lines({ELENA, KENJI, GRACE}, "\r\n"), Lines({ELENA, GRACE}, "\r\n"), Lines({ELENA, zoe, GRACE}, "\r\n")},
      {"LF", Lines({ELENA, KENJI, GRACE}, "\n"), Lines({ELENA, GRACE}, "\n"), Lines({ELENA, zoe, GRACE}, "\n")},
      {"code page 437", Lines({zoeCp437, KENJI, GRACE}, "\r\n"), Lines({zoeCp437, GRACE}, "\r\n"),
       Lines({zoeCp437, zoeCp437, GRACE}, "\r\n")},
      {"a record across lines and blank lines",
       ELENA + "\r\n\r\nKENJI NAKAMURA,03 NOV 1975,\r\n10.05,A,-9,-139.46,35.41\r\n" + GRACE + "\r\n",
       ELENA + "\r\n" + GRACE + "\r\n", ELENA + "\r\n\r\n" + zoe + "\r\n" + GRACE + "\r\n"},
      {"no line end at the end", ELENA + "\r\n" + KENJI + "\r\n" + GRACE, ELENA + "\r\n" + GRACE,
       ELENA + "\r\n" + zoe + "\r\n" + GRACE},
      {"an end-of-file mark and bytes after it", Lines({ELENA, KENJI, GRACE}, "\r\n") + "\x1A" + "junk",
       Lines({ELENA, GRACE}, "\r\n") + "\x1A" + "junk", Lines({ELENA, zoe, GRACE}, "\r\n") + "\x1A" + "junk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WritePersons(c.before);
    PersonsFileChange change = Begin();
    const PersonsFileImage image = change.Image();
    ASSERT_EQ(image.records.size(), 3u);
    EXPECT_EQ(image.Damaged(), 0);
    std::vector<const PersonRecord*> records = Unchanged(image);
    EXPECT_EQ(RewrittenBytes(image, records, {}), c.before);
    records[1] = nullptr;
    EXPECT_EQ(RewrittenBytes(image, records, {}), c.afterDeleting2);
    records[1] = &ZOE;
    const std::string edited = RewrittenBytes(image, records, {});
    EXPECT_EQ(edited, c.afterEditing2);
    EXPECT_EQ(EncodingChange(image, edited), "");
    ASSERT_TRUE(change.Replace(edited));
    const FileResult<PersonsFile> read = ReadPersonsFile(FreshState().persons);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->records.size(), 3u);
    EXPECT_EQ(read->records[1].nameText, ZOE.nameText);
  }
}

TEST_F(PersonsStore, AddedRecordsFollowTheLastOne) {
  WritePersons(ELENA + "\n" + KENJI);
  PersonsFileChange change = Begin();
  const PersonsFileImage image = change.Image();
  EXPECT_EQ(RewrittenBytes(image, Unchanged(image), {ZOE, ZOE}),
            ELENA + "\n" + KENJI + "\n" + PersonsFileLine(ZOE) + "\n" + PersonsFileLine(ZOE) + "\n");
}

// NAMES.FIL keeps at most PERSONS_FILE_LIMIT records: an append past it is refused with the
// reason and changes nothing; up to it, it is written.
TEST_F(PersonsStore, AppendsStopAtTheRecordLimit) {
  std::string full;
  for (int k = 1; k < PERSONS_FILE_LIMIT; ++k) full += KENJI + "\r\n";
  WritePersons(full);
  {
    PersonsFileChange change = Begin();
    EXPECT_EQ(change.RecordCount(), PERSONS_FILE_LIMIT - 1);
    const FileOutcome two = change.Append({ZOE, ZOE});
    ASSERT_FALSE(two);
    EXPECT_EQ(two.Error().reason, "NAMES.FIL holds 9999 persons; it can hold 10000 at most");
    EXPECT_EQ(ReadPersons(), full);
    ASSERT_TRUE(change.Append({ZOE}));
    EXPECT_EQ(change.RecordCount(), PERSONS_FILE_LIMIT);
  }
  full = ReadPersons();
  TestPc t(" ");
  ProgramState state = FreshState();
  state.birthData = Named("JOHN SMITH");
  EXPECT_FALSE(SavePerson(state, t.pc));
  ASSERT_EQ(t.fe.TextScreens().size(), 1u);
  EXPECT_TRUE(ScreenHas(t.fe.TextScreens()[0], "NAMES.FIL holds 10000 persons; it can hold 10000 at most"));
  EXPECT_EQ(ReadPersons(), full);
}

// A name longer than the field is cut between characters, however many bytes they take, so the
// file stays UTF-8 and the names saved before read as they were.
TEST_F(PersonsStore, LongNamesAreCutBetweenCharacters) {
  const std::pair<const char*, std::string> characters[] = {
      {"two bytes", "\u00C9"}, {"three bytes", "\u20AC"}, {"four bytes", "\U0001F600"}};
  for (const auto& [name, character] : characters) {
    for (std::size_t prefix = 0; prefix < 4; ++prefix) {
      SCOPED_TRACE(std::string(name) + ", prefix " + std::to_string(prefix));
      WritePersons(PersonsFileLine(ZOE) + "\r\n");
      std::string typed(prefix, 'A');
      while (typed.size() < 300) typed += character;
      TestPc t("");
      ProgramState state = FreshState();
      state.birthData = Named(typed);
      ASSERT_TRUE(SavePerson(state, t.pc));
      EXPECT_TRUE(IsUtf8(ReadPersons()));
      const FileResult<PersonsFile> read = ReadPersonsFile(state.persons);
      ASSERT_TRUE(read);
      ASSERT_EQ(read->records.size(), 2u);
      EXPECT_EQ(read->records[0].nameText, ZOE.nameText);
      const std::string& saved = read->records[1].nameText;
      // The longest run of whole characters that fits.
      const std::size_t expected = prefix + (PERSONS_FILE_FIELD_MAX - prefix) / character.size() * character.size();
      EXPECT_EQ(saved, typed.substr(0, expected));
    }
  }
}

// The writers' lock: a writer that finds it held waits, then gives up and changes nothing.
TEST_F(PersonsStore, ASaveGivesUpWhileAnotherWriterHoldsTheLock) {
  WritePersons(ELENA + "\r\n");
  FileResult<FileLock> held = FileLock::Take(PersonsPath(), std::chrono::milliseconds(0));
  ASSERT_TRUE(held) << held.Error().reason;
  EXPECT_EQ(PersonsFileChange::Begin(PersonsPath(), std::chrono::milliseconds(50)).Error().reason,
            "NAMES.FIL is in use by another Miradone");
  TestPc t(" ");
  ProgramState state = FreshState();
  state.persons.lockWaitMilliseconds = 100;
  state.birthData = Named("JOHN SMITH");
  EXPECT_FALSE(SavePerson(state, t.pc));
  ASSERT_EQ(t.fe.TextScreens().size(), 1u);
  EXPECT_TRUE(ScreenHas(t.fe.TextScreens()[0], "NAMES.FIL is in use by another Miradone"));
  EXPECT_EQ(ReadPersons(), ELENA + "\r\n");
  // Ctrl-Break (or a signal) ends the wait.
  RequestBreak();
  EXPECT_THROW((void)PersonsFileChange::Begin(PersonsPath(), std::chrono::milliseconds(5000)), CtrlBreak);
  ResetBreak();
  held = FileResult<FileLock>(FileError{});  // lets the lock go
  EXPECT_TRUE(SavePerson(state, t.pc));
}

// The lock file lies beside the file NAMES.FIL resolves to and stays the same file; a lock file
// that is a link is not followed.
TEST_F(PersonsStore, TheLockFileIsMadeOnceBesideTheTarget) {
  std::filesystem::create_directory(dir_ / "data");
  test_support::WriteFile((dir_ / "data" / "people.fil").string(), ELENA + "\r\n");
  std::filesystem::create_symlink("data/people.fil", PersonsPath());
  const std::string lock = (dir_ / "data" / ".people.fil.lock").string();
  std::uint64_t inode = 0;
  for (int round = 0; round < 3; ++round) {
    TestPc t("");
    ProgramState state = FreshState();
    state.birthData = Named("JOHN SMITH");
    ASSERT_TRUE(SavePerson(state, t.pc));
    const std::optional<FileStatus> status = StatFile(lock);
    ASSERT_TRUE(status && status->IsRegular());
    if (round == 0) inode = status->inode;
    EXPECT_EQ(status->inode, inode);
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / ".NAMES.FIL.lock"));
  EXPECT_TRUE(std::filesystem::is_symlink(PersonsPath()));

  std::filesystem::remove(lock);
  std::filesystem::create_symlink("elsewhere", lock);
  TestPc t(" ");
  ProgramState state = FreshState();
  state.birthData = Named("JOHN SMITH");
  EXPECT_FALSE(SavePerson(state, t.pc));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "elsewhere"));
}

// Two processes save in turn for hundreds of rounds; one of them is slow and then fails in the
// middle of each of its saves (a partial record written, then undone). Every save reported as
// done is in the file exactly once, and nothing else is.
TEST_F(PersonsStore, TwoProcessesNeverLoseEachOthersSaves) {
  constexpr int ROUNDS = 200;
  WritePersons("");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int status = 0;
    for (int round = 0; round < ROUNDS && status == 0; ++round) {
      {
        FileResult<FileLock> lock = FileLock::Take(PersonsPath(), std::chrono::milliseconds(10000));
        FileResult<OutputFile> out = lock ? OutputFile::Append(PersonsPath()) : FileResult<OutputFile>(FileError{});
        if (!out) status = 1;
        else (void)out->Write("CHILD FAILED " + std::to_string(round) + ",02 SEP");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }  // abandoned: the append is undone, then the lock let go
      FileResult<PersonsFileChange> change = PersonsFileChange::Begin(PersonsPath());
      const PersonRecord record{"CHILD " + std::to_string(round), "02 SEP 1990", "2.45", "P", "5", "74.00", "40.43"};
      if (!change || !change->Append({record})) status = 1;
    }
    _exit(status);
  }
  std::vector<std::string> saved;
  for (int round = 0; round < ROUNDS; ++round) {
    TestPc t(" ");
    ProgramState state = FreshState();
    state.birthData = Named("PARENT " + std::to_string(round));
    if (SavePerson(state, t.pc)) saved.push_back(state.birthData.personName);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(saved.size(), static_cast<std::size_t>(ROUNDS));
  for (int round = 0; round < ROUNDS; ++round) saved.push_back("CHILD " + std::to_string(round));
  const FileResult<PersonsFile> read = ReadPersonsFile(FreshState().persons);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->damagedRecords, 0);
  std::map<std::string, int> found;
  for (const PersonRecord& record : read->records) ++found[record.nameText];
  std::map<std::string, int> expected;
  for (const std::string& name : saved) expected[name] = 1;
  EXPECT_EQ(found, expected);
}

// A first save killed at any moment leaves no NAMES.FIL, or one with the whole record.
TEST_F(PersonsStore, AKilledFirstSaveLeavesNoFile) {
  std::mt19937 random(27);
  int whole = 0;
  for (int round = 0; round < 100; ++round) {
    std::filesystem::remove(PersonsPath());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TestPc t("");
      ProgramState state = FreshState();
      state.birthData = Named("JOHN SMITH");
      for (;;) {
        SavePerson(state, t.pc);
        std::filesystem::remove(state.persons.personsFileName);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (!std::filesystem::exists(PersonsPath())) continue;
    ++whole;
    EXPECT_EQ(ReadPersons(), PersonsFileLine(RecordOfBirthData(Named("JOHN SMITH"))) + "\r\n");
  }
  RecordProperty("whole files", whole);
}

// On a full file system an edit or an import leaves the file as it was and no temporary file;
// with room again the same change is made.
TEST_F(PersonsStore, AFullFileSystemLeavesTheFileAsItWasForEditsAndImports) {
  fs_test::SmallTmpfs disk(64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs (needs root)";
  const std::string names = disk.File("NAMES.FIL");
  const std::string before = Lines({ELENA, KENJI, GRACE}, "\r\n");
  test_support::WriteFile(names, before);
  FileResult<PersonsFileChange> locked = PersonsFileChange::Begin(names);
  ASSERT_TRUE(locked);
  locked = FileResult<PersonsFileChange>(FileError{});  // the lock file is made before the disk is full
  disk.Fill("filler");
  const auto change = [&](bool import) {
    FileResult<PersonsFileChange> change = PersonsFileChange::Begin(names);
    EXPECT_TRUE(change) << change.Error().reason;
    const PersonsFileImage image = change->Image();
    std::vector<const PersonRecord*> records = Unchanged(image);
    records[1] = &ZOE;
    std::vector<PersonRecord> added;
    if (import) added.assign(50, ZOE);
    return change->Replace(RewrittenBytes(image, import ? Unchanged(image) : records, added));
  };
  for (bool import : {false, true}) {
    SCOPED_TRACE(import ? "import" : "edit");
    const FileOutcome written = change(import);
    ASSERT_FALSE(written);
    EXPECT_NE(written.Error().reason.find("No space left on device"), std::string::npos) << written.Error().reason;
    EXPECT_EQ(test_support::ReadFile(names), before);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(disk.File(""))) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".NAMES.FIL.lock", "NAMES.FIL", "filler"}));
  }
  std::filesystem::remove(disk.File("filler"));
  ASSERT_TRUE(change(false));
  EXPECT_EQ(test_support::ReadFile(names), Lines({ELENA, PersonsFileLine(ZOE), GRACE}, "\r\n"));
  ASSERT_TRUE(change(true));
  EXPECT_EQ(ReadPersonsFile(PersonsState{names}).operator*().records.size(), 53u);
}

}  // namespace
}  // namespace miradone
