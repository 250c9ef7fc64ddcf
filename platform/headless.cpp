/*
 * Plays a key script to the program and keeps what the screen showed at each request for a key.
 * ParseKeyScript turns the text into keys, AddKeys queues them, and WaitKey first records the
 * screen, then takes the next key from the front. PollKey goes the same way, so polls and waits
 * share one numbering. An empty queue is answered with KEY_CTRL_BREAK.
 */
#include "platform/headless.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>

#include "platform/ctrl_break.h"
#include "platform/screen_image.h"
#include "platform/text_screen.h"
#include "platform/virtual_pc.h"

namespace miradone {

namespace {

// The cast matters because tolower is undefined for negative values, which UTF-8 bytes above 127
// can be as plain char.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Looks in the table first, then reads f and one or two digits: F10 gives n = 10 and KEY_F1 + 9.
// The name must match whole, without blanks around it.
std::optional<Key> NamedKey(std::string_view name) {
  static const std::pair<const char*, Key> NAMES[] = {
      {"enter", KEY_ENTER}, {"esc", KEY_ESC},     {"escape", KEY_ESC},  {"backspace", KEY_BACKSPACE},
      {"tab", KEY_TAB},     {"up", KEY_UP},       {"down", KEY_DOWN},   {"left", KEY_LEFT},
      {"right", KEY_RIGHT}, {"home", KEY_HOME},   {"end", KEY_END},     {"pgup", KEY_PGUP},
      {"pgdn", KEY_PGDN},   {"ins", KEY_INS},     {"del", KEY_DEL},     {"ctrl-break", KEY_CTRL_BREAK},
      {"space", ' '}};
  std::string lower = Lower(name);
  for (auto& [n, key] : NAMES)
    if (lower == n) return key;
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f') {
    int n = 0;
    for (size_t i = 1; i < lower.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(lower[i]))) return std::nullopt;
      n = n * 10 + (lower[i] - '0');
    }
    // The test for a leading zero refuses F01, which would otherwise pass as F1.
    if (n >= 1 && n <= 12 && lower[1] != '0') return KEY_F1 + n - 1;
  }
  return std::nullopt;
}

}  // namespace

// Throws at the first bad item, so a caller gets the whole script's keys or none.
std::vector<Key> ParseKeyScript(std::string_view s) {
  std::vector<Key> keys;
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == '\r') {  // CR LF or a lone CR: one Enter
      keys.push_back(KEY_ENTER);
      ++i;
      if (i < s.size() && s[i] == '\n') ++i;
      continue;
    }
    if (c == '\n') {
      keys.push_back(KEY_ENTER);
      ++i;
      continue;
    }
    if (c == '{') {
      if (i + 1 < s.size() && s[i + 1] == '{') {
        keys.push_back('{');
        i += 2;
        continue;
      }
      size_t close = s.find('}', i + 1);
      // A name may not run over a line end or another brace: in {Up{Down} the second brace comes
      // before the closing one, so the first counts as unclosed.
      size_t lineEnd = s.find_first_of("\r\n{", i + 1);
      if (close == std::string_view::npos || (lineEnd != std::string_view::npos && lineEnd < close))
        throw KeyScriptError("unclosed '{' in the key script (write {{ for a literal '{')");
      std::string_view name = s.substr(i + 1, close - i - 1);
      std::optional<Key> key = NamedKey(name);
      if (!key) throw KeyScriptError("unknown key name {" + std::string(name) + "} in the key script");
      keys.push_back(*key);
      i = close + 1;
      continue;
    }
    size_t start = i;
    char32_t u = DecodeUtf8(s, i);
    uint8_t b = UnicodeToCp437(u);
    // Must come before the check below, which refuses control characters.
    if (u == '\t') {
      keys.push_back(KEY_TAB);
      continue;
    }
    if (b == 0 || u < 0x20 || u == 0xFFFD)
      throw KeyScriptError("the character '" + std::string(s.substr(start, i - start)) +
                           "' in the key script is not a key of the PC");
    keys.push_back(b);
  }
  return keys;
}

HeadlessFrontEnd::HeadlessFrontEnd(std::string_view keyScript) { AddKeys(keyScript); }

void HeadlessFrontEnd::AddKeys(std::string_view keyScript) {
  // Parsing finishes before the first key is queued, so a refused script leaves the queue as it
  // was.
  for (Key k : ParseKeyScript(keyScript)) keys_.push_back(k);
}

void HeadlessFrontEnd::RecordScreen(VirtualPc& pc) {
  // Counted before the name is made, so files start at 0001, and counted even when nothing is
  // saved.
  ++waits_;
  if (pc.mode == ScreenMode::Text) textScreens_.push_back(pc.text.ToUtf8());
  if (screensDirectory_.empty()) return;
  char name[32];
  std::snprintf(name, sizeof name, "/%04d.%s", waits_, pc.mode == ScreenMode::Text ? "txt" : "png");
  std::string path = screensDirectory_ + name;
  if (pc.mode == ScreenMode::Text) {
    std::ofstream out(path, std::ios::binary);
    out << textScreens_.back();
    // A file that could not be opened shows up here too, as its stream stays failed. A later error
    // replaces an earlier one.
    if (!out) saveError_ = "cannot write " + path;
  } else {
    std::string error;
    if (!WritePng(path, RenderCurrentScreen(pc), error)) saveError_ = error;
  }
}

Key HeadlessFrontEnd::WaitKey(VirtualPc& pc) {
  // Comes before the check for an empty queue, so the screen on which the script ran out is
  // recorded as well.
  RecordScreen(pc);
  if (keys_.empty()) return KEY_CTRL_BREAK;  // the script ran out: the run ends normally
  Key k = keys_.front();
  keys_.pop_front();
  if (k == KEY_CTRL_BREAK) NoteBreakKey();
  return k;
}

// Never returns an empty optional: with no keys left the caller gets KEY_CTRL_BREAK.
std::optional<Key> HeadlessFrontEnd::PollKey(VirtualPc& pc) {
  // A poll that finds a key ends a wait: the screen is recorded as for WaitKey.
  return WaitKey(pc);
}

}  // namespace miradone
