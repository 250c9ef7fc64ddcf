// Helpers of the report tests: interpretation files, CR LF text and a report's transit list read
// back, with the shared helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

#include "ground/program_state.h"
#include "chart/chart.h"
#include "test_pc.h"
#include "platform/virtual_pc.h"
#include "reports/reports.h"
#include "tests/test_support.h"

namespace miradone::testing_support {

using test_support::PrepareKnownPerson;
using test_support::ReadFile;
using test_support::Row;
using test_support::ScratchDirectory;
using test_support::ScreenRow;
using test_support::WriteFile;

// Every key of every interpretation file, each with the text "About <key>" and `tail`; the
// default gives the two-line texts of the golden report.
inline void WriteAllInterpretations(const std::string& tail = ",\r\n  in two lines.\r\n") {
  const char* files[] = {"", "SUN.TXT", "MERCURY.TXT", "VENUS.TXT", "MARS.TXT", "JUPITER.TXT"};
  const char* aspects[] = {"Conjunct", "Sextile", "Square", "Trine", "Opposite"};
  for (int t = SUN; t <= JUPITER; ++t) {
    std::string content;
    for (const char* aspect : aspects) {
      for (int n = 1; n <= BODY_COUNT; ++n) {
        const std::string key = std::string(BODY_NAMES[t]) + " " + aspect + " " + std::string(BODY_NAMES[n]);
        content += key + "\r\nAbout " + key + tail + "\r\n";
      }
    }
    WriteFile(files[t], content);
  }
}

// Lines joined with CR LF, each line ended.
inline std::string CrLfLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The CR LF lines of a report's text.
inline std::vector<std::string> ReportLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The first line from `from` on that begins with `start`; lines.size() when none does.
inline std::size_t FindLine(const std::vector<std::string>& lines, const std::string& start, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(start, 0) == 0) return i;
  return lines.size();
}

struct TransitDay {
  std::string date;
  struct Aspect {
    std::string line;
    std::vector<std::string> text;
  };
  std::vector<Aspect> aspects;
};

// The report's transit list: dates, aspect lines (without their indentation and trailing blanks)
// and the text lines under each.
inline std::vector<TransitDay> ReportTransitList(const std::vector<std::string>& lines) {
  static const std::regex DATE(R"(     (\d\d/\d\d/\d\d))");
  static const std::regex ASPECT(
      R"(     ([A-Z]+ (Conjunct|Sextile|Square|Trine|Opposite) [A-Z]+ \(\d\.\d degree (exact|applying|separating)\)) +)");
  std::vector<TransitDay> days;
  std::size_t i = FindLine(lines, std::string(19, ' ') + "TRANSITING PLANET ASPECTS TO NATAL PLANETS");
  for (++i; i < lines.size(); ++i) {
    std::smatch m;
    if (std::regex_match(lines[i], m, DATE)) {
      days.push_back({m[1], {}});
    } else if (std::regex_match(lines[i], m, ASPECT)) {
      if (days.empty()) return {};
      TransitDay::Aspect aspect{m[1], {}};
      while (i + 1 < lines.size() && !lines[i + 1].empty() && !std::regex_match(lines[i + 1], ASPECT)) {
        aspect.text.push_back(lines[++i]);
      }
      days.back().aspects.push_back(aspect);
    } else if (!lines[i].empty()) {
      ADD_FAILURE() << "unexpected line in the transit list: " << lines[i];
    }
  }
  return days;
}

}  // namespace miradone::testing_support
