/*
 * Turns a key script into queued keys and hands them out one wait at a time. WaitKey counts the
 * wait, lets the derived class act on the screen through OnWait, and only then takes keys, so
 * OnWait sees the new count and the screen before the key has any effect. The screenshot key is
 * used up here, and an empty queue is left to OutOfKeys.
 */
#include "platform/headless/scripted_front_end.h"

#include <cctype>
#include <string>

#include "platform/ctrl_break.h"
#include "platform/screen_image.h"
#include "platform/text_screen.h"

namespace miradone {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Returns nothing for an unknown name, which the parser turns into an error. F0, F01 and F13 are
// unknown; F12 gives KEY_F1 + 11.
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
    if (n >= 1 && n <= 12 && lower[1] != '0') return KEY_F1 + n - 1;
  }
  return std::nullopt;
}

}  // namespace

std::vector<Key> ParseKeyScript(std::string_view s) {
  std::vector<Key> keys;
  // No step in the loop header: each branch moves i itself, by one byte, two, a whole braced name
  // or one UTF-8 character.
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
    if (u == '\t') {
      keys.push_back(KEY_TAB);
      continue;
    }
    // Line ends and tabs were handled above, so the remaining control characters are refused here,
    // as is U+FFFD, Unicode's replacement character.
    if (b == 0 || u < 0x20 || u == 0xFFFD)
      throw KeyScriptError("the character '" + std::string(s.substr(start, i - start)) +
                           "' in the key script is not a key of the PC");
    keys.push_back(b);
  }
  return keys;
}

void ScriptedFrontEnd::AddKeys(std::string_view keyScript) {
  for (Key k : ParseKeyScript(keyScript)) keys_.push_back(k);
}

Key ScriptedFrontEnd::WaitKey(VirtualPc& pc) {
  ++waits_;
  OnWait(pc);
  // Loops because a screenshot key does not answer the wait: the next key is tried without a
  // second count or OnWait. If it was the last key, OutOfKeys decides the result.
  for (;;) {
    if (keys_.empty()) return OutOfKeys();
    Key k = keys_.front();
    keys_.pop_front();
    if (k == KEY_CTRL_BREAK) NoteBreakKey();
    if (k != SCREENSHOT_KEY) return k;
    // The front end's key, as in the window and the terminal: the screen is saved.
    std::string error;
    SaveScreenshot(pc, shots_, error, shotDirectory_);
    // A later successful screenshot does not wipe out an earlier error.
    if (!error.empty()) shotError_ = error;
  }
}

}  // namespace miradone
