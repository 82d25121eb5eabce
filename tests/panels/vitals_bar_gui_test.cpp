// The vitals bar drawn on the real toolkit and read back pixel by pixel:
// a hundreds mark that falls exactly on the current value counts as
// reached, the experience bar layers its fractions in lighter magentas, and
// its text reads the percentage or "FULL".
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include <wx/app.h>
#include <wx/frame.h>

#include "bitmap_probe.h"
#include "panel_host_defaults.h"
#include "record_panel_settings.h"
#include "typing_fonts.h"
#include "vitals_bar.h"
#include "vitals_values.h"

namespace
{
// The host outlives the frame, which goes at the toolkit's next idle time.
panel_host_defaults host{fresh_panel_settings()};
zorv_vitals_values figures;

const rgb_color fills[3] = {{128, 0, 0}, {0, 64, 160}, {160, 160, 0}};
const rgb_color edges[3] = {{255, 32, 32}, {64, 96, 255}, {255, 255, 64}};

class VitalsBar : public ::testing::Test
{
 protected:
  wxFrame *frame = nullptr;
  zorv_vitals_bar *bar = nullptr;
  void SetUp() override
  {
    make_typing_fonts_and_theme();
    vitals_bar_reset_values(&figures);
    frame = new wxFrame(nullptr, wxID_ANY, "vitals", wxPoint(0, 0), wxSize(700, 100));
    bar = new zorv_vitals_bar(host, frame, wxID_ANY, "vitals", figures);
  }
  void TearDown() override
  {
    vitals_bar_reset_values(&figures);
    frame->Destroy();
    for (int i = 0; i < 5; i++)
      wxTheApp->Yield(true);
  }
  // Lays the bar out at the bitmap's size with those groups and draws it.
  void draw(zorv_bitmap &s, int hp_bars, int exp_shown)
  {
    bar->set_shown_parts(hp_bars, exp_shown, 0);
    bar->set_position_and_size(0, 0, s.GetWidth(), s.GetHeight());
    bar->on_resize(false);
    bar->draw(s);
  }
};

bool is_white(const rgba &p) { return p.r == 255 && p.g == 255 && p.b == 255; }
}  // namespace

TEST_F(VitalsBar, AMarkExactlyAtTheCurrentValueIsReached)
{
  // Each bar stands exactly on a hundreds mark (and on the one before it),
  // with a mark above its value left open.
  int fields[VITALS_FIELDS] = {300, 400, 200, 300, 100, 250};
  memcpy(figures.vitals, fields, sizeof(fields));
  zorv_bitmap s(600, 21);
  draw(s, 1, 0);
  const vitals_layout &l = bar->bar_layout();
  ASSERT_GT(l.bar_width, 20);
  const int xs[3] = {l.hp_x, l.mana_x, l.move_x};
  for (int i = 0; i < 3; i++)
  {
    int value = fields[2 * i], maximum = fields[2 * i + 1];
    for (int mark = 100; mark < maximum; mark += 100)
    {
      SCOPED_TRACE("bar " + std::to_string(i) + ", mark " + std::to_string(mark));
      int x = l.bar_width * mark / maximum + xs[i];
      rgba above_bar = pixel_at(s, x, l.bar_y - 1), below_bar = pixel_at(s, x, l.bar_y + l.bar_height + 1);
      rgba inside = pixel_at(s, x, l.bar_y + l.bar_height / 2 - 1);
      if (mark <= value)
      {
        EXPECT_EQ(opaque(edges[i]), above_bar);
        EXPECT_EQ(opaque(fills[i]), below_bar);
        EXPECT_FALSE(is_white(inside)) << inside;
      }
      else
      {
        EXPECT_TRUE(is_white(inside)) << inside;
        EXPECT_TRUE(is_white(pixel_at(s, x, l.bar_y + l.bar_height / 2 + 1)));
        EXPECT_EQ(opaque(rgb_black), above_bar);
      }
    }
  }
}

// The marks stand at the hundreds inside the bar, never at its end: a full
// bar (and one a point short of full) shows its last mark one hundred
// below the maximum, and nothing where a mark at the maximum would stand.
TEST_F(VitalsBar, AFullBarHasNoMarkAtItsEnd)
{
  for (int value : {299, 300})
  {
    SCOPED_TRACE(value);
    int fields[VITALS_FIELDS] = {value, 300, value, 300, value, 300};
    memcpy(figures.vitals, fields, sizeof(fields));
    zorv_bitmap s(600, 21);
    draw(s, 1, 0);
    const vitals_layout &l = bar->bar_layout();
    const int xs[3] = {l.hp_x, l.mana_x, l.move_x};
    for (int i = 0; i < 3; i++)
    {
      SCOPED_TRACE(i);
      int last = l.bar_width * 200 / 300 + xs[i];
      EXPECT_EQ(opaque(edges[i]), pixel_at(s, last, l.bar_y - 1));
      EXPECT_EQ(opaque(fills[i]), pixel_at(s, last, l.bar_y + l.bar_height + 1));
      int end = l.bar_width + xs[i];
      EXPECT_FALSE(opaque(edges[i]) == pixel_at(s, end, l.bar_y - 1));
      EXPECT_FALSE(opaque(fills[i]) == pixel_at(s, end, l.bar_y + l.bar_height + 1));
    }
  }
}

TEST_F(VitalsBar, ExperienceFractionsAreLayeredShortestOnTop)
{
  // Sorted as the "xpp" tag leaves them; a 0 ends the list.
  const int values[XP_SLOTS] = {950, 800, 700, 600, 500, 400, 300, 200};
  memcpy(figures.xp, values, sizeof(values));
  zorv_bitmap s(600, 21);
  draw(s, 0, 1);
  const vitals_layout &l = bar->bar_layout();
  int bw = l.bar_width, bh = l.bar_height;
  ASSERT_GT(bw, 100);
  for (int i = 0; i < XP_SLOTS; i++)
  {
    SCOPED_TRACE("fraction " + std::to_string(i));
    int c = 48 + 32 * i > 192 ? 192 : 48 + 32 * i, c2 = c + 96 > 255 ? 255 : c + 96;
    int len = values[i] * bw / 1000;
    int shorter = i + 1 < XP_SLOTS ? values[i + 1] * bw / 1000 : 0;
    // The columns this fraction alone covers: its own colours, the edges on
    // its top and bottom rows.
    for (int x : {l.exp_x + shorter, l.exp_x + len - 1})
    {
      EXPECT_EQ(opaque(rgb_color{c, 0, c}), pixel_at(s, x, l.row2_y + bh / 2 - 1)) << x;
      EXPECT_EQ(opaque(rgb_color{c2, 0, c2}), pixel_at(s, x, l.row2_y)) << x;
      EXPECT_EQ(opaque(rgb_color{c2, 0, c2}), pixel_at(s, x, l.row2_y + bh - 1)) << x;
    }
  }
  // Right of the longest fraction the bar is empty.
  EXPECT_EQ(opaque(rgb_black), pixel_at(s, l.exp_x + values[0] * bw / 1000 + 1, l.row2_y + bh / 2 - 1));

  // A 0 ends the list: what follows it is not drawn.
  const int cut[XP_SLOTS] = {900, 0, 500, 0, 0, 0, 0, 0};
  memcpy(figures.xp, cut, sizeof(cut));
  draw(s, 0, 1);
  EXPECT_EQ(opaque(rgb_color{48, 0, 48}), pixel_at(s, l.exp_x + 2, l.row2_y + bh / 2 - 1));
  EXPECT_TRUE(pixels_of(s, rgb_color{80, 0, 80}).empty());
  EXPECT_TRUE(pixels_of(s, rgb_color{112, 0, 112}).empty());
}

TEST_F(VitalsBar, ExperienceTextShowsThePercentageOrFull)
{
  struct
  {
    int first;
    const char *text;
  } cases[] = {
      {425, " exp: 42%"}, {999, " exp: 99%"}, {1000, " exp: FULL"}, {5000, " exp: FULL"},
      {9, " exp: 0%"},    {-40, " exp: 0%"},  {0, " exp: 0%"},
  };
  for (auto &k : cases)
  {
    SCOPED_TRACE(k.text);
    figures.xp[0] = k.first;
    zorv_bitmap s(600, 21);
    draw(s, 0, 1);
    const vitals_layout &l = bar->bar_layout();
    ASSERT_EQ(0, l.text_level);
    int x = l.exp_x + l.bar_width + 1, y = l.text_y;
    // The same text drawn alone where the bar puts it.
    zorv_bitmap expected(600, 21);
    expected.Clear(rgb_black);
    expected.DrawTextTransparent(*button_font_large, k.text, x, y, rgb_white);
    int tw = 0, th = 0;
    button_font_large->GetTextExtent(" exp: FULL ", &tw, &th);
    long differing = 0;
    for (int py = 0; py < 21; py++)
      for (int px = x; px < 600 - 2 && px < x + tw + 8; px++)
        differing += !(pixel_at(s, px, py) == pixel_at(expected, px, py));
    EXPECT_EQ(0, differing);
  }
}

// A part shown or hidden lays the bar out again at once.
TEST_F(VitalsBar, ShowingOrHidingAPartLaysTheBarOutAgain)
{
  zorv_bitmap s(400, 42);
  draw(s, 1, 1);
  const vitals_layout both = bar->bar_layout();
  bar->show_hp_bars(0);
  EXPECT_NE(0, memcmp(&both, &bar->bar_layout(), sizeof(both)));
  bar->show_hp_bars(1);
  EXPECT_EQ(0, memcmp(&both, &bar->bar_layout(), sizeof(both)));
  bar->show_exp(0);
  EXPECT_NE(0, memcmp(&both, &bar->bar_layout(), sizeof(both)));
  bar->show_exp(1);
  EXPECT_EQ(0, memcmp(&both, &bar->bar_layout(), sizeof(both)));
}
