// System clock and the program's single random generator.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace miradone {

class Clock {
 public:
  virtual ~Clock() = default;
  // Today's date as "MM-DD-YYYY".
  virtual std::string DateText() const;
  // Seconds since midnight, local time.
  virtual int SecondsSinceMidnight() const;
};

// A clock that stands still at a set date and time (the batch export; tests).
class FixedClock : public Clock {
 public:
  std::string date = "01-02-2003";  // MM-DD-YYYY
  int seconds = 12 * 3600;
  std::string DateText() const override { return date; }
  int SecondsSinceMidnight() const override { return seconds; }
};

// Uniform 0 <= r < 1 from one seeded generator.
class RandomSource {
 public:
  void Seed(uint32_t seed) { engine_.seed(seed); }
  double Next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937 engine_{0};
};

}  // namespace miradone
