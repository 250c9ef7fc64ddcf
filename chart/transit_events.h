// Transits over a span of time: the moments a transiting planet's aspect to a natal body is exact,
// comes into its orb and leaves it, found on the engine's own longitudes.
#pragma once

#include <vector>

#include "ground/chart_data.h"

namespace miradone {

// An instant of Universal Time as the engine takes it: the Julian day number of its civil day and
// the time from that day's midnight as a fraction of the day (0 <= x < 1 here; a chart's day
// fraction may lie outside). The instant is julianDayNumber + dayFraction - 0.5.
struct UtInstant {
  double julianDayNumber = 0;
  double dayFraction = 0;
};
// The instant `days` after 0h UT of Julian day number `firstDay`.
UtInstant InstantAfter(double firstDay, double days);

// One body's longitude at an instant, and one day later, equal bit for bit to those of a chart
// computed for the same Julian day number and day fraction; the chart's retrograde mark from them.
double BodyLongitudeAt(int body, const UtInstant& at);
double BodyLongitudeNextDayAt(int body, const UtInstant& at);
bool RetrogradeAt(int body, const UtInstant& at);

// Transiting planets: Sun .. Jupiter, with the outer planets Sun .. Pluto.
inline constexpr int INNER_TRANSITING_LAST = JUPITER;
inline constexpr int OUTER_TRANSITING_LAST = PLUTO;
// The orb of every aspect, degrees either side of exact, bounds included.
inline constexpr double TRANSIT_ORB = 1;
// Events closer than this (days) are one: a minute, for Pluto a day (its positions are only good
// to the day at its speed).
double EventResolution(int body);

enum class TransitEventKind { InOrbAtStart, EntersOrb, Exact, LeavesOrb, InOrbAtEnd };

struct TransitEvent {
  TransitEventKind kind = TransitEventKind::Exact;
  double days = 0;  // from 0h UT of the span's first day
  UtInstant at;
  double transitingLongitude = 0;  // at the event
  bool retrograde = false;         // the transiting body's retrograde mark at the event
};

// One stay of an aspect in its orb: the entry (or the span's start), every exact moment, the exit
// (or the span's end).
struct TransitPass {
  int transiting = 0, natal = 0;
  int aspect = NO_ASPECT;  // CONJUNCT .. OPPOSITE
  int angle = 0;           // transiting minus natal longitude when exact: 0, +-60, +-90, +-120, 180
  double natalLongitude = 0;
  TransitEvent entry;
  std::vector<TransitEvent> exact;
  TransitEvent exit;
};

// The span: days `start` to `end` (start <= end) from 0h UT of Julian day number `firstDay`.
struct TransitSpan {
  double firstDay = 0;
  double start = 0, end = 0;
};

// Every pass of the transiting planets (Sun .. Jupiter, or .. Pluto with `outer`) in the five
// aspects to the ten natal bodies of `natal` within the span, ordered by transiting body, natal
// body, angle and time. Crossings are bracketed between samples of each body and its stations
// and refined to within a second; checks the break flag as it goes.
std::vector<TransitPass> FindTransitPasses(const Chart& natal, const TransitSpan& span, bool outer);

// One event of a pass, for listing them all in time order.
struct TransitListing {
  const TransitPass* pass = nullptr;
  const TransitEvent* event = nullptr;
};
// The events of `passes` ordered by time, then transiting body, natal body, angle and kind.
std::vector<TransitListing> TransitEventsInOrder(const std::vector<TransitPass>& passes);

}  // namespace miradone
