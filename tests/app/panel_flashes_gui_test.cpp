// The panels' side of the menus on the real window: each panel the game's
// "config" tag flashes by name starts its own border flash, and no other
// panel's.
#include <gtest/gtest.h>

#include "automap_panel.h"
#include "automap_panels.h"
#include "input_panel.h"
#include "input_window.h"
#include "main_window_fixture.h"
#include "output_window.h"
#include "status_panels.h"
#include "vitals_bar.h"

namespace
{
class PanelFlashes : public MainWindowTest
{
};
}  // namespace

TEST_F(PanelFlashes, EachFlashStartsItsOwnPanelOnly)
{
  zorv_embedded_window *const panels[] = {mw->panels().automap().panel(), mw->panels().status().vitals_bar(),
                                          mw->panels().main_output(), mw->panels().input().window()};
  const char *const names[] = {"automap panel", "vitals bar", "main output", "input window"};
  for (zorv_embedded_window *panel : panels)
    ASSERT_NE(nullptr, panel);
  const struct
  {
    const char *tag;
    int flashed;  // index into panels; -1: none
  } cases[] = {
      {"automap flash", 0},      {"status_bar flash", 1},  {"main_window flash", 2},
      {"input_window flash", 3}, {"main_window enable", -1}, {"input_window", -1},
  };
  for (const auto &c : cases)
  {
    for (zorv_embedded_window *panel : panels)
      panel->stop_flash();
    tag("config", c.tag);
    for (int i = 0; i < 4; i++)
      EXPECT_EQ(i == c.flashed, panels[i]->flash_steps_left() > 0) << c.tag << ": " << names[i];
  }
}
