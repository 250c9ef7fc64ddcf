/*
 * Loads time zones as lists of periods from a text file and finds the offset in force at a local
 * time. ReadZoneTable keeps each list in ascending order and gives up the whole table at the first
 * malformed line; LocalZoneOffsetIn relies on that order for its binary search. Period starts are
 * UTC while the question is in local time, so several neighbouring periods are tried, each with
 * its own offset.
 */
#include "compute/zone_periods.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

namespace miradone {

namespace {

constexpr int64_t DAY = 86400;
// The first second of 2100 and of 2500, and 400 Gregorian years.
constexpr int64_t CYCLE_START = 4102444800, TABLE_END = 16725225600, CYCLE = 146097 * DAY;

bool ReadInteger(const std::string& text, int64_t& value) {
  if (text.empty()) return false;
  size_t used = 0;
  try {
    value = std::stoll(text, &used);
  } catch (const std::exception&) {
    return false;
  }
  // Trailing characters make the number invalid: "12x" stops after 2 of 3 characters.
  return used == text.size();
}

}  // namespace

std::optional<ZoneTable> ReadZoneTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  ZoneTable table;
  std::vector<ZonePeriod>* periods = nullptr;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.starts_with("Z\t")) {
      // The pointer stays good while further zones are added, because a std::map does not move its
      // elements.
      periods = &table[line.substr(2)];
      continue;
    }
    const size_t tab1 = line.find('\t'), tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (periods == nullptr || tab2 == std::string::npos) return std::nullopt;
    ZonePeriod period;
    int64_t offset = 0;
    const std::string begin = line.substr(0, tab1);
    if (begin == "min") period.begin = std::numeric_limits<int64_t>::min();
    else if (!ReadInteger(begin, period.begin)) return std::nullopt;
    if (!ReadInteger(line.substr(tab1 + 1, tab2 - tab1 - 1), offset)) return std::nullopt;
    period.secondsEast = static_cast<int>(offset);
    period.abbreviation = line.substr(tab2 + 1);
    // Starts must strictly increase: the binary search and end_of both depend on it.
    if (!periods->empty() && period.begin <= periods->back().begin) return std::nullopt;
    periods->push_back(std::move(period));
  }
  return table;
}

std::optional<ZoneOffset> LocalZoneOffsetIn(const ZoneTable& table, std::string_view zoneName, int year, int month,
                                            int day, int hour, int minute) {
  auto found = table.find(zoneName);
  if (found == table.end() || found->second.empty()) return std::nullopt;
  const std::vector<ZonePeriod>& periods = found->second;
  // Counted from the first of the month so that day, hour and minute may run over.
  using namespace std::chrono;
  const local_days first{std::chrono::year{year} / month / 1};
  int64_t local = static_cast<int64_t>(first.time_since_epoch().count()) * DAY +
                  (static_cast<int64_t>(day) - 1) * DAY + static_cast<int64_t>(hour) * 3600 +
                  static_cast<int64_t>(minute) * 60;
  // A cycle is 146097 days, exactly 20871 weeks, so weekdays repeat too. The first second of 2500
  // becomes that of 2100.
  if (local >= TABLE_END) local -= ((local - CYCLE_START) / CYCLE) * CYCLE;
  // The periods whose span, on the local clock, holds the time: one, two (clocks set back) or
  // none (clocks put forward).
  auto end_of = [&](size_t k) {
    return k + 1 < periods.size() ? periods[k + 1].begin : std::numeric_limits<int64_t>::max();
  };
  const size_t at = static_cast<size_t>(
      std::upper_bound(periods.begin(), periods.end(), local,
                       [](int64_t t, const ZonePeriod& p) { return t < p.begin; }) - periods.begin());
  // The search compared local seconds with UTC starts, so it can miss by the offset; the
  // neighbours on both sides make up for that.
  const size_t from = at >= 3 ? at - 3 : 0, to = std::min(periods.size(), at + 3);
  std::vector<size_t> holding;
  std::optional<size_t> before;  // the last period that ended, on the local clock, by then
  for (size_t k = from; k < to; ++k) {
    const int64_t offset = periods[k].secondsEast;
    const int64_t utc = local - offset;
    const bool started = k == 0 || utc >= periods[k].begin;
    // With a change at U from offset 0 to 3600, local U + 1800 is past the old period and before
    // the new one: skipped. From 3600 to 0, both hold it: repeated, and the earlier comes first.
    if (started && utc < end_of(k)) holding.push_back(k);
    else if (started) before = k;
  }
  ZoneOffset result;
  size_t chosen = 0;
  if (holding.empty()) {
    if (!before) return std::nullopt;
    chosen = *before;
    result.kind = LocalTimeKind::Skipped;
  } else {
    chosen = holding.front();
    result.kind = holding.size() > 1 ? LocalTimeKind::Repeated : LocalTimeKind::Unique;
  }
  result.secondsEast = periods[chosen].secondsEast;
  result.abbreviation = periods[chosen].abbreviation;
  return result;
}

// East comes out negative: 19800 s gives -330 minutes, hence -5.5 hours.
float HoursBehindGreenwich(int secondsEast) {
  double minutesBehind = std::round(-secondsEast / 60.0);
  return static_cast<float>(minutesBehind / 60.0);
}

}  // namespace miradone
