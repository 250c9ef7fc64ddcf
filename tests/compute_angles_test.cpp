// Angle and number helpers: degree trigonometry, reduction to one turn, DD.MM forms, coordinates.
#include <gtest/gtest.h>

#include <cmath>

#include "compute/angles.h"

namespace miradone {
namespace {

// Pins the numerical habits of the angle helpers as well as their results: a PI of ten decimals, a
// tiny angle in place of zero, and floors for negative input. Exact comparisons mark values that
// must come out to the bit, while the tolerances elsewhere leave room for the shortened PI. The
// tests go from single numbers to conversions between rectangular, polar and spherical
// coordinates, where those habits add up.
TEST(AnglesTest, CircleConstantHasTenDecimals) {
  EXPECT_EQ(PI, 3.1415926535);
  EXPECT_EQ(RadToDeg(PI), 180);
  EXPECT_EQ(DegToRad(180), PI);
  // PI is short by about 9e-11, so 30 degrees is short by 1.5e-11 radians; times cos 30 = 0.866
  // this takes 1.296e-11 off 0.5.
  EXPECT_NEAR(SinDeg(30), 0.49999999998704, 1e-14);
  EXPECT_NE(SinDeg(30), 0.5);
  EXPECT_NEAR(CosDeg(60), 0.50000000002592, 1e-14);
  // The constant carries single precision widened to double, and the same digits as a double
  // literal are a different number.
  EXPECT_EQ(TINY_ANGLE, static_cast<double>(1.74533E-09f));
  EXPECT_NE(TINY_ANGLE, 1.74533E-09);
}

// Truncation would turn -2.5 into -2 and -0.0001 into 0; the helpers for negative angles depend on
// the floor.
TEST(AnglesTest, IntIsTheFloor) {
  const struct {
    double x, floor;
  } cases[] = {{-2.5, -3}, {2.5, 2}, {-0.0001, -1}, {-3, -3}, {0, 0}, {7.999999, 7}};
  for (const auto& c : cases) EXPECT_EQ(Int(c.x), c.floor) << c.x;
}

TEST(AnglesTest, Normalize360) {
  const struct {
    double x, expected;
  } cases[] = {{720, 0},   {359.5, 359.5}, {-0.5, 359.5}, {-720, 0},   {-10, 350},
               {-360, 0},  {-370, 350},    {360, 0},      {0, 0},      {1080.25, 0.25}};
  // Whole turns are added or removed as needed: -370 + 2 * 360 = 350. The check below shows that
  // the upper end can be reached, so code that uses the result must not assume it is below 360.
  for (const auto& c : cases) EXPECT_NEAR(Normalize360(c.x), c.expected, 1e-12) << c.x;
  // A tiny negative angle reduces to 360 in double precision.
  EXPECT_EQ(Normalize360(-1e-15), 360);
}

TEST(AnglesTest, Round2HalfUp) {
  const struct {
    double x, expected;
  } cases[] = {{6.999999, 7}, {2.344, 2.34}, {0.125, 0.13}, {-0.125, -0.12}, {0.005, 0.01}};
  for (const auto& c : cases) EXPECT_NEAR(Round2(c.x), c.expected, 1e-12) << c.x;
}

// In the DD.MM form the two decimals are minutes, so 41.30 means 41 + 30 / 60 = 41.5. Negative
// values keep the floor's split: -0.30 is -1 plus 70 minutes, about 0.1667, and not minus half a
// degree.
TEST(AnglesTest, DegreesMinutesForms) {
  const struct {
    const char* name;
    double (*helper)(double);
    double x, expected;
  } cases[] = {
      {"DmToDecimal", DmToDecimal, 41.30, 41.5},
      {"DmToDecimal", DmToDecimal, 0.07, 7.0 / 60},
      {"DmToDecimal", DmToDecimal, 41.52, 41 + 52.0 / 60},
      {"DmToDecimal", DmToDecimal, -0.30, -1 + 0.70 * 100 / 60},  // the floor borrows: 0.1667
      {"DmToDecimalRounded", DmToDecimalRounded, 2.449, 2.75},    // 44.9 minutes round to 45
      {"DmToDecimalRounded", DmToDecimalRounded, 2.444, 2 + 44.0 / 60},
      {"DmToDecimalRounded", DmToDecimalRounded, 12.17, 12 + 17.0 / 60},
      {"DecimalToDm", DecimalToDm, 1.5, 1.30},
      {"DecimalToDm", DecimalToDm, 2.75, 2.45},
      {"DecimalToDm", DecimalToDm, -0.5, -0.70},  // -1 + 0.5 * 0.6
  };
  for (const auto& c : cases) EXPECT_NEAR(c.helper(c.x), c.expected, 1e-12) << c.name << "(" << c.x << ")";
  EXPECT_NEAR(DecimalToDm(-0.5) + 12, 11.30, 1e-12);  // the day-change display
}

TEST(AnglesTest, ArcCos) {
  const struct {
    double x, expected;
  } cases[] = {{0, PI / 2}, {-1, PI}, {1, 0}, {0.5, std::acos(0.5)}, {-0.5, std::acos(-0.5)},
               {1e-300, PI / 2}, {-1e-300, PI / 2}, {0.9999999999, std::acos(0.9999999999)}};
  for (const auto& c : cases) EXPECT_NEAR(ArcCos(c.x), c.expected, 1e-9) << c.x;
  // Exact equality ties these results to the ten-decimal PI; std::acos(-1) differs from it by
  // about 9e-11 and would fail here, though it passes the tolerance above.
  EXPECT_EQ(ArcCos(0), PI / 2);
  EXPECT_EQ(ArcCos(-1), PI);
  EXPECT_EQ(ArcCos(1), 0);
}

TEST(AnglesTest, RectToPolar) {
  const struct {
    double x, y, r, theta;
  } cases[] = {
      {1, -1, std::sqrt(2.0), 7 * PI / 4},
      {0, 1, 1, PI / 2},
      {0, -1, 1, 3 * PI / 2},
      {-1, 1, std::sqrt(2.0), 3 * PI / 4},
      {-3, -4, 5, PI + std::atan(4.0 / 3)},
      {3, 4, 5, std::atan(4.0 / 3)},
  };
  for (const auto& c : cases) {
    const Polar p = RectToPolar(c.x, c.y);
    EXPECT_NEAR(p.r, c.r, 1e-12) << c.x << "," << c.y;
    // The quadrant corrections add the ten-decimal PI to the library's arc tangent.
    EXPECT_NEAR(p.theta, c.theta, 1e-9) << c.x << "," << c.y;
  }
  // On the x axis the ordinate is taken as TINY_ANGLE.
  const Polar negative = RectToPolar(-1, 0);
  // The tiny ordinate is positive, so the negative axis lies just short of PI and the positive
  // axis just above 0.
  EXPECT_LT(negative.theta, PI);
  EXPECT_NEAR(negative.theta, PI - TINY_ANGLE, 1e-15);
  const Polar positive = RectToPolar(1, 0);
  EXPECT_GT(positive.theta, 0);
  EXPECT_NEAR(positive.theta, TINY_ANGLE, 1e-15);
  // Full circle: 0 <= theta < 2 PI for every direction.
  for (int degrees = 0; degrees < 360; degrees += 5) {
    const Polar p = RectToPolar(std::cos(DegToRad(degrees)), std::sin(DegToRad(degrees)));
    EXPECT_GE(p.theta, 0) << degrees;
    EXPECT_LT(p.theta, 2 * PI) << degrees;
    // At 0 degrees the result is TINY_ANGLE, about 1e-7 degrees, which this tolerance admits.
    EXPECT_NEAR(RadToDeg(p.theta), degrees == 0 ? 0 : degrees, 1e-6) << degrees;
  }
}

TEST(AnglesTest, PolarToRect) {
  const Rect zero = PolarToRect(1, 0);
  EXPECT_EQ(zero.x, std::cos(TINY_ANGLE));
  EXPECT_NE(zero.y, 0);
  EXPECT_NEAR(zero.y, TINY_ANGLE, 1e-24);
  const Rect quarter = PolarToRect(2, PI / 2);
  // With the shortened PI the cosine of PI / 2 is about 4.5e-11, so x is about 9e-11 and just fits
  // the tolerance.
  EXPECT_NEAR(quarter.x, 0, 1e-10);
  EXPECT_NEAR(quarter.y, 2, 1e-12);
  const Rect back = PolarToRect(5, RectToPolar(-3, -4).theta);
  EXPECT_NEAR(back.x, -3, 1e-9);
  EXPECT_NEAR(back.y, -4, 1e-9);
}

TEST(AnglesTest, RectToSpherical) {
  // Longitude and latitude are in degrees. On the vertical axis the longitude has no meaning and
  // is expected as 0, and the origin gives zeros throughout.
  const struct {
    double x, y, z, radius, longitude, latitude;
  } cases[] = {
      {0, 0, 5, 5, 0, 90},
      {0, 0, -2, 2, 0, -90},
      {0, 0, 0, 0, 0, 0},
      {-1, 0, 0, 1, 180, 0},
      {1, -1, 0, std::sqrt(2.0), 315, 0},
      {1, 1, 0, std::sqrt(2.0), 45, 0},
      {-1, -1, 0, std::sqrt(2.0), 225, 0},
      {0, 1, 0, 1, 90, 0},
      {0, -1, 0, 1, 270, 0},
      {1, 0, 1, std::sqrt(2.0), 0, 45},
  };
  for (const auto& c : cases) {
    const Spherical s = RectToSpherical(c.x, c.y, c.z);
    EXPECT_NEAR(s.radius, c.radius, 1e-12) << c.x << "," << c.y << "," << c.z;
    // This tolerance is ten times finer than TINY_ANGLE in degrees, so on the axes the longitude
    // must come out free of that offset.
    EXPECT_NEAR(s.longitude, c.longitude, 1e-8) << c.x << "," << c.y << "," << c.z;
    EXPECT_NEAR(s.latitude, c.latitude, 1e-8) << c.x << "," << c.y << "," << c.z;
  }
}

}  // namespace
}  // namespace miradone
