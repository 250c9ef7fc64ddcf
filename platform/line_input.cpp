/*
 * Reads keys from the virtual PC's keyboard, echoes and edits them as a line on the text screen,
 * and turns the line into a text or a number. InputLineOr runs the key loop around a LineEditor,
 * which holds the line as CP437 bytes together with the screen cell where it starts; the line
 * becomes UTF-8 only on Enter. The text and number readers parse that raw line and ask again until
 * it parses or a stop key ends the reading.
 */
#include "platform/line_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/text_screen.h"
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
  // Already at the start of a row, a further line break would leave a blank row.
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
    // At the top left cell there is nowhere to go back to, so nothing is blanked.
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
    // An unclosed quote runs to the end of the answer: "a, b without the closing quote gives a, b
    // with its comma.
    if (close == std::string_view::npos) return std::string(s.substr(1));
    // Only blanks may follow the closing quote; anything else refuses the answer.
    if (!Trim(s.substr(close + 1)).empty()) return std::nullopt;
    // Blanks inside the quotes are kept. For "a,b" the closing quote is at 4, so 3 characters are
    // taken from 1 on.
    return std::string(s.substr(1, close - 1));
  }
  if (s.find(',') != std::string_view::npos) return std::nullopt;
  return std::string(s);
}

}  // namespace

// Checks the answer by hand while copying it into the form std::from_chars reads: +1.5D2 becomes
// 1.5e2 and gives 150.
std::optional<float> ParseNumberAnswer(std::string_view raw) {
  std::string_view s = Trim(raw);
  if (s.empty()) return 0.0f;
  std::string text;
  size_t i = 0;
  if (s[i] == '+' || s[i] == '-') {
    // A plus is skipped but not copied, because from_chars accepts only a minus in front.
    if (s[i] == '-') text += '-';
    ++i;
  }
  int digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') { text += s[i++]; ++digits; }
  if (i < s.size() && s[i] == '.') {
    text += s[i++];
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { text += s[i++]; ++digits; }
  }
  // Digits on either side of the point are enough, so .5 and 5. pass, while a lone sign or point
  // is refused.
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    text += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) text += s[i++];
    int expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { text += s[i++]; ++expDigits; }
    // Without this check from_chars would stop before the e and read 1e as 1.
    if (expDigits == 0) return std::nullopt;
  }
  // Whatever the steps above did not consume makes the answer no number, as in 12 km.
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

namespace {

// The line being typed: its CP437 characters and the cursor, drawn from the cell after the prompt.
class LineEditor {
 public:
  // Takes the cursor's cell as the start of the line, so it must be built after the prompt is
  // printed.
  LineEditor(TextScreen& text, size_t limit)
      : text_(text), limit_(limit), startRow_(text.CursorRow()), startColumn_(text.CursorColumn()) {}

  const std::string& Line() const { return line_; }

  // Typing inserts at the cursor, or replaces the character under it in overwrite mode; false
  // when the line is full.
  bool Type(char c) {
    // Overwriting keeps the length, so it works on a full line too. At the end of the line there
    // is nothing to replace, and the character is appended below under the limit.
    if (overwrite_ && cursor_ < line_.size()) {
      line_[cursor_] = c;
      MoveTo(cursor_);
      Print(std::string(1, c), cursor_ + 1);
      ++cursor_;
      return true;
    }
    if (line_.size() >= limit_) return false;
    line_.insert(cursor_, 1, c);
    MoveTo(cursor_);
    // The insertion shifted everything from the cursor on, so that whole tail is redrawn.
    Print(line_.substr(cursor_), line_.size());
    ++cursor_;
    // Must follow Print, which lowers startRow_ when the screen scrolls; a cell computed earlier
    // would then be a row too low.
    MoveTo(cursor_);
    return true;
  }
  void Left() { if (cursor_ > 0) MoveTo(--cursor_); }
  void Right() { if (cursor_ < line_.size()) MoveTo(++cursor_); }
  void Home() { MoveTo(cursor_ = 0); }
  void End() { MoveTo(cursor_ = line_.size()); }
  void ToggleOverwrite() { overwrite_ = !overwrite_; }
  void Backspace() {
    if (cursor_ == 0) return;
    // At the end no tail needs redrawing, so blanking the last cell is enough.
    if (cursor_ == line_.size()) {
      line_.pop_back();
      --cursor_;
      StepBack(text_);
      return;
    }
    Erase(--cursor_);
  }
  void Delete() {
    if (cursor_ < line_.size()) Erase(cursor_);
  }
  void Clear() {
    // Backspace does nothing at cursor 0, so without this move the loop below might never empty
    // the line.
    End();
    while (!line_.empty()) Backspace();
  }

 private:
  // The screen cell of character `index` of the line (index == size: the cell after the line).
  std::pair<int, int> Cell(size_t index) const {
    // Counts cells from column 1 of the start row. With 80 columns, a start at row 5, column 79
    // puts index 3 at linear 81, which is row 6, column 2.
    const long linear = startColumn_ - 1 + static_cast<long>(index);
    return {startRow_ + static_cast<int>(linear / TextScreen::COLUMNS),
            static_cast<int>(linear % TextScreen::COLUMNS) + 1};
  }
  void MoveTo(size_t index) {
    auto [row, column] = Cell(index);
    text_.Locate(row, column);
  }
  // Prints at the cursor; a scroll of the screen that printing the line up to character `end`
  // caused moves the line's start up with it.
  void Print(const std::string& cp437, size_t end) {
    text_.Print(cp437);
    // Compares the row where the end should be with the row the cursor reached: 26 expected and 25
    // found means one row of scroll, so the start moves up by 1.
    startRow_ -= Cell(end).first - text_.CursorRow();
  }
  void Erase(size_t index) {
    line_.erase(index, 1);
    MoveTo(index);
    Print(line_.substr(index), line_.size());
    // The line is now one shorter, and its old last character still stands in the cell after it.
    auto [row, column] = Cell(line_.size());
    text_.WriteAt(row, column, " ", text_.CurrentAttribute());
    MoveTo(cursor_);
  }

  TextScreen& text_;
  size_t limit_;
  int startRow_, startColumn_;
  std::string line_;
  size_t cursor_ = 0;
  bool overwrite_ = false;
};

}  // namespace

std::string InputLine(VirtualPc& pc, std::string_view prompt) {
  Key unused = 0;
  // Without stop keys InputLineOr returns only on Enter, so the result always holds a line.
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
  // Puts the cursor's visibility back on every way out, also when ReadKey throws CtrlBreak.
  struct Restore {
    TextScreen& text;
    bool visible;
    ~Restore() { text.SetCursorVisible(visible); }
  } restore{text, cursorWas};
  LineEditor editor(text, maxLength);
  for (;;) {
    Key key = pc.keyboard.ReadKey();
    // Tested before the editing keys, so a stop key such as Esc ends the reading instead of
    // clearing the line.
    if (std::find(stopKeys.begin(), stopKeys.end(), key) != stopKeys.end()) {
      pressed = key;
      return std::nullopt;
    }
    switch (key) {
      case KEY_ENTER:
        // The line may cover several rows; from a cursor in its middle, NewLine could land on a
        // row the line still fills.
        editor.End();
        text.NewLine();
        return Cp437ToUtf8(editor.Line());
      case KEY_BACKSPACE: editor.Backspace(); break;
      case KEY_DEL: editor.Delete(); break;
      case KEY_LEFT: editor.Left(); break;
      case KEY_RIGHT: editor.Right(); break;
      case KEY_HOME: editor.Home(); break;
      case KEY_END: editor.End(); break;
      case KEY_INS: editor.ToggleOverwrite(); break;
      case KEY_ESC: editor.Clear(); break;
      default:
        // Other control characters and special keys are ignored silently; the bell sounds only for
        // a printable character that no longer fits.
        if (key >= 32 && key <= 255 && key != 127 && !editor.Type(static_cast<char>(key))) pc.Bell();
    }
  }
}

namespace {

std::optional<std::string> InputTextWith(VirtualPc& pc, std::span<const Key> stopKeys, std::string_view prompt) {
  for (;;) {
    // The callers pass at most one stop key, so which one was pressed need not be passed on.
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
// The span points at the by-value parameter, which lives until the reading has returned.
std::optional<std::string> InputTextOr(VirtualPc& pc, Key stopKey) { return InputTextWith(pc, {&stopKey, 1}, ""); }
std::optional<float> InputNumberOr(VirtualPc& pc, Key stopKey) { return InputNumberWith(pc, {&stopKey, 1}, ""); }

}  // namespace miradone
