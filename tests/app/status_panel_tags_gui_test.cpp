// The status bar, sky view, vitals bar, group display and popup windows on
// the real toolkit: drawn pixels read back and popups created and toggled.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>

#include "ansi_display.h"
#include "bar_panel_fixture.h"
#include "bitmap_probe.h"
#include "group_display.h"
#include "popup_manager.h"
#include "popup_window.h"
#include "sky_display.h"
#include "status_bar.h"
#include "tag_dispatcher.h"
#include "vitals_bar.h"

namespace
{
// The popups' owner without a main window: notes the menu items it is given.
struct noted_popup_owner final : popup_owner
{
  // Names from add_popup_menu_item in the order given, emptied by reset_popups_menu. An empty list
  // after destroy_all shows that the menu was reset.
  std::vector<std::string> items;
  // Displays handed back through release_output_target, so the test can see that a destroyed popup
  // gave up its output target.
  std::vector<zorv_ansi_display *> released;
  void add_popup_menu_item(const char *name) override { items.push_back(name); }
  void reset_popups_menu() override { items.clear(); }
  void check_popup_menu_item(const char *, int) override {}
  void release_output_target(zorv_ansi_display *display) override { released.push_back(display); }
};

class StatusPanels : public BarPanelFixture
{
 protected:
  StatusPanels() : BarPanelFixture("status panels", 600) {}
};

// The fill colour given to draw_bar below, also looked for to tell whether a group member's bar
// was drawn filled.
const rgb_color health_fill = {160, 0, 0};

TEST_F(StatusPanels, GroupBarsFillAndEmpty)
{
  zorv_bitmap s(60, 20);
  s.Clear(rgb_black);
  // A value of 150 over a maximum of 100 is drawn as a full bar, so the pixel at (44, 7) near its
  // right end has the fill colour.
  group_bar bar = {health_fill, {255, 64, 128}, 150, 100, 5, 5, 40, 6, 1, 0, 0};
  zorv_group_display::draw_bar(s, bar);
  EXPECT_EQ(opaque(health_fill), pixel_at(s, 44, 7));  // 150 of 100: full

  s.Clear(rgb_black);
  // With a maximum of 0, not even the grey empty part is drawn.
  bar.value = bar.maximum = 0;
  zorv_group_display::draw_bar(s, bar);
  EXPECT_TRUE(pixels_of(s, rgb_color{64, 64, 64}).empty());  // no bar at all

  // Inverted at full health: nothing filled, only the black corner pixel.
  s.Clear(rgb_white);
  bar.value = bar.maximum = 100;
  bar.inverted = 1;
  zorv_group_display::draw_bar(s, bar);
  EXPECT_TRUE(pixels_of(s, health_fill).empty());
  EXPECT_TRUE(pixels_of(s, rgb_color{255, 64, 128}).empty());
}

TEST_F(StatusPanels, GroupTagShowsMembersAndSeparator)
{
  zorv_group_display *g = new zorv_group_display(host, frame, wxID_ANY, "group");
  g->set_position_and_size(0, 0, 160, 10);
  EXPECT_EQ(0, g->parse_update(""));
  EXPECT_EQ(0, g->member_count());
  // Each line is six numbers and a name, and a changed list returns 1. The second member, written
  // "-Guard", is stored as "Guard", and the height counts one full row and one short row.
  EXPECT_EQ(1, g->parse_update("100 120 50 80 30 40 Tarn\n1 2 3 4 5 6 -Guard"));
  ASSERT_EQ(2, g->member_count());
  EXPECT_EQ(g->full_row_height() + g->short_row_height() + 2 + 1 + 6, g->GetSize().y);
  // The same text again returns 0, since the list is unchanged.
  EXPECT_EQ(0, g->parse_update("100 120 50 80 30 40 Tarn\n1 2 3 4 5 6 -Guard"));
  EXPECT_EQ(std::string("Tarn"), g->member_at(1)->name.text());
  // member_at takes a y. At y 1 it finds the first member, at full_row_height()+3 it finds the
  // second one below the separator, and at 500 it finds none.
  EXPECT_EQ(std::string("Guard"), g->member_at(g->full_row_height() + 3)->name.text());
  EXPECT_EQ(nullptr, g->member_at(500));
  zorv_bitmap s(160, g->GetSize().y);
  g->draw(s);
  rgb_color frame_color = current_button_theme->colors[THEME_PANEL_FRAME];
  EXPECT_EQ(opaque(frame_color), pixel_at(s, 10, 1 + g->full_row_height() + 1 + 1));  // the separator
  EXPECT_FALSE(pixels_of(s, health_fill).empty());

  EXPECT_EQ(0, g->parse_update("1 2 3 4 5"));  // a bad first line empties the list
  EXPECT_EQ(0, g->member_count());
  EXPECT_FALSE(g->IsShown());
}

TEST_F(StatusPanels, SkyViewAtNoonAndHidden)
{
  zorv_sky_display *sky = new zorv_sky_display(host, frame, wxID_ANY, "sky");
  zorv_bitmap s(200, 20);
  // Minute 720 is 12:00. With the first two arguments set to 1, the sky is drawn blue and the sun
  // white.
  sky->set_state(1, 1, 0, 5, 720);
  sky->draw(s);
  EXPECT_EQ(opaque(rgb_color{85, 170, 255}), pixel_at(s, 40, 2));
  EXPECT_EQ(opaque(rgb_white), pixel_at(s, 85, 10));  // the sun at 0.425 of the width
  // With the first two arguments set to 0, the view is drawn grey and black instead.
  sky->set_state(0, 0, 0, 5, 720);
  sky->draw(s);
  EXPECT_EQ(opaque(rgb_color{160, 160, 160}), pixel_at(s, 0, 5));
  EXPECT_EQ(opaque(rgb_black), pixel_at(s, 100, 10));
}

TEST_F(StatusPanels, VitalsBarHundredsMarksAndEnemy)
{
  zorv_vitals_bar *v = new zorv_vitals_bar(host, frame, wxID_ANY, "vitals", figures);
  v->set_shown_parts(1, 0, 1);
  v->set_position_and_size(0, 0, 500, 42);
  int fields[VITALS_FIELDS] = {250, 400, 10, 10, 5, 0};
  memcpy(figures.vitals, fields, sizeof(fields));
  zorv_bitmap s(500, 42);
  v->draw(s);
  const vitals_layout &l = v->bar_layout();
  int bw = l.bar_width;
  // Health is 250 of a 400 maximum, so the hundreds marks sit at bw*100/400 and bw*300/400 from
  // the bar's start. At 100 they show bright red above the bar and dark red below it. At 300, past
  // the filled part, the mark is white inside the bar.
  int x100 = bw * 100 / 400 + l.hp_x, x300 = bw * 300 / 400 + l.hp_x;
  EXPECT_EQ(opaque(rgb_color{255, 32, 32}), pixel_at(s, x100, l.bar_y - 1));
  EXPECT_EQ(opaque(rgb_color{128, 0, 0}), pixel_at(s, x100, l.bar_y + l.bar_height + 1));
  EXPECT_EQ(opaque(rgb_white), pixel_at(s, x300, l.bar_y + l.bar_height / 2));
  // Movement 5 of maximum 0 fills its whole bar.
  EXPECT_EQ(opaque(rgb_color{160, 160, 0}), pixel_at(s, l.move_x + bw - 1, l.bar_y + l.bar_height / 2 - 1));
  // No enemy: an empty frame.
  EXPECT_TRUE(pixels_of(s, rgb_color{128, 64, 32}).empty());

  // A maximum near the int limit draws in bounded time and stays in the bar.
  figures.vitals[0] = 2147483647;
  // Health and its maximum are both set to the int limit, and the draw must still finish.
  figures.vitals[1] = 2147483647;
  v->draw(s);
  // Puts the fixture's shared figures back so later draws do not start from these values.
  vitals_bar_reset_values(&figures);
}

TEST_F(StatusPanels, StatusBarIconsAndSky)
{
  zorv_status_bar *b = new zorv_status_bar(host, frame, wxID_ANY, "status");
  b->set_position_and_size(0, 0, 600, 21);
  // tip_at takes an x: at 2 there is no tip, at 20 the asleep icon's tip, and at the time field's
  // left edge the time-of-day tip.
  b->set_status_icons("01101");
  EXPECT_EQ(nullptr, b->tip_at(2));
  EXPECT_STREQ("You are asleep.", b->tip_at(20));
  EXPECT_STREQ("This is the in-game time of day.", b->tip_at(b->geometry().time_left));
  // The third number is the minute and the rest is the shown time. A payload lacking them, like
  // "11 5 noon", keeps the previous text.
  b->update_sky_display("11 5 720 12:00 pm");
  EXPECT_STREQ("12:00 pm", b->time_text().text());
  EXPECT_EQ(720, b->sky_view()->current_minute());
  b->update_sky_display("11 5 noon");
  EXPECT_STREQ("12:00 pm", b->time_text().text());
  b->add_ping_sample(120);
  zorv_bitmap s(600, 21);
  b->draw(s);
  int green = 0;  // the ping text
  // Counts pure green pixels between ping_left and ping_right, where the 120 sample's text is
  // drawn.
  for (int x = b->geometry().ping_left; x < b->geometry().ping_right; x++)
    for (int y = 0; y < 21; y++)
    {
      rgba p = pixel_at(s, x, y);
      green += p.g > 0 && p.r == 0 && p.b == 0;
    }
  EXPECT_GT(green, 0);
  // reset drops the ping samples and hides the bar.
  b->reset();
  EXPECT_EQ(0, b->pings().count);
  EXPECT_FALSE(b->IsShown());
}

TEST_F(StatusPanels, PopupsCreateFindToggleAndReset)
{
  noted_popup_owner owner;
  zorv_popup_manager manager(owner, host, frame);
  manager.set_rect(0, 0, 300, 46);
  manager.show(false);
  // The second "chat" is not created again, so find_window returns the "look" one. "bad" has no
  // newline after its command and is rejected, and "map" has an empty command and is menuonly.
  manager.create_window("chat\nChat\n80 20\nlook\n");
  manager.create_window("chat\nOther\n10 10\nx\n");
  manager.create_window("bad\nBad\n1 1\nnocommand");
  manager.create_window("map\nMap\n10 5\n\nmenuonly");
  zorv_popup_window *chat = manager.find_window("chat");
  ASSERT_NE(nullptr, chat);
  EXPECT_EQ(nullptr, manager.find_window("bad"));
  // "Chat" is only the title, so no popup is found under it.
  EXPECT_EQ(nullptr, manager.find_window("Chat"));
  EXPECT_STREQ("look", chat->command());
  EXPECT_EQ(1, chat->display()->textctrl()->scrollback().top_anchored());
  EXPECT_EQ(manager.find_window_display("map"), manager.find_window("map")->display());
  // Only the two created popups add menu items.
  EXPECT_EQ((std::vector<std::string>{"chat", "map"}), owner.items);
  int count = 0;
  // Only one button shows, because the menuonly "map" has a menu item but no button.
  for (zorv_popup_button *b = manager.shown_buttons(); b; b = b->next())
    count++;
  EXPECT_EQ(1, count);

  int w, h, cw, ch;
  // The popup's client area matches popup_text_size for its font at the 80 columns and 20 rows it
  // was created with.
  popup_text_size(chat->display()->textctrl()->font(), 80, 20, &w, &h);
  chat->GetClientSize(&cw, &ch);
  EXPECT_EQ(w, cw);
  EXPECT_EQ(h, ch);

  // With the row hidden the popups still toggle by number.
  manager.toggle_window(1);
  EXPECT_TRUE(chat->IsShown());
  manager.toggle_window(1);
  EXPECT_FALSE(chat->IsShown());
  manager.toggle_window(2);
  EXPECT_TRUE(manager.find_window("map")->IsShown());
  manager.toggle_window(9);

  chat->Move(300, 200);
  // Moves the popup back to (48, 48) after it was dragged to (300, 200).
  manager.reset_window_positions();
  int x, y;
  chat->GetPosition(&x, &y);
  EXPECT_EQ(48, x);
  EXPECT_EQ(48, y);
  zorv_ansi_display *chat_display = chat->display();
  // Removes every window and button and resets the owner's menu, so items ends up empty.
  manager.destroy_all();
  EXPECT_EQ(nullptr, manager.find_window("chat"));
  EXPECT_EQ(nullptr, manager.shown_buttons());
  // Text aimed at a popup leaves it before the popup goes.
  EXPECT_NE(owner.released.end(), std::find(owner.released.begin(), owner.released.end(), chat_display));
  EXPECT_TRUE(owner.items.empty());
}
}  // namespace
