#include "reports/interpretation_file.h"

#include "ground/program_state.h"

namespace miradone {

namespace {

std::string_view WithoutLeadingBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

}  // namespace

std::string InterpretationKey(int transitingPoint, int aspectNumber, int natalPoint) {
  if (transitingPoint < 1 || transitingPoint > BODY_COUNT || natalPoint < 1 || natalPoint > BODY_COUNT ||
      aspectNumber < CONJUNCT || aspectNumber > OPPOSITE) {
    return {};
  }
  std::string key(BODY_NAMES[transitingPoint]);
  key += ' ';
  key += WithoutTrailingBlanks(AspectName(aspectNumber));
  key += ' ';
  key += BODY_NAMES[natalPoint];
  return key;
}

bool KeyLineMatches(std::string_view line, std::string_view key) {
  return WithoutLeadingBlanks(line) == key;
}

std::vector<std::string_view> SplitInterpretationLines(std::string_view fileContent) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < fileContent.size()) {
    const auto lineFeed = fileContent.find('\n', start);
    if (lineFeed == std::string_view::npos) {
      lines.push_back(fileContent.substr(start));
      break;
    }
    std::size_t end = lineFeed;
    if (end > start && fileContent[end - 1] == '\r') --end;
    lines.push_back(fileContent.substr(start, end - start));
    start = lineFeed + 1;
  }
  return lines;
}

std::vector<InterpretationRecord> ParseInterpretationRecords(std::string_view fileContent) {
  std::vector<InterpretationRecord> records;
  bool inRecord = false;
  for (const std::string_view line : SplitInterpretationLines(fileContent)) {
    if (!inRecord) {
      if (line.empty()) continue;
      records.push_back({std::string(WithoutLeadingBlanks(line)), {}, false});
      inRecord = true;
    } else if (line.empty()) {
      records.back().endedByEmptyLine = true;
      inRecord = false;
    } else {
      records.back().lines.emplace_back(line);
    }
  }
  return records;
}

}  // namespace miradone
