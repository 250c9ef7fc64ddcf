// Linear combinations of fundamental arguments, written as text ("2D - M - N", "217.7 - A + M")
// and parsed at compile time, so the series tables read like the published ones.
#pragma once

#include <array>
#include <cstdint>

namespace miradone {

namespace linear_argument_detail {
// Reached only when a table holds a malformed argument text; not constexpr, so the
// constant evaluation fails and the build stops.
inline void MalformedArgumentText() {}
}  // namespace linear_argument_detail

// Up to four parts, each a multiple of one named argument or a constant in degrees, kept in
// the order written and summed left to right.
class LinearArgument {
 public:
  static constexpr int CAPACITY = 4;
  struct Part {
    double multiple = 0;  // multiplier of the argument, or the constant itself
    char name = 0;        // argument letter; 0 for a constant
  };

  consteval LinearArgument(const char* text) {  // NOLINT: implicit, tables are written as text
    int i = 0;
    double sign = 1;
    SkipBlanks(text, i);
    if (text[i] == '-') {
      sign = -1;
      ++i;
    } else if (text[i] == '+') {
      ++i;
    }
    for (;;) {
      SkipBlanks(text, i);
      Part part;
      bool hasNumber = text[i] >= '0' && text[i] <= '9';
      double number = hasNumber ? ReadNumber(text, i) : 1;
      if (IsLetter(text[i])) {
        part = {sign * number, text[i]};
        ++i;
      } else if (hasNumber) {
        part = {sign * number, 0};
      } else {
        linear_argument_detail::MalformedArgumentText();
      }
      if (count_ == CAPACITY) linear_argument_detail::MalformedArgumentText();
      parts_[count_++] = part;
      SkipBlanks(text, i);
      if (text[i] == 0) break;
      if (text[i] == '+') {
        sign = 1;
      } else if (text[i] == '-') {
        sign = -1;
      } else {
        linear_argument_detail::MalformedArgumentText();
      }
      ++i;
    }
  }

  constexpr int Count() const { return count_; }
  constexpr const Part& operator[](int k) const { return parts_[k]; }

  // Sum of the parts in the order written; valueOf(letter) gives an argument's value.
  template <class ValueOf>
  double Evaluate(ValueOf valueOf) const {
    double sum = PartValue(parts_[0], valueOf);
    for (int k = 1; k < count_; ++k) sum = sum + PartValue(parts_[k], valueOf);
    return sum;
  }

 private:
  template <class ValueOf>
  static double PartValue(const Part& part, ValueOf valueOf) {
    if (part.name == 0) return part.multiple;
    if (part.multiple == 1) return valueOf(part.name);
    if (part.multiple == -1) return -valueOf(part.name);
    return part.multiple * valueOf(part.name);
  }
  static constexpr bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
  static constexpr void SkipBlanks(const char* text, int& i) {
    while (text[i] == ' ') ++i;
  }
  // Digits with an optional fraction; the value is the correctly rounded quotient of two exact
  // integers, which is the value of the same decimal literal.
  static constexpr double ReadNumber(const char* text, int& i) {
    double digits = 0;
    double scale = 1;
    while (text[i] >= '0' && text[i] <= '9') digits = digits * 10 + (text[i++] - '0');
    if (text[i] == '.') {
      ++i;
      while (text[i] >= '0' && text[i] <= '9') {
        digits = digits * 10 + (text[i++] - '0');
        scale = scale * 10;
      }
    }
    return digits / scale;
  }

  std::array<Part, CAPACITY> parts_{};
  int count_ = 0;
};

}  // namespace miradone

namespace miradone {

// A LinearArgument resolved at compile time against a list of argument letters: part k is
// multiple[k] times values[index[k]], where the values follow the letters and one more entry
// holds 1 for a constant part.
struct ResolvedArgument {
  int count = 0;
  std::array<double, LinearArgument::CAPACITY> multiple{};
  std::array<uint8_t, LinearArgument::CAPACITY> index{};
};

// `names` lists the letters in the order of the value array; a letter outside it stops the build.
consteval ResolvedArgument Resolve(const LinearArgument& argument, const char* names) {
  int constantIndex = 0;
  while (names[constantIndex] != 0) ++constantIndex;
  ResolvedArgument r;
  r.count = argument.Count();
  for (int k = 0; k < argument.Count(); ++k) {
    const LinearArgument::Part& part = argument[k];
    r.multiple[k] = part.multiple;
    int index = constantIndex;
    if (part.name != 0) {
      index = 0;
      while (names[index] != 0 && names[index] != part.name) ++index;
      if (names[index] == 0) linear_argument_detail::MalformedArgumentText();
    }
    r.index[k] = static_cast<uint8_t>(index);
  }
  return r;
}

// True when every argument of the table uses only the letters of `names`.
template <class Table>
constexpr bool UsesOnlyArguments(const Table& table, const char* names) {
  for (const auto& term : table) {
    for (int k = 0; k < term.argument.Count(); ++k) {
      char name = term.argument[k].name;
      if (name == 0) continue;
      bool known = false;
      for (const char* c = names; *c != 0; ++c) known = known || *c == name;
      if (!known) return false;
    }
  }
  return true;
}

}  // namespace miradone
