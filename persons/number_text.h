// Number texts of the persons subsystem. Interim: replaced by core/number_format once it lands.
#pragma once

#include <string>

namespace miradone::persons_detail {

// A single-precision number as WRITE# writes it: up to seven significant digits, no leading
// blank, no zero before the point, no trailing zeros (1.30 -> "1.3", -0.5 -> "-.5").
std::string WriteNumber(float value);
// As PRINT shows a number: a blank or "-" for the sign, the digits, one blank.
std::string PrintNumber(float value);

}  // namespace miradone::persons_detail
