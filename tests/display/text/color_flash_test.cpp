// Colour flashes without a window: the colour read from hex, the parse of
// the flash text, and the blend of every step.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "color_flash.h"
#include "display_test_support.h"

namespace
{
const rgb_color base = {10, 20, 30};

bool same(const rgb_color &a, const rgb_color &b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

std::string show(const rgb_color &c)
{
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The colours of steps until the list is empty (at most limit).
std::vector<rgb_color> run(zorv_color_flash &f, int limit = 100000)
{
  std::vector<rgb_color> out;
  while (f.running() && (int)out.size() < limit)
    out.push_back(f.step(base));
  return out;
}
}  // namespace

TEST(ColorFlash, HexColours)
{
  captured_log log(2);
  struct
  {
    const char *text;
    rgb_color want;
  } cases[] = {
      {"ff8000", {255, 128, 0}}, {"FfA0b1 trailing", {255, 160, 177}}, {"00ff00x", {0, 255, 0}},
      {"fff", {0, 0, 0}},        {"fff 000000 40", {0, 0, 0}},          {"12345g", {0, 0, 0}},
      {nullptr, {0, 0, 0}},
  };
  for (const auto &c : cases)
    EXPECT_TRUE(same(c.want, GetColorFromHexString(c.text))) << (c.text ? c.text : "(null)");
  std::string text = log.text();
  EXPECT_NE(std::string::npos, text.find("GetColorFromHexString() - string too short.\n"));
  EXPECT_NE(std::string::npos, text.find("GetColorFromHexString() - string doesn't appear to be hex.\n"));
}

TEST(ColorFlash, RedFadesToBlackThenTheBaseReturns)
{
  zorv_color_flash f;
  ASSERT_EQ(41, f.parse("ff0000 000000 40"));
  rgb_color first = f.step(base);  // the parse's own step
  EXPECT_EQ(255, first.r);
  std::vector<rgb_color> steps = run(f);
  // Black after 40 ticks, the base one tick later.
  ASSERT_EQ(41u, steps.size());
  EXPECT_EQ(255 * 39 / 40, steps[0].r);
  EXPECT_TRUE(same(rgb_black, steps[39])) << show(steps[39]);
  EXPECT_TRUE(same(base, steps[40])) << show(steps[40]);
  for (size_t i = 1; i < 40; i++)
    EXPECT_LE(steps[i].r, steps[i - 1].r);
}

TEST(ColorFlash, BadDurationsAndBadColours)
{
  captured_log log(2);
  zorv_color_flash f;
  EXPECT_EQ(0, f.parse("ff0000 000000 x"));
  EXPECT_EQ(0, f.parse("ff0000 000000"));
  EXPECT_EQ(0, f.parse(""));
  EXPECT_FALSE(f.running());
  EXPECT_NE(std::string::npos, log.text().find("zorv_textctrl::parse_colorflash() - bad duration.\n"));

  // A bad later duration keeps what was read before it.
  EXPECT_EQ(11 + 6, f.parse("ff0000 00ff00 10 0000ff 5 ffffff nope 000000 3"));
  EXPECT_NE(std::string::npos, log.text().find("zorv_textctrl::parse_colorflash() - bad subsequent duration.\n"));
  ASSERT_NE(nullptr, f.newest());
  EXPECT_EQ(2u, f.newest()->segments.size());

  // A start of "fff" is not hex: the flash starts from black.
  zorv_color_flash g;
  ASSERT_EQ(3, g.parse("fff 00ff00 2"));
  EXPECT_TRUE(same(rgb_black, g.step(base)));
}

TEST(ColorFlash, TwoFlashesTakeTheBrighterChannel)
{
  zorv_color_flash f;
  f.parse("ff0000 ff0000 10");
  f.parse("00ff00 00ff00 20");
  rgb_color c = f.step(base);
  EXPECT_TRUE(same(rgb_color({255, 255, 0}), c)) << show(c);
  std::vector<rgb_color> steps = run(f);
  // The newer (longer) flash keeps going after the first one is gone.
  EXPECT_GE(steps.size(), 20u);
  EXPECT_TRUE(same(base, steps.back()));
}

TEST(ColorFlash, ZeroDurationSegmentShowsItsStartForOneStep)
{
  zorv_color_flash f;
  EXPECT_EQ(1 + 3, f.parse("000000 ff0000 0 00ff00 2"));
  EXPECT_TRUE(same(rgb_black, f.step(base)));
  // The next segment starts from the first segment's colour.
  rgb_color c = f.step(base);
  EXPECT_TRUE(same(rgb_color({255, 0, 0}), c)) << show(c);
  c = f.step(base);
  EXPECT_TRUE(same(rgb_color({127, 127, 0}), c)) << show(c);
}

// A game's slow fade plays at its own pace: a minute of ticks (3000 steps)
// takes 3000 steps, and a duration as large as an int holds blends
// without overflow. A negative duration counts as 0 steps.
TEST(ColorFlash, LongDurationsPlayAsTheGameSendsThem)
{
  zorv_color_flash f;
  EXPECT_EQ(1, f.parse("ff0000 000000 -5"));
  f.clear();

  ASSERT_EQ(3001 + 3001, f.parse("ff0000 000000 3000 00ff00 3000"));
  f.step(base);
  std::vector<rgb_color> steps = run(f);
  // Each segment shows its start and 3000 more steps; then the base.
  ASSERT_EQ(6002u, steps.size());
  EXPECT_EQ(255 * 1500 / 3000, steps[1499].r) << show(steps[1499]);
  EXPECT_TRUE(same(rgb_black, steps[2999])) << show(steps[2999]);
  EXPECT_EQ(255 * 1500 / 3000, steps[4500].g) << show(steps[4500]);
  EXPECT_TRUE(same(rgb_color({0, 255, 0}), steps[6000])) << show(steps[6000]);
  EXPECT_TRUE(same(base, steps[6001]));

  // Past an int: the duration is INT_MAX, the total stops there.
  EXPECT_EQ(INT_MAX, f.parse("ffffff 000000 99999999999 00ff00 5"));
  colorflash_segment *s = &f.newest()->segments.front();
  ASSERT_EQ(INT_MAX, s->duration);
  s->position = INT_MAX / 2;
  rgb_color half = f.step(base);
  EXPECT_EQ(127, half.r) << show(half);
  s->position = INT_MAX;
  EXPECT_TRUE(same(rgb_black, f.step(base)));
}

// Every running flash is blended, however many a game starts; only a flood
// past the limits ends the oldest, and no flash holds more segments than
// the limit leaves room for.
TEST(ColorFlash, EveryRunningFlashBlendsAndAFloodIsBounded)
{
  zorv_color_flash f;
  // Forty flashes, each lighting its own blue level from a long fade: the
  // brightest is the first one, and it still shows.
  for (int i = 0; i < 40; i++)
  {
    char text[64];
    snprintf(text, sizeof text, "%06x 000000 500", 255 - i);
    ASSERT_EQ(501, f.parse(text));
  }
  EXPECT_EQ(40, f.count());
  EXPECT_EQ(255, f.step(base).b);
  f.clear();

  // A flood of flashes: the newest at the head, never more than the limits.
  EXPECT_EQ(205, f.parse("ff0000 ffff00 40 00ff00 40 00ffff 40 0000ff 40 000000 40"));
  for (int i = 0; i < 20000; i++)
  {
    char text[64];
    snprintf(text, sizeof text, "%06x 000000 %d 00ff00 10", i, 100000 + i % 50);
    ASSERT_GT(f.parse(text), 0);
    ASSERT_LE(f.count(), COLORFLASH_MAX_RECORDS);
    ASSERT_LE(f.segments(), COLORFLASH_MAX_SEGMENTS);
  }
  EXPECT_EQ(COLORFLASH_MAX_RECORDS, f.count());
  EXPECT_EQ(0x4e, f.newest()->g);
  EXPECT_EQ(0x1f, f.newest()->b);
  f.clear();

  // One flash of more segments than there is room for keeps its first ones.
  std::string many = "ff0000 000000 1";
  for (int i = 0; i < 2 * COLORFLASH_MAX_SEGMENTS; i++)
    many += " 00ff00 1";
  EXPECT_EQ(2 * COLORFLASH_MAX_SEGMENTS, f.parse(many.c_str()));
  EXPECT_EQ(COLORFLASH_MAX_SEGMENTS, f.segments());
  // The next flash makes room by ending it.
  EXPECT_EQ(3, f.parse("0000ff 000000 2"));
  EXPECT_EQ(1, f.count());
}

// What the look-ahead says agrees with the steps themselves, at every step
// of flashes that hold a colour (slow fades), change it every step, end,
// and overlap: the steps it counts show the colour shown now, and the one
// after them (within the limit) shows another or ends the list.
TEST(ColorFlash, StepsUnchangedAgreesWithTheSteps)
{
  const char *cases[][3] = {
      {"100000 000000 200", nullptr, nullptr},
      {"ff0000 000000 40", nullptr, nullptr},
      {"000000 ff0000 0 00ff00 2 00ff00 30", nullptr, nullptr},
      {"050000 000000 100", "000300 000000 60", "ffffff ffffff 3"},
      {"0a0000 000000 1499 ff0000 60000", "000000 000000 0", nullptr},
      {"ff0000 000000 3000", "000000 00ff00 200", nullptr},
  };
  for (int limit : {1, 5, 24})
    for (const auto &flashes : cases)
    {
      zorv_color_flash f;
      for (const char *text : flashes)
        if (text)
          f.parse(text);
      rgb_color shown = f.step(base);
      int step = 0;
      while (f.running())
      {
        int k = f.steps_unchanged(base, shown, limit);
        ASSERT_GE(k, 0);
        ASSERT_LE(k, limit);
        std::string where = std::string(flashes[0]) + " step " + std::to_string(step) + " limit " +
                            std::to_string(limit);
        for (int i = 0; i < k; i++, step++)
        {
          rgb_color c = f.step(base);
          ASSERT_TRUE(f.running()) << where;
          ASSERT_TRUE(same(shown, c)) << where << ": " << show(c);
        }
        if (k == limit)
          continue;
        rgb_color c = f.step(base);
        step++;
        EXPECT_TRUE(!f.running() || !same(shown, c)) << where;
        shown = c;
      }
    }
}
