// Writing report items to reportChannel (file channel 1) with the rules every report shares.
#pragma once

#include <string>
#include <string_view>

#include "ground/program_state.h"

namespace miradone {

struct VirtualPc;

// A view of the open report channel for one report procedure. Text goes to the channel; colours,
// cursor positions and clearing go to the screen only when the report target is the screen, so on the
// printer and in a file they write nothing.
class ReportChannel {
 public:
  ReportChannel(const ProgramState& state, VirtualPc& pc) : state_(state), pc_(pc) {}

  bool OnScreen() const { return state_.reports.reportTarget == ReportTarget::Screen; }

  // UTF-8 text; the screen shows its CP437 form.
  void Write(std::string_view utf8);
  void EndLine();
  // Pads with blanks to `column` of the current line (on the screen: moves the cursor there);
  // a line already past that column is ended and the next one padded to it.
  void AdvanceToColumn(int column);
  // A number in one of the fixed formats "#.#", "##", "##.##", "###.##".
  void WriteNumber(std::string_view format, double value);

  // Screen only.
  void SetColor(int foreground, int background);
  void Locate(int row, int column);
  void ClearScreen();

 private:
  const ProgramState& state_;
  VirtualPc& pc_;
};

}  // namespace miradone
