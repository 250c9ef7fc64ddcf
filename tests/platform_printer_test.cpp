/*
 * Runs LpPrinter against small shell scripts that stand in for lp and lpstat, so no print system
 * is needed. Each test writes its scripts into a scratch directory, hands their paths to the
 * printer, then checks the returned flag, the error text and, for an accepted job, what the fake
 * lp recorded. The scripts must exist and be executable before Submit or Ready is called.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/lp_printer.h"

namespace miradone {
namespace {

class LpPrinterTest : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes running at the same time apart; tests within
  // one process reuse the path, which TearDown empties between them.
  std::filesystem::path dir;
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("miradone-lp-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // A stand-in for lp: records its arguments and standard input, then answers as told.
  std::string FakeLp(const std::string& answer, int status) {
    std::string path = (dir / "lp").string();
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it is run. The answer sits inside single quotes in the script and so must not contain one
    // itself.
    std::ofstream(path) << "#!/bin/sh\n"
                        << "printf '%s\\n' \"$@\" > '" << (dir / "args").string() << "'\n"
                        << "cat > '" << (dir / "job").string() << "'\n"
                        << "echo '" << answer << "' >&2\n"
                        << "exit " << status << "\n";
    chmod(path.c_str(), 0755);
    return path;
  }
  std::string FakeLpstat(const std::string& answer) {
    std::string path = (dir / "lpstat").string();
    std::ofstream(path) << "#!/bin/sh\necho '" << answer << "'\n";
    chmod(path.c_str(), 0755);
    return path;
  }
  // A file that was never written reads as an empty string, so a job that did not reach the fake
  // lp shows up as a mismatch.
  std::string Read(const char* name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

TEST_F(LpPrinterTest, SubmitsTheJobAsUtf8TextWithoutAShell) {
  LpPrinter printer(FakeLp("", 0));
  std::string error;
  std::string report = "SUN  12\u00B030' ARI\r\nMOON; rm -rf $HOME\r\n\x0C";
  ASSERT_TRUE(printer.Submit(report, error)) << error;
  EXPECT_EQ(Read("job"), "SUN  12\u00B030' ARI\nMOON; rm -rf $HOME\n\f");
  // One argument per line: the title with its space fills a single line, so it arrived as one
  // argument.
  EXPECT_EQ(Read("args"), "-s\n-t\nMiradone report\n");
}

TEST_F(LpPrinterTest, RefusalsAreReportedInWords) {
  struct { const char* answer; int status; const char* expected; } cases[] = {
      {"lp: Error - No default destination.", 1, "No default printer"},
      {"lp: Error - Scheduler not responding.", 1, "not running"},
      {"lp: The printer or class does not exist.", 1, "The printer refused the report: lp: The printer"},
  };
  for (auto c : cases) {
    LpPrinter printer(FakeLp(c.answer, c.status), FakeLpstat("scheduler is running"));
    std::string error;
    EXPECT_FALSE(printer.Submit("text\r\n", error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // lp says "No default destination" also when the scheduler is down.
  LpPrinter down(FakeLp("lp: Error - No default destination.", 1), FakeLpstat("scheduler is not running"));
  std::string reason;
  EXPECT_FALSE(down.Submit("text", reason));
  EXPECT_NE(reason.find("CUPS"), std::string::npos) << reason;
  LpPrinter missing((dir / "no-such-lp").string());
  std::string error;
  EXPECT_FALSE(missing.Submit("text", error));
  EXPECT_NE(error.find("cups-client"), std::string::npos) << error;
}

TEST_F(LpPrinterTest, ReadinessComesFromLpstat) {
  struct { const char* answer; bool ready; const char* expected; } cases[] = {
      {"scheduler is not running", false, "not running"},
      {"no system default destination", false, "No default printer"},
      {"system default destination: office", true, ""},
  };
  for (auto c : cases) {
    // One answer for both questions (-r and -d): the first two lines of a real lpstat's.
    LpPrinter printer(FakeLp("", 0), FakeLpstat(std::string("scheduler is running\n") + c.answer));
    std::string error;
    EXPECT_EQ(printer.Ready(error), c.ready) << c.answer;
    // An empty expected text is found at position 0 of any string, so the ready case does not
    // check the error.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // Without lpstat nothing is known yet: the job itself will tell.
  LpPrinter unknown(FakeLp("", 0), (dir / "no-such-lpstat").string());
  std::string error;
  EXPECT_TRUE(unknown.Ready(error));
}

TEST_F(LpPrinterTest, LargeJobWhileTheCommandReadsNothing) {
  // The command ends without reading: the job is refused, nothing blocks or crashes.
  std::string path = (dir / "lp").string();
  // FakeLp would not do here, because its script reads the whole job with cat.
  std::ofstream(path) << "#!/bin/sh\necho 'lp: Error - No default destination.' >&2\nexit 1\n";
  chmod(path.c_str(), 0755);
  LpPrinter printer(path, FakeLpstat("scheduler is running"));
  std::string error;
  // 1 << 20 is 1,048,576 bytes, more than a Linux pipe holds by default (65,536), so the job
  // cannot simply vanish into the pipe's buffer.
  EXPECT_FALSE(printer.Submit(std::string(1 << 20, 'x'), error));
  EXPECT_NE(error.find("No default printer"), std::string::npos);
}

}  // namespace
}  // namespace miradone
