#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/test_pc.h"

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
  ch.Close(1);
  EXPECT_EQ(Contents(path), "new");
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

}  // namespace
}  // namespace miradone
