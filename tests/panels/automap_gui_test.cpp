// The automap and the direction pad on the real toolkit: the map passes
// read back pixel by pixel, the view with its effect, marker and compass,
// the panel's frame and header, and the direction pad's buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/frame.h>

#include "panel_host_defaults.h"
#include "automap_panel.h"
#include "automap_passes.h"
#include "bitmap_probe.h"
#include "direction_buttons.h"
#include "record_panel_settings.h"
#include "wx_event_pump.h"
#include "typing_fonts.h"

namespace
{
// The fake host reports this value as the game state. SetUp resets it to 2 before each test, and
// tests that set it to 0 expect nothing to be drawn and no words to be sent.
int test_game_state = 2;
// Records the last value handed to store_automap_cell_size, so a test can check that set_zoom
// passes its size on to the host.
int stored_size = 0;
// Collects each line the host is asked to send, in order. SetUp empties it before each test.
std::vector<std::string> sent;

// Stands in for the main window behind the automap and the direction pad.
struct automap_host final : panel_host_defaults
{
  automap_host() : panel_host_defaults(fresh_panel_settings()) {}
  int game_state() const override { return test_game_state; }
  // Records the word with "/echo" appended when echo is nonzero, so a click on north with echo
  // shows up as "north/echo".
  void send_client_line(const char *word, int echo) override
  {
    sent.push_back(std::string(word) + (echo ? "/echo" : ""));
  }
  // Reports success without moving any focus.
  int transfer_focus_main(wxWindow *) override { return 1; }
  // The panel tests take 9 as the starting cell size, so, for example, the panel width is 18 * 9 +
  // 3 + 2.
  int stored_automap_cell_size() override { return 9; }
  void store_automap_cell_size(int z) override { stored_size = z; }
};

// Makes the colour fully opaque, so it compares equal to what pixel_at reads back from a drawn
// bitmap.
rgba rgb(const rgb_color &c) { return rgba{c.r, c.g, c.b, 255}; }
bool is_white(const rgba &p) { return p.r == 255 && p.g == 255 && p.b == 255; }

// A block whose only room is the player's (11, 11), with a wall above it.
std::string lone_room(int sector, char flags, char slide = '@', char effect = '@')
{
  // Each block starts with the slide letter, then the wall section (12 rows of 11). Its row 5 has
  // 'D' in column 5, which puts a wall in cell (11, 10) just above the room.
  std::string s(1, slide);
  for (int k = 0; k < 12; k++)
    s += (k == 5 ? std::string(5, '@') + "D" + std::string(5, '@') : std::string(11, '@')) + "\n";
  for (int k = 0; k < 11; k++)
    s += std::string(12, '@') + "\n";
  // Both corner sections together, 12 rows each, all empty.
  for (int k = 0; k < 24; k++)
    s += std::string(12, '@') + "\n";
  for (int k = 0; k < 11; k++)
    s += (k == 5 ? std::string(20, '@') + (char)(64 + sector) + flags + "I@" : std::string("@@@@")) + "\n";
  s += effect;
  return s;
}

// Each test gets a new frame and panel. The frame is the panel's parent, so deleting the frame in
// TearDown also removes the panel.
class Automap : public ::testing::Test
{
 protected:
  automap_host host;
  wxFrame *frame = nullptr;
  zorv_automap_window *panel = nullptr;
  void SetUp() override
  {
    make_typing_fonts_and_theme();
    test_game_state = 2;
    sent.clear();
    frame = new wxFrame(nullptr, wxID_ANY, "automap", wxPoint(0, 0), wxSize(400, 400));
    panel = new zorv_automap_window(host, frame, wxID_ANY, "main automap");
  }
  void TearDown() override { delete frame; }
  zorv_automap_renderer &r() { return panel->map_view(); }
  // Draws the current view into a new bitmap of side view_side, first cleared to magenta. Any
  // pixel the draw does not touch then reads as magenta instead of passing for black or white.
  rgba view_pixel(int x, int y)
  {
    int S = r().view_side();
    zorv_bitmap view(S, S);
    view.Clear(rgb_magenta);
    r().draw(view);
    return pixel_at(view, x, y);
  }
};
}  // namespace

TEST_F(Automap, RoomsWallsAndStubsArePainted)
{
  std::string s = lone_room(3, '@');
  r().display_socket_data(s.data(), (int)s.size());
  const zorv_bitmap &map = r().map_picture();
  // With z = 9 the picture is 23 * 9 + 1 = 208 pixels wide. The centre of cell k lies at k * z + 1
  // + h, so cell 11's centre is at 104.
  int z = 9, h = 4;
  EXPECT_EQ(23 * z + 1, map.GetWidth());
  // Room corner pixel: its sector's base colour (0,255,0).
  EXPECT_EQ(rgb(rgb_color{0, 255, 0}), pixel_at(map, 11 * z + 1 - h + 1, 11 * z + 1 - h + 4));
  // Middle of the wall above it: white.
  EXPECT_TRUE(is_white(pixel_at(map, 11 * z + 5, 10 * z + h + 1)));
  // Far from every room: black.
  EXPECT_EQ(rgb(rgb_black), pixel_at(map, 20, 20));
  // The corner at (10, 10) draws a corridor side (TR present, TL absent... )
  // or stubs; either way it is white somewhere around its centre.
  bool white = false;
  // Scans a 2h + 3 pixel square around the centre of corner (10, 10), because the exact shape
  // drawn there is not fixed by this test.
  for (int dy = -h - 1; dy <= h + 1; dy++)
    for (int dx = -h - 1; dx <= h + 1; dx++)
      white = white || is_white(pixel_at(map, 10 * z + h + 1 + dx, 10 * z + h + 1 + dy));
  EXPECT_TRUE(white);
}

TEST_F(Automap, NothingIsDrawnUnlessPlaying)
{
  // Set before the data arrives, so the block is taken in while the game is not being played.
  test_game_state = 0;
  std::string s = lone_room(3, '@');
  r().display_socket_data(s.data(), (int)s.size());
  EXPECT_EQ(rgb(rgb_black), pixel_at(r().map_picture(), 11 * 9 - 3, 11 * 9 + 1));
  EXPECT_EQ(rgb(rgb_black), view_pixel(r().view_side() / 2, r().view_side() / 2));
}

TEST_F(Automap, UnknownSectorsAreGreyAndMarksAreBlack)
{
  // Sector 35 lies outside the colour table, so the room gets the unknown-sector grey. The flags
  // character carries only AUTOMAP_FLAG_UP.
  std::string s = lone_room(35, (char)(64 + AUTOMAP_FLAG_UP));
  r().display_socket_data(s.data(), (int)s.size());
  const zorv_bitmap &map = r().map_picture();
  EXPECT_EQ(rgb(rgb_color{64, 64, 64}), pixel_at(map, 11 * 9 - 3 + 1, 11 * 9 - 3 + 4));
  // xc and yc are the room's centre, (104, 104).
  int xc = 11 * 9 + 5, yc = xc;
  EXPECT_EQ(rgb(rgb_black), pixel_at(map, xc, yc - 7));  // the up mark's apex
}

TEST_F(Automap, ShrinkingEffectDrawsASquare)
{
  // Also reaches the host, which stores 5 in stored_size.
  panel->set_zoom(5);
  EXPECT_EQ(5, stored_size);
  // Effect 'B' starts the effect counter at 9, and the counter falls by one each step.
  std::string s = lone_room(3, '@', '@', 'B');
  r().display_socket_data(s.data(), (int)s.size());
  int S = r().view_side(), b = S / 2;
  // S = 18 * 5 + 3 = 93.
  EXPECT_EQ(93, S);
  // The square's edge lies 45 pixels above the centre, so 41 pixels above (b - 44 + 3) is still
  // black inside it.
  EXPECT_TRUE(is_white(view_pixel(b, b - 45)));  // half-size 45 at first
  EXPECT_EQ(rgb(rgb_black), view_pixel(b, b - 44 + 3));
  // One step lowers the counter to 8 and pulls the edge in to 40 pixels above the centre.
  r().animation_step();
  EXPECT_EQ(8, r().model().effect_counter());
  EXPECT_TRUE(is_white(view_pixel(b, b - 40)));
}

TEST_F(Automap, MarkerSitsInTheCentreInTheRoomsContrast)
{
  // Here each marker channel is 255 minus the room's: (0,255,0) gives (255,0,255).
  std::string s = lone_room(3, '@');  // base (0,255,0): marker (255,0,255)
  r().display_socket_data(s.data(), (int)s.size());
  int b = r().view_side() / 2;
  EXPECT_EQ(rgb(rgb_color{255, 0, 255}), view_pixel(b, b - 4));
  r().clear();
  EXPECT_TRUE(is_white(view_pixel(b, b - 4)));  // no room: white
}

TEST_F(Automap, CompassClicksSendWalkingWords)
{
  int S = r().view_side(), b = S / 2;
  // As used here, kind 1 enters, 3 clicks, 0 moves and 2 leaves. 40 pixels above the centre is
  // sector 7 (north), the bottom-right corner is the down sector, and the centre is sector 0,
  // which sends nothing.
  r().mouse_step(1, b, b - 40);  // enter
  EXPECT_EQ(1, r().compass_shown());
  EXPECT_EQ(7, r().hovered());
  r().mouse_step(3, b, b - 40);
  r().mouse_step(3, S - 1, S - 1);
  r().mouse_step(3, b, b);  // the centre sends nothing
  ASSERT_EQ(2u, sent.size());
  EXPECT_EQ("north/echo", sent[0]);
  EXPECT_EQ("down/echo", sent[1]);
  EXPECT_EQ(0, r().hovered());
  // A lit, hovered north arrow is filled (64,160,64).
  r().set_exit_mask(AUTOMAP_EXIT_NORTH);
  // 41% of S above the centre lands on the north arrow, which the exit mask lights.
  r().mouse_step(0, b, b - 41 * S / 100);
  EXPECT_EQ(rgb(rgb_color{64, 160, 64}), view_pixel(b + 1, b - 41 * S / 100 + 5));
  r().mouse_step(2, 0, 0);
  EXPECT_EQ(0, r().compass_shown());
  // With the game not playing, a click sends nothing and sent stays at two entries.
  test_game_state = 0;
  r().mouse_step(3, b, b - 40);
  EXPECT_EQ(2u, sent.size());
}

TEST_F(Automap, WalkFailureShakesAndQueueWaits)
{
  // At cell size 9, failure "1" shakes the map 6 pixels to the right.
  r().process_walkfail("1");
  EXPECT_EQ(6, r().model().dx());
  std::string s = lone_room(3, '@', 'A');
  // The block arrives during the shake, so it waits in the queue instead of being parsed.
  r().handle_socket_data(s.data(), (int)s.size());
  EXPECT_EQ(1, r().model().queue_length());
  // Twenty steps are enough to run out the shake and then the 18-pixel slide of 'A'. After that
  // the queue is empty and the room carries sector 3.
  for (int i = 0; i < 20; i++)
    r().animation_step();
  EXPECT_EQ(0, r().model().queue_length());
  EXPECT_EQ(3, r().model().cell(11, 11).f[0]);
}

TEST_F(Automap, PanelLayoutHeaderAndArea)
{
  // The view side 18 * 9 + 3 plus 2 for the sides. The height adds 23, matching the view placed at
  // (1, 22).
  EXPECT_EQ(18 * 9 + 3 + 2, panel->get_width());
  EXPECT_EQ(18 * 9 + 3 + 23, panel->get_height());
  EXPECT_EQ(wxPoint(1, 22), r().GetPosition());
  // The zoom steps by two: 9 to 11, then three steps out go 11, 9, 7, 5.
  panel->zoom_in();
  EXPECT_EQ(18 * 11 + 3 + 2, panel->get_width());
  panel->zoom_out();
  panel->zoom_out();
  panel->zoom_out();
  EXPECT_EQ(5, r().model().cell_size());

  // A 7000-character name is kept as its first 5999 characters.
  std::string long_name(7000, 'x');
  panel->set_area_name(long_name.c_str());
  EXPECT_EQ(5999, panel->area_name().length());
  panel->set_area_name(nullptr);
  EXPECT_STREQ("(null)", panel->area_name().text());

  int W = panel->get_width(), H = panel->get_height();
  zorv_bitmap surface(W, H);
  panel->draw(surface);
  // Rows 0 and 21 of the header take the theme's first colour, and the corner pixel (0, 0) stays
  // black.
  EXPECT_EQ(rgb(current_button_theme->colors[0]), pixel_at(surface, 5, 0));
  EXPECT_EQ(rgb(current_button_theme->colors[0]), pixel_at(surface, 5, 21));
  EXPECT_EQ(rgb(rgb_black), pixel_at(surface, 0, 0));
  // While flashing, the header first draws black. One callback of 200 returns 1 and the next draw
  // turns it white.
  panel->start_flash();
  panel->draw(surface);
  EXPECT_EQ(rgb(rgb_black), pixel_at(surface, 5, 0));  // 16: even, black
  EXPECT_EQ(1, panel->animation_callback(200));
  panel->draw(surface);
  EXPECT_TRUE(is_white(pixel_at(surface, 5, 0)));

  // clear resets both the combat state and the area name.
  panel->set_combat();
  panel->set_area_name("Market");
  EXPECT_EQ(1, panel->in_combat());
  panel->clear();
  EXPECT_EQ(0, panel->in_combat());
  EXPECT_EQ(0, panel->area_name().length());
}

TEST_F(Automap, DirectionPadLightsExitsAndSendsWhenEnabled)
{
  zorv_direction_buttons pad(host, frame);
  pad.init_buttons();
  // Button 9 comes out at x = 10 + 49 with size 48 x 31.
  pad.set_rect(10, 20, 97, 130);
  EXPECT_EQ(97, pad.get_width());
  EXPECT_EQ(130, pad.get_height());
  for (int i = 0; i < DIRECTION_BUTTON_COUNT; i++)
  {
    EXPECT_EQ(BUTTON_STATE_DISABLED, pad.button(i)->state()) << i;
    EXPECT_EQ(1, pad.button(i)->lit()) << i;  // lit until the first exits arrive
  }
  EXPECT_EQ(wxRect(10 + 49, 20, 48, 31), pad.button(9)->GetRect());
  wxCommandEvent click(wxEVT_BUTTON);
  // Every button starts disabled, so this click sends nothing.
  pad.button(1)->direction_click_handler(click);
  EXPECT_TRUE(sent.empty());

  pad.enable_all();
  // Mask 7 lights north, north-east and east, and "out" is expected to be lit as well.
  pad.set_exits(('H' - 'A'));  // north, north-east, east
  const char *lit_words[] = {"north", "neast", "east", "out"};
  for (int i = 0; i < DIRECTION_BUTTON_COUNT; i++)
  {
    bool want = false;
    for (const char *w : lit_words)
      want = want || std::string(direction_button_specs[i].command) == w;
    EXPECT_EQ(want ? 1 : 0, pad.button(i)->lit()) << direction_button_specs[i].command;
  }
  pad.button(0)->direction_click_handler(click);
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ("nwest/echo", sent[0]);
  // set_exits still changes which buttons are lit while they are disabled, but it does not enable
  // them.
  pad.disable_all();
  pad.set_exits(AUTOMAP_EXIT_SOUTHWEST);
  EXPECT_EQ(1, pad.button(6)->lit());
  EXPECT_EQ(0, pad.button(1)->lit());
  EXPECT_EQ(BUTTON_STATE_DISABLED, pad.button(6)->state());
}

// A layout that moves the map away from a pointer that stays still takes
// the hover compass with it (no leave event comes); placed anew under the
// pointer, it keeps it.
TEST_F(Automap, CompassGoesWhenALayoutMovesTheMapFromUnderThePointer)
{
  // Waits until the view is on screen at a real position, so the pointer warp below has a place to
  // land.
  frame->Show();
  panel->set_position_and_size(0, 0, panel->get_width(), panel->get_height());
  ASSERT_TRUE(pump_until([&] { return r().IsShownOnScreen() && r().GetScreenPosition() != wxPoint(0, 0); }));
  int S = r().view_side(), b = S / 2;
  // Waits until the toolkit reports the pointer at the spot, so the later layouts are tested
  // against a pointer that is really there.
  r().WarpPointer(b, b - 40);
  ASSERT_TRUE(pump_until([&] { return r().ScreenToClient(wxGetMousePosition()) == wxPoint(b, b - 40); }));
  r().mouse_step(1, b, b - 40);
  ASSERT_EQ(1, r().compass_shown());
  // Laying the panel out in the same place keeps the compass. Moving it to (200, 150) takes the
  // view from under the pointer, which hides the compass and clears the hover.
  panel->set_position_and_size(0, 0, panel->get_width(), panel->get_height());
  EXPECT_EQ(1, r().compass_shown());
  panel->set_position_and_size(200, 150, panel->get_width(), panel->get_height());
  EXPECT_EQ(0, r().compass_shown());
  EXPECT_EQ(0, r().hovered());
}
