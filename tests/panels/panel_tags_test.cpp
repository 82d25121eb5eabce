// The tag numbers of the function-key and hint buttons, and the split of a
// function-key caption into two lines, with a fixed-width stand-in for the
// button font.
#include <gtest/gtest.h>

#include <string.h>

#include "fkey_manager.h"
#include "hint_buttons.h"

namespace
{
// Every character takes one unit; units of them fit.
struct fixed_fit : zorv_label_fit
{
  int units;
  explicit fixed_fit(int n) : units(n) {}
  int fitting_length(const char *text) const override
  {
    int n = units, length = (int)strlen(text);
    if (length < n)
      n = length;
    return n < 1 ? 1 : n;
  }
};

struct split_result
{
  std::string line1, line2;
};

split_result split(const char *caption, int width)
{
  zorv_text_buffer a, b;
  fkey_split_label(caption, fixed_fit(width), &a, &b);
  return {a.text(), b.text()};
}
}  // namespace

TEST(PanelTags, FunctionKeyNumbers)
{
  struct
  {
    const char *name;
    int want;
    long bogus;
  } cases[] = {
      {"bf1", 1, 0},  {"bf8", 8, 0},   {"bf3x", 3, 0}, {"bf9", 0, 0},  {"bf12", 0, 0},
      {"bf13", -1, 13}, {"bf0", -1, 0}, {"bf-2", -1, -2}, {"bf", -1, 0}, {"b", -1, 0},
  };
  for (const auto &c : cases)
  {
    long bogus = 12345;
    EXPECT_EQ(c.want, fkey_tag_button_number(c.name, &bogus)) << c.name;
    if (c.want < 0)
    {
      EXPECT_EQ(c.bogus, bogus) << c.name;
    }
  }
}

TEST(PanelTags, HintButtonNumbers)
{
  struct
  {
    const char *name;
    int want;
    long bogus;
  } cases[] = {
      {"b1", 1, 0}, {"b12", 12, 0}, {"b2t", 0, 0}, {"b13", -1, 13}, {"b0", -1, 0}, {"b", -1, 0}, {"b99999999999999999999", -1, 0},
  };
  for (const auto &c : cases)
  {
    long bogus = 0;
    EXPECT_EQ(c.want, hint_tag_button_number(c.name, &bogus)) << c.name;
    if (c.want < 0 && c.bogus)
    {
      EXPECT_EQ(c.bogus, bogus) << c.name;
    }
  }
}

TEST(PanelTags, CaptionSplits)
{
  struct
  {
    const char *caption;
    int width;
    const char *line1, *line2;
  } cases[] = {
      {"Cast heal", 20, "Cast heal", ""},
      {"Cast heal", 6, "Cast", "heal"},
      {"Cast\theal now", 10, "Cast heal", "now"},
      // A first word wider than the button is cut inside it.
      {"Supercalifragilistic go north", 8, "Supercal", "go north"},
      // A fragment of one or two characters after the last space goes.
      {"Walk Go up", 5, "Walk", "Go"},
      {"Walk ab cdefgh", 5, "Walk", "ab"},
      {"", 5, "", ""},
      {"x", 1, "x", ""},
      {"abc def", 1, "a", "d"},
  };
  for (const auto &c : cases)
  {
    split_result r = split(c.caption, c.width);
    EXPECT_EQ(c.line1, r.line1) << c.caption << " / " << c.width;
    EXPECT_EQ(c.line2, r.line2) << c.caption << " / " << c.width;
  }
  // The second line is never longer than 98 characters.
  std::string longer = "a " + std::string(300, 'b');
  EXPECT_EQ(98u, split(longer.c_str(), 200).line2.size());
}
