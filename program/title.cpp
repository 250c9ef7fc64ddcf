#include "program/title.h"

#include <cmath>
#include <exception>
#include <string_view>

#include "platform/virtual_pc.h"

namespace miradone {

namespace {

constexpr std::string_view ASTERISK_LINE = "*************************************";

struct TitleText {
  int row, column, color;
  std::string_view text;
};

// The layout of the 8 x 16 text grid. Rows 5-6 (column 22) and row 19 (column 10) carry the
// credit block.
constexpr TitleText TITLE_TEXTS[] = {
    {3, 22, LIGHT_RED, ASTERISK_LINE},
    {4, 37, YELLOW, "MIRADONE"},
    {5, 22, LIGHT_CYAN, "             by Quenthal"},
    {6, 22, LIGHT_CYAN, "            Linux edition"},
    {7, 22, LIGHT_RED, ASTERISK_LINE},
    {19, 10, LIGHT_GRAY, "  Natal and transit charts with interpretations by Dovrenne"},
    {21, 28, LIGHT_GREEN, "Press any key to continue"},
    {23, 11, LIGHT_RED, "Press <CTRL-BREAK> at any time to stop and exit the program"},
};

struct FreeRectangle {
  int xLow, xHigh, yLow, yHigh;  // exclusive bounds
};
constexpr FreeRectangle FREE_RECTANGLES[] = {
    {164, 468, 32, 111},  // rows 3 to 7
    {68, 564, 288, 303},  // row 19
    {212, 419, 320, 335},  // row 21
    {76, 555, 352, 367},  // row 23
};

int RandomInt(RandomSource& random, double scale) { return static_cast<int>(std::floor(random.Next() * scale)); }

// Stars plotted between two looks at the keyboard when the front end shows the screen in real
// time, and the pause after them: about three thousand stars a second, as on the PC.
constexpr int STARS_PER_BATCH = 48;
constexpr int BATCH_DELAY_MS = 15;

void PlotStar(VirtualPc& pc, const Star& star) {
  pc.graphics.SetColor(star.frameColor);
  if (star.flashAsterisks) {
    pc.graphics.Text16(3, 22, ASTERISK_LINE);
    pc.graphics.Text16(7, 22, ASTERISK_LINE);
  }
  pc.graphics.PSet(star.x, star.y, star.color);
}

}  // namespace

bool InStarFreeArea(int x, int y) {
  for (const FreeRectangle& r : FREE_RECTANGLES)
    if (x > r.xLow && x < r.xHigh && y > r.yLow && y < r.yHigh) return true;
  return false;
}

Star NextStar(StarField& field, RandomSource& random) {
  Star star;
  int p = field.previousColor;
  int c;
  do {
    c = static_cast<int>(std::floor(random.Next() * 9 + 1));
  } while (c == p || c == p - 8 || c == p + 8 || c == 5 || c == 8);
  star.frameColor = c;
  field.previousColor = static_cast<int16_t>(c);

  if (field.starCounter == 2000) {
    star.flashAsterisks = true;
    field.starCounter = 0;
  }

  int e = RandomInt(random, 8);
  int x, y;
  do {
    x = RandomInt(random, 639);
    y = RandomInt(random, 479);
  } while (InStarFreeArea(x, y));

  if (field.balance > 1000 && e != 0) {
    int h = RandomInt(random, field.eraseDivisor);
    if (h == 0) e = 0;
  }
  star.x = x;
  star.y = y;
  star.color = e;

  field.balance = static_cast<int16_t>(field.balance + (e != 0 ? 1 : -1));
  if (field.balance > 1000 && field.eraseDivisor > 1) --field.eraseDivisor;
  if (field.balance < 500 && field.eraseDivisor < 8) ++field.eraseDivisor;
  ++field.starCounter;
  return star;
}

void ShowTitleScreen(VirtualPc& pc) {
  pc.ShowGraphicsScreen();
  pc.graphics.Clear();

  // A text the screen refuses is skipped; the next one is still written.
  for (const TitleText& t : TITLE_TEXTS) {
    try {
      pc.graphics.SetColor(t.color);
      pc.graphics.Text16(t.row, t.column, t.text);
    } catch (const std::exception&) {
    }
  }

  StarField field;
  const bool paced = pc.frontEnd.PacesAnimation();
  const AnyKeyOffer anyKey(pc);
  for (;;) {
    if (pc.keyboard.PollKey()) break;
    if (!paced) {
      PlotStar(pc, NextStar(field, pc.random));
      continue;
    }
    for (int k = 0; k < STARS_PER_BATCH; ++k) PlotStar(pc, NextStar(field, pc.random));
    pc.Delay(BATCH_DELAY_MS);
  }

  pc.ShowTextScreen();
  pc.text.Clear();
}

}  // namespace miradone
