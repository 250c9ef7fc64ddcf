/*
 * Turns a comma list of record numbers and ranges into the numbers themselves, cutting the text at
 * commas and each item at its first dash, and leaves the checking of numbers to ParseRecordNumber.
 */
#include "persons/record_selection.h"

#include <string>
#include <unordered_set>

#include "persons/command_line.h"

namespace miradone {

std::vector<int> ParseRecordSelection(std::string_view text, std::string_view option) {
  std::vector<int> records;
  std::unordered_set<int> taken;
  // The set only answers whether a number was taken; the vector keeps the order of first mention,
  // so "5,3-5" gives 5, 3, 4.
  auto take = [&](int n) {
    if (taken.insert(n).second) records.push_back(n);
  };
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const std::size_t dash = item.find('-');
    if (dash == std::string_view::npos) {
      take(ParseRecordNumber(item, option));
    } else {
      const int first = ParseRecordNumber(item.substr(0, dash), option);
      const int last = ParseRecordNumber(item.substr(dash + 1), option);
      if (last < first)
        throw CommandLineError(std::string(option) + ": the range " + std::string(item) + " runs backwards");
      for (int n = first; n <= last; ++n) take(n);
    }
    if (comma == std::string_view::npos) return records;
    start = comma + 1;
  }
}

}  // namespace miradone
