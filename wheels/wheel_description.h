// A chart wheel in words: what a screen reader says for the picture.
#pragma once

#include <string>

#include "ground/chart_data.h"

namespace miradone {

// "Sun 21 degrees 35 minutes Cancer, house 10; ... Ascendant ...; Midheaven ...": every body
// with its sign, degrees and minutes, house and "retrograde" where it is, then the two angles.
std::string DescribeChart(const Chart& chart);

}  // namespace miradone
