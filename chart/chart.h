// Charts as values: a chart from a birth instant and a day, and the program's natal and transit
// charts kept in its state.
#pragma once

#include "ground/chart_data.h"
#include "ground/program_state.h"

namespace miradone {

struct VirtualPc;

// The chart of the birth clock time and place on the day of Julian day number `julianDayNumber`:
// the angles, the house cusps, the body positions and their houses, in this order.
Chart ComputeChart(const BirthInstant& birth, double julianDayNumber);
// The same at the place of `birth` for any instant: the day that begins at noon of
// `julianDayNumber` and the Universal time `dayFraction` of the civil day (its clock time and
// zone are not used).
Chart ComputeChartAt(const BirthInstant& birth, double julianDayNumber, double dayFraction);

// The clock time and place of the state's birth record.
BirthInstant BirthInstantOf(const BirthData& birth);
// Julian day numbers of the birth date and of the date of interest.
double BirthJulianDay(const BirthData& birth);
double InterestJulianDay(const BirthData& birth);

// Where the transit chart's day comes from: the date of interest (which becomes the transit
// list's current day), or the day after the transit list's current day.
enum class TransitStep { FromInterestDate, NextDay };

// The program's chart procedures: the natal chart into natalChart; the transit chart of the day
// `step` names into transitChart, with interestJulianDay set to that day. With a VirtualPc, the
// body computation's progress display: two empty lines written to the text screen at the cursor.
void ComputeNatalChart(ProgramState& state);
void ComputeNatalChart(ProgramState& state, VirtualPc& pc);
void ComputeTransitChart(ProgramState& state, TransitStep step);
void ComputeTransitChart(ProgramState& state, TransitStep step, VirtualPc& pc);

}  // namespace miradone
