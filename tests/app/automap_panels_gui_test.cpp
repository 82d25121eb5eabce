// The automap panel, its frame and the direction pad in a real main window:
// their tags through the dispatcher, the compass's words through the
// command entry, and the disconnect flow.
#include <gtest/gtest.h>

#include <string>

#include "automap_panels.h"
#include "automap_frame.h"
#include "automap_panel.h"
#include "direction_buttons.h"
#include "main_window_fixture.h"
#include "system_config.h"
#include "vconfig.h"

namespace
{
class AutomapAttach : public MainWindowTest
{
};
}  // namespace

TEST_F(AutomapAttach, PanelsArePlacedInTheMainWindow)
{
  ASSERT_TRUE(mw->panels().automap().panel());
  ASSERT_TRUE(mw->panels().automap().pad());
  EXPECT_EQ(mw->panels().automap().panel(), mw->panels().automap().panel());
  EXPECT_EQ(mw->panels().automap().pad(), mw->panels().automap().pad());
  ASSERT_TRUE(mw->panels().automap().frame());
  EXPECT_EQ("Brenmoor Map", mw->panels().automap().frame()->GetTitle());
  EXPECT_EQ(&mw->window(), mw->panels().automap().panel()->GetParent());  // docked by default
  EXPECT_EQ("main automap renderer", mw->panels().automap().panel()->map_view().GetName());
}

TEST_F(AutomapAttach, TagsReachThePadAndTheMap)
{
  zorv_direction_buttons *pad = mw->panels().automap().pad();
  zorv_automap_window *panel = mw->panels().automap().panel();
  tag("dirs", "on AH");
  EXPECT_EQ(7, panel->map_view().model().exit_mask());
  EXPECT_NE(BUTTON_STATE_DISABLED, pad->button(1)->state());
  EXPECT_EQ(1, pad->button(1)->lit());  // north
  EXPECT_EQ(0, pad->button(7)->lit());  // south
  tag("dirs", "maybe BA");
  EXPECT_NE(BUTTON_STATE_DISABLED, pad->button(1)->state());
  EXPECT_EQ(0x20, panel->map_view().model().exit_mask());
  EXPECT_EQ(1, pad->button(6)->lit());  // south-west
  tag("dirs", "off");
  EXPECT_EQ(BUTTON_STATE_DISABLED, pad->button(1)->state());
  EXPECT_EQ(1, pad->button(6)->lit());

  tag("areaname", "Harbour Road");
  EXPECT_STREQ("Harbour Road", panel->area_name().text());
  tag("combat", "x");
  EXPECT_EQ(1, panel->in_combat());
  tag("ncombat", "");
  EXPECT_EQ(0, panel->in_combat());
  tag("map", "D");
  EXPECT_EQ(2 * panel->map_view().model().cell_size(), panel->map_view().model().dx());
  tag("walkfail", "3");  // during the slide: dropped
  EXPECT_EQ(2 * panel->map_view().model().cell_size(), panel->map_view().model().dx());

  mw->session().on_disconnected("gone");
  EXPECT_EQ(0, panel->map_view().model().dx());
  EXPECT_EQ(0, panel->area_name().length());
  EXPECT_EQ(BUTTON_STATE_DISABLED, pad->button(1)->state());
}

TEST_F(AutomapAttach, CompassWordsGoThroughTheCommandEntry)
{
  // Local echo on, so the words the panels send show in the main output.
  VConfig record;
  record.set_setting(SETTING_local_echo, 1);
  VConfig *earlier = system_config.current_char_cfg;
  system_config.current_char_cfg = &record;
  mw->session().set_game_state(GAME_STATE_PLAYING);
  zorv_automap_renderer &r = mw->panels().automap().panel()->map_view();
  int S = r.view_side(), b = S / 2;
  r.mouse_step(3, b - 40, b);
  EXPECT_NE(std::string::npos, said.find("west"));
  said.clear();
  // A client line never runs a "//" command: none of these words is one.
  zorv_direction_buttons *pad = mw->panels().automap().pad();
  pad->enable_all();
  wxCommandEvent click(wxEVT_BUTTON);
  pad->button(10)->direction_click_handler(click);
  EXPECT_NE(std::string::npos, said.find("down"));
  system_config.current_char_cfg = earlier;
}
