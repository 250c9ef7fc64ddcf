#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "file_system_support.h"
#include "test_pc.h"

namespace miradone {
namespace {

class ChannelsTest : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  TestPc t;
  FileChannels& ch = t.pc.channels;
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("miradone-ch-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    ch.CloseAll();
    std::filesystem::remove_all(dir);
  }
  std::string File(const std::string& name, const std::string& content) {
    std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The names in a directory.
  std::set<std::string> Names(const std::filesystem::path& in) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(in)) names.insert(entry.path().filename().string());
    return names;
  }
  std::vector<std::string> Fields(const std::string& content) {
    EXPECT_TRUE(ch.Open(2, File("f.txt", content), ChannelMode::Input));
    std::vector<std::string> out;
    while (auto f = ch.ReadField(2)) out.push_back(*f);
    ch.Close(2);
    return out;
  }
};

TEST_F(ChannelsTest, FieldsAcrossLineEndsAndQuotes) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Fields("JOHN SMITH,02 SEP 1990,2.45,P,5,74.00,40.43\r\nJANE,01 JAN 2000,1,A,0,0,0\r\n"),
            (V{"JOHN SMITH", "02 SEP 1990", "2.45", "P", "5", "74.00", "40.43", "JANE", "01 JAN 2000", "1", "A",
               "0", "0", "0"}));
  EXPECT_EQ(Fields("A,\n  B  ,C\nD"), (V{"A", "B", "C", "D"}));  // blanks before skipped, after dropped
  EXPECT_EQ(Fields("\"SMITH, JOHN\",X\n"), (V{"SMITH, JOHN", "X"}));
  EXPECT_EQ(Fields("\"two\r\nlines\",Y"), (V{"twolines", "Y"}));  // a quote runs across a line end
  EXPECT_EQ(Fields("\"open to the end"), (V{"open to the end"}));
  EXPECT_EQ(Fields("a,,b"), (V{"a", "", "b"}));
  EXPECT_EQ(Fields("a\x1A" "b,c"), (V{"a"}));  // Ctrl-Z ends a text file
  EXPECT_EQ(Fields(""), V{});
}

TEST_F(ChannelsTest, LinesWithEveryLineEnd) {
  ASSERT_TRUE(ch.Open(2, File("l.txt", "one\r\ntwo\nthree\rfour"), ChannelMode::Input));
  std::vector<std::string> lines;
  while (!ch.AtEnd(2)) lines.push_back(ch.ReadLine(2).value());
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_FALSE(ch.ReadLine(2).has_value());
}

TEST_F(ChannelsTest, HugeAndBinaryInputIsReadInPieces) {
  std::string junk;
  for (int i = 0; i < 100000; ++i) junk += static_cast<char>((i * 7919) % 256 == 0x1A ? 0 : (i * 7919) % 256);
  ASSERT_TRUE(ch.Open(2, File("bin", std::string(600, 'x') + "\r\n" + junk), ChannelMode::Input));
  EXPECT_EQ(ch.ReadLine(2)->size(), 255u);
  EXPECT_EQ(ch.ReadLine(2)->size(), 255u);
  EXPECT_EQ(ch.ReadLine(2)->size(), 90u);
  size_t total = 0;
  while (auto line = ch.ReadLine(2)) {
    EXPECT_LE(line->size(), 255u);
    total += line->size();
  }
  EXPECT_GT(total, 90000u);
  ch.Close(2);
  ASSERT_TRUE(ch.Open(2, File("bin2", junk), ChannelMode::Input));
  int fields = 0;
  while (auto f = ch.ReadField(2)) {
    EXPECT_LE(f->size(), 255u);
    ++fields;
  }
  EXPECT_GT(fields, 10);
}

// The input is read in blocks: line ends split between two blocks (CR at the end of one, LF at
// the start of the next), a 255-character piece that fills a block before its line end, and
// every line length and ending in between must give the lines a byte-wise reader gives.
TEST_F(ChannelsTest, LinesAcrossTheReadersBlocks) {
  std::string content;
  std::vector<std::string> expected;
  std::string previousEnd;
  unsigned seed = 12345;
  auto add = [&](std::size_t length, std::string end) {
    if (previousEnd == "\r" && length == 0 && end == "\n") end = "\r";  // CR, LF would be one line end
    std::string line;
    for (std::size_t i = 0; i < length; ++i) line += static_cast<char>('a' + (i + content.size()) % 26);
    content += line + end;
    previousEnd = end;
    for (std::size_t at = 0; at < line.size() || at == 0; at += 255) expected.push_back(line.substr(at, 255));
  };
  constexpr std::size_t BOUNDARY = 4096;  // every block size that is a multiple of it is met
  for (std::size_t boundary = BOUNDARY; boundary <= 64 * BOUNDARY; boundary += BOUNDARY) {
    while (content.size() + 820 < boundary) {
      seed = seed * 1103515245 + 12345;
      const std::size_t length = (seed >> 8) % 400;
      const char* ends[] = {"\r\n", "\n", "\r"};
      add(length, ends[(seed >> 4) % 3]);
    }
    if (boundary / BOUNDARY % 2 == 0) {
      add(boundary - 1 - content.size(), "\r\n");  // CR ends one block, LF begins the next
    } else {
      add(boundary - 255 - content.size(), "\n");
      add(255, "\r\n");  // the piece ends the block; its line end is in the next
    }
  }
  content += "last\x1A" "after the end-of-file mark\r\n";
  expected.push_back("last");
  ASSERT_TRUE(ch.Open(2, File("blocks.txt", content), ChannelMode::Input));
  std::vector<std::string> lines;
  while (auto line = ch.ReadLine(2)) lines.push_back(*line);
  EXPECT_TRUE(ch.AtEnd(2));
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], expected[i]) << "line " << i;
}

TEST_F(ChannelsTest, WriteAppendAndColumns) {
  std::string path = (dir / "NAMES.FIL").string();
  ASSERT_TRUE(ch.Open(2, path, ChannelMode::Append));  // created
  ch.Write(2, "A,B");
  EXPECT_EQ(ch.Column(2), 4);
  ch.EndLine(2);
  EXPECT_EQ(ch.Column(2), 1);
  EXPECT_TRUE(ch.Close(2));
  ASSERT_TRUE(ch.Open(2, path, ChannelMode::Append));
  ch.Write(2, "C");
  ch.EndLine(2);
  ch.Close(2);
  EXPECT_EQ(Contents(path), "A,B\r\nC\r\n");
  ASSERT_TRUE(ch.Open(1, path, ChannelMode::Output));  // replaced
  ch.Write(1, "new");
  EXPECT_EQ(ch.Column(1), 4);
  ch.Write(1, "\r\nab\rc");  // the column follows the last line end of a text
  EXPECT_EQ(ch.Column(1), 2);
  ch.Write(1, "de\n");
  EXPECT_EQ(ch.Column(1), 1);
  ch.Close(1);
  EXPECT_EQ(Contents(path), "new\r\nab\rcde\n");
}

// A replaced file changes only when its channel is closed: a run that ends before (Ctrl-Break
// unwinds the channels) leaves the earlier file whole and no temporary file behind.
TEST_F(ChannelsTest, AnInterruptedReplacementKeepsTheEarlierFile) {
  std::string path = File("REPORT.TXT", "earlier report\r\n");
  {
    TestPc other;
    ASSERT_TRUE(other.pc.channels.Open(1, path, ChannelMode::Output));
    other.pc.channels.Write(1, "half a new rep");
    EXPECT_EQ(Contents(path), "earlier report\r\n");
  }
  EXPECT_EQ(Contents(path), "earlier report\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
  ASSERT_TRUE(ch.Open(1, path, ChannelMode::Output));
  ch.Write(1, "new report");
  EXPECT_TRUE(ch.Close(1));
  EXPECT_EQ(Contents(path), "new report");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(ChannelsTest, OpenFailuresSayWhy) {
  EXPECT_FALSE(ch.Open(2, (dir / "missing").string(), ChannelMode::Input));
  EXPECT_NE(ch.LastError().find("not found"), std::string::npos);
  EXPECT_FALSE(ch.Open(2, (dir / "no" / "such" / "dir").string(), ChannelMode::Output));
  EXPECT_FALSE(ch.LastError().empty());
  EXPECT_FALSE(ch.Open(2, dir.string(), ChannelMode::Output));
  EXPECT_FALSE(ch.Open(0, "x", ChannelMode::Output));
  EXPECT_FALSE(ch.Open(4, "x", ChannelMode::Output));
  ASSERT_TRUE(ch.OpenScreen(1));
  EXPECT_FALSE(ch.OpenPrinter(1));  // already open
  EXPECT_FALSE(ch.IsOpen(2));
}

TEST_F(ChannelsTest, ScreenChannelWritesAtTheCursorInTheCurrentColour) {
  ASSERT_TRUE(ch.OpenScreen(1));
  EXPECT_EQ(ch.Device(1), ChannelDevice::Screen);
  t.pc.text.Locate(5, 10);
  t.pc.text.SetColor(14, 0);
  ch.Write(1, "SUN");
  EXPECT_EQ(ch.Column(1), 13);
  ch.EndLine(1);
  EXPECT_EQ(t.pc.text.RowCp437(5).substr(9, 3), "SUN");
  EXPECT_EQ(t.pc.text.CellAt(5, 10).attribute, 0x0E);
  EXPECT_EQ(t.pc.text.CursorRow(), 6);
  EXPECT_EQ(t.pc.text.CursorColumn(), 1);
}

TEST_F(ChannelsTest, PrinterJobIsSubmittedOnClose) {
  ASSERT_TRUE(ch.OpenPrinter(1));
  ch.Write(1, "Line one");
  ch.EndLine(1);
  EXPECT_TRUE(t.printer.jobs.empty());
  EXPECT_TRUE(ch.Close(1));
  ASSERT_EQ(t.printer.jobs.size(), 1u);
  EXPECT_EQ(t.printer.jobs[0], "Line one\r\n");
  ASSERT_TRUE(ch.OpenPrinter(1));
  ch.CloseAll();  // nothing written: no job
  EXPECT_EQ(t.printer.jobs.size(), 1u);
  t.printer.refusal = "no default printer";
  ASSERT_TRUE(ch.OpenPrinter(1));
  ch.Write(1, "x");
  EXPECT_FALSE(ch.Close(1));
  EXPECT_EQ(ch.LastError(), "no default printer");
  EXPECT_FALSE(ch.IsOpen(1));
}

namespace fs = std::filesystem;
using fs_test::SPECIAL_FILES;
using fs_test::TypeAt;

// A report replaces a regular file or makes a new one; a link is followed to the file it names,
// as a shell redirection would, and stays a link. Anything else is refused and left as it was.
TEST_F(ChannelsTest, ReportsGoOnlyToRegularFilesAndNewNames) {
  struct Case {
    const char* name;
    std::function<void()> make;  // the target "t" and what it points to, in dir
    const char* written;         // the file that receives the report, nothing when refused
  };
  auto link = [this](const char* to, const char* name) { ASSERT_EQ(symlink(to, (dir / name).c_str()), 0); };
  const Case cases[] = {
      {"regular file", [&] { File("t", "earlier"); }, "t"},
      {"new name", [] {}, "t"},
      {"link to a file", [&] { File("real", "earlier"); link("real", "t"); }, "real"},
      {"dangling link", [&] { link("made", "t"); }, "made"},
      {"links across directories",
       [&] {
         fs::create_directory(dir / "sub");
         File("sub/real", "earlier");
         link("hop", "t");
         link("sub/real", "hop");
       },
       "sub/real"},
      {"FIFO", [&] { ASSERT_TRUE(fs_test::MakeFifo((dir / "t").string())); }, nullptr},
      {"socket", [&] { ASSERT_TRUE(fs_test::MakeSocket((dir / "t").string())); }, nullptr},
      {"link to /dev/null", [&] { link("/dev/null", "t"); }, nullptr},
      {"link to a FIFO",
       [&] {
         ASSERT_TRUE(fs_test::MakeFifo((dir / "f").string()));
         link("f", "t");
       },
       nullptr},
      {"directory", [&] { fs::create_directory(dir / "t"); }, nullptr},
  };
  fs_test::Watchdog watchdog(20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make();
    const std::string target = (dir / "t").string();
    const fs::file_type typeBefore = TypeAt(target);
    const std::set<std::string> namesBefore = Names(dir);
    const bool opened = ch.Open(1, target, ChannelMode::Output);
    if (c.written == nullptr) {
      EXPECT_FALSE(opened);
      EXPECT_EQ(ch.LastError(), target + (typeBefore == fs::file_type::directory ? " is a directory" : " is not a regular file"));
      ch.CloseAll();
      EXPECT_EQ(TypeAt(target), typeBefore);
      EXPECT_EQ(Names(dir), namesBefore);
      continue;
    }
    ASSERT_TRUE(opened);
    ch.Write(1, "new");
    EXPECT_TRUE(ch.Close(1));
    EXPECT_EQ(Contents((dir / c.written).string()), "new");
    EXPECT_EQ(TypeAt(target), typeBefore == fs::file_type::symlink ? fs::file_type::symlink : fs::file_type::regular);
    std::set<std::string> names = namesBefore;
    if (!fs::path(c.written).has_parent_path()) names.insert(c.written);
    EXPECT_EQ(Names(dir), names);  // nothing else left
    if (fs::is_directory(dir / "sub")) {
      EXPECT_EQ(Names(dir / "sub"), std::set<std::string>{"real"});
    }
  }
}

TEST_F(ChannelsTest, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
  struct Case {
    const char* name;
    mode_t before;  // 0: no file
    mode_t umask;
    mode_t after;
  };
  const Case cases[] = {
      {"group readable", 0640, 022, 0640},
      {"odd bits", 0604, 077, 0604},
      {"executable", 0755, 077, 0755},
      {"new file", 0, 022, 0644},
      {"new file, group writable", 0, 002, 0664},
  };
  const mode_t previousMask = umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    umask(c.umask);
    const std::string real = (dir / "real").string(), link = (dir / "link").string();
    fs::remove(real);
    fs::remove(link);
    if (c.before != 0) {
      File("real", "earlier");
      ASSERT_EQ(chmod(real.c_str(), c.before), 0);
    }
    ASSERT_EQ(symlink("real", link.c_str()), 0);
    for (const std::string& target : {real, link}) {
      ASSERT_TRUE(ch.Open(1, target, ChannelMode::Output));
      ch.Write(1, "new");
      ASSERT_TRUE(ch.Close(1));
      struct stat info {};
      ASSERT_EQ(stat(real.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, c.after) << target;
    }
    EXPECT_EQ(TypeAt(link), fs::file_type::symlink);
  }
  umask(previousMask);
}

// While a report is written its temporary file is hidden beside the file it replaces, under a
// name no one can guess; it never outlives the channel.
TEST_F(ChannelsTest, TheTemporaryFileIsHiddenUnguessableAndAlwaysRemoved) {
  fs::create_directory(dir / "sub");
  const std::string real = File("sub/REPORT.TXT", "earlier");
  const std::string link = (dir / "REPORT.TXT").string();
  ASSERT_EQ(symlink("sub/REPORT.TXT", link.c_str()), 0);
  ASSERT_TRUE(ch.Open(1, link, ChannelMode::Output));
  ASSERT_TRUE(ch.Open(3, real, ChannelMode::Output));
  std::set<std::string> temporary = Names(dir / "sub");
  temporary.erase("REPORT.TXT");
  ASSERT_EQ(temporary.size(), 2u);  // one each, beside the real file, with different names
  const std::string prefix = ".REPORT.TXT.miradone-" + std::to_string(getpid()) + "-";
  for (const std::string& name : temporary) {
    EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
    EXPECT_EQ(name.size(), prefix.size() + 6) << name;
  }
  EXPECT_EQ(Names(dir), (std::set<std::string>{"REPORT.TXT", "sub"}));

  // Destroyed while writing (Ctrl-Break unwinds): the earlier file stays, nothing is left.
  {
    TestPc other;
    ASSERT_TRUE(other.pc.channels.Open(1, link, ChannelMode::Output));
    other.pc.channels.Write(1, std::string(100000, 'x'));
  }
  EXPECT_EQ(Names(dir / "sub").size(), 3u);
  // Removed from outside (a signal handler that ends the program): the report cannot replace
  // the earlier file.
  RemovePendingTemporaryFiles();
  EXPECT_EQ(Names(dir / "sub"), (std::set<std::string>{"REPORT.TXT"}));
  ch.Write(1, "new");
  EXPECT_FALSE(ch.Close(1));
  EXPECT_FALSE(ch.Close(3));
  EXPECT_EQ(Contents(real), "earlier");
  EXPECT_EQ(TypeAt(link), fs::file_type::symlink);
}

// A temporary file left by a process that was killed is removed when the next file of its name
// is written; one of a process still running, or of another name, stays.
TEST_F(ChannelsTest, TemporaryFilesOfEndedProcessesAreRemovedByTheNextWrite) {
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const pid_t running = getppid();
  const std::string endedName = ".REPORT.TXT.miradone-" + std::to_string(ended) + "-a1B2c3";
  const std::string runningName = ".REPORT.TXT.miradone-" + std::to_string(running) + "-a1B2c3";
  const std::string otherName = ".OTHER.TXT.miradone-" + std::to_string(ended) + "-a1B2c3";
  const std::string notOurs = ".REPORT.TXT.miradone-" + std::to_string(ended) + "-toolong";
  for (const std::string& name : {endedName, runningName, otherName, notOurs}) File(name, "");
  ASSERT_TRUE(ch.Open(1, (dir / "REPORT.TXT").string(), ChannelMode::Output));
  ch.Write(1, "new");
  ASSERT_TRUE(ch.Close(1));
  EXPECT_EQ(Names(dir), (std::set<std::string>{"REPORT.TXT", runningName, otherName, notOurs}));
}

// A name near the longest a directory takes gets a temporary name that fits (its start cut on a
// character boundary); a directory without write permission is named in the error.
TEST_F(ChannelsTest, LongNamesAndReadOnlyDirectories) {
  const std::string names[] = {std::string(255, 'r'), std::string(253, 'r') + "\xC3\xA9", "\xC3\xA9" + std::string(253, 'r')};
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    const std::string path = (dir / name).string();
    ASSERT_TRUE(ch.Open(1, path, ChannelMode::Output)) << ch.LastError();
    std::set<std::string> names = Names(dir);
    names.erase(name);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_LE(names.begin()->size(), 255u);
    ch.Write(1, "long");
    ASSERT_TRUE(ch.Close(1)) << ch.LastError();
    EXPECT_EQ(Contents(path), "long");
    fs::remove(path);
  }
  fs::create_directory(dir / "ro");
  const std::string report = File("ro/REP.TXT", "earlier");
  ASSERT_EQ(chmod(report.c_str(), 0666), 0);
  ASSERT_EQ(chmod((dir / "ro").c_str(), 0555), 0);
  const std::string expected = "Permission denied: the directory " + (dir / "ro").string();
  // In a child, as an ordinary user when the tests run as root (whom permissions do not stop).
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
    TestPc other;
    const bool opened = other.pc.channels.Open(1, report, ChannelMode::Output);
    _exit(!opened && other.pc.channels.LastError() == expected ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the error should be: " << expected;
  EXPECT_EQ(Contents(report), "earlier");
  chmod((dir / "ro").c_str(), 0755);
}

// Reading and appending take only regular files; opening a FIFO, a device or a directory is
// refused at once instead of waiting for a writer or reading without end.
TEST_F(ChannelsTest, InputAndAppendOpenOnlyRegularFiles) {
  fs_test::Watchdog watchdog(20);
  for (const auto& special : SPECIAL_FILES) {
    for (const ChannelMode mode : {ChannelMode::Input, ChannelMode::Append}) {
      SCOPED_TRACE(std::string(special.name) + (mode == ChannelMode::Input ? ", input" : ", append"));
      const std::string path = (dir / "NAMES.FIL").string();
      fs::remove_all(path);
      ASSERT_TRUE(special.make(path));
      const fs::file_type type = TypeAt(path);
      EXPECT_FALSE(ch.Open(2, path, mode));
      EXPECT_EQ(ch.LastError(), path + (special.directory ? " is a directory" : " is not a regular file"));
      EXPECT_FALSE(ch.IsOpen(2));
      EXPECT_EQ(TypeAt(path), type);
    }
  }
  // A link to a regular file is followed and stays a link.
  const std::string real = File("real", "A\r\n");
  const std::string link = (dir / "link").string();
  ASSERT_EQ(symlink("real", link.c_str()), 0);
  ASSERT_TRUE(ch.Open(2, link, ChannelMode::Append));
  ch.Write(2, "B");
  EXPECT_TRUE(ch.Close(2));
  ASSERT_TRUE(ch.Open(2, link, ChannelMode::Input));
  EXPECT_EQ(ch.ReadLine(2), "A");
  EXPECT_EQ(ch.ReadLine(2), "B");
  ch.Close(2);
  EXPECT_EQ(TypeAt(link), fs::file_type::symlink);
}

// On a file system without room every file stays as it was: an append is cut back to the
// bytes before it (or its new file removed), a report leaves the earlier file and no
// temporary file. With room, the same writes succeed.
TEST_F(ChannelsTest, AFullFileSystemLeavesEveryFileAsItWas) {
  fs_test::SmallTmpfs disk(64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs (needs root)";
  const long page = sysconf(_SC_PAGESIZE);
  // The last page has room for a few bytes only: an append would be written in part.
  const std::string names = disk.File("NAMES.FIL");
  const std::string before(static_cast<std::size_t>(page) - 10, 'n');
  std::ofstream(names, std::ios::binary) << before;
  const std::string report = disk.File("REPORT.TXT");
  std::ofstream(report, std::ios::binary) << "earlier report";
  disk.Fill("filler");
  const std::set<std::string> files = {"NAMES.FIL", "REPORT.TXT", "filler"};

  ASSERT_TRUE(ch.Open(2, names, ChannelMode::Append));
  ch.Write(2, "JOHN SMITH,02 SEP 1990,2.45,P,5,74.00,40.43");
  ch.EndLine(2);
  EXPECT_FALSE(ch.Close(2));
  EXPECT_NE(ch.LastError().find("No space left on device"), std::string::npos) << ch.LastError();
  EXPECT_EQ(Contents(names), before);

  ASSERT_TRUE(ch.Open(2, disk.File("NEW.FIL"), ChannelMode::Append));
  ch.Write(2, std::string(100, 'x'));
  EXPECT_FALSE(ch.Close(2));
  EXPECT_EQ(Names(disk.File("")), files);

  ASSERT_TRUE(ch.Open(1, report, ChannelMode::Output));
  ch.Write(1, std::string(10000, 'x'));
  EXPECT_FALSE(ch.Good(1));
  EXPECT_FALSE(ch.Close(1));
  EXPECT_EQ(Contents(report), "earlier report");
  EXPECT_EQ(Names(disk.File("")), files);

  // Abandoned appends (the channels destroyed while open) are undone as well.
  {
    TestPc other;
    ASSERT_TRUE(other.pc.channels.Open(2, names, ChannelMode::Append));
    other.pc.channels.Write(2, std::string(5, 'y'));
  }
  EXPECT_EQ(Contents(names), before);

  fs::remove(disk.File("filler"));
  ASSERT_TRUE(ch.Open(2, names, ChannelMode::Append));
  ch.Write(2, std::string(100, 'x'));
  EXPECT_TRUE(ch.Close(2));
  EXPECT_EQ(Contents(names), before + std::string(100, 'x'));
  ASSERT_TRUE(ch.Open(1, report, ChannelMode::Output));
  ch.Write(1, std::string(10000, 'x'));
  EXPECT_TRUE(ch.Close(1));
  EXPECT_EQ(Contents(report), std::string(10000, 'x'));
  EXPECT_EQ(Names(disk.File("")), (std::set<std::string>{"NAMES.FIL", "REPORT.TXT"}));
}

}  // namespace
}  // namespace miradone
