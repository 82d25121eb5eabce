// Texts the game puts into the bars through tags ("enemyhp", "skystate",
// "group") are as long as a tag allows, 5999 characters; each is cut to its
// own field so the bars, icons and frames around it look the same as with a
// short text.
#include <gtest/gtest.h>

#include <string>

#include "bar_panel_fixture.h"
#include "bitmap_probe.h"
#include "group_display.h"
#include "status_bar.h"
#include "tag_dispatcher.h"
#include "vitals_bar.h"

namespace
{
class TagTextBounds : public BarPanelFixture
{
 protected:
  TagTextBounds() : BarPanelFixture("tag texts", 700) {}
};

// Columns of a and b that differ anywhere in x0..x1 (inclusive), in rows
// y0 to the last.
int differing_columns(const zorv_bitmap &a, const zorv_bitmap &b, int x0, int x1, int y0 = 0)
{
  int n = 0;
  for (int x = x0; x <= x1; x++)
    for (int y = y0; y < a.GetHeight(); y++)
      if (!(pixel_at(a, x, y) == pixel_at(b, x, y)))
      {
        n++;
        break;
      }
  return n;
}

const std::string long_text(5999, 'W');
}  // namespace

TEST_F(TagTextBounds, EnemyNameStaysLeftOfTheExperienceBar)
{
  zorv_vitals_bar *v = new zorv_vitals_bar(host, frame, wxID_ANY, "vitals", figures);
  v->set_shown_parts(1, 1, 1);
  v->set_position_and_size(0, 0, 600, 42);
  int has_name = 0;
  parse_xpp_tag(&figures, "500");
  parse_enemyhp_tag(&figures, "40 a rat", &has_name);
  zorv_bitmap short_name(600, 42), long_name(600, 42);
  v->draw(short_name);
  parse_enemyhp_tag(&figures, ("40 " + long_text).c_str(), &has_name);
  ASSERT_EQ(5999, figures.enemy_name.length());
  v->draw(long_name);
  const vitals_layout &l = v->bar_layout();
  ASSERT_GT(l.exp_x, l.hp_x + l.bar_width + 40);
  // The name is drawn (its field changed) ...
  EXPECT_GT(differing_columns(short_name, long_name, l.hp_x + l.bar_width + 1, l.exp_x - 2), 20);
  // ... and the experience bar, its text and the border are untouched.
  EXPECT_EQ(0, differing_columns(short_name, long_name, l.exp_x - 1, 599));
  EXPECT_EQ(0, differing_columns(short_name, long_name, 0, l.hp_x + l.bar_width));
}

TEST_F(TagTextBounds, TimeTextStaysBetweenTheSkyAndThePing)
{
  zorv_status_bar *b = new zorv_status_bar(host, frame, wxID_ANY, "status");
  b->set_position_and_size(0, 0, 600, 21);
  b->set_status_icons("11111");
  b->add_ping_sample(120);
  b->update_sky_display("11 5 720 12:00 pm");
  zorv_bitmap short_time(600, 21), long_time(600, 21);
  b->draw(short_time);
  b->update_sky_display(("11 5 720 " + long_text).c_str());
  ASSERT_EQ(5999, b->time_text().length());
  b->draw(long_time);
  const status_bar_geometry &g = b->geometry();
  EXPECT_GT(differing_columns(short_time, long_time, g.time_left - 10, g.time_right), 20);
  // The icons, the sky view's place, the ping and the lock are untouched.
  EXPECT_EQ(0, differing_columns(short_time, long_time, 0, g.time_left - 11));
  EXPECT_EQ(0, differing_columns(short_time, long_time, g.time_right + 1, 599));
}

TEST_F(TagTextBounds, GroupMemberNameStaysInsideItsRow)
{
  zorv_group_display *d = new zorv_group_display(host, frame, wxID_ANY, "group");
  d->set_position_and_size(0, 0, 300, 100);
  d->parse_update("100 120 50 80 30 40\n");
  zorv_bitmap no_name(300, 100), long_name(300, 100);
  d->draw(no_name);
  d->parse_update(("100 120 50 80 30 40 " + long_text + "\n").c_str());
  ASSERT_EQ(5999, d->member(0)->name.length());
  d->draw(long_name);
  // The name takes its line of the row; the bars below it and the frame
  // around the display are untouched.
  int name_height = button_font_large->GetTextExtent("W", nullptr, nullptr);
  EXPECT_GT(differing_columns(no_name, long_name, 0, 299), 200);
  EXPECT_EQ(0, differing_columns(no_name, long_name, 299, 299));
  EXPECT_EQ(0, differing_columns(no_name, long_name, 0, 0));
  EXPECT_EQ(0, differing_columns(no_name, long_name, 0, 299, 1 + name_height));
}
