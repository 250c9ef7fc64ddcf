// Menu item 3 against a real CUPS server started by the test: a queue whose device is a small
// backend that appends every job to a file. Skipped when cupsd is not installed or the test does
// not run as root (cupsd runs the backend as root only then).
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/lp_printer.h"
#include "platform/process.h"
#include "test_pc.h"
#include "reports/interpretation_file.h"
#include "reports/reports.h"
#include "reports_test_support.h"

// Prints the report through a real, private cupsd and checks what comes out at the far end. The
// fixture starts a new server for each test; a test adds its queue, if it needs one, before it
// runs the report. The queue's device is a shell script that appends the job's bytes to a file,
// which the test then compares with the golden report, or expects not to exist. Client programs
// reach the server through CUPS_SERVER, which is state of the whole process, so two servers cannot
// be in use at once.
extern char** environ;

namespace miradone {
namespace {

using testing_support::PrepareKnownPerson;
using testing_support::ReadFile;
using testing_support::ScratchDirectory;
using testing_support::WriteAllInterpretations;
using testing_support::WriteFile;

namespace fs = std::filesystem;

// The directories are tried in the order given and the first executable match wins. PATH is not
// consulted, so the administration tools in the sbin directories are found even when PATH leaves
// them out. An empty string means not found.
std::string FindProgram(const std::string& name) {
  for (const char* dir : {"/usr/sbin", "/usr/bin", "/sbin", "/bin", "/usr/local/sbin", "/usr/local/bin"}) {
    const fs::path candidate = fs::path(dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// cupsd runs a backend without arguments to list its devices, with five arguments when the job
// comes on standard input, and with a sixth when the job is a file. The device URI
// jobfile:/tmp/x/jobs.out loses its scheme and leaves /tmp/x/jobs.out as the target.
const char* const BACKEND = R"(#!/bin/sh
# Test backend: appends every job to the file named by the device URI.
if [ $# -eq 0 ]; then echo 'direct jobfile "Unknown" "Job file for tests"'; exit 0; fi
target="${DEVICE_URI#jobfile:}"
if [ $# -ge 6 ]; then cat "$6" >> "$target"; else cat >> "$target"; fi
exit 0
)";

// A private cupsd listening on a socket in its own directory, stopped when the object goes.
class CupsServer {
 public:
  // On false, why holds the reason that SetUp gives for skipping. dir_ and pid_ are set as soon as
  // the directory and the process exist, so the destructor can also clear up after a start that
  // failed halfway.
  bool Start(std::string& why) {
    const std::string cupsd = FindProgram("cupsd");
    if (cupsd.empty() || FindProgram("lp").empty() || FindProgram("lpadmin").empty()) {
      why = "cupsd, lp or lpadmin is not installed";
      return false;
    }
    if (::geteuid() != 0) {
      why = "the test CUPS server needs root";
      return false;
    }
    // mkdtemp writes the final name over the X characters, so this must be a writable array. Keep
    // the prefix short: the socket lies in this directory, and a Unix socket path has room for
    // only about 100 bytes.
    char pattern[] = "/tmp/mcups.XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
      why = "no temporary directory";
      return false;
    }
    dir_ = pattern;
    for (const char* sub : {"bin/backend", "root", "log", "tmp"}) fs::create_directories(dir_ / sub);
    // ServerBin points at the private bin directory, so the installed helper directories are
    // linked into it. backend is left out of the list: it is a real directory that holds just the
    // job file script.
    for (const char* sub : {"cgi-bin", "daemon", "driver", "filter", "monitor", "notifier"}) {
      std::error_code error;
      fs::create_directory_symlink(fs::path("/usr/lib/cups") / sub, dir_ / "bin" / sub, error);
    }
    WriteFile((dir_ / "bin/backend/jobfile").string(), BACKEND);
    ::chmod((dir_ / "bin/backend/jobfile").c_str(), 0700);  // run as root
    const std::string d = dir_.string();
    WriteFile((dir_ / "root/cups-files.conf").string(),
              "ServerRoot " + d + "/root\nRequestRoot " + d + "/spool\nCacheDir " + d + "/cache\nStateDir " + d +
                  "/state\nTempDir " + d + "/tmp\nServerBin " + d + "/bin\nDataDir /usr/share/cups\n"
                  "AccessLog " + d + "/log/access_log\nErrorLog " + d + "/log/error_log\nPageLog " + d +
                  "/log/page_log\nSystemGroup root\n");
    WriteFile((dir_ / "root/cupsd.conf").string(),
              "Listen " + d + "/cups.sock\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n");
    // chmod follows symbolic links, so without the is_symlink test the modes of the system's own
    // CUPS directories would be changed. The script is passed over because it has to keep mode
    // 0700.
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      if (!entry.is_symlink() && entry.path().filename() != "jobfile") {
        ::chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0644);
      }
    }
    ::chmod(dir_.c_str(), 0755);

    // With -f cupsd stays in the foreground, so the spawned process is the server itself and pid_
    // can be used to stop it. argv owns the strings that args points into and must stay unchanged
    // until the spawn.
    const std::vector<std::string> argv = {cupsd, "-f", "-c", d + "/root/cupsd.conf", "-s",
                                           d + "/root/cups-files.conf"};
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = d + "/log/cupsd.out";
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int rc = ::posix_spawn(&pid_, cupsd.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number and may leave pid_ undefined on failure, so pid_ goes
    // back to -1, the value for no process.
    if (rc != 0) {
      pid_ = -1;
      why = "cupsd could not be started";
      return false;
    }
    ::setenv("CUPS_SERVER", (d + "/cups.sock").c_str(), 1);
    // Up to 100 rounds with a pause of 100 ms give the server about 10 s. The socket file may
    // exist before the server answers, so lpstat has to succeed too.
    for (int k = 0; k < 100; ++k) {
      std::string output;
      if (fs::exists(dir_ / "cups.sock") && RunCommand({"lpstat", "-r"}, "", output) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    why = "cupsd did not answer: " + ReadFile(log);
    return false;
  }

  // The server is stopped and waited for before its directory is removed; otherwise it could still
  // be writing files there during the removal.
  ~CupsServer() {
    // The test matters: kill with a pid of -1 would signal every process the caller may signal.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    ::unsetenv("CUPS_SERVER");
    std::error_code error;
    if (!dir_.empty()) fs::remove_all(dir_, error);
  }

  // A queue on the job file, made the default.
  void AddDefaultQueue(const std::string& name) {
    std::string output;
    // -E enables the queue and makes it accept jobs, and -m raw sends the data on unfiltered, so
    // the job file can be compared byte for byte. A failed ASSERT leaves this helper but not the
    // test that called it.
    ASSERT_EQ(RunCommand({"lpadmin", "-p", name, "-E", "-v", "jobfile:" + JobsFile(), "-m", "raw"}, "", output), 0)
        << output;
    ASSERT_EQ(RunCommand({"lpadmin", "-d", name}, "", output), 0) << output;
  }
  void Reject(const std::string& name) {
    std::string output;
    ASSERT_EQ(RunCommand({"cupsreject", name}, "", output), 0) << output;
  }
  std::string JobsFile() const { return (dir_ / "jobs.out").string(); }

  // Waits (at most 20 s) until the job file holds `size` bytes.
  std::string WaitForJobs(std::size_t size) const {
    // The comparison is >= so that too much output also ends the wait. After the last round the
    // content is returned as it stands, and the caller's comparison shows what is missing.
    for (int k = 0; k < 200; ++k) {
      std::error_code error;
      if (fs::exists(JobsFile(), error) && fs::file_size(JobsFile(), error) >= size) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return ReadFile(JobsFile());
  }

 private:
  fs::path dir_;
  pid_t pid_ = -1;
};

// Menu item 3 with the lp printer: open, the whole report, and what the user sees.
struct PrinterRun {
  // Members are built in this order: pc takes references to fe, clock and printer, so those three
  // must stay above it.
  ScratchDirectory dir;
  HeadlessFrontEnd fe;
  FixedClock clock;
  LpPrinter printer;
  VirtualPc pc{fe, clock, printer};
  ProgramState state;
  InterpretationTexts texts;

  explicit PrinterRun(std::string_view keys) : fe(keys) {
    fe.KeepTextScreens(true);
    WriteAllInterpretations();
    PrepareKnownPerson(state);
    state.menuChoice = 3;
  }
  // False when the printer was found unusable before the report was written.
  bool Run() {
    if (!OpenPrinterReport(state, pc)) return false;
    PrintAllReports(state, pc, texts);
    EXPECT_FALSE(pc.channels.IsOpen(REPORT_CHANNEL));
    return true;
  }
};

const std::string GOLDEN = std::string(MIRADONE_SOURCE_DIR) + "/tests/golden/reports_full_report.txt";

class PrintedReportCups : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!server.Start(why)) GTEST_SKIP() << why;
  }
  CupsServer server;
};

TEST_F(PrintedReportCups, TheDefaultQueueReceivesTheWholeReport) {
  server.AddDefaultQueue("miradone-test");
  PrinterRun run("");
  EXPECT_TRUE(run.Run());
  EXPECT_TRUE(run.fe.TextScreens().empty());  // no message, no key: straight back to the menu
  const std::string expected = PrinterText(ReadFile(GOLDEN));
  // lp returns once the job is queued, before the backend has run, so the file has to be waited
  // for.
  EXPECT_EQ(server.WaitForJobs(expected.size()), expected);
}

TEST_F(PrintedReportCups, WithoutADefaultPrinterTheUserIsToldAndTheMenuComesBack) {
  PrinterRun run("x");
  // Kept to show that a run refused at the start leaves the day of interest as it was.
  const double transitDay = run.state.time.interestJulianDay;
  EXPECT_FALSE(run.Run());  // told before the report is written
  EXPECT_EQ(run.state.time.interestJulianDay, transitDay);
  ASSERT_EQ(run.fe.TextScreens().size(), 1u);
  const std::string& screen = run.fe.TextScreens()[0];
  EXPECT_NE(screen.find("The report could not be printed."), std::string::npos) << screen;
  EXPECT_NE(screen.find("No default printer is set up"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Press any key to return to the menu."), std::string::npos) << screen;
  EXPECT_FALSE(fs::exists(server.JobsFile()));
}

TEST_F(PrintedReportCups, AQueueThatRefusesJobsIsReported) {
  server.AddDefaultQueue("miradone-test");
  server.Reject("miradone-test");
  PrinterRun run("x");
  // The queue exists and is the default, so opening succeeds and the whole report is written. The
  // refusal shows up when the job is handed over.
  EXPECT_TRUE(run.Run());
  ASSERT_EQ(run.fe.TextScreens().size(), 1u);
  const std::string& screen = run.fe.TextScreens()[0];
  EXPECT_NE(screen.find("The report could not be printed."), std::string::npos) << screen;
  EXPECT_NE(screen.find("not accepting jobs"), std::string::npos) << screen;
  // Leaves time for a job that was wrongly accepted to reach the file; a check made at once could
  // pass too early.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(server.JobsFile()));
}

}  // namespace
}  // namespace miradone
