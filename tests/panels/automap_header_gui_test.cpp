// The automap panel's header drawn on the real toolkit and read back: "  Map
// " before login, "Combat!" in its pink while fighting (whatever area name
// comes meanwhile), the area name otherwise, each where it belongs.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <string>

#include "automap_panel.h"
#include "bitmap_probe.h"
#include "panel_host_defaults.h"
#include "record_panel_settings.h"
#include "typing_fonts.h"

namespace
{
int state_now = 0;

struct header_host final : panel_host_defaults
{
  header_host() : panel_host_defaults(fresh_panel_settings()) {}
  int game_state() const override { return state_now; }
  int transfer_focus_main(wxWindow *) override { return 1; }
  int stored_automap_cell_size() override { return 9; }
};

class AutomapHeader : public ::testing::Test
{
 protected:
  header_host host;
  wxFrame *frame = nullptr;
  zorv_automap_window *panel = nullptr;
  void SetUp() override
  {
    make_typing_fonts_and_theme();
    state_now = 0;
    frame = new wxFrame(nullptr, wxID_ANY, "automap header", wxPoint(0, 0), wxSize(400, 400));
    panel = new zorv_automap_window(host, frame, wxID_ANY, "main automap");
  }
  void TearDown() override { delete frame; }

  // Pixels of the header (inside the frame lines) that differ from the
  // text alone drawn in that colour at that place on black.
  long header_differs(int width, const char *text, int x, const rgb_color &color)
  {
    zorv_bitmap drawn(width, 60);
    drawn.Clear(rgb_magenta);
    panel->draw(drawn);
    zorv_bitmap expected(width, 60);
    expected.Clear(rgb_black);
    int tw = 0, th = 0;
    button_font_large->GetTextExtent("Combat!", &tw, &th);
    expected.DrawTextTransparent(*button_font_large, text, x, (20 - th) / 2 + 1, color);
    long differing = 0;
    for (int y = 1; y <= 20; y++)
      for (int px = 1; px <= width - 2; px++)
        differing += !(pixel_at(drawn, px, y) == pixel_at(expected, px, y));
    return differing;
  }
  int centred_x(int width)
  {
    int tw = 0, th = 0;
    button_font_large->GetTextExtent("Combat!", &tw, &th);
    return width / 2 - tw / 2 < 5 ? 5 : width / 2 - tw / 2;
  }
};

const rgb_color combat_pink = {255, 128, 128};
}  // namespace

TEST_F(AutomapHeader, MapBeforeLoginCombatWhileFightingAndTheAreaOtherwise)
{
  const int W = 170;
  // Before login: "  Map  " centred over the width of "Combat!", also when
  // the game already said it fights and named an area.
  EXPECT_EQ(0, header_differs(W, "  Map  ", centred_x(W), rgb_white));
  panel->set_combat();
  panel->set_area_name("Market Square");
  EXPECT_EQ(0, header_differs(W, "  Map  ", centred_x(W), rgb_white));
  // Narrow: kept at x = 5.
  ASSERT_EQ(5, centred_x(40));
  EXPECT_EQ(0, header_differs(40, "  Map  ", 5, rgb_white));

  state_now = 2;
  EXPECT_EQ(0, header_differs(W, "Combat!", centred_x(W), combat_pink));
  panel->set_area_name("Harbour");
  EXPECT_EQ(0, header_differs(W, "Combat!", centred_x(W), combat_pink));
  panel->clear_combat();
  EXPECT_EQ(0, header_differs(W, "Harbour", 4, rgb_white));
  // The texts really differ where they are compared.
  EXPECT_GT(header_differs(W, "Combat!", centred_x(W), combat_pink), 20);
  EXPECT_GT(header_differs(W, "  Map  ", centred_x(W), rgb_white), 20);
}
