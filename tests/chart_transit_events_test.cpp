// The transit calendar's events against a brute-force scan of the engine's longitudes, the
// engine's one-body entry point against ComputeChart, and the calendar against the transit list.
#include "chart/transit_events.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "compute/civil_time.h"
#include "reports/interpretation_file.h"
#include "reports/reports.h"
#include "sample_person_support.h"

namespace miradone {
namespace {

// Checks transit passes, the stays of a moving body within the orb of an angle to a natal
// longitude, against sampled longitudes. Scan samples a body at fixed steps and records where an
// offset changes sign or crosses the orb, and EventsOf flattens the finder's passes into a similar
// shape so that Matches can pair the two. Both sides count days from the same firstDay, and the
// scan turns them into instants through InstantAfter. The scan rests on BodyLongitudeAt, so the
// first test ties that function to ComputeChart. Further tests fix chosen cases: a triple pass, a
// station, span edges and listing order.
constexpr double MINUTE = 1.0 / 1440;
// Signed offsets of the transiting body from the natal one: 60 is ahead of it, -60 behind. 0 and
// 180 need no mirrored entry. Scan and the hourly test turn positions in this array into indices
// with a literal 8, so a change in its length must be carried there too.
constexpr int ANGLES[] = {0, 60, -60, 90, -90, 120, -120, 180};

// Stricter than ==, which takes 0.0 and -0.0 as equal; here one differing bit fails.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Reduces to -180 <= result < 180, so that offsets on either side of 0/360 compare as small
// numbers: 359.8 gives 359.8 - 360 * 1 = -0.2, and 180 itself gives -180.
double Wrap180(double x) { return x - 360 * std::floor((x + 180) / 360); }

TEST(BodyLongitudeAt, EqualsComputeChartBitForBit) {
  std::mt19937_64 random(20240318);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 400; ++i) {
    BirthInstant birth;
    // The clock time is in HH.MM form: hours 1 to 12 plus minutes 0 to 59 as hundredths, so 7:45
    // is 7.45.
    birth.birthTime = static_cast<float>(1 + std::floor(unit(random) * 12) + std::floor(unit(random) * 60) / 100);
    birth.pm = unit(random) < 0.5;
    // Zones run from -13 to 13 hours in quarter-hour steps: a draw of 0.3 gives -5.2, then -20.8
    // quarters, rounded to -21, which is -5.25.
    birth.timeZone = static_cast<float>(std::round((unit(random) * 26 - 13) * 4) / 4);  // day fractions beyond 0..1 too
    const double jdn = std::floor(2268933 + unit(random) * 146100);                  // 1500 to 1900+
    // The added 0, 36525 or 73050 days move the chart by whole Julian centuries, which takes the
    // range on to about the year 2100.
    const Chart chart = ComputeChart(birth, jdn + (i % 3) * 36525);
    // Taken from the finished chart rather than from jdn and birth, so both entry points are asked
    // about the very same pair of doubles; a sum of the two parts could round differently.
    const UtInstant at{chart.julianDayNumber, chart.dayFraction};
    for (int body = SUN; body <= MOON; ++body) {
      SCOPED_TRACE("chart " + std::to_string(i) + " body " + std::to_string(body));
      EXPECT_TRUE(SameBits(BodyLongitudeAt(body, at), chart.longitude[body]));
      EXPECT_TRUE(SameBits(BodyLongitudeNextDayAt(body, at), chart.longitudeNextDay[body]));
      EXPECT_EQ(RetrogradeAt(body, at), chart.retrograde[body]);
    }
  }
}

TEST(InstantAfter, SplitsDaysIntoDayNumberAndFraction) {
  struct Case { double days, jdn, fraction; };
  // The day number is a floor, not a truncation, so the fraction stays at or above 0 for times
  // before the first day: -0.25 borrows a day and becomes 2459999 and 0.75.
  const Case cases[] = {{0, 2460000, 0}, {0.25, 2460000, 0.25}, {3.5, 2460003, 0.5}, {-0.25, 2459999, 0.75}};
  for (const Case& c : cases) {
    const UtInstant at = InstantAfter(2460000, c.days);
    EXPECT_EQ(at.julianDayNumber, c.jdn) << c.days;
    EXPECT_DOUBLE_EQ(at.dayFraction, c.fraction) << c.days;
  }
}

// Brute force: every minute (or every `step`) of a window, the crossings of exactness and of the
// orb's bounds of every angle to every natal body.
struct ScanCrossing {
  int natal, angle;
  bool exact;     // else a change between in orb and out of it
  double before;  // the crossing lies between these sample times (days)
  double after;
};
// Keeps the offsets of the previous sample and compares them with the current ones, angle by
// angle. A crossing is known only to lie between two samples, and two opposite crossings within
// one step cancel out and leave no trace, so the step sets what the scan can see.
std::vector<ScanCrossing> Scan(int body, const Chart& natal, double firstDay, double start, double end, double step) {
  std::vector<ScanCrossing> found;
  std::vector<double> previous;
  double previousTime = start;
  for (long k = 0;; ++k) {
    // Multiplying k by the step keeps rounding errors from adding up over thousands of samples.
    // The minimum makes the last sample fall exactly on the end, even when the span is not a whole
    // number of steps.
    const double t = std::min(start + static_cast<double>(k) * step, end);
    const double l = BodyLongitudeAt(body, InstantAfter(firstDay, t));
    std::vector<double> delta;
    for (int n = 1; n <= BODY_COUNT; ++n)
      for (int a : ANGLES) delta.push_back(Wrap180(l - natal.longitude[n] - a));
    // The first sample has nothing to be compared with, so a body already in orb at the start
    // yields no crossing.
    if (!previous.empty()) {
      for (std::size_t i = 0; i < delta.size(); ++i) {
        // Undoes the order in which delta was filled, natal body outside and angle inside: index
        // 13 is natal body 13 / 8 + 1 = 2 and ANGLES[5] = 120.
        const int n = static_cast<int>(i / 8) + 1, a = ANGLES[i % 8];
        const double p = previous[i], d = delta[i];
        // The limits of 90 rule out the jump on the far side of the circle, where 179.9 turns into
        // -179.9 without any exact aspect. Zero counts as positive, so a sample that hits
        // exactness is reported once: -0.1 to 0 is a crossing, 0 to 0.1 is not.
        if (std::fabs(p) < 90 && std::fabs(d) < 90 && (p < 0) != (d < 0)) found.push_back({n, a, true, previousTime, t});
        // The orb's bound itself counts as inside, as it does in the hourly test below.
        if ((std::fabs(p) <= TRANSIT_ORB) != (std::fabs(d) <= TRANSIT_ORB)) found.push_back({n, a, false, previousTime, t});
      }
    }
    previous = delta;
    previousTime = t;
    // Tested after the comparison, so the interval that finishes at the end is still examined.
    if (t >= end) break;
  }
  return found;
}

struct Found {
  int natal, angle;
  bool exact;
  double days;
};
// Only real changes are taken over. A stay cut off by the span has InOrbAtStart or InOrbAtEnd as
// its kind, and the scan sees no change there that could match it.
std::vector<Found> EventsOf(const std::vector<TransitPass>& passes, int body) {
  std::vector<Found> events;
  for (const TransitPass& p : passes) {
    if (p.transiting != body) continue;
    for (const TransitEvent& e : p.exact) events.push_back({p.natal, p.angle, true, e.days});
    if (p.entry.kind == TransitEventKind::EntersOrb) events.push_back({p.natal, p.angle, false, p.entry.days});
    if (p.exit.kind == TransitEventKind::LeavesOrb) events.push_back({p.natal, p.angle, false, p.exit.days});
  }
  return events;
}

// The scan gives an interval and the finder a moment, so the moment must lie in the interval
// widened by the tolerance at both ends.
bool Matches(const Found& f, const ScanCrossing& s, double tolerance) {
  return f.natal == s.natal && f.angle == s.angle && f.exact == s.exact && f.days >= s.before - tolerance &&
         f.days <= s.after + tolerance;
}

// Every event of the finder within a minute of a scan crossing of the same kind, and the other way
// round: none missed, none invented.
void ExpectScanAgrees(int body, const Chart& natal, const TransitSpan& span) {
  const std::vector<TransitPass> passes = FindTransitPasses(natal, span, true);
  const std::vector<Found> found = EventsOf(passes, body);
  // The scan gets the span's own firstDay, start and end, which puts its sample times on the same
  // day count as the events' days.
  const std::vector<ScanCrossing> scanned = Scan(body, natal, span.firstDay, span.start, span.end, MINUTE);
  for (const Found& f : found) {
    bool matched = false;
    for (const ScanCrossing& s : scanned) matched = matched || Matches(f, s, MINUTE);
    EXPECT_TRUE(matched) << "body " << body << " natal " << f.natal << " angle " << f.angle << (f.exact ? " exact" : " orb")
                         << " at day " << f.days << " not in the scan";
  }
  for (const ScanCrossing& s : scanned) {
    bool matched = false;
    for (const Found& f : found) matched = matched || Matches(f, s, MINUTE);
    EXPECT_TRUE(matched) << "body " << body << " natal " << s.natal << " angle " << s.angle
                         << (s.exact ? " exact" : " orb") << " between days " << s.before << " and " << s.after
                         << " missing";
  }
}

// A natal chart of chosen longitudes: point 1 just past 0 degrees (the Sun's conjunction crosses
// 0/360 in March 2024), point 2 just short of Mercury's station of 2 April 2024 (27.23 degrees:
// direct, retrograde and direct again over it), point 3 half a degree beyond Jupiter's station of
// October 2024 (81.35 degrees: in orb, never exact).
Chart FixtureChart() {
  Chart chart;
  // Bodies are numbered from 1, so the leading 0 is a filler that is never copied.
  const double longitudes[] = {0, 0.2, 26.9, 81.85, 133.3, 201.7, 245.05, 290.4, 312.9, 347.6, 163.25};
  for (int n = 1; n <= BODY_COUNT; ++n) chart.longitude[n] = longitudes[n];
  return chart;
}

// The arguments are day, month, year; the result is 2460371.
const double MARCH_1_2024 = CalendarJulianDay(1, 3, 2024);

// Days from 0h UT of 1 March 2024.
TransitSpan Window(double from, double to) { return {MARCH_1_2024, from, to}; }

// The minute-scanned windows, 27 days in all.
TEST(FindTransitPasses, AgreesWithMinuteScan) {
  const Chart natal = FixtureChart();
  struct Case { const char* what; int body; double from, to; };
  // Days are counted from 1 March, so 2 April is day 32 and 9 October is day 222. The windows are
  // kept short because each minute is compared for every natal body and angle.
  const Case cases[] = {
      {"the Sun's conjunction across 0/360 degrees", SUN, 17, 21},
      {"Mercury's first two passes about its station", MERCURY, 26, 40},
      {"Mercury's third pass", MERCURY, 72, 74.5},
      {"Jupiter's station half a degree short of exact", JUPITER, 220.5, 225},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectScanAgrees(c.body, natal, Window(c.from, c.to));
  }
}

// The passes of one aspect over a longer span, found as one pass each.
std::vector<const TransitPass*> PassesOf(const std::vector<TransitPass>& passes, int body, int natal, int angle) {
  // The pointers lead into the caller's vector, which must outlive the result and must not grow
  // meanwhile; passing a temporary would leave them dangling.
  std::vector<const TransitPass*> of;
  for (const TransitPass& p : passes)
    if (p.transiting == body && p.natal == natal && p.angle == angle) of.push_back(&p);
  return of;
}

// Direct, retrograde and direct again over the natal point: three exact moments, each within a
// stay in the orb of its own or shared.
TEST(FindTransitPasses, RetrogradeTriplePassGivesThreeExactMoments) {
  const std::vector<TransitPass> passes = FindTransitPasses(FixtureChart(), Window(0, 100), false);
  // Gathered over the stays, so the test holds whether the three moments share one stay or not.
  // The checks by index below rely on the passes coming in time order.
  std::vector<TransitEvent> exact;
  for (const TransitPass* p : PassesOf(passes, MERCURY, 2, 0)) {
    EXPECT_EQ(p->entry.kind, TransitEventKind::EntersOrb);
    EXPECT_EQ(p->exit.kind, TransitEventKind::LeavesOrb);
    for (const TransitEvent& e : p->exact) {
      EXPECT_LT(p->entry.days, e.days);
      EXPECT_LT(e.days, p->exit.days);
      exact.push_back(e);
    }
  }
  // An assertion that stops the test, since the next lines index three elements.
  ASSERT_EQ(exact.size(), 3u);
  EXPECT_FALSE(exact[0].retrograde);
  EXPECT_TRUE(exact[1].retrograde);
  EXPECT_FALSE(exact[2].retrograde);
}

TEST(FindTransitPasses, StationInsideTheOrbGivesEntryAndExitWithoutExactMoment) {
  const std::vector<TransitPass> passes = FindTransitPasses(FixtureChart(), Window(120, 320), false);
  const std::vector<const TransitPass*> jupiter = PassesOf(passes, JUPITER, 3, 0);
  ASSERT_EQ(jupiter.size(), 1u);
  EXPECT_EQ(jupiter[0]->entry.kind, TransitEventKind::EntersOrb);
  EXPECT_EQ(jupiter[0]->exit.kind, TransitEventKind::LeavesOrb);
  EXPECT_TRUE(jupiter[0]->exact.empty());
  // Days 222 and 224 lie about the station, where Jupiter is nearest: 81.85 - 81.35 = 0.5 degrees.
  // The single stay must hold both days.
  EXPECT_LT(jupiter[0]->entry.days, 222);
  EXPECT_GT(jupiter[0]->exit.days, 224);
}

// An hourly scan over months: every crossing it sees is one of the finder's, and the orb's state
// at each hour is the finder's (away from its bounds).
TEST(FindTransitPasses, AgreesWithHourlyScanOverMonths) {
  const double HOUR = 1.0 / 24;
  std::vector<std::pair<std::string, Chart>> charts = {{"fixture", FixtureChart()}};
  for (int record = 1; record <= sample_test::SAMPLE_PERSONS; ++record) {
    ProgramState state;
    TestPc test;
    sample_test::LoadSamplePerson(state, test, record);
    charts.emplace_back("sample person " + std::to_string(record), state.natalChart);
  }
  for (const auto& [name, natal] : charts) {
    SCOPED_TRACE(name);
    // Starts three hours before the first day, so negative times are covered: -0.125 is day
    // 2460370 with fraction 0.875.
    const TransitSpan span = Window(-0.125, 91.875);
    const std::vector<TransitPass> passes = FindTransitPasses(natal, span, true);
    for (int body = SUN; body <= PLUTO; ++body) {
      // Pluto moves only a few hundredths of a degree a day, so a tiny difference in longitude
      // shifts a crossing far in time: 0.001 degrees at 0.02 a day is 0.05 days, more than an
      // hour.
      const double tolerance = body == PLUTO ? 1 : HOUR;
      const std::vector<Found> found = EventsOf(passes, body);
      // Checked in this direction only, because an entry and exit within the same hour would be
      // found by the finder but not by the scan.
      for (const ScanCrossing& s : Scan(body, natal, span.firstDay, span.start, span.end, HOUR)) {
        bool matched = false;
        for (const Found& f : found) matched = matched || Matches(f, s, tolerance);
        EXPECT_TRUE(matched) << "body " << body << " natal " << s.natal << " angle " << s.angle << " day " << s.before;
      }
      // Sorted out once per body, so that the loop over the hours need not filter the whole list
      // for each pair.
      std::vector<std::vector<const TransitPass*>> byPair(BODY_COUNT * 8);
      for (int n = 1; n <= BODY_COUNT; ++n)
        for (int i = 0; i < 8; ++i) byPair[(n - 1) * 8 + i] = PassesOf(passes, body, n, ANGLES[i]);
      for (double t = span.start; t <= span.end; t += HOUR) {
        const double l = BodyLongitudeAt(body, InstantAfter(span.firstDay, t));
        for (int n = 1; n <= BODY_COUNT; ++n) {
          for (int i = 0; i < 8; ++i) {
            const int a = ANGLES[i];
            const double orb = std::fabs(Wrap180(l - natal.longitude[n] - a));
            bool inPass = false, nearBound = false;
            for (const TransitPass* p : byPair[(n - 1) * 8 + i]) {
              inPass = inPass || (t >= p->entry.days && t <= p->exit.days);
              nearBound = nearBound || std::fabs(t - p->entry.days) < tolerance || std::fabs(t - p->exit.days) < tolerance;
            }
            // Close to a bound the solved moment and the sample may fall on different sides, so
            // those hours are left out. A pair without passes is still checked: it must be out of
            // orb at each sampled hour.
            if (!nearBound) {
              EXPECT_EQ(inPass, orb <= TRANSIT_ORB) << "body " << body << " natal " << n << " angle " << a << " day " << t;
            }
          }
        }
      }
    }
  }
}

TEST(FindTransitPasses, ExactMomentAtTheSpansEdges) {
  const Chart natal = FixtureChart();
  const std::vector<TransitPass> around = FindTransitPasses(natal, Window(17, 21), false);
  const std::vector<const TransitPass*> found = PassesOf(around, SUN, 1, 0);
  ASSERT_EQ(found.size(), 1u);
  ASSERT_EQ(found[0]->exact.size(), 1u);
  const double exact = found[0]->exact[0].days;
  // Shorter than the scan's minute, so the edge cuts very close to the exact moment without
  // touching it.
  const double seconds20 = 20.0 / 86400;
  struct Case { const char* what; double from, to; bool listed; TransitEventKind entry, exit; };
  // The Sun moves about a degree a day, so half a day from exactness it is still in orb. Each
  // window therefore cuts the stay at both ends, and only the listing of the exact moment changes.
  const Case cases[] = {
      {"just after the start", exact - seconds20, exact + 0.5, true, TransitEventKind::InOrbAtStart, TransitEventKind::InOrbAtEnd},
      {"just before the start", exact + seconds20, exact + 0.5, false, TransitEventKind::InOrbAtStart, TransitEventKind::InOrbAtEnd},
      {"just before the end", exact - 0.5, exact + seconds20, true, TransitEventKind::InOrbAtStart, TransitEventKind::InOrbAtEnd},
      {"just after the end", exact - 0.5, exact - seconds20, false, TransitEventKind::InOrbAtStart, TransitEventKind::InOrbAtEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<TransitPass> passes = FindTransitPasses(natal, Window(c.from, c.to), false);
    const std::vector<const TransitPass*> sun = PassesOf(passes, SUN, 1, 0);
    ASSERT_EQ(sun.size(), 1u);
    EXPECT_EQ(sun[0]->entry.kind, c.entry);
    EXPECT_EQ(sun[0]->exit.kind, c.exit);
    // The stay remains even where its exact moment falls outside the window; only its list of
    // moments is empty.
    ASSERT_EQ(sun[0]->exact.size(), c.listed ? 1u : 0u);
    if (c.listed) {
      EXPECT_NEAR(sun[0]->exact[0].days, exact, 1.0 / 86400);
    }
  }
  // The first minute of this scan runs from 20 seconds before exactness to 40 seconds after it, so
  // the crossing falls in the very first interval.
  ExpectScanAgrees(SUN, natal, Window(exact - seconds20, exact + 1));
}

// Every aspect of the seven-day transit list lies in one of the calendar's stays at the chart's
// instant, and every stay of Sun .. Jupiter holding that instant is in the list.
TEST(FindTransitPasses, AgreesWithTheTransitList) {
  for (int record = 1; record <= sample_test::SAMPLE_PERSONS; ++record) {
    SCOPED_TRACE("sample person " + std::to_string(record));
    ProgramState state;
    TestPc test;
    sample_test::LoadSamplePerson(state, test, record);
    InterpretationTexts texts;
    const std::vector<TransitListDay> days = ListTransitDays(BirthInstantOf(state.birthData), state.natalChart,
                                                             state.transitChart, 7, TransitListOptionsOf(state), texts);
    // The span begins two days before the chart's day and ends nine days after it, leaving room
    // around the listed week. A listed day with the chart's own day number has t = 2 plus its
    // fraction.
    const double firstDay = state.transitChart.julianDayNumber - 2;
    const std::vector<TransitPass> passes = FindTransitPasses(state.natalChart, {firstDay, 0, 11}, false);
    for (const TransitListDay& day : days) {
      const double t = day.transit.julianDayNumber - firstDay + day.transit.dayFraction;
      for (const TransitListAspect& a : day.aspects) {
        bool within = false;
        for (const TransitPass& p : passes)
          within = within || (p.transiting == a.transiting && p.natal == a.natal && p.aspect == a.aspect &&
                              t >= p.entry.days - MINUTE && t <= p.exit.days + MINUTE);
        EXPECT_TRUE(within) << day.dateText << " " << AspectLineText(a);
      }
      for (const TransitPass& p : passes) {
        // The minute narrows the stay here, whereas it widens it in the check above, so an instant
        // within a minute of a bound may be listed or not.
        if (t < p.entry.days + MINUTE || t > p.exit.days - MINUTE) continue;
        bool listed = false;
        for (const TransitListAspect& a : day.aspects)
          listed = listed || (p.transiting == a.transiting && p.natal == a.natal && p.aspect == a.aspect);
        EXPECT_TRUE(listed) << day.dateText << " " << BODY_NAMES[p.transiting] << " " << p.angle << " "
                            << BODY_NAMES[p.natal];
      }
    }
  }
}

TEST(TransitEventsInOrder, ListsEveryEventOnceInTimeOrder) {
  const std::vector<TransitPass> passes = FindTransitPasses(FixtureChart(), Window(0, 60), true);
  std::size_t count = 0;
  // Entry and exit count for each pass even if the span cuts it off, so a pass with one exact
  // moment adds three.
  for (const TransitPass& p : passes) count += 2 + p.exact.size();
  const std::vector<TransitListing> events = TransitEventsInOrder(passes);
  ASSERT_EQ(events.size(), count);
  // Equal times are allowed, as separate passes may have events at the same moment, such as the
  // span's start.
  for (std::size_t i = 1; i < events.size(); ++i) EXPECT_LE(events[i - 1].event->days, events[i].event->days);
}

}  // namespace
}  // namespace miradone
