#include "platform/line_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/virtual_pc.h"

namespace miradone {

namespace {

constexpr size_t MAX_LINE = 255;  // the longest answer the reader takes

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

void RedoFromStart(VirtualPc& pc) {
  if (pc.text.CursorColumn() != 1) pc.text.NewLine();
  pc.text.PrintLine("Redo from start");
}

// Moves the cursor one cell back, to the end of the previous row at the start of a row.
void StepBack(TextScreen& text) {
  int row = text.CursorRow(), column = text.CursorColumn();
  if (column > 1) {
    --column;
  } else if (row > 1) {
    --row;
    column = TextScreen::COLUMNS;
  } else {
    return;
  }
  text.WriteAt(row, column, " ", text.CurrentAttribute());
  text.Locate(row, column);
}

// A text answer: in double quotes it may hold commas; otherwise a comma refuses it.
std::optional<std::string> ParseText(std::string_view raw) {
  std::string_view s = Trim(raw);
  if (!s.empty() && s.front() == '"') {
    size_t close = s.find('"', 1);
    if (close == std::string_view::npos) return std::string(s.substr(1));
    if (!Trim(s.substr(close + 1)).empty()) return std::nullopt;
    return std::string(s.substr(1, close - 1));
  }
  if (s.find(',') != std::string_view::npos) return std::nullopt;
  return std::string(s);
}

}  // namespace

std::optional<float> ParseNumberAnswer(std::string_view raw) {
  std::string_view s = Trim(raw);
  if (s.empty()) return 0.0f;
  std::string text;
  size_t i = 0;
  if (s[i] == '+' || s[i] == '-') {
    if (s[i] == '-') text += '-';
    ++i;
  }
  int digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') { text += s[i++]; ++digits; }
  if (i < s.size() && s[i] == '.') {
    text += s[i++];
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { text += s[i++]; ++digits; }
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    text += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) text += s[i++];
    int expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { text += s[i++]; ++expDigits; }
    if (expDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  float value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too small underflows to 0; too large is refused.
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    if (std::fabs(d) < 1.0) return 0.0f;
    return std::nullopt;
  }
  if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string InputLine(VirtualPc& pc, std::string_view prompt) {
  Key unused = 0;
  return *InputLineOr(pc, {}, unused, prompt);
}

std::optional<std::string> InputLineOr(VirtualPc& pc, std::span<const Key> stopKeys, Key& pressed,
                                       std::string_view prompt, size_t maxLength) {
  maxLength = std::min(maxLength, MAX_LINE);
  TextScreen& text = pc.text;
  text.Print(prompt);
  text.Print("? ");
  bool cursorWas = text.CursorVisible();
  text.SetCursorVisible(true);
  std::string line;
  struct Restore {
    TextScreen& text;
    bool visible;
    ~Restore() { text.SetCursorVisible(visible); }
  } restore{text, cursorWas};
  for (;;) {
    Key key = pc.keyboard.ReadKey();
    if (std::find(stopKeys.begin(), stopKeys.end(), key) != stopKeys.end()) {
      pressed = key;
      return std::nullopt;
    }
    if (key == KEY_ENTER) {
      text.NewLine();
      return line;
    }
    if (key == KEY_BACKSPACE || key == KEY_LEFT) {
      if (!line.empty()) {
        line.pop_back();
        StepBack(text);
      }
    } else if (key == KEY_ESC) {
      while (!line.empty()) {
        line.pop_back();
        StepBack(text);
      }
    } else if (key >= 32 && key <= 255 && key != 127) {
      if (line.size() < maxLength) {
        line += static_cast<char>(key);
        text.Print(std::string(1, static_cast<char>(key)));
      } else {
        pc.Bell();
      }
    }
  }
}

namespace {

std::optional<std::string> InputTextWith(VirtualPc& pc, std::span<const Key> stopKeys, std::string_view prompt) {
  for (;;) {
    Key pressed = 0;
    std::optional<std::string> raw = InputLineOr(pc, stopKeys, pressed, prompt);
    if (!raw) return std::nullopt;
    std::optional<std::string> answer = ParseText(*raw);
    if (answer) return answer;
    RedoFromStart(pc);
  }
}

std::optional<float> InputNumberWith(VirtualPc& pc, std::span<const Key> stopKeys, std::string_view prompt) {
  for (;;) {
    Key pressed = 0;
    std::optional<std::string> raw = InputLineOr(pc, stopKeys, pressed, prompt);
    if (!raw) return std::nullopt;
    if (raw->find(',') == std::string::npos) {
      std::optional<float> value = ParseNumberAnswer(*raw);
      if (value) return value;
    }
    RedoFromStart(pc);
  }
}

}  // namespace

std::string InputText(VirtualPc& pc, std::string_view prompt) { return *InputTextWith(pc, {}, prompt); }
float InputNumber(VirtualPc& pc, std::string_view prompt) { return *InputNumberWith(pc, {}, prompt); }
std::optional<std::string> InputTextOr(VirtualPc& pc, Key stopKey) { return InputTextWith(pc, {&stopKey, 1}, ""); }
std::optional<float> InputNumberOr(VirtualPc& pc, Key stopKey) { return InputNumberWith(pc, {&stopKey, 1}, ""); }

}  // namespace miradone
