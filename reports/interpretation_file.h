// Interpretation files: the key of a transit aspect and the records of SUN.TXT, MERCURY.TXT, ...
//
// A file is a sequence of records: a key line, the text lines, then an empty line (length 0; a
// line of blanks is a text line). Lines end in CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace miradone {

// "Sun Square Moon": transiting body name, aspect name without its trailing blanks, natal body
// name, separated by single blanks. Bodies 1..10, aspects 2..6 (Conjunct..Opposite); any other
// number gives an empty key.
std::string InterpretationKey(int transitingPoint, int aspectNumber, int natalPoint);

// True when `line`, after its leading blanks are removed, equals `key` exactly: case matters and
// trailing blanks on the line prevent a match.
bool KeyLineMatches(std::string_view line, std::string_view key);

// Splits file content into lines at CR LF (a bare LF is also accepted). A final line without a
// line end is kept; content that ends with a line end gives no extra empty line.
std::vector<std::string_view> SplitInterpretationLines(std::string_view fileContent);

struct InterpretationRecord {
  std::string key;                 // the key line with its leading blanks removed
  std::vector<std::string> lines;  // the text lines, unchanged
  bool endedByEmptyLine = false;   // false only for a last record cut off by the end of the file
};

// All records in file order. Empty lines between records are skipped; the first non-empty line
// after them is the next key line.
std::vector<InterpretationRecord> ParseInterpretationRecords(std::string_view fileContent);

}  // namespace miradone
