// The web front end. The program runs on the browser's main thread: its blocking waits sleep
// through emscripten_sleep (ASYNCIFY), which hands the browser its turn to paint and to deliver
// keys, and a busy program yields now and then from the break check.
#include "platform/web/web_front_end.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ctrl_break.h"
#include "platform/lp_printer.h"
#include "platform/presenting_front_end.h"
#include "platform/screen_image.h"
#include "platform/text_screen.h"
#include "platform/virtual_pc.h"

namespace miradone {

namespace {

// How long a busy program runs between turns of the browser.
constexpr double BUSY_YIELD_MS = 100;
// The page's code for a request to save the screen (PrintScreen or the page's button); F12
// saves it too.
constexpr int SAVE_SCREEN_REQUEST = -2;
// Characters come from the page as this flag plus the Unicode code point.
constexpr int CHARACTER_FLAG = 0x200000;
// The download buttons' requests: this base less the WebDownload number.
constexpr int DOWNLOAD_REQUEST = -2;

std::function<void(WebDownload)>& DownloadHandler() {
  static std::function<void(WebDownload)> handler;
  return handler;
}

double Now() { return emscripten_get_now(); }

// The image in RGBA bytes, as a canvas takes it.
std::vector<uint8_t> ToRgba(const IndexedImage& image) {
  std::vector<uint8_t> rgba(image.pixels.size() * 4);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    uint32_t c = PC_PALETTE[image.pixels[i] & 15];
    rgba[i * 4] = static_cast<uint8_t>(c >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(c >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(c);
    rgba[i * 4 + 3] = 255;
  }
  return rgba;
}

class WebFrontEnd : public PresentingFrontEnd {
 public:
  WebFrontEnd() { SetBreakPollHook(&WebFrontEnd::PollWhileBusy, this); }
  ~WebFrontEnd() override { SetBreakPollHook(nullptr, nullptr); }
  // The page offers the files the program wrote since the last wait as downloads.
  Key WaitKey(VirtualPc& pc) override {
    EM_ASM(MiradoneWeb.noteFiles());
    return PresentingFrontEnd::WaitKey(pc);
  }
  std::optional<Key> PollKey(VirtualPc& pc) override {
    std::optional<Key> key = PresentingFrontEnd::PollKey(pc);
    if (!key && Now() - lastYield_ >= FRAME_MS) Sleep(0);  // a polling loop lets the page paint
    return key;
  }
  void Bell(VirtualPc&) override { EM_ASM(MiradoneWeb.bell()); }
  void RunShell(VirtualPc& pc) override;
  void ShowTitleText(std::string_view text) override;
  void OfferAnyKey(bool on) override { EM_ASM(MiradoneWeb.anyKey(!!$0), on); }

 protected:
  double NowMs() const override { return Now(); }
  bool Draw(VirtualPc& pc, IndexedImage image, bool) override;
  // The page queues the keys itself, while the browser has its turn.
  std::optional<Key> NextKey(VirtualPc& pc) override;
  void AwaitEvents(VirtualPc&, int timeoutMs) override { Sleep(timeoutMs); }
  // The page drops the other keys with it.
  bool BreakKeyWaiting() override { return EM_ASM_INT(return MiradoneWeb.takeBreak()); }
  void ShowWaiting(bool waiting) override { EM_ASM(MiradoneWeb.waiting(!!$0), waiting); }

 private:
  static void SetTitle(const std::string& title) { EM_ASM(document.title = UTF8ToString($0), title.c_str()); }
  void SaveScreenshot(VirtualPc& pc);
  void Sleep(int milliseconds) {
    emscripten_sleep(static_cast<unsigned>(std::max(0, milliseconds)));
    lastYield_ = Now();
  }
  static void PollWhileBusy(void* self);

  double lastYield_ = 0;
  int shots_ = 0;
};

// The screen in words: the text screen's rows, or what a graphics screen shows (a wheel's
// description, else the text written on it).
std::string ScreenWords(const VirtualPc& pc) {
  if (pc.mode == ScreenMode::Text) return pc.text.ToUtf8();
  if (!pc.graphics.Description().empty()) return pc.graphics.Description();
  std::string words;
  for (const GraphicsScreen::TextLine& line : pc.graphics.RecentText()) {
    std::string row = Cp437ToUtf8(line.cp437);
    row.erase(row.find_last_not_of(' ') + 1);
    if (!row.empty()) words += row + "\n";
  }
  return words;
}

bool WebFrontEnd::Draw(VirtualPc& pc, IndexedImage image, bool) {
  std::vector<uint8_t> rgba = ToRgba(image);
  // The screen also goes to the page as text, for screen readers and copying.
  const std::string words = ScreenWords(pc);
  EM_ASM(MiradoneWeb.present($0, $1, $2, UTF8ToString($3), !!$4), rgba.data(), image.width, image.height, words.c_str(),
         pc.mode == ScreenMode::Text);
  return true;
}

// A report written to the page's own file system is offered as a download: the title says so
// instead of naming a path the user cannot open.
void WebFrontEnd::ShowTitleText(std::string_view text) {
  constexpr std::string_view WRITTEN = "Report written to ";
  const std::string folder = std::string(WEB_WORK_DIRECTORY) + "/";
  std::string shown(text);
  if (text.starts_with(WRITTEN) && text.substr(WRITTEN.size()).starts_with(folder))
    shown = "Downloaded " + std::string(text.substr(WRITTEN.size() + folder.size()));
  SetTitle("Miradone - " + shown);
}

std::optional<Key> WebFrontEnd::NextKey(VirtualPc& pc) {
  for (;;) {
    int code = EM_ASM_INT(return MiradoneWeb.nextKey());
    if (code == -1) return std::nullopt;
    if (code == SAVE_SCREEN_REQUEST || code == SCREENSHOT_KEY) {
      SaveScreenshot(pc);
      continue;
    }
    if (code < SAVE_SCREEN_REQUEST) {
      if (DownloadHandler()) DownloadHandler()(static_cast<WebDownload>(DOWNLOAD_REQUEST - code));
      continue;
    }
    if (code & CHARACTER_FLAG) {
      uint8_t b = UnicodeToCp437(static_cast<char32_t>(code & ~CHARACTER_FLAG));
      if (b < 32) continue;
      return b;
    }
    return code;
  }
}

// The browser offers the PNG as a download.
void WebFrontEnd::SaveScreenshot(VirtualPc& pc) {
  const std::string name = NextScreenshotName(shots_);
  std::string error;
  SetTitle(WritePng(name, RenderCurrentScreen(pc, true, false), error) ? "Miradone - screen saved as " + name
                                                                       : "Miradone - screen not saved: " + error);
}

void WebFrontEnd::PollWhileBusy(void* self) {
  auto* fe = static_cast<WebFrontEnd*>(self);
  if (Now() - fe->lastYield_ < BUSY_YIELD_MS) return;
  fe->Sleep(0);
  // Ctrl-Break ends the busy work; other keys wait in the page's queue.
  if (EM_ASM_INT(return MiradoneWeb.takeBreak())) RequestBreak();
}

void WebFrontEnd::RunShell(VirtualPc& pc) {
  TextScreen& text = pc.text;
  pc.ShowTextScreen();
  text.ResetActiveArea();
  text.SetColor(YELLOW, BLACK);
  text.Clear();
  text.WriteAt(11, 20, "There is no command shell in the browser.", MakeAttribute(YELLOW, BLACK));
  text.WriteAt(13, 20, "Press a key to return to the menu.", MakeAttribute(LIGHT_GRAY, BLACK));
  if (WaitKey(pc) == KEY_CTRL_BREAK) RequestBreak();
}

}  // namespace

std::unique_ptr<FrontEnd> MakeWebFrontEnd() { return std::make_unique<WebFrontEnd>(); }

void StartWebFiles(const std::string& samplePersons) {
  EM_ASM(MiradoneWeb.startFiles(UTF8ToString($0), UTF8ToString($1)), WEB_WORK_DIRECTORY, samplePersons.c_str());
  while (!EM_ASM_INT(return MiradoneWeb.filesReady())) emscripten_sleep(10);
  chdir(WEB_WORK_DIRECTORY);
  // Emscripten starts with a umask of 0777, which would leave new files unreadable.
  umask(022);
}

void SetWebDownloadHandler(std::function<void(WebDownload)> handler) { DownloadHandler() = std::move(handler); }

void OfferWebDownload(const std::string& path, const std::string& name, const std::string& type) {
  EM_ASM(MiradoneWeb.offerFile(UTF8ToString($0), UTF8ToString($1), UTF8ToString($2)), path.c_str(), name.c_str(),
         type.c_str());
  unlink(path.c_str());
}

void ShowWebStatus(const std::string& text) { EM_ASM(MiradoneWeb.status(UTF8ToString($0)), text.c_str()); }

void ShowWebEndScreen(const std::string& failure) {
  EM_ASM(MiradoneWeb.ended(UTF8ToString($0)), failure.c_str());
}

bool WebPrinter::Submit(const std::string& text, std::string& error) {
  (void)error;
  EM_ASM(MiradoneWeb.print(UTF8ToString($0)), PrinterText(text).c_str());
  return true;
}

// The browser encodes the PNG and offers it as a download under the file's name.
bool WritePng(const std::string& path, const IndexedImage& image, std::string& error, ReplacementBatch*) {
  (void)error;
  std::vector<uint8_t> rgba = ToRgba(image);
  EM_ASM(MiradoneWeb.savePng(UTF8ToString($0), $1, $2, $3), path.c_str(), rgba.data(), image.width, image.height);
  return true;
}

}  // namespace miradone
