// The terminal front end: the text screen drawn with ncursesw, the graphics screen through
// platform/terminal/terminal_graphics.h.
#include "platform/terminal/terminal_front_end.h"

#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ctrl_break.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/screen_image.h"
#include "platform/terminal/terminal_graphics.h"
#include "platform/virtual_pc.h"

namespace {
// The PC's keys, named before curses.h defines macros of the same names.
constexpr miradone::Key PC_UP = miradone::KEY_UP, PC_DOWN = miradone::KEY_DOWN, PC_LEFT = miradone::KEY_LEFT,
                        PC_RIGHT = miradone::KEY_RIGHT, PC_HOME = miradone::KEY_HOME, PC_END = miradone::KEY_END,
                        PC_PGUP = miradone::KEY_PGUP, PC_PGDN = miradone::KEY_PGDN, PC_INS = miradone::KEY_INS,
                        PC_DEL = miradone::KEY_DEL, PC_F1 = miradone::KEY_F1, PC_ENTER = miradone::KEY_ENTER,
                        PC_BACKSPACE = miradone::KEY_BACKSPACE, PC_ESC = miradone::KEY_ESC,
                        PC_TAB = miradone::KEY_TAB, PC_CTRL_BREAK = miradone::KEY_CTRL_BREAK;
}  // namespace

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace miradone {

namespace {

termios g_savedTermios{};
bool g_haveSavedTermios = false;

using Clock = std::chrono::steady_clock;

// Writes all of `data` to the terminal, after what curses has buffered.
void WriteToTerminal(const std::string& data) {
  if (data.empty()) return;
  fflush(stdout);
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(1, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// Curses colour numbers for the 16 PC colours in a 256-colour terminal (nearest xterm colours).
constexpr std::array<short, 16> XTERM256 = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
// PC colour -> ANSI colour (blue and red, cyan and brown swap places).
constexpr std::array<short, 8> ANSI = {0, 4, 2, 6, 1, 5, 3, 7};

class TerminalFrontEnd : public FrontEnd {
 public:
  static std::unique_ptr<FrontEnd> Create(std::string& error);
  ~TerminalFrontEnd() override;

  Key WaitKey(VirtualPc& pc) override;
  std::optional<Key> PollKey(VirtualPc& pc) override;
  void Delay(VirtualPc& pc, int milliseconds) override;
  void Bell(VirtualPc&) override { beep(); }
  void RunShell(VirtualPc& pc) override;
  void ShowTitleText(std::string_view text) override;

 private:
  TerminalFrontEnd() = default;
  bool Start(std::string& error);
  void Present(VirtualPc& pc, bool wait);
  void DrawText(const TextScreen& text);
  void DrawTooSmall();
  void DrawPicture(VirtualPc& pc);
  // The whole terminal black, with nothing on it (in curses' buffer, sent by the next refresh).
  void ClearBlack();
  void SaveScreenshot(VirtualPc& pc);
  void ForceRedraw() {
    drawnValid_ = false;
    lastTextVersion_ = ~0ull;
    lastGraphicsVersion_ = ~0ull;
    clearok(curscr, TRUE);
    ClearBlack();
    if (picture_) {
      WriteToTerminal(picture_->Remove());
      picture_->Forget();
    }
    shownStatus_.clear();
  }
  // A key within timeoutMs (-1: no limit); nothing on timeout.
  std::optional<Key> ReadKey(VirtualPc& pc, int timeoutMs);
  std::optional<Key> ReadTerminalKey(VirtualPc& pc, int timeoutMs);  // not the keys kept by Delay
  std::optional<Key> Translate(int rc, wint_t ch);
  bool ImageMode() const { return picture_ && picture_->Mode() != GraphicsMode::Symbols; }
  // Symbols need the whole text screen; images show it as a picture where it does not fit.
  bool TooSmall() const {
    return ImageMode() ? LINES < MIN_PICTURE_ROWS || COLS < MIN_PICTURE_COLUMNS
                       : LINES < TextScreen::ROWS || COLS < TextScreen::COLUMNS;
  }
  bool TextAsPicture() const { return ImageMode() && (LINES < TextScreen::ROWS || COLS < TextScreen::COLUMNS); }
  // Where the text screen's top left cell is: in the middle of a larger terminal with images.
  int TextTop() const { return ImageMode() ? std::max(0, (LINES - TextScreen::ROWS) / 2) : 0; }
  int TextLeft() const { return ImageMode() ? std::max(0, (COLS - TextScreen::COLUMNS) / 2) : 0; }
  // What the picture shows, as a number that changes with it (the text screen's with its cursor).
  uint64_t PictureVersion(const VirtualPc& pc) const;
  short PairFor(uint8_t attribute, attr_t& extra) const;

  SCREEN* screen_ = nullptr;
  int colorMode_ = 0;  // 0 none, 8, 16, 256
  bool drawnValid_ = false;
  std::array<TextScreen::Cell, TextScreen::ROWS * TextScreen::COLUMNS> drawn_{};
  static constexpr int MIN_PICTURE_COLUMNS = 8, MIN_PICTURE_ROWS = 3;
  uint64_t lastTextVersion_ = ~0ull, lastGraphicsVersion_ = ~0ull;  // the second: of the picture
  ScreenMode lastMode_ = ScreenMode::Text;
  bool lastTooSmall_ = false;
  bool cursorShown_ = false;
  bool titleSet_ = false;
  std::optional<TerminalPicture> picture_;
  long long lastPictureMs_ = 0;
  bool picturePending_ = false;  // a change waits for the next frame
  double pictureCpuMs_ = 0;      // what drawing a picture costs, averaged over the last few
  // The frames of a changing picture (the title's star field) are spaced: encoding and drawing
  // a picture costs both sides far more than a text screen. An image's frames come at most four
  // times a second, and so far apart that drawing takes at most a fiftieth of the time, but at
  // least every two seconds: a kitty or iTerm2 frame is one small PNG, a sixel frame is encoded
  // at the size shown and costs more the larger the terminal.
  int FrameInterval() const {
    return ImageMode() ? std::clamp(static_cast<int>(50 * pictureCpuMs_), 250, 2000) : 250;
  }
  std::string shownStatus_;      // symbols: the text lines shown below the picture
  int shots_ = 0;
  int emptyReads_ = 0;
  std::deque<Key> pending_;  // keys read during a delay
  std::unique_ptr<BreakSignals> signals_;
};

std::unique_ptr<FrontEnd> TerminalFrontEnd::Create(std::string& error) {
  std::unique_ptr<TerminalFrontEnd> fe(new TerminalFrontEnd());
  if (!fe->Start(error)) return nullptr;
  return fe;
}

bool TerminalFrontEnd::Start(std::string& error) {
  if (!isatty(0) || !isatty(1)) {
    error = "the terminal front end needs a terminal on standard input and output";
    return false;
  }
  // Characters are Unicode; numbers stay in the C locale.
  setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) setlocale(LC_CTYPE, "C.UTF-8");
  g_haveSavedTermios = tcgetattr(0, &g_savedTermios) == 0;
  SaveTerminalForEmergency();
  screen_ = newterm(nullptr, stdout, stdin);
  const std::string unknown =
      "this terminal type is unknown (TERM=" + std::string(getenv("TERM") ? getenv("TERM") : "") + ")";
  if (screen_ == nullptr) {
    error = unknown;
    return false;
  }
  set_term(screen_);
  // A terminal that cannot move its cursor (TERM=dumb) would show nothing after the first lines.
  const char* moveCursor = tigetstr("cup");
  if (moveCursor == nullptr || moveCursor == reinterpret_cast<char*>(-1)) {
    error = unknown;
    return false;
  }
  // Ctrl-C raises SIGINT even while the program is busy and reads no keys.
  signals_ = std::make_unique<BreakSignals>(true);
  if (BreakWakeFd() < 0) {
    error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  raw();
  noecho();
  nonl();
  // Raw, except that Ctrl-C is the interrupt character; no other key raises a signal, and the
  // output is not discarded when it does.
  termios modes{};
  if (tcgetattr(0, &modes) == 0) {
    modes.c_lflag |= ISIG | NOFLSH;
    modes.c_cc[VINTR] = 3;
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    tcsetattr(0, TCSANOW, &modes);
    def_prog_mode();
  }
  keypad(stdscr, TRUE);
  set_escdelay(25);
  nodelay(stdscr, TRUE);
  curs_set(0);
  if (has_colors()) {
    start_color();
    if (COLORS >= 256) colorMode_ = 256;
    else if (COLORS >= 16) colorMode_ = 16;
    else colorMode_ = 8;
    for (int fg = 0; fg < 16; ++fg)
      for (int bg = 0; bg < 8; ++bg) {
        int pair = 1 + (colorMode_ == 8 ? (fg & 7) : fg) * 8 + bg;
        if (pair >= COLOR_PAIRS) continue;
        short f, b;
        if (colorMode_ == 256) { f = XTERM256[fg]; b = XTERM256[bg]; }
        else if (colorMode_ == 16) { f = static_cast<short>(ANSI[fg & 7] + (fg & 8)); b = ANSI[bg]; }
        else { f = ANSI[fg & 7]; b = ANSI[bg]; }
        init_pair(static_cast<short>(pair), f, b);
      }
  }
  {
    const TerminalFacts facts = QueryTerminal(400);
    picture_.emplace(ChooseGraphicsMode(facts), facts.trueColor);
  }
  ForceRedraw();
  return true;
}

// The terminal's title (OSC 2), the one before kept on the terminal's title stack until the end.
// The Linux console has no title.
void TerminalFrontEnd::ShowTitleText(std::string_view text) {
  const char* term = getenv("TERM");
  if (term == nullptr || std::strcmp(term, "linux") == 0 || std::strcmp(term, "dumb") == 0) return;
  std::string title;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= ' ' && c != 0x7F) title += c;
  std::string out = titleSet_ ? "" : "\033[22;0t";
  out += "\033]2;Miradone - " + title + "\007";
  titleSet_ = true;
  WriteToTerminal(out);
}

TerminalFrontEnd::~TerminalFrontEnd() {
  if (titleSet_) WriteToTerminal("\033[23;0t");  // the title from before the start
  if (screen_ != nullptr) {
    curs_set(1);
    endwin();
    delscreen(screen_);
  }
  if (g_haveSavedTermios) tcsetattr(0, TCSANOW, &g_savedTermios);
  ForgetTerminalForEmergency();
  signals_.reset();
}

short TerminalFrontEnd::PairFor(uint8_t attribute, attr_t& extra) const {
  int fg = attribute & 15, bg = (attribute >> 4) & 7;
  extra = 0;
  if (attribute & 0x80) extra |= A_BLINK;
  if (colorMode_ == 0) {
    if (bg != 0) extra |= A_REVERSE;
    if (fg >= 8) extra |= A_BOLD;
    return 0;
  }
  if (colorMode_ == 8 && fg >= 8) extra |= A_BOLD;
  int pair = 1 + (colorMode_ == 8 ? (fg & 7) : fg) * 8 + bg;
  return pair < COLOR_PAIRS ? static_cast<short>(pair) : 0;
}

void TerminalFrontEnd::DrawText(const TextScreen& text) {
  for (int r = 1; r <= TextScreen::ROWS; ++r) {
    for (int c = 1; c <= TextScreen::COLUMNS; ++c) {
      const TextScreen::Cell& cell = text.CellAt(r, c);
      TextScreen::Cell& old = drawn_[(r - 1) * TextScreen::COLUMNS + (c - 1)];
      if (drawnValid_ && old == cell) continue;
      old = cell;
      attr_t extra;
      short pair = PairFor(cell.attribute, extra);
      wchar_t wc[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.character)), 0};
      cchar_t cc;
      setcchar(&cc, wc, extra, pair, nullptr);
      mvadd_wch(TextTop() + r - 1, TextLeft() + c - 1, &cc);
    }
  }
  drawnValid_ = true;
}

void TerminalFrontEnd::ClearBlack() {
  attr_t extra;
  const short black = PairFor(MakeAttribute(BLACK, BLACK), extra);
  bkgdset(static_cast<chtype>(COLOR_PAIR(black)) | ' ');
  erase();
  bkgdset(' ');
}

void TerminalFrontEnd::DrawTooSmall() {
  attrset(A_NORMAL);
  erase();
  const std::string least = ImageMode() ? std::to_string(MIN_PICTURE_COLUMNS) + " x " + std::to_string(MIN_PICTURE_ROWS)
                                        : "80 x 25";
  std::string lines[] = {"Miradone needs a terminal of at least " + least + " characters.",
                         "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".",
                         "Please enlarge the window."};
  for (int i = 0; i < 3; ++i) mvaddnstr(i, 0, lines[i].c_str(), COLS);
  drawnValid_ = false;
}

// The CPU time this thread has used, in milliseconds.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

uint64_t TerminalFrontEnd::PictureVersion(const VirtualPc& pc) const {
  if (pc.mode == ScreenMode::Graphics) return pc.graphics.Version();
  const TextScreen& text = pc.text;
  return text.Version() << 13 | uint64_t{text.CursorVisible()} << 12 |
         static_cast<uint64_t>(text.CursorRow() & 31) << 7 | static_cast<uint64_t>(text.CursorColumn() & 127);
}

void TerminalFrontEnd::DrawPicture(VirtualPc& pc) {
  TerminalSize size;
  size.columns = COLS;
  size.rows = LINES;
  winsize ws{};
  if (ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    size.pixelWidth = ws.ws_xpixel;
    size.pixelHeight = ws.ws_ypixel;
  }
  const GraphicsMode mode = picture_->Mode();
  const bool symbols = mode == GraphicsMode::Symbols;
  // The last row stays free for the cursor, which a sixel or iTerm2 image moves below itself
  // (kitty's stays), so that the terminal does not scroll; a sixel image may reach up to five
  // pixels into the row below it (whole bands of six), which then stays free too. Symbols keep
  // two rows for text too small to read in the picture (the name prompt of a wheel and what is
  // typed).
  const int statusRows = symbols ? 2 : 0;
  const int cursorRows = mode == GraphicsMode::Kitty ? 0 : mode == GraphicsMode::Sixel ? 2 : 1;
  const PictureLayout layout = LayOutPicture(mode, size, cursorRows + statusRows);
  // A text screen is shown as the monitor showed it, blinking characters lit and the cursor steady.
  std::string out = picture_->Update(RenderCurrentScreen(pc, true, true), layout);
  if (symbols) {
    // The rows below the picture, on black: the last text rows of a screen of prompts (nothing
    // but text and points on it) in their colours, else nothing.
    const std::string black = picture_->TrueColor() ? "\033[48;2;0;0;0m" : "\033[48;5;16m";
    std::string status;
    const std::vector<GraphicsScreen::TextLine> lines =
        pc.graphics.HoldsOnlyTextAndPoints() ? pc.graphics.RecentText() : std::vector<GraphicsScreen::TextLine>{};
    for (int i = 0; i < statusRows; ++i) {
      status += "\033[" + std::to_string(layout.rows + 1 + i) + ";1H\033[0m" + black;
      size_t shown = 0;
      if (i < static_cast<int>(lines.size())) {
        std::string_view text = lines[i].cp437;
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        text = text.substr(0, std::min<size_t>(text.size(), COLS));
        const uint32_t rgb = PC_PALETTE[lines[i].color & 15];
        status += picture_->TrueColor() ? "\033[38;2;" + std::to_string(rgb >> 16) + ";" +
                                              std::to_string((rgb >> 8) & 255) + ";" + std::to_string(rgb & 255) + "m"
                                        : "\033[38;5;" + std::to_string(XTERM256[lines[i].color & 15]) + "m";
        status += Cp437ToUtf8(text);
        shown = text.size();
      }
      status += std::string(static_cast<size_t>(std::max(0, COLS)) - std::min<size_t>(shown, COLS), ' ') + "\033[0m";
    }
    if (status != shownStatus_) {
      out += status;
      shownStatus_ = status;
    }
  }
  if (!out.empty()) WriteToTerminal(out + "\033[H");
}

void TerminalFrontEnd::SaveScreenshot(VirtualPc& pc) {
  std::string error;
  ShowTitleText(miradone::SaveScreenshot(pc, shots_, error));
}

void TerminalFrontEnd::Present(VirtualPc& pc, bool waiting) {
  bool tooSmall = TooSmall();
  if (tooSmall) {
    if (!lastTooSmall_) DrawTooSmall();
    lastTooSmall_ = true;
    curs_set(0);
    refresh();
    return;
  }
  if (lastTooSmall_) {
    lastTooSmall_ = false;
    ForceRedraw();
  }
  if (pc.mode != lastMode_) {
    ForceRedraw();
    lastMode_ = pc.mode;
    picturePending_ = false;
  }
  if (pc.mode == ScreenMode::Text && !TextAsPicture()) {
    if (pc.text.Version() != lastTextVersion_) {
      DrawText(pc.text);
      lastTextVersion_ = pc.text.Version();
    }
    bool show = pc.text.CursorVisible();
    if (show) move(TextTop() + pc.text.CursorRow() - 1, TextLeft() + pc.text.CursorColumn() - 1);
    if (show != cursorShown_) {
      curs_set(show ? 1 : 0);
      cursorShown_ = show;
    }
    refresh();
    return;
  }
  if (cursorShown_) {
    curs_set(0);
    cursorShown_ = false;
  }
  // Curses has nothing to draw under a picture but the clearing after a change of screen.
  if (lastGraphicsVersion_ == ~0ull) refresh();
  const uint64_t version = PictureVersion(pc);
  if (version != lastGraphicsVersion_ || picturePending_) {
    long long now = NowMs();
    if (waiting || now - lastPictureMs_ >= FrameInterval()) {
      const double cpu = ThreadCpuMs();
      DrawPicture(pc);
      pictureCpuMs_ = 0.75 * pictureCpuMs_ + 0.25 * (ThreadCpuMs() - cpu);
      lastPictureMs_ = now;
      lastGraphicsVersion_ = version;
      picturePending_ = false;
    } else {
      picturePending_ = true;
    }
  }
}

std::optional<Key> TerminalFrontEnd::Translate(int rc, wint_t ch) {
  if (rc == KEY_CODE_YES) {
    switch (ch) {
      case KEY_UP: return PC_UP;
      case KEY_DOWN: return PC_DOWN;
      case KEY_LEFT: return PC_LEFT;
      case KEY_RIGHT: return PC_RIGHT;
      case KEY_HOME: return PC_HOME;
      case KEY_END: return PC_END;
      case KEY_PPAGE: return PC_PGUP;
      case KEY_NPAGE: return PC_PGDN;
      case KEY_IC: return PC_INS;
      case KEY_DC: return PC_DEL;
      case KEY_BACKSPACE: return PC_BACKSPACE;
      case KEY_ENTER: return PC_ENTER;
      case KEY_BTAB: return PC_TAB;
      case KEY_RESIZE: ForceRedraw(); return std::nullopt;
      default:
        if (ch >= KEY_F(1) && ch <= KEY_F(12)) return PC_F1 + static_cast<int>(ch - KEY_F(1));
        return std::nullopt;
    }
  }
  switch (ch) {
    case 3:  // Ctrl-C
      NoteBreakKey();
      return PC_CTRL_BREAK;
    case '\r': case '\n': return PC_ENTER;
    case 127: case 8: return PC_BACKSPACE;
    case 27: return PC_ESC;
    case '\t': return PC_TAB;
    default: break;
  }
  if (ch < 32) return std::nullopt;
  uint8_t b = UnicodeToCp437(static_cast<char32_t>(ch));
  if (b == 0) return std::nullopt;
  return static_cast<Key>(b);
}

std::optional<Key> TerminalFrontEnd::ReadKey(VirtualPc& pc, int timeoutMs) {
  if (!pending_.empty()) {
    Key k = pending_.front();
    pending_.pop_front();
    return k;
  }
  return ReadTerminalKey(pc, timeoutMs);
}

std::optional<Key> TerminalFrontEnd::ReadTerminalKey(VirtualPc& pc, int timeoutMs) {
  long long deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  bool readable = false;
  for (;;) {
    if (BreakRequested()) return PC_CTRL_BREAK;
    wint_t ch;
    int rc = get_wch(&ch);
    if (rc != ERR) {
      emptyReads_ = 0;
      if (rc == KEY_CODE_YES && (ch == KEY_F(12) || ch == KEY_PRINT)) {
        SaveScreenshot(pc);  // the front end's key: the program does not see it
        continue;
      }
      std::optional<Key> key = Translate(rc, ch);
      if (rc == KEY_CODE_YES && ch == KEY_RESIZE) Present(pc, true);
      if (key && (*key == PC_CTRL_BREAK || !TooSmall())) return key;
      continue;
    }
    // Readable but no key, again and again: the input has ended.
    if (readable && ++emptyReads_ > 50) return PC_CTRL_BREAK;
    long long wait = -1;
    if (deadline >= 0) {
      wait = deadline - NowMs();
      if (wait <= 0) return std::nullopt;
    }
    if (picturePending_) {
      long long frame = std::max<long long>(1, lastPictureMs_ + FrameInterval() - NowMs());
      wait = wait < 0 ? frame : std::min(wait, frame);
    }
    pollfd fds[2] = {{0, POLLIN, 0}, {BreakWakeFd(), POLLIN, 0}};
    int n = poll(fds, 2, static_cast<int>(wait));
    readable = false;
    if (n < 0) continue;  // EINTR: a resize; curses reports it on the next read
    if (n == 0 && picturePending_ && NowMs() - lastPictureMs_ >= FrameInterval()) Present(pc, true);
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return PC_CTRL_BREAK;  // the terminal is gone
    readable = (fds[0].revents & POLLIN) != 0;
  }
}

Key TerminalFrontEnd::WaitKey(VirtualPc& pc) {
  Present(pc, true);
  for (;;) {
    std::optional<Key> key = ReadKey(pc, -1);
    if (key) return *key;
  }
}

std::optional<Key> TerminalFrontEnd::PollKey(VirtualPc& pc) {
  Present(pc, false);
  return ReadKey(pc, 0);
}

void TerminalFrontEnd::Delay(VirtualPc& pc, int milliseconds) {
  Present(pc, false);
  long long deadline = NowMs() + std::max(0, milliseconds);
  for (;;) {
    // Keys typed meanwhile wait for the program; Ctrl-Break stops it at once.
    CheckBreak();
    long long left = deadline - NowMs();
    if (left <= 0) return;
    if (std::optional<Key> key = ReadTerminalKey(pc, static_cast<int>(left))) {
      if (*key == PC_CTRL_BREAK) throw CtrlBreak{};
      pending_.push_back(*key);
    }
  }
}

void TerminalFrontEnd::RunShell(VirtualPc& pc) {
  const char* shell = getenv("SHELL");
  if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
  def_prog_mode();
  endwin();
  std::fprintf(stdout, "Type exit to return to Miradone.\n");
  std::fflush(stdout);
  struct sigaction ignore{}, savedInt{}, savedQuit{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &savedInt);
  sigaction(SIGQUIT, &ignore, &savedQuit);
  std::string error;
  {
    // A signal that ends Miradone ends the shell first (it ignores SIGTERM itself).
    ShellProcess shellProcess({shell}, true, error);
    if (!shellProcess.Started()) {
      std::fprintf(stderr, "miradone: cannot start the command shell: %s\n", error.c_str());
      sleep(2);
    }
    while (!shellProcess.Ended()) {
      if (BreakRequested()) {
        shellProcess.End();
        break;
      }
      pollfd wake{BreakWakeFd(), POLLIN, 0};
      poll(&wake, 1, 100);
    }
  }
  sigaction(SIGINT, &savedInt, nullptr);
  sigaction(SIGQUIT, &savedQuit, nullptr);
  reset_prog_mode();
  CheckBreak();
  ForceRedraw();
  Present(pc, true);
}

}  // namespace

std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(std::string& error) { return TerminalFrontEnd::Create(error); }

}  // namespace miradone
