/*
 * Reads the system clock afresh on each call and gives its local date and time of day.
 */
#include "platform/clock.h"

#include <cstdio>
#include <ctime>

namespace miradone {

namespace {
std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm;
}
}  // namespace

std::string Clock::DateText() const {
  std::tm tm = LocalNow();
  char buffer[48];
  // tm_mon counts from 0 and tm_year from 1900, so month 0 and year 103 print as 01 and 2003.
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return buffer;
}

int Clock::SecondsSinceMidnight() const {
  std::tm tm = LocalNow();
  return tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
}

}  // namespace miradone
