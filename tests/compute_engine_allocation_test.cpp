// The engine allocates nothing: a chart's positions are computed with the global allocator watched.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "compute/civil_time.h"
#include "compute/engine/planets.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace miradone {
namespace {

TEST(EngineAllocationTest, ComputeBodyPositionsAllocatesNothing) {
  Chart chart;
  for (double jdn : {2451545.0, 2299161.0, 1721424.0, 5373484.0}) {
    const long before = allocations.load();
    ComputeBodyPositions(jdn, 0.75, CenturiesSince1900(jdn, 0.75), chart);
    EXPECT_EQ(allocations.load() - before, 0) << jdn;
  }
}

}  // namespace
}  // namespace miradone
