// The platform's files: reading whole, status, appending, and the text reader over bytes in
// memory and over a file. Replacing is tested through the report channel (platform_channels_test).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "file_system_support.h"
#include "platform/files.h"
#include "platform/text_reader.h"
#include "tests/test_support.h"

namespace miradone {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::WriteFile;

class FilesTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return scratch_.File(name); }
  std::string Write(const std::string& name, const std::string& content) const {
    WriteFile(Path(name), content);
    return Path(name);
  }
  test_support::ScratchDirectory scratch_{false};
};

TEST_F(FilesTest, ReadWholeFileGivesEveryByteAndTheStatus) {
  const std::string blocks(200'000, 'b');  // more than one read block
  for (const std::string& content : {std::string("one\r\ntwo\x1A after the mark"), std::string(), blocks}) {
    const std::string path = Write("f.txt", content);
    const FileResult<FileContent> read = ReadWholeFile(path);
    ASSERT_TRUE(read) << read.Error().reason;
    EXPECT_EQ(read->bytes, content);
    EXPECT_EQ(read->status, StatFile(path));
    EXPECT_TRUE(read->status.IsRegular());
    EXPECT_EQ(read->status.size, static_cast<std::int64_t>(content.size()));
  }
}

TEST_F(FilesTest, ReadWholeFileRefusesWhatItCannotReadAndSaysWhy) {
  Write("plain", "x");
  struct Case {
    const char* name;
    std::string reason;
    bool missing;
  };
  const Case cases[] = {
      {"missing", "File not found: " + Path("missing"), true},
      {"no/such/dir", "File not found: " + Path("no/such/dir"), true},
      {"plain/below", "Cannot open " + Path("plain/below") + ": Not a directory", true},
  };
  for (const Case& c : cases) {
    const FileResult<FileContent> read = ReadWholeFile(Path(c.name));
    ASSERT_FALSE(read) << c.name;
    EXPECT_EQ(read.Error().reason, c.reason);
    EXPECT_EQ(read.Error().missing, c.missing) << c.name;
  }
  // Special files are refused at once, never waited on or read without end.
  fs_test::Watchdog watchdog(20);
  for (const auto& special : fs_test::SPECIAL_FILES) {
    SCOPED_TRACE(special.name);
    const std::string path = Path("special");
    fs::remove_all(path);
    ASSERT_TRUE(special.make(path));
    const FileResult<FileContent> read = ReadWholeFile(path);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.Error().reason, path + (special.directory ? " is a directory" : " is not a regular file"));
    EXPECT_FALSE(read.Error().missing);
  }
}

TEST_F(FilesTest, StatFileFollowsLinksAndTellsTheKind) {
  const std::string file = Write("file", "12345");
  ASSERT_EQ(symlink("file", Path("link").c_str()), 0);
  ASSERT_EQ(symlink("gone", Path("dangling").c_str()), 0);
  EXPECT_EQ(StatFile(Path("link")), StatFile(file));
  EXPECT_EQ(StatFile(file)->size, 5);
  EXPECT_EQ(StatFile(scratch_.Path().string())->kind, FileStatus::Kind::Directory);
  EXPECT_FALSE(StatFile(Path("dangling")));
  EXPECT_FALSE(StatFile(Path("missing")));
}

// An append adds its bytes to the file a name or a link names, or makes the file; anything but a
// regular file is refused and left as it was.
TEST_F(FilesTest, AppendToFileAddsToTheFileOrMakesIt) {
  const std::string names = Write("NAMES.FIL", "A\r\n");
  ASSERT_EQ(symlink("NAMES.FIL", Path("link").c_str()), 0);
  ASSERT_TRUE(AppendToFile(names, "B\r\n"));
  ASSERT_TRUE(AppendToFile(Path("link"), "C\r\n"));
  EXPECT_EQ(ReadFile(names), "A\r\nB\r\nC\r\n");
  EXPECT_TRUE(fs::is_symlink(Path("link")));
  ASSERT_TRUE(AppendToFile(Path("NEW.FIL"), "D\r\n"));
  EXPECT_EQ(ReadFile(Path("NEW.FIL")), "D\r\n");

  const FileOutcome nowhere = AppendToFile(Path("no/NAMES.FIL"), "E");
  ASSERT_FALSE(nowhere);
  EXPECT_EQ(nowhere.Error().reason, "Path not found: " + Path("no/NAMES.FIL"));
  fs_test::Watchdog watchdog(20);
  for (const auto& special : fs_test::SPECIAL_FILES) {
    SCOPED_TRACE(special.name);
    const std::string path = Path("special");
    fs::remove_all(path);
    ASSERT_TRUE(special.make(path));
    const fs::file_type type = fs_test::TypeAt(path);
    const FileOutcome appended = AppendToFile(path, "F");
    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.Error().reason, path + (special.directory ? " is a directory" : " is not a regular file"));
    EXPECT_EQ(fs_test::TypeAt(path), type);
  }
}

// Replacements in a batch stay temporary files until its Commit, which puts all in place; a batch
// given up leaves every earlier file and no temporary file.
TEST_F(FilesTest, ABatchPutsItsReplacementsInPlaceTogether) {
  const std::string earlier = Write("a.png", "earlier a");
  ASSERT_EQ(symlink("c.json", Path("link").c_str()), 0);
  const auto names = [this] {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(scratch_.Path())) found.insert(entry.path().filename().string());
    return found;
  };
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "given up");
    {
      ReplacementBatch batch;
      ASSERT_TRUE(ReplaceFile(earlier, "new a", &batch));
      ASSERT_TRUE(ReplaceFile(Path("b.svg"), "new b", &batch));
      ASSERT_TRUE(ReplaceFile(Path("link"), "new c", &batch));
      EXPECT_EQ(batch.Size(), 3u);
      EXPECT_EQ(ReadFile(earlier), "earlier a");
      EXPECT_EQ(names().size(), 2u + 3u);  // a.png, link and the three temporary files
      if (commit) {
        ASSERT_TRUE(batch.Commit());
        EXPECT_EQ(batch.Size(), 0u);
      }
    }
    if (commit) {
      EXPECT_EQ(ReadFile(earlier), "new a");
      EXPECT_EQ(ReadFile(Path("b.svg")), "new b");
      EXPECT_EQ(ReadFile(Path("c.json")), "new c");
      EXPECT_EQ(names(), (std::set<std::string>{"a.png", "b.svg", "c.json", "link"}));
    } else {
      EXPECT_EQ(ReadFile(earlier), "earlier a");
      EXPECT_EQ(names(), (std::set<std::string>{"a.png", "link"}));
    }
  }
  // Without a batch a replacement is in place at once.
  ASSERT_TRUE(ReplaceFile(earlier, "alone"));
  EXPECT_EQ(ReadFile(earlier), "alone");
}

// A key script or any other stream the user names: a regular file or a pipe, read up to a limit;
// a device, a directory or a socket is refused at once, never read without end.
TEST_F(FilesTest, ReadFileOrPipeTakesFilesAndPipesUpToItsLimit) {
  const std::string file = Write("keys.txt", "x\n{Esc}");
  const FileResult<std::string> read = ReadFileOrPipe(file, 100);
  ASSERT_TRUE(read) << read.Error().reason;
  EXPECT_EQ(*read, "x\n{Esc}");
  EXPECT_TRUE(ReadFileOrPipe(file, 7)) << "the limit itself is taken";
  const FileResult<std::string> tooLong = ReadFileOrPipe(file, 6);
  ASSERT_FALSE(tooLong);
  EXPECT_EQ(tooLong.Error().reason, file + " is larger than 6 bytes");

  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const std::string written(200'000, 'k');  // more than a pipe holds: read while written
  std::thread writer([&] {
    for (std::size_t done = 0; done < written.size();) {
      const ssize_t n = write(pipeEnds[1], written.data() + done, written.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    close(pipeEnds[1]);
  });
  const FileResult<std::string> piped = ReadFileOrPipe("/dev/fd/" + std::to_string(pipeEnds[0]), 1 << 20);
  writer.join();
  close(pipeEnds[0]);
  ASSERT_TRUE(piped) << piped.Error().reason;
  EXPECT_EQ(*piped, written);

  fs_test::Watchdog watchdog(20);
  for (const auto& special : fs_test::SPECIAL_FILES) {
    if (std::string(special.name).find("FIFO") != std::string::npos) continue;  // waits for its writer
    SCOPED_TRACE(special.name);
    const std::string path = Path("special");
    fs::remove_all(path);
    ASSERT_TRUE(special.make(path));
    const FileResult<std::string> refused = ReadFileOrPipe(path, 1 << 20);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error().reason,
              path + (special.directory ? " is a directory" : " is not a regular file or a pipe"));
  }
  EXPECT_EQ(ReadFileOrPipe(Path("missing"), 10).Error().reason, "File not found: " + Path("missing"));
}

// Lines and fields from bytes in memory and from a file read in blocks.
struct Read {
  std::vector<std::string> lines, fields;
  bool operator==(const Read&) const = default;
};

Read ReadAll(const std::function<TextReader()>& open) {
  Read read;
  TextReader lines = open();
  for (std::string line; lines.ReadLine(line);) read.lines.push_back(line);
  EXPECT_TRUE(lines.AtEnd());
  TextReader fields = open();
  while (auto field = fields.ReadField()) read.fields.push_back(*field);
  return read;
}

TEST_F(FilesTest, TheTextReaderSplitsBytesInMemoryAsAFile) {
  using V = std::vector<std::string>;
  std::string blocks;  // line ends, pieces and quotes across the 64 KiB blocks of a file
  const char* ends[] = {"\r\n", "\n", "\r"};
  for (int k = 0; blocks.size() < 300'000; ++k) {
    blocks += std::string(static_cast<std::size_t>(k * 37 % 600), static_cast<char>('a' + k % 26)) + ends[k % 3];
    if (k % 50 == 0) blocks += "\"quoted, " + std::string(300, 'q') + "\",";
  }
  struct Case {
    const char* name;
    std::string content;
    std::optional<Read> expected;  // where the splitting is short enough to state
  };
  const Case cases[] = {
      {"every line end", "A,B\r\nC\nD\rE", Read{V{"A,B", "C", "D", "E"}, V{"A", "B", "C", "D", "E"}}},
      {"Ctrl-Z ends the file", "A,B\r\n\x1A" "C,D\r\n", Read{V{"A,B"}, V{"A", "B"}}},
      {"a piece of 255 takes its line end", std::string(255, 'x') + "\r\ny",
       Read{V{std::string(255, 'x'), "y"}, V{std::string(255, 'x'), "y"}}},
      {"empty", "", Read{}},
      {"a byte-order mark is skipped", "\xEF\xBB\xBF" "ELENA VARGAS,B\r\n",
       Read{V{"ELENA VARGAS,B"}, V{"ELENA VARGAS", "B"}}},
      {"only a byte-order mark", "\xEF\xBB\xBF", Read{}},
      {"a mark elsewhere is text", "A\r\n\xEF\xBB\xBF" "B",
       Read{V{"A", "\xEF\xBB\xBF" "B"}, V{"A", "\xEF\xBB\xBF" "B"}}},
      {"blocks", blocks, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("text", c.content);
    const Read fromMemory = ReadAll([&] { return TextReader(c.content); });
    const Read fromFile = ReadAll([&] { return TextReader(std::move(*InputFile::Open(path))); });
    EXPECT_EQ(fromFile, fromMemory);
    if (c.expected) {
      EXPECT_EQ(fromMemory, *c.expected);
    }
  }
}

// A reader of a file shows every block it reads, and ReadToEnd the rest of the file, past its
// end-of-file mark.
TEST_F(FilesTest, TheTextReaderShowsEveryByteOfTheFile) {
  const std::string content = "key\r\n" + std::string(100'000, 'x') + "\x1A" + std::string(100'000, 'y');
  for (bool readAll : {false, true}) {
    std::string seen;
    TextReader reader(std::move(*InputFile::Open(Write("text", content))),
                      [&seen](std::string_view block) { seen += block; });
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "key");
    if (readAll) {
      while (reader.ReadLine(line)) {
      }
    }
    reader.ReadToEnd();
    EXPECT_EQ(seen, content);
    EXPECT_TRUE(reader.AtEnd());
  }
}

}  // namespace
}  // namespace miradone
