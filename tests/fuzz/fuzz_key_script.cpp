// libFuzzer target: any bytes as a headless key script. The parser either refuses the script with
// a KeyScriptError or gives keys that the PC knows; the keys, written back as a script, parse to
// the same keys; and the headless front end delivers them through the keyboard in order, with
// Ctrl-Break thrown at the first {Ctrl-Break} and at the end of the script; F12, the front end's
// screenshot key, does not reach the keyboard.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "platform/headless/headless.h"
#include "tests/test_pc.h"
#include "platform/text_screen.h"

namespace {

using namespace miradone;
using fuzz_support::Require;

// Every key with a name, as a script writes it (names in mixed case on purpose).
const std::vector<std::pair<Key, std::string>>& NamedKeys() {
  static const std::vector<std::pair<Key, std::string>> names = [] {
    std::vector<std::pair<Key, std::string>> n = {
        {KEY_ENTER, "{Enter}"}, {KEY_ESC, "{ESC}"},     {KEY_BACKSPACE, "{backspace}"}, {KEY_TAB, "{Tab}"},
        {KEY_UP, "{Up}"},       {KEY_DOWN, "{DOWN}"},   {KEY_LEFT, "{left}"},           {KEY_RIGHT, "{Right}"},
        {KEY_HOME, "{Home}"},   {KEY_END, "{eNd}"},     {KEY_PGUP, "{PgUp}"},           {KEY_PGDN, "{pgdn}"},
        {KEY_INS, "{Ins}"},     {KEY_DEL, "{Del}"},     {KEY_CTRL_BREAK, "{Ctrl-Break}"}};
    for (int k = 1; k <= 12; ++k) n.emplace_back(KEY_F1 + k - 1, "{F" + std::to_string(k) + "}");
    return n;
  }();
  return names;
}

// A script for the keys: named keys by name, '{' doubled, other characters of code page 437 as
// their UTF-8 characters.
std::string WriteScript(const std::vector<Key>& keys) {
  std::string script;
  for (Key key : keys) {
    bool named = false;
    for (const auto& [k, name] : NamedKeys()) {
      if (k == key) {
        script += name;
        named = true;
        break;
      }
    }
    if (named) continue;
    Require(key >= 1 && key <= 255, "a key is a named key or a character of the PC");
    if (key == '{') {
      script += "{{";
    } else {
      script += Cp437ToUtf8(std::string(1, static_cast<char>(key)));
    }
  }
  return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  std::vector<Key> keys;
  try {
    keys = ParseKeyScript(script);
  } catch (const KeyScriptError& error) {
    Require(error.what()[0] != '\0', "a refusal says why");
    return 0;
  }
  Require(keys.size() <= size, "at most one key per byte of the script");
  Require(ParseKeyScript(WriteScript(keys)) == keys, "the keys written as a script parse to the same keys");

  // Through the front end and the keyboard, as the program reads them.
  TestPc t(script);
  // Screenshots of F12 go to a scratch directory emptied after each input.
  const std::string shots = fuzz_support::ScratchFile("screenshots");
  std::filesystem::create_directories(shots);
  t.fe.SetScreenshotDirectory(shots);
  struct Empty {
    const std::string& path;
    ~Empty() {
      std::error_code error;
      for (const auto& entry : std::filesystem::directory_iterator(path, error)) std::filesystem::remove(entry, error);
    }
  } empty{shots};
  Require(t.fe.KeysLeft() == keys.size(), "the front end holds every key");
  for (Key expected : keys) {
    if (expected == SCREENSHOT_KEY) continue;  // the front end's own key: a screenshot is saved
    if (expected == KEY_CTRL_BREAK) {
      bool broke = false;
      try {
        t.pc.keyboard.ReadKey();
      } catch (const CtrlBreak&) {
        broke = true;
      }
      Require(broke, "Ctrl-Break is thrown");
      continue;
    }
    Require(t.pc.keyboard.ReadKey() == expected, "the keyboard delivers the keys in order");
  }
  bool ended = false;
  try {
    t.pc.keyboard.ReadKey();
  } catch (const CtrlBreak&) {
    ended = true;
  }
  Require(ended, "the end of the script is Ctrl-Break");
  return 0;
}
