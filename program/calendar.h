// The transit calendar of one person over a span of days, as `miradone transits` and the web
// page make it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chart/transit_events.h"
#include "ground/program_state.h"
#include "persons/form_checks.h"
#include "persons/persons_store.h"
#include "reports/transit_calendar.h"

namespace miradone {

class InterpretationTexts;

// The longest span a calendar may cover, in years.
inline constexpr int CALENDAR_SPAN_LIMIT_YEARS = 200;

struct TransitCalendar {
  PersonRecord record;
  BirthData birth;
  int zoneMinutes = 0;  // the person's zone
  std::vector<TransitPass> passes;
  std::vector<TransitListing> events;  // of `passes`, in time order
  TransitCalendarHeading heading;
};

// The events from 00:00 of `from` to 24:00 of `to` in the person's zone. A span that ends before
// it begins or is longer than CALENDAR_SPAN_LIMIT_YEARS throws CommandLineError naming --from and
// --to; a record the entry form does not take gives nothing.
std::unique_ptr<TransitCalendar> ComputeTransitCalendar(const PersonRecord& record, const DateAnswer& from,
                                                        const DateAnswer& to, bool outer);

// The calendar file: `stampSeconds` is its DTSTAMP.
std::string TransitCalendarIcs(const TransitCalendar& calendar, std::int64_t stampSeconds, InterpretationTexts& texts);

}  // namespace miradone
