#include "chart/transit_events.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "compute/civil_time.h"
#include "compute/engine/planets.h"
#include "platform/ctrl_break.h"

namespace miradone {

UtInstant InstantAfter(double firstDay, double days) {
  const double whole = std::floor(days);
  return {firstDay + whole, days - whole};
}

double BodyLongitudeAt(int body, const UtInstant& at) {
  return ComputeBodyLongitude(body, at.julianDayNumber, at.dayFraction,
                              CenturiesSince1900(at.julianDayNumber, at.dayFraction));
}

double BodyLongitudeNextDayAt(int body, const UtInstant& at) {
  return ComputeBodyLongitudeNextDay(body, at.julianDayNumber, at.dayFraction,
                                     CenturiesSince1900(at.julianDayNumber, at.dayFraction));
}

bool RetrogradeAt(int body, const UtInstant& at) {
  return body != SUN && body != MOON && IsRetrograde(BodyLongitudeAt(body, at), BodyLongitudeNextDayAt(body, at));
}

double EventResolution(int body) { return body == PLUTO ? 1 : 1.0 / 1440; }

namespace {

constexpr double ROOT_TOLERANCE = 0.5 / 86400;  // days
constexpr double STATION_TOLERANCE = 1e-7;     // days
constexpr int ANGLES[] = {0, 60, -60, 90, -90, 120, -120, 180};
constexpr int ANGLE_COUNT = 8;
constexpr int LEVELS = 3;  // the orb's lower bound, exact, the upper bound

int AspectOfAngle(int angle) {
  switch (std::abs(angle)) {
    case 0: return CONJUNCT;
    case 60: return SEXTILE;
    case 90: return SQUARE;
    case 120: return TRINE;
    default: return OPPOSITE;
  }
}

// x reduced to -180 <= x < 180.
double Wrap180(double x) { return x - 360 * std::floor((x + 180) / 360); }

// Sample spacing in days: short enough that no two stations of the body fall within two samples.
double SampleStep(int body) {
  if (body <= MARS) return 1;
  if (body == JUPITER) return 2;
  return 4;
}

// A body's longitude as a continuous function of time near a known unwrapped value.
struct Track {
  int body;
  double firstDay;
  double Longitude(double days) const { return BodyLongitudeAt(body, InstantAfter(firstDay, days)); }
  // The unwrapped longitude at `days`, within half a turn of `near`.
  double Unwrapped(double days, double near) const { return near + Wrap180(Longitude(days) - near); }
};

struct Node {
  double days, unwrapped;
};

// The extreme of a body's longitude between a and b (a maximum when `maximum`), by golden section.
Node FindStation(const Track& track, double a, double b, double near, bool maximum) {
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  auto value = [&](double t) {
    const double u = track.Unwrapped(t, near);
    return maximum ? u : -u;
  };
  double c = b - ratio * (b - a), d = a + ratio * (b - a);
  double fc = value(c), fd = value(d);
  while (b - a > STATION_TOLERANCE) {
    if (fc > fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - ratio * (b - a);
      fc = value(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + ratio * (b - a);
      fd = value(d);
    }
  }
  const double t = fc > fd ? c : d;
  return {t, track.Unwrapped(t, near)};
}

// The time in [a.days, b.days] where the unwrapped longitude reaches w, a and b bracketing it, by
// the Illinois variant of regula falsi.
double FindCrossing(const Track& track, Node a, Node b, double w) {
  double ta = a.days, tb = b.days;
  double ga = a.unwrapped - w, gb = b.unwrapped - w;
  if (ga == 0) return ta;
  if (gb == 0) return tb;
  int side = 0;
  for (int step = 0; step < 100 && tb - ta > ROOT_TOLERANCE; ++step) {
    double t = (ta * gb - tb * ga) / (gb - ga);
    if (!(t > ta && t < tb) || step % 8 == 7) t = (ta + tb) / 2;  // guards a stalled side
    const double g = track.Unwrapped(t, w) - w;
    if (g == 0) return t;
    if ((g < 0) == (ga < 0)) {
      ta = t;
      ga = g;
      if (side == -1) gb /= 2;
      side = -1;
    } else {
      tb = t;
      gb = g;
      if (side == 1) ga /= 2;
      side = 1;
    }
  }
  return (ta + tb) / 2;
}

struct Crossing {
  double days;
  int angleIndex, level;  // level 0 the lower bound, 1 exact, 2 the upper bound
  bool increasing;
};

// The body's sampled track from start to end split at its stations into stretches over which its
// longitude only increases or only decreases.
std::vector<std::vector<Node>> MonotonicStretches(const Track& track, double start, double end) {
  const double step = SampleStep(track.body);
  std::vector<Node> samples;
  samples.push_back({start, track.Longitude(start)});
  // Samples at whole multiples of the step from day 0, so that their spacing spans whole days.
  for (double k = std::floor(start / step) + 1;; ++k) {
    const double t = k * step;
    if (t >= end) break;
    if ((samples.size() & 1023) == 0) CheckBreak();
    samples.push_back({t, track.Unwrapped(t, samples.back().unwrapped)});
  }
  if (end > start) samples.push_back({end, track.Unwrapped(end, samples.back().unwrapped)});

  std::vector<std::vector<Node>> stretches(1);
  stretches.back().push_back(samples[0]);
  for (std::size_t i = 1; i < samples.size(); ++i) {
    std::vector<Node>& current = stretches.back();
    if (i + 1 < samples.size()) {
      const double before = samples[i].unwrapped - samples[i - 1].unwrapped;
      const double after = samples[i + 1].unwrapped - samples[i].unwrapped;
      if ((before > 0) != (after > 0)) {
        // A station between samples i-1 and i+1.
        const Node station =
            FindStation(track, samples[i - 1].days, samples[i + 1].days, samples[i].unwrapped, before > 0);
        if (station.days > current.back().days) {
          if (samples[i].days < station.days) current.push_back(samples[i]);
          current.push_back(station);
          stretches.push_back({station});
          if (samples[i].days > station.days) stretches.back().push_back(samples[i]);
          continue;
        }
      }
    }
    if (samples[i].days > current.back().days) current.push_back(samples[i]);
  }
  return stretches;
}

// The crossings of every level of every angle with one natal longitude over one stretch.
void CrossingsOfStretch(const Track& track, const std::vector<Node>& nodes, double natal,
                        std::vector<Crossing>& out) {
  if (nodes.size() < 2) return;
  const bool increasing = nodes.back().unwrapped > nodes.front().unwrapped;
  const double lo = std::min(nodes.front().unwrapped, nodes.back().unwrapped);
  const double hi = std::max(nodes.front().unwrapped, nodes.back().unwrapped);
  for (int a = 0; a < ANGLE_COUNT; ++a) {
    for (int level = 0; level < LEVELS; ++level) {
      const double value = natal + ANGLES[a] + (level - 1) * TRANSIT_ORB;
      // The values w = value + 360 k past the stretch's first node, up to and with its last.
      double k = increasing ? std::floor((lo - value) / 360) : std::ceil((hi - value) / 360);
      for (;; k += increasing ? 1 : -1) {
        const double w = value + 360 * k;
        if (increasing ? w <= lo : w >= hi) continue;
        if (increasing ? w > hi : w < lo) break;
        // The first node reaching w.
        auto notYet = [&](const Node& n) { return increasing ? n.unwrapped < w : n.unwrapped > w; };
        auto reached = std::partition_point(nodes.begin() + 1, nodes.end(), notYet);
        if (reached == nodes.end() || notYet(*(reached - 1)) == notYet(*reached))
          reached = std::find_if_not(nodes.begin() + 1, nodes.end(), notYet);
        if (reached == nodes.end()) break;
        out.push_back({FindCrossing(track, *(reached - 1), *reached, w), a, level, increasing});
      }
    }
  }
}

TransitEvent EventAt(const Track& track, TransitEventKind kind, double days) {
  TransitEvent e;
  e.kind = kind;
  e.days = days;
  e.at = InstantAfter(track.firstDay, days);
  e.transitingLongitude = BodyLongitudeAt(track.body, e.at);
  e.retrograde = RetrogradeAt(track.body, e.at);
  return e;
}

// Crossings of one level closer than the resolution are one: an odd run of them a single crossing
// (the first), an even run of a bound none (the body touched it and turned back), of exact one.
std::vector<Crossing> MergeClose(std::vector<Crossing> crossings, double resolution) {
  std::sort(crossings.begin(), crossings.end(), [](const Crossing& x, const Crossing& y) {
    return std::tie(x.level, x.days) < std::tie(y.level, y.days);
  });
  std::vector<Crossing> merged;
  for (std::size_t i = 0; i < crossings.size();) {
    std::size_t j = i + 1;
    while (j < crossings.size() && crossings[j].level == crossings[i].level &&
           crossings[j].days - crossings[j - 1].days < resolution)
      ++j;
    if ((j - i) % 2 == 1 || crossings[i].level == 1) merged.push_back(crossings[i]);
    i = j;
  }
  std::sort(merged.begin(), merged.end(), [](const Crossing& x, const Crossing& y) { return x.days < y.days; });
  return merged;
}

}  // namespace

std::vector<TransitPass> FindTransitPasses(const Chart& natal, const TransitSpan& span, bool outer) {
  std::vector<TransitPass> passes;
  const int last = outer ? OUTER_TRANSITING_LAST : INNER_TRANSITING_LAST;
  for (int body = SUN; body <= last; ++body) {
    CheckBreak();
    const Track track{body, span.firstDay};
    const std::vector<std::vector<Node>> stretches = MonotonicStretches(track, span.start, span.end);
    const double startLongitude = stretches.front().front().unwrapped;
    for (int n = 1; n <= BODY_COUNT; ++n) {
      CheckBreak();
      std::vector<Crossing> crossings;
      for (const std::vector<Node>& s : stretches) CrossingsOfStretch(track, s, natal.longitude[n], crossings);
      std::vector<std::vector<Crossing>> byAngle(ANGLE_COUNT);
      for (const Crossing& c : crossings) byAngle[c.angleIndex].push_back(c);
      for (int a = 0; a < ANGLE_COUNT; ++a) {
        TransitPass pass;
        pass.transiting = body;
        pass.natal = n;
        pass.angle = ANGLES[a];
        pass.aspect = AspectOfAngle(ANGLES[a]);
        pass.natalLongitude = natal.longitude[n];
        bool in = std::fabs(Wrap180(startLongitude - natal.longitude[n] - ANGLES[a])) <= TRANSIT_ORB;
        if (in) pass.entry = EventAt(track, TransitEventKind::InOrbAtStart, span.start);
        for (const Crossing& c : MergeClose(std::move(byAngle[a]), EventResolution(body))) {
          if (c.level == 1) {
            if (in) pass.exact.push_back(EventAt(track, TransitEventKind::Exact, c.days));
            continue;
          }
          // Upward through the upper bound or downward through the lower one leaves the orb.
          const bool leaving = c.increasing == (c.level == 2);
          if (!leaving && !in) {
            pass.entry = EventAt(track, TransitEventKind::EntersOrb, c.days);
            pass.exact.clear();
            in = true;
          } else if (leaving && in) {
            pass.exit = EventAt(track, TransitEventKind::LeavesOrb, c.days);
            passes.push_back(pass);
            pass.exact.clear();
            in = false;
          }
        }
        if (in) {
          pass.exit = EventAt(track, TransitEventKind::InOrbAtEnd, span.end);
          passes.push_back(pass);
        }
      }
    }
  }
  return passes;
}

std::vector<TransitListing> TransitEventsInOrder(const std::vector<TransitPass>& passes) {
  std::vector<TransitListing> events;
  for (const TransitPass& p : passes) {
    events.push_back({&p, &p.entry});
    for (const TransitEvent& e : p.exact) events.push_back({&p, &e});
    events.push_back({&p, &p.exit});
  }
  std::stable_sort(events.begin(), events.end(), [](const TransitListing& x, const TransitListing& y) {
    return std::make_tuple(x.event->days, x.pass->transiting, x.pass->natal, x.pass->angle, x.event->kind) <
           std::make_tuple(y.event->days, y.pass->transiting, y.pass->natal, y.pass->angle, y.event->kind);
  });
  return events;
}

}  // namespace miradone
