// The menu bar, the menus' toggle table and the configuration store's
// marks all use the one table of menu ids: every id they name is in it,
// every toggle is a check item of the built bar, and the item a command
// runs is the item the store then marks.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <set>
#include <string>

#include <wx/app.h>
#include <wx/menu.h>

#include "assembly_setup.h"
#include "config_dir.h"
#include "configured_themes.h"
#include "help_commands.h"
#include "main_loop.h"
#include "main_menus.h"
#include "client_assembly.h"
#include "client_parts.h"
#include "menu_bar.h"
#include "menu_ids.h"
#include "system_config.h"
#include "test_helpers.h"
#include "vconfig.h"

namespace
{
class MenuIdAgreement : public ::testing::Test
{
 protected:
  client_assembly *mw = nullptr;
  client_parts parts;

  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(boot_main_loop_once());
    std::string config_dir;
    ASSERT_NO_FATAL_FAILURE(use_test_config_directory(&config_dir));
    mw = open_fresh_window(parts);
  }
  void TearDown() override { close_fresh_window(mw); }
  wxMenuItem *item(int id) { return mw->menus().bar()->FindItem(id); }
  // The toggle's setting as the window's settings view reads it.
  int value_of(const menu_toggle &toggle) { return (mw->settings_store().view().*toggle.get)(); }
};

// The row's label of an id in the bar's description ("" for none).
std::string row_label(int id)
{
  int count = 0;
  const menu_row *rows = menu_bar_rows(&count);
  for (int i = 0; i < count; i++)
    if (rows[i].kind >= MENU_ROW_PLAIN && rows[i].id == id)
      return rows[i].label;
  return "";
}
}  // namespace

TEST(MenuIdTables, EveryIdTheMenusUseIsNamed)
{
  int count = 0;
  const menu_row *rows = menu_bar_rows(&count);
  for (int i = 0; i < count; i++)
    if (rows[i].kind >= MENU_ROW_PLAIN)
    {
      EXPECT_NE((const char *)nullptr, menu_id_name(rows[i].id)) << rows[i].label;
    }
  for (int id = MENU_ID_WEB_FIRST; id <= MENU_ID_WEB_LAST; id++)
  {
    EXPECT_EQ(1, menu_web_page_address(id, nullptr, 0, nullptr)) << menu_id_name(id);
  }
  EXPECT_EQ(0, menu_web_page_address(MENU_ID_WEB_FIRST - 1, nullptr, 0, nullptr));
  EXPECT_EQ(0, menu_web_page_address(MENU_ID_WEB_LAST + 1, nullptr, 0, nullptr));

  int toggle_count = 0;
  const menu_toggle *toggles = menu_toggle_table(&toggle_count);
  // The fixed ones (10 to 18 and 22 to 34) and the settings' added items.
  std::set<int> fixed;
  for (int i = 0; i < toggle_count; i++)
    if (toggles[i].id < MENU_ID_SETTING_ITEMS_FIRST)
      fixed.insert(toggles[i].id);
    else
      EXPECT_LT(toggles[i].id, (int)MENU_ID_SETTING_ITEMS_END) << toggles[i].command;
  std::set<int> designed;
  for (int id = 10; id <= 34; id++)
    if (id < 19 || id > 21)
      designed.insert(id);
  EXPECT_EQ(designed, fixed);
  std::set<int> ids;
  std::set<std::string> commands;
  for (int i = 0; i < toggle_count; i++)
  {
    EXPECT_NE((const char *)nullptr, menu_id_name(toggles[i].id)) << toggles[i].command;
    EXPECT_TRUE(ids.insert(toggles[i].id).second) << toggles[i].command;
    EXPECT_TRUE(commands.insert(toggles[i].command).second) << toggles[i].command;
    EXPECT_EQ(0, std::string(toggles[i].command).rfind("menu_toggle_", 0)) << toggles[i].command;
  }
}

// Flipping each toggle through its id flips the setting, and the store's
// mark lands on that same check item of the real bar; a second run puts
// both back. The channel window's two items follow the player's click
// alone: the store leaves their marks.
TEST_F(MenuIdAgreement, EachToggleIsACheckItemTheStoreMarks)
{
  int count = 0;
  const menu_toggle *toggles = menu_toggle_table(&count);
  for (int i = 0; i < count; i++)
  {
    const menu_toggle &toggle = toggles[i];
    wxMenuItem *check = item(toggle.id);
    ASSERT_NE(nullptr, check) << toggle.command;
    EXPECT_TRUE(check->IsCheck()) << toggle.command;
    EXPECT_EQ(row_label(toggle.id), check->GetItemLabel().ToStdString()) << toggle.command;
    for (int round = 0; round < 2; round++)
    {
      int before = value_of(toggle);
      ASSERT_EQ(1, mw->menus().run_menu_command(toggle.id)) << toggle.command;
      // Sound may fail to start here and switch itself off again.
      if (toggle.id != MENU_ID_ENABLE_SOUNDS)
      {
        EXPECT_NE(before != 0, value_of(toggle) != 0) << toggle.command;
      }
      if (toggle.id != MENU_ID_CHANNEL_WINDOW && toggle.id != MENU_ID_CHANNEL_DUPE)
      {
        EXPECT_EQ(value_of(toggle) != 0, check->IsChecked()) << toggle.command << " round " << round;
      }
    }
  }
}

// Every check item of the bar is a toggle, or one of the automap's two.
TEST_F(MenuIdAgreement, EveryCheckItemHasACommand)
{
  int count = 0;
  const menu_row *rows = menu_bar_rows(&count);
  int toggle_count = 0;
  const menu_toggle *toggles = menu_toggle_table(&toggle_count);
  std::set<int> toggle_ids;
  for (int i = 0; i < toggle_count; i++)
    toggle_ids.insert(toggles[i].id);
  for (int i = 0; i < count; i++)
  {
    if (rows[i].kind != MENU_ROW_CHECK)
      continue;
    EXPECT_TRUE(toggle_ids.count(rows[i].id) || rows[i].id == MENU_ID_AUTOMAP || rows[i].id == MENU_ID_DOCKED_MAP)
        << rows[i].label;
  }
}

// The radio items the store marks (layouts, group display, themes, styles)
// are the items the commands ran.
TEST_F(MenuIdAgreement, RadioCommandsMarkTheirOwnItems)
{
  const int ranges[][2] = {{MENU_ID_LAYOUT_EMBEDDED, MENU_ID_LAYOUT_LEFT_BOTTOM},
                           {MENU_ID_GROUP_OFF, MENU_ID_GROUP_VERTICAL},
                           {MENU_ID_BACKGROUND_FIRST, MENU_ID_BACKGROUND_LAST},
                           {MENU_ID_BUTTON_FIRST, MENU_ID_BUTTON_LAST},
                           {MENU_ID_STYLE_FIRST, MENU_ID_STYLE_LAST}};
  for (const auto &range : ranges)
    // Each item once, then the first again: the first may have been checked
    // already when it ran first.
    for (int id = range[0]; id <= range[1] + 1; id++)
    {
      int run = id > range[1] ? range[0] : id;
      ASSERT_NE(nullptr, item(run)) << menu_id_name(run);
      EXPECT_TRUE(item(run)->IsRadio()) << menu_id_name(run);
      ASSERT_EQ(1, mw->menus().run_menu_command(run)) << menu_id_name(run);
      EXPECT_TRUE(item(run)->IsChecked()) << menu_id_name(run);
    }
}

// A menu event the window receives for a toggle's id, as a click on the
// item sends it, flips the setting: the fixed ids through the window's
// event table, the settings' added items through the block bound beside
// it. The sound switch may fail to start here and is left out.
TEST_F(MenuIdAgreement, EveryToggleIdReachesItsCommandAsAnEvent)
{
  int count = 0;
  const menu_toggle *toggles = menu_toggle_table(&count);
  for (int i = 0; i < count; i++)
  {
    const menu_toggle &toggle = toggles[i];
    if (toggle.id == MENU_ID_ENABLE_SOUNDS)
      continue;
    int before = value_of(toggle);
    wxCommandEvent click(wxEVT_MENU, toggle.id);
    click.SetEventObject(&mw->window());
    EXPECT_TRUE(mw->window().ProcessWindowEvent(click)) << toggle.command;
    EXPECT_NE(before != 0, value_of(toggle) != 0) << toggle.command;
  }
  // The whole block reaches the menu command, where an id without a
  // setting does nothing.
  for (int id = MENU_ID_SETTING_ITEMS_FIRST; id <= MENU_ID_SETTING_ITEMS_LIMIT; id++)
  {
    wxCommandEvent click(wxEVT_MENU, id);
    click.SetEventObject(&mw->window());
    EXPECT_TRUE(mw->window().ProcessWindowEvent(click)) << id;
  }
}
