/*
 * Passes report items to the report channel, converting text for the screen and leaving it as
 * UTF-8 elsewhere. Write chooses by the device the channel is open on, while colours, cursor moves
 * and clearing go by the report target, so the two must agree.
 */
#include "reports/report_channel.h"

#include "ground/number_format.h"
#include "ground/text_encoding.h"
#include "platform/virtual_pc.h"
#include "reports/reports.h"

namespace miradone {

void ReportChannel::Write(std::string_view utf8) {
  if (pc_.channels.Device(REPORT_CHANNEL) == ChannelDevice::Screen) {
    pc_.channels.Write(REPORT_CHANNEL, ScreenText(utf8));
  } else {
    pc_.channels.Write(REPORT_CHANNEL, utf8);
  }
}

void ReportChannel::EndLine() { pc_.channels.EndLine(REPORT_CHANNEL); }

void ReportChannel::AdvanceToColumn(int column) {
  if (pc_.channels.Column(REPORT_CHANNEL) > column) EndLine();
  if (pc_.channels.Device(REPORT_CHANNEL) == ChannelDevice::Screen) {
    pc_.text.Locate(pc_.text.CursorRow(), column);
    return;
  }
  // Columns count from 1: from column 1 to column 36, 35 blanks are written. A line already at the
  // column gets none.
  const int current = pc_.channels.Column(REPORT_CHANNEL);
  if (current < column) Write(std::string(static_cast<std::size_t>(column - current), ' '));
}

void ReportChannel::WriteNumber(std::string_view format, double value) { Write(FormatFixed(format, value)); }

void ReportChannel::SetColor(int foreground, int background) {
  if (OnScreen()) pc_.text.SetColor(foreground, background);
}

void ReportChannel::Locate(int row, int column) {
  if (OnScreen()) pc_.text.Locate(row, column);
}

void ReportChannel::ClearScreen() {
  if (OnScreen()) pc_.text.Clear();
}

}  // namespace miradone
