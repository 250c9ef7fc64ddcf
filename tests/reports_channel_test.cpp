// The report channel: advancing to a column, and what colours and cursor positions do per target.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "test_pc.h"
#include "reports/report_channel.h"
#include "reports/interpretation_file.h"
#include "reports/reports.h"
#include "reports_test_support.h"

namespace miradone {
namespace {

using testing_support::CrLfLines;
using testing_support::ReadFile;
using testing_support::ScratchDirectory;

// Opens reportChannel on a disk file named by the user.
bool OpenFile(ProgramState& state, TestPc& t, const std::string& name) {
  // The line feed ends the typed name, so an empty name sends that key alone.
  t.fe.AddKeys(name + "\n");
  return OpenFileReport(state, t.pc);
}

// "ABC" leaves the channel at column 4, so advancing to 10 writes six blanks and X lands in column
// 10. Y then goes into column 11 without padding. The next column is 12, past 5, so the line ends
// and four blanks come before Z.
TEST(ReportChannelFile, AdvancingToAColumnPadsWithBlanksOrContinuesOnTheNextLine) {
  ScratchDirectory dir;
  TestPc t;
  ProgramState state;
  ASSERT_TRUE(OpenFile(state, t, "out.txt"));
  EXPECT_EQ(state.reports.reportTarget, ReportTarget::Disk);
  EXPECT_EQ(state.reports.reportFileName, "out.txt");
  ReportChannel out(state, t.pc);
  out.Write("ABC");
  out.AdvanceToColumn(10);  // pads columns 4..9
  out.Write("X");
  out.AdvanceToColumn(11);  // already at column 11: nothing
  out.Write("Y");
  out.AdvanceToColumn(5);   // past column 5: next line, padded
  out.Write("Z");
  out.EndLine();
  // Ending a line puts the column back at 1, so this writes neither a blank nor another line end.
  out.AdvanceToColumn(1);
  out.Write("W");
  out.EndLine();
  ASSERT_TRUE(t.pc.channels.Close(REPORT_CHANNEL));
  EXPECT_EQ(ReadFile("out.txt"), CrLfLines({"ABC      XY", "    Z", "W"}));
}

TEST(ReportChannelFile, ColoursCursorPositionsAndClearingWriteNothing) {
  ScratchDirectory dir;
  TestPc t;
  ProgramState state;
  ASSERT_TRUE(OpenFile(state, t, "out.txt"));
  t.pc.text.SetColor(7, 0);
  t.pc.text.Clear();
  // A marker on an otherwise blank screen makes a clear or a stray write show up in the later
  // comparison.
  t.pc.text.WriteAt(10, 1, "screen stays", 0x07);
  const std::string screenBefore = t.pc.text.ToUtf8();
  // Saved apart from the text because a colour change alone would alter the current attribute and
  // leave the characters as they were.
  const uint8_t attributeBefore = t.pc.text.CurrentAttribute();

  ReportChannel out(state, t.pc);
  // The ignored calls stand between two writes of the same line, so padding or a line end caused
  // by any of them would separate "one" from "two" in the file.
  out.Write("one");
  out.SetColor(14, 1);
  out.Locate(20, 40);
  out.ClearScreen();
  out.Write("two");
  out.EndLine();
  ASSERT_TRUE(t.pc.channels.Close(REPORT_CHANNEL));

  EXPECT_EQ(ReadFile("out.txt"), CrLfLines({"onetwo"}));
  EXPECT_EQ(t.pc.text.ToUtf8(), screenBefore);
  EXPECT_EQ(t.pc.text.CurrentAttribute(), attributeBefore);
}

TEST(ReportChannelFile, AnExistingFileIsReplaced) {
  ScratchDirectory dir;
  // The old content is longer than the new line, so a file overwritten in place without being cut
  // would still show its tail.
  testing_support::WriteFile("old.txt", "an earlier report that is much longer\r\n");
  TestPc t;
  ProgramState state;
  ASSERT_TRUE(OpenFile(state, t, "old.txt"));
  ReportChannel out(state, t.pc);
  out.Write("new");
  out.EndLine();
  ASSERT_TRUE(t.pc.channels.Close(REPORT_CHANNEL));
  EXPECT_EQ(ReadFile("old.txt"), CrLfLines({"new"}));
}

TEST(ReportChannelFile, ANameThatCannotBeCreatedIsExplainedAndTheMenuComesBack) {
  ScratchDirectory dir;
  TestPc t;
  ProgramState state;
  t.fe.AddKeys("no-such-directory/report.txt\nx");  // x leaves the message
  EXPECT_FALSE(OpenFileReport(state, t.pc));
  EXPECT_FALSE(t.pc.channels.IsOpen(REPORT_CHANNEL));
  // No key left over means that the name was read and that the message waited for the x.
  EXPECT_EQ(t.fe.KeysLeft(), 0u);
  ASSERT_FALSE(t.fe.TextScreens().empty());
  const std::string& screen = t.fe.TextScreens().back();
  EXPECT_NE(screen.find("The file 'no-such-directory/report.txt' cannot be created."), std::string::npos) << screen;
  EXPECT_NE(screen.find("Press any key to return to the menu."), std::string::npos);
  // Nothing left to print: the full report does not run on a closed channel.
  InterpretationTexts texts;
  PrintAllReports(state, t.pc, texts);
  EXPECT_FALSE(std::filesystem::exists("no-such-directory"));
}

TEST(ReportChannelFile, TheProgramsOwnDataFilesAreNotOverwritten) {
  // The names differ in letter case and in a leading "./", so a plain comparison of the typed text
  // with one spelling would not refuse them all. Only NAMES.FIL is created here; the other two are
  // refused although no such file exists in the directory.
  for (const char* name : {"NAMES.FIL", "sun.txt", "./JUPITER.TXT"}) {
    ScratchDirectory dir;
    testing_support::WriteFile("NAMES.FIL", "persons\r\n");
    TestPc t;
    ProgramState state;
    t.fe.AddKeys(std::string(name) + "\nx");
    EXPECT_FALSE(OpenFileReport(state, t.pc)) << name;
    EXPECT_FALSE(t.pc.channels.IsOpen(REPORT_CHANNEL));
    EXPECT_NE(t.fe.TextScreens().back().find("is one of Miradone's own data files."), std::string::npos);
    EXPECT_EQ(ReadFile("NAMES.FIL"), "persons\r\n");
    // NAMES.FIL is left out because the test itself created it; a refused name must not leave a
    // new file behind.
    EXPECT_FALSE(std::filesystem::exists(name) && std::string(name) != "NAMES.FIL") << name;
  }
}

// A name of its own that leads to a data file is refused as well: a symbolic link (also a
// dangling one to a data file's name), a hard link, a link to the file in another directory.
TEST(ReportChannelFile, LinksToTheProgramsOwnDataFilesAreRefused) {
  // Each make leaves an entry called persons.txt in the current directory, the name that is then
  // typed for the report.
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"symbolic link", [] { std::filesystem::create_symlink("NAMES.FIL", "persons.txt"); }},
      {"link to SUN.TXT", [] { std::filesystem::create_symlink("SUN.TXT", "persons.txt"); }},
      {"chain of links", [] {
         std::filesystem::create_symlink("NAMES.FIL", "first");
         std::filesystem::create_symlink("first", "persons.txt");
       }},
      {"dangling link", [] { std::filesystem::create_symlink("MARS.TXT", "persons.txt"); }},
      {"hard link", [] { std::filesystem::create_hard_link("NAMES.FIL", "persons.txt"); }},
      {"link from a directory", [] {
         std::filesystem::create_directory("sub");
         // A relative link target is resolved from the link's own directory, so from sub it needs
         // the ".." to reach NAMES.FIL.
         std::filesystem::create_symlink("../NAMES.FIL", "sub/persons.txt");
         std::filesystem::create_symlink("sub/persons.txt", "persons.txt");
       }},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    testing_support::WriteFile("NAMES.FIL", "persons\r\n");
    testing_support::WriteFile("SUN.TXT", "texts\r\n");
    // Runs after the data files are written, because a hard link needs an existing file; a
    // symbolic link does not.
    c.make();
    TestPc t;
    ProgramState state;
    t.fe.AddKeys("persons.txt\nx");
    EXPECT_FALSE(OpenFileReport(state, t.pc)) << c.what;
    EXPECT_FALSE(t.pc.channels.IsOpen(REPORT_CHANNEL));
    EXPECT_NE(t.fe.TextScreens().back().find("is one of Miradone's own data files."), std::string::npos) << c.what;
    // Opening a file for output through a link would empty the file it leads to, so the contents
    // are compared as well as the refusal.
    EXPECT_EQ(ReadFile("NAMES.FIL"), "persons\r\n") << c.what;
    EXPECT_EQ(ReadFile("SUN.TXT"), "texts\r\n") << c.what;
    // Creating a file through a dangling link creates its target, so MARS.TXT would appear if the
    // link were followed.
    EXPECT_FALSE(std::filesystem::exists("MARS.TXT")) << c.what;
  }
  // Another file of the same kind is a report like any other.
  ScratchDirectory dir;
  testing_support::WriteFile("NAMES.FIL", "persons\r\n");
  testing_support::WriteFile("other.txt", "earlier\r\n");
  std::filesystem::create_symlink("other.txt", "persons.txt");
  TestPc t;
  ProgramState state;
  t.fe.AddKeys("persons.txt\n");
  // The same typed name is accepted here, so what decides is where the link leads and not that it
  // is a link.
  EXPECT_TRUE(OpenFileReport(state, t.pc));
}

TEST(ReportChannelFile, AnEmptyNameReturnsToTheMenuWithoutAFile) {
  ScratchDirectory dir;
  TestPc t;
  ProgramState state;
  EXPECT_FALSE(OpenFile(state, t, ""));
  EXPECT_FALSE(t.pc.channels.IsOpen(REPORT_CHANNEL));
  // Looks at the whole directory, so a file created under some unexpected name is noticed too.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(ReportChannelScreen, AdvancingMovesTheCursorWithoutWriting) {
  TestPc t;
  ProgramState state;
  OpenScreenReport(state, t.pc);
  EXPECT_EQ(state.reports.reportTarget, ReportTarget::Screen);
  TextScreen& text = t.pc.text;
  text.SetColor(7, 0);
  text.Clear();
  // Rows of dots make a written blank visible; on a cleared row, padding and plain cursor movement
  // would look the same.
  text.WriteAt(3, 1, std::string(80, '.'), 0x07);
  text.WriteAt(4, 1, std::string(80, '.'), 0x07);
  ReportChannel out(state, t.pc);
  out.Locate(3, 1);
  out.SetColor(14, 1);
  out.Write("AB");
  out.AdvanceToColumn(10);
  EXPECT_EQ(text.CursorRow(), 3);
  EXPECT_EQ(text.CursorColumn(), 10);
  out.Write("C");
  out.AdvanceToColumn(5);  // past it: next row, column 5
  EXPECT_EQ(text.CursorRow(), 4);
  EXPECT_EQ(text.CursorColumn(), 5);
  out.Write("D");
  // Columns 3 to 9 keep their dots because the cursor only jumped from 3 to 10. On the next row
  // the jump to column 5 likewise leaves four dots before the D.
  EXPECT_EQ(text.RowUtf8(3), "AB.......C" + std::string(70, '.'));
  EXPECT_EQ(text.RowUtf8(4), "....D" + std::string(75, '.'));
  EXPECT_EQ(text.CellAt(3, 1).attribute, MakeAttribute(14, 1));
  EXPECT_EQ(text.CellAt(3, 3).attribute, 0x07);  // advancing wrote nothing
}

TEST(ReportChannelPrinter, TheJobHoldsTheLinesWithoutColoursOrPositions) {
  TestPc t;
  ProgramState state;
  ASSERT_TRUE(OpenPrinterReport(state, t.pc));
  EXPECT_EQ(state.reports.reportTarget, ReportTarget::Printer);
  ReportChannel out(state, t.pc);
  out.SetColor(15, 0);
  out.Write("left");
  // Must have no effect on the printer: "left" ends at column 4, so advancing to 8 adds three
  // blanks for columns 5 to 7. Had the position counted, column 36 would already be past 8 and a
  // new line would start.
  out.Locate(4, 36);
  out.AdvanceToColumn(8);
  out.Write("right");
  out.EndLine();
  // The job is looked up only after the channel has closed, when the report is complete.
  ASSERT_TRUE(t.pc.channels.Close(REPORT_CHANNEL));
  ASSERT_EQ(t.printer.jobs.size(), 1u);
  EXPECT_EQ(t.printer.jobs[0], CrLfLines({"left   right"}));
}

}  // namespace
}  // namespace miradone
