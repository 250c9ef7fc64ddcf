/*
 * Turns a person record and two calendar dates into a list of transit events, and that list into
 * iCalendar text. The span is checked first, then the record becomes birth data, the natal chart
 * is computed and the passes found against it are put in order as events. The text function works
 * from the finished calendar and computes no chart itself.
 */
#include "program/calendar.h"

#include "chart/chart.h"
#include "compute/civil_time.h"
#include "persons/command_line.h"
#include "persons/entry_form.h"
#include "reports/interpretation_file.h"

namespace miradone {

std::unique_ptr<TransitCalendar> ComputeTransitCalendar(const PersonRecord& record, const DateAnswer& from,
                                                        const DateAnswer& to, bool outer) {
  const double firstDay = CalendarJulianDay(from.day, from.month, from.year);
  const double lastDay = CalendarJulianDay(to.day, to.month, to.year);
  if (lastDay < firstDay) throw CommandLineError("--to " + to.text + " lies before --from " + from.text);
  // The span ends at 24:00 of --to, at most on the day CALENDAR_SPAN_LIMIT_YEARS after --from.
  if (lastDay + 1 > CalendarJulianDay(from.day, from.month, from.year + CALENDAR_SPAN_LIMIT_YEARS))
    throw CommandLineError("the span from --from to --to is longer than " + std::to_string(CALENDAR_SPAN_LIMIT_YEARS) +
                           " years");
  const std::optional<BirthData> birth = BirthDataOfRecord(record, from);
  // The span has been checked by now, so a bad span throws even when the record would be refused.
  if (!birth) return nullptr;
  auto calendar = std::make_unique<TransitCalendar>();
  calendar->record = record;
  calendar->birth = *birth;
  const Chart natal = ComputeChart(BirthInstantOf(*birth), BirthJulianDay(*birth));
  const int zone = ZoneMinutes(birth->timeZone);
  calendar->zoneMinutes = zone;
  // Both ends are offsets in days from firstDay, shifted by the zone; for a single day and a zone
  // of 300 minutes they are 0.208 and 1.208.
  const TransitSpan span{firstDay, zone / 1440.0, lastDay + 1 - firstDay + zone / 1440.0};
  calendar->passes = FindTransitPasses(natal, span, outer);
  calendar->events = TransitEventsInOrder(calendar->passes);
  const std::int64_t firstMinute = static_cast<std::int64_t>(firstDay) * 1440;
  calendar->heading = TransitCalendarHeading{
      birth->personName, MinuteText(firstMinute, true),
      MinuteText(firstMinute + static_cast<std::int64_t>(lastDay - firstDay) * 1440, true), zone};
  return calendar;
}

std::string TransitCalendarIcs(const TransitCalendar& calendar, std::int64_t stampSeconds, InterpretationTexts& texts) {
  // This state is set up just for its interpretation directory.
  ProgramState state;
  InitializeState(state);
  const IcsOptions options{calendar.record, calendar.zoneMinutes, stampSeconds, state.reports.interpretationDirectory};
  return TransitIcsText(calendar.events, options, texts);
}

}  // namespace miradone
