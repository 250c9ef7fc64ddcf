// Miradone: starts the virtual PC with the chosen front end and runs the program on it.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <unistd.h>

#include "app/export.h"
#include "app/front_end_choice.h"
#include "app/transits_command.h"
#include "app/persons_command.h"
#include "ground/program_state.h"
#include "program/startup.h"
#include "platform/ctrl_break.h"
#include "platform/lp_printer.h"
#include "platform/psf_font.h"
#include "platform/virtual_pc.h"

#ifndef MIRADONE_VERSION
// Used when the build does not define a version itself.
#define MIRADONE_VERSION "0.1.0"
#endif

namespace {

constexpr const char* USAGE =
    "Usage: miradone [--dir DIR] [--window [--scale=integer] | --terminal]\n"
    "       miradone [--dir DIR] --headless --keys FILE [--screens DIR]\n"
    "       miradone [--dir DIR] export --person N --date DATE --out DIR [--svg] [--json]\n"
    "       miradone [--dir DIR] export --person N,M,A-B | --all --date DATE --out DIR ...\n"
    "       miradone [--dir DIR] transits (--person N | BIRTH DATA) --from DATE --to DATE ...\n"
    "       miradone [--dir DIR] persons list|show|add|edit|delete|import|export ...\n"
    "       miradone --help | --version\n"
    "\n"
    "Miradone, an astrology program for one person's natal and transit charts. It works in the\n"
    "current directory (the persons file NAMES.FIL and the interpretation texts).\n"
    "\n"
    "  --dir DIR     work in DIR (made when missing) as in the current directory: NAMES.FIL,\n"
    "                reports, screenshots and the other relative paths given are taken there\n"
    "  --window      show the PC screen in a window (the default with a graphical display); it\n"
    "                fills the window in the 4:3 shape of the PC's monitor (Alt+Enter: full screen)\n"
    "    --scale=integer  scale by whole numbers only, with square pixels\n"
    "  --terminal    show the PC screen in this terminal (the default without one)\n"
    "  --headless    run without a screen, taking the keys from a script:\n"
    "    --keys FILE    UTF-8 text (a file or a pipe, at most 16 MiB), one key per character, a\n"
    "                   newline is Enter, {Name} a special key ({Enter} {Esc} {Backspace} {Tab}\n"
    "                   {Up} {Down} {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del}\n"
    "                   {F1}..{F12} {Ctrl-Break}), {{ a '{'.\n"
    "                   When the keys run out the program stops, with exit status 0 ({Ctrl-Break}\n"
    "                   in the script ends it with 130, as the key does). {F12}, as in the window\n"
    "                   and the terminal, saves the screen as miradone-screen-NN.png.\n"
    "    --screens DIR  save the screen at every wait for a key as DIR/0001.txt (text screen)\n"
    "                   or DIR/0001.png (graphics screen), numbered on\n"
    "  export        write the report and the wheels of one person as files, without a screen,\n"
    "                or of many in one run (DIR/N/ for record N)\n"
    "                (see miradone export --help); --svg adds the wheels as SVG pictures,\n"
    "                --json the chart data as chart.json\n"
    "  transits      the transit calendar: the exact moments of the transits over a span of days\n"
    "                and when each comes into orb and leaves it, as a table, CSV or iCalendar\n"
    "                (see miradone transits --help)\n"
    "  persons       list, show, add, edit and delete the persons of NAMES.FIL, import and\n"
    "                export them as AAF or CSV (see miradone persons --help)\n"
    "  --help        show this help\n"
    "  --version     show the version\n"
    "\n"
    "Ctrl-Break (Ctrl-C) stops the program at any time, with exit status 130. F12 or Print Screen\n"
    "saves the screen as miradone-screen-NN.png in the current directory.\n"
    "\n"
    "In a terminal the graphics screens are drawn as kitty or iTerm2 images, as sixel, or with\n"
    "Unicode block symbols, as the terminal allows; MIRADONE_GRAPHICS=kitty|iterm2|sixel|symbols\n"
    "chooses one.\n";

// A command line that cannot be run; what() says why.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Status 2, the default, stands for a command line that cannot be run; callers pass 1 when the
// line was fine but the work failed.
int Fail(const std::string& message, int code = 2) {
  std::fprintf(stderr, "miradone: %s\n", message.c_str());
  return code;
}

// Makes `dir` (with its parents) when missing and makes it the current directory; false with
// the reason in `error`.
bool WorkIn(const std::string& dir, std::string& error) {
  std::error_code ec;
  // The result is not tested here, because chdir decides. When chdir fails, an error from making
  // the directory is the better explanation, and errno serves when there was none.
  std::filesystem::create_directories(dir, ec);
  if (chdir(dir.c_str()) == 0) return true;
  error = "cannot work in " + dir + ": " + (ec ? ec.message() : std::strerror(errno));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace miradone;
  // --dir DIR first holds for every command; the options of the program may also carry it.
  std::string workDir;  // where the program is to work, until it works there
  if (argc > 1 && (std::strcmp(argv[1], "--dir") == 0 || std::strncmp(argv[1], "--dir=", 6) == 0)) {
    // Index 5 is the '=' of --dir=DIR, or the closing NUL of a bare --dir, so it tells the two
    // forms apart.
    if (argv[1][5] == '=') {
      workDir = argv[1] + 6;
      // The program name moves into the slot just before the remaining arguments, so that argv[0]
      // is still the name and a command is found at argv[1]. "miradone --dir=/tmp/a export
      // --person 3" goes on as "miradone export --person 3", with argc down from 5 to 4.
      argv[1] = argv[0];
      argv += 1;
      argc -= 1;
    } else {
      if (argc < 3) return Fail("--dir needs a value");
      workDir = argv[2];
      argv[2] = argv[0];
      argv += 2;
      argc -= 2;
    }
    if (workDir.empty()) return Fail("--dir needs a value");
    // A command (export ...) works there from its start; the program's own options are checked
    // first.
    if (argc > 1 && argv[1][0] != '-') {
      if (std::string error; !WorkIn(workDir, error)) return Fail(error, 1);
      workDir.clear();
    }
  }
  // The commands: each ends at a signal with the usual status, leaving its files as they were.
  struct Command {
    const char* name;
    const char* interrupted;
    // Called with the command's own name as argv[0], so its arguments start at index 1.
    int (*run)(int argc, char** argv);
  };
  static constexpr Command COMMANDS[] = {
      {"export", "interrupted",
       [](int n, char** args) {
         try {
           // The fonts are loaded inside the export entry, so transits and persons start without
           // loading them here. A FontError is turned into status 1 on the spot.
           PcFonts fonts = LoadPcFonts();
           return RunExport(n, args, fonts);
         } catch (const FontError& e) {
           return Fail(e.what(), 1);
         }
       }},
      {"transits", "interrupted", RunTransits},
      {"persons", "interrupted (NAMES.FIL unchanged)", RunPersons},
  };
  // A first argument that matches no name falls through to the option loop below, which reports it
  // as unknown.
  for (const Command& command : COMMANDS) {
    if (argc < 2 || std::strcmp(argv[1], command.name) != 0) continue;
    // Made once the command is known and before it runs, so that it covers the whole run and is
    // gone when the command returns.
    BreakSignals signals;
    try {
      return command.run(argc - 1, argv + 1);
    } catch (const CtrlBreak&) {
      std::fprintf(stderr, "miradone %s: %s\n", command.name, command.interrupted);
      // The shell's convention of 128 plus the signal number: SIGINT is 2, which gives 130.
      return 128 + BreakSignal();
    }
  }
  FrontEndRequest request;
  FrontEndMode& mode = request.mode;
  bool haveKeys = false, haveScreens = false;
  // Options are taken from left to right, and --help and --version end the program as soon as they
  // are reached. Conflicts between options wait until the loop is over, so --keys may stand before
  // --headless.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Holds `i` by reference and moves it on to the value, so the loop does not read the value as
    // an option. A missing value throws, which the catch at the end of the loop body turns into
    // status 2.
    auto value = [&](const char* option) -> std::string {
      if (i + 1 >= argc) throw UsageError(std::string(option) + " needs a value");
      return argv[++i];
    };
    try {
      if (arg == "--help" || arg == "-h") {
        std::fputs(USAGE, stdout);
        return 0;
      } else if (arg == "--version") {
        std::printf("miradone %s\n", MIRADONE_VERSION);
        return 0;
      } else if (arg == "--window" || arg == "--terminal" || arg == "--headless") {
        FrontEndMode m = arg == "--window"     ? FrontEndMode::Window
                         : arg == "--terminal" ? FrontEndMode::Terminal
                                               : FrontEndMode::Headless;
        // Repeating the same mode is accepted; a second, different one is refused.
        if (mode != FrontEndMode::Automatic && mode != m) return Fail("choose only one of --window, --terminal, --headless");
        mode = m;
      } else if (arg == "--dir" || arg.rfind("--dir=", 0) == 0) {
        // A --dir at the front of the line is still in workDir at this point, so it counts as the
        // first one here.
        if (!workDir.empty()) return Fail("--dir is given more than once");
        workDir = arg == "--dir" ? value("--dir") : arg.substr(6);
        if (workDir.empty()) return Fail("--dir needs a value");
      } else if (arg == "--scale=integer") {
        request.scaling = WindowScaling::Integer;
      } else if (arg == "--keys") {
        request.keysFile = value("--keys");
        haveKeys = true;
      } else if (arg == "--screens") {
        request.screensDir = value("--screens");
        haveScreens = true;
      } else if (arg == "--svg" || arg == "--json") {
        return Fail(arg + " goes with miradone export (see miradone --help)");
      } else {
        return Fail("unknown option " + arg + " (see miradone --help)");
      }
    } catch (const UsageError& e) {
      return Fail(e.what());
    }
  }
  if ((haveKeys || haveScreens) && mode != FrontEndMode::Headless) return Fail("--keys and --screens go with --headless");
  // Automatic mode passes because it may still open a window. If it ends in the terminal the
  // scaling has no effect.
  if (request.scaling == WindowScaling::Integer && mode != FrontEndMode::Window && mode != FrontEndMode::Automatic) return Fail("--scale goes with --window");
  if (mode == FrontEndMode::Headless && !haveKeys) return Fail("--headless needs --keys FILE");
  // Entered after the option checks, so a wrong command line makes no directory, and before
  // ChooseFrontEnd, so relative --keys and --screens paths are taken from the new directory.
  if (std::string error; !workDir.empty() && !WorkIn(workDir, error)) return Fail(error, 1);

  // Loaded before a front end starts, so a font error is printed while the terminal is still as
  // the user left it. The PC below gets pointers to these fonts, so they have to outlive it.
  std::unique_ptr<PcFonts> fonts;
  try {
    fonts = std::make_unique<PcFonts>(LoadPcFonts());
  } catch (const FontError& e) {
    return Fail(e.what(), 1);
  }

  // SIGINT, SIGTERM and SIGHUP end the program as Ctrl-Break does, wherever it is busy.
  BreakSignals signals;
  ChosenFrontEnd chosen = ChooseFrontEnd(request);
  if (!chosen.frontEnd) return Fail(chosen.error, chosen.exitCode);
  // A reference to the owner, not a second owner: resetting it below ends the front end inside
  // `chosen`.
  std::unique_ptr<FrontEnd>& frontEnd = chosen.frontEnd;

  Clock clock;
  LpPrinter printer;
  auto state = std::make_unique<ProgramState>();
  // Lets the program show the installed sample of persons when the directory has no NAMES.FIL.
  state->persons.personsSampleFallback = true;
  std::string failure;
  {
    // The PC is built on references to the front end, clock and printer. This block ends it before
    // the front end is reset.
    VirtualPc pc(*frontEnd, clock, printer);
    pc.graphics.SetFonts(&fonts->font8, &fonts->font16);
    try {
      RunProgram(*state, pc);
    } catch (const CtrlBreak&) {
      // Ctrl-Break: end at once.
    } catch (const std::exception& e) {
      // Kept and not printed yet, because the front end may still hold the terminal.
      failure = e.what();
    } catch (...) {
      failure = "unexpected error";
    }
  }
  std::string saveError;
  // Must be read before the reset below, after which chosen.headless points at nothing. An error
  // in saving the screens goes before one from a screenshot.
  if (chosen.headless != nullptr)
    saveError = chosen.headless->SaveError().empty() ? chosen.headless->ScreenshotError() : chosen.headless->SaveError();
  frontEnd.reset();  // restores the terminal
  // A save error is reported but does not change the exit status. A failure of the program does,
  // and is tested ahead of signals and the Ctrl-Break key.
  if (!saveError.empty()) std::fprintf(stderr, "miradone: %s\n", saveError.c_str());
  if (!failure.empty()) return Fail(failure, 1);
  // A signal ends the program with the usual status (SIGINT, also Ctrl-C typed at the terminal:
  // 130), and so does the Ctrl-Break key; input that ran out ends it normally.
  if (int sig = BreakSignal(); sig != 0) return 128 + sig;
  if (BreakKeyPressed()) return 128 + SIGINT;
  return 0;
}
