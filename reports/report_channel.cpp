#include "reports/report_channel.h"

#include <cmath>
#include <cstdio>

#include "platform/virtual_pc.h"
#include "reports/reports.h"

namespace miradone {

namespace {

// Digits right-aligned before the point, blank-filled, a leading 0 below 1, a position for the
// minus sign; a value too wide for the format is printed whole after a "%".
std::string FormatFixed(std::string_view format, double value) {
  const auto point = format.find('.');
  const int before = static_cast<int>(point == std::string_view::npos ? format.size() : point);
  const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(format.size() - point - 1);
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
  std::string text = digits;
  if (text == "-0" || text.find_first_not_of("-0.") == std::string::npos) {
    if (text.front() == '-') text.erase(0, 1);
  }
  const int width = before + (decimals > 0 ? decimals + 1 : 0);
  if (static_cast<int>(text.size()) > width) return "%" + text;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

}  // namespace

std::string_view TrimTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string_view TrimLeadingBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

void ReportChannel::Write(std::string_view cp437) { pc_.channels.Write(REPORT_CHANNEL, cp437); }

void ReportChannel::EndLine() { pc_.channels.EndLine(REPORT_CHANNEL); }

void ReportChannel::AdvanceToColumn(int column) {
  if (pc_.channels.Column(REPORT_CHANNEL) > column) EndLine();
  if (pc_.channels.Device(REPORT_CHANNEL) == ChannelDevice::Screen) {
    pc_.text.Locate(pc_.text.CursorRow(), column);
    return;
  }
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
