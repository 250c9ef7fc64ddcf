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

// Uniform 0 <= r < 1 from one seeded generator.
class RandomSource {
 public:
  void Seed(uint32_t seed) { engine_.seed(seed); }
  double Next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937 engine_{0};
};

}  // namespace miradone
