// The program's own assembly leaves nothing unjoined: a table of every menu
// command (read from the menu bar's own rows), every key action, every
// "config" panel command and every setting's setter, each run on the real
// main window with its real panels, and each observed to change what a
// player sees (the windows' places and visibility, flashes, menu marks,
// fonts, the main output's text) or what the program writes (the system
// file and the character's record), or, where the design says the command
// does nothing, observed to change nothing.
//
// Rows are observed in-process here; the whole program under X shows the
// Ctrl shortcuts, the flash requests, the Main Scrollbar, the Embedded
// layout, the font commands and the ways out (the *_e2e_gui_test files).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <sstream>
#include <string>

#include <wx/menu.h>

#include "ansi_display.h"
#include "assembly_setup.h"
#include "color_scheme.h"
#include "embedded_window.h"
#include "glyph_font.h"
#include "line_edit.h"
#include "line_edit_services.h"
#include "main_window_fixture.h"
#include "output_window.h"
#include "socket_test_fixture.h"
#include "menu_bar.h"
#include "popup_manager.h"
#include "program_session.h"
#include "status_panels.h"
#include "system_config.h"
#include "test_helpers.h"
#include "textctrl.h"
#include "vconfig.h"

namespace
{
// What a player sees, as text.
void describe_window(wxWindow *w, std::ostringstream &o)
{
  wxRect r = w->GetRect();
  o << w->GetClassInfo()->GetClassName() << " '" << w->GetName() << "' " << w->IsShown() << " " << r.x << ","
    << r.y << " " << r.width << "x" << r.height;
  if (zorv_embedded_window *e = dynamic_cast<zorv_embedded_window *>(w))
    o << " flash " << (e->flash_steps_left() > 0);
  o << "\n";
  for (wxWindow *child : w->GetChildren())
    describe_window(child, o);
}

void describe_menu(wxMenu *menu, std::ostringstream &o)
{
  for (wxMenuItem *item : menu->GetMenuItems())
  {
    if (item->GetSubMenu())
      describe_menu(item->GetSubMenu(), o);
    else if (!item->IsSeparator())
      o << item->GetId() << (item->IsCheckable() && item->IsChecked() ? "+" : "-") << item->IsEnabled() << " ";
  }
}

std::string screen_state(client_assembly *mw)
{
  std::ostringstream o;
  describe_window(&mw->window(), o);
  for (wxWindow *top : wxTopLevelWindows)
    if (top != &mw->window())
      o << "top '" << top->GetLabel() << "' " << top->IsShown() << "\n";
  for (size_t i = 0; i < mw->menus().bar()->GetMenuCount(); i++)
    describe_menu(mw->menus().bar()->GetMenu(i), o);
  o << "\nfonts " << text_font_size << " " << text_font->GetPointSize() << " " << button_font_small->GetPointSize()
    << " " << button_font_large->GetPointSize() << " scheme " << (const void *)ansi_active_scheme() << "\n";
  zorv_ansi_display *output = mw->panels().main_output();
  if (output)
    o << "output lines " << output->textctrl()->scrollback().line_count() << "\n";
  o << "countdown " << mw->timers().shutdown_countdown() << " report " << mw->session().status_report_pending() << "\n";
  return o.str();
}

class AssemblyTable : public MainWindowTest
{
 protected:
  std::string dir;
  void SetUp() override
  {
    use_test_config_directory(&dir);
    make_program_fonts();
    old_font_size = text_font_size;
    reset_system_config();
    VConfig::setup_default_config("");
    MainWindowTest::SetUp();
    mw->settings_store().login_config_switch("Tarn");
    mw->session().set_game_state(GAME_STATE_PLAYING);
    mw->window().SetClientSize(984, 728);
    mw->layout().layout_panels();
    tag("group", "100 120 50 80 30 40 Tarn");
    tag("window_create", "chat\nChat\n40 10\nlook\n");
    tag("b1", "Look\nlook");
    mw->panels().output_side().say("Some text for the main output.\n");
  }
  void TearDown() override
  {
    mw->timers().set_shutdown_countdown(0);
    if (zorv_popup_manager *popups = mw->panels().status().popup_manager())
      popups->destroy_all();
    MainWindowTest::TearDown();
    reset_system_config();
    text_font_size = old_font_size;
    text_font->SetPointSize(old_font_size);
    unlink((dir + "/brenmoor.cfg").c_str());
    unlink((dir + "/char_configs/Tarn.cfg").c_str());
  }
  // The written files.
  std::string file_state()
  {
    save_system_config();
    return read_file(dir + "/brenmoor.cfg") + read_file(dir + "/char_configs/Tarn.cfg");
  }
  // A row starts with nothing pending, so that what it raises shows.
  void settle()
  {
    mw->timers().set_shutdown_countdown(0);
    mw->session().set_status_report_pending(0);
  }
  int old_font_size = 8;
};

// Menu items whose command opens a modal dialog of the toolkit (the file
// and font choosers): shown by their own tests.
int opens_modal_dialog(int id) { return id == 3 || id == 67 || id == 68; }

// The radio items of the submenu the item is in, for a row whose item is
// the one already chosen (choosing it again rightly does nothing).
int other_radio_item(int id)
{
  int count = 0;
  const menu_row *rows = menu_bar_rows(&count);
  for (int i = 0; i < count; i++)
    if (rows[i].id == id)
    {
      if (i + 1 < count && rows[i + 1].kind == MENU_ROW_RADIO)
        return rows[i + 1].id;
      if (i > 0 && rows[i - 1].kind == MENU_ROW_RADIO)
        return rows[i - 1].id;
    }
  return 0;
}
}  // namespace

TEST_F(AssemblyTable, EveryMenuCommandChangesTheWindowOrTheFiles)
{
  // A browser that records each start, first on the path while the test runs.
  temp_dir bin;
  write_file(bin.file("firefox"), "#!/bin/sh\necho \"$1\" >> '" + bin.file("launches.txt") + "'\n");
  chmod(bin.file("firefox").c_str(), 0755);
  struct path_guard
  {
    std::string kept = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
    ~path_guard() { setenv("PATH", kept.c_str(), 1); }
  } path;
  setenv("PATH", (bin.path() + ":" + path.kept).c_str(), 1);
  auto launches = [&] {
    std::string text = read_file(bin.file("launches.txt"));
    return (int)std::count(text.begin(), text.end(), '\n');
  };
  int count = 0;
  const menu_row *rows = menu_bar_rows(&count);
  int checked = 0;
  for (int i = 0; i < count; i++)
  {
    const menu_row &row = rows[i];
    if ((row.kind != MENU_ROW_PLAIN && row.kind != MENU_ROW_CHECK && row.kind != MENU_ROW_RADIO) ||
        opens_modal_dialog(row.id))
      continue;
    SCOPED_TRACE(std::string(row.label) + " (" + std::to_string(row.id) + ")");
    settle();
    if (row.kind == MENU_ROW_RADIO && mw->menus().bar()->FindItem(row.id)->IsChecked())
      mw->menus().run_menu_command(other_radio_item(row.id));
    settle();
    std::string screen = screen_state(mw), files = file_state();
    EXPECT_TRUE(mw->menus().run_menu_command(row.id));
    EXPECT_TRUE(screen != screen_state(mw) || files != file_state());
    checked++;
  }
  EXPECT_GT(checked, 85);
  // The web page items started the real browser with their addresses (as
  // many at a time as the launcher allows; the others said why not).
  // The browsers run side by side, so the order of their lines in the file
  // is the order the machine ran them in, not the order they were started.
  EXPECT_TRUE(wait_until([&] { return launches() >= 1; }, 10));
  EXPECT_NE(std::string::npos, ("\n" + read_file(bin.file("launches.txt"))).find("\nhttp://localhost/maps?vc\n"));
  // The Connect item's connection ends with the test.
  mw->session().disconnect("test over");
  EXPECT_TRUE(sockets_drained());
}

TEST_F(AssemblyTable, EveryKeyActionChangesTheWindowOrTheFiles)
{
  struct key_row
  {
    const char *name;
    int action;
  };
  const key_row keys[] = {
      {"toggle automap", TYPING_TOGGLE_AUTOMAP},
      {"toggle health bar", TYPING_TOGGLE_HPBAR},
      {"toggle enemy bar", TYPING_TOGGLE_ENEMY_HPBAR},
      {"toggle experience bar", TYPING_TOGGLE_EXP_BAR},
      {"toggle group display", TYPING_TOGGLE_GROUP_DISPLAY},
      {"toggle function keys", TYPING_TOGGLE_FKEY_BUTTONS},
      {"toggle popup buttons", TYPING_TOGGLE_POPUP_BUTTONS},
      {"toggle main scrollbar", TYPING_TOGGLE_MAIN_SCROLLBAR},
      {"toggle popup window 1", TYPING_TOGGLE_POPUP_WINDOW},
      {"map smaller", TYPING_MAP_SMALLER},
      {"map larger", TYPING_MAP_LARGER},
      {"input lower", TYPING_INPUT_LOWER},
      {"input higher", TYPING_INPUT_HIGHER},
      {"font bigger", TYPING_FONT_BIGGER},
      {"font smaller", TYPING_FONT_SMALLER},
      {"channel higher", TYPING_CHANNEL_HIGHER},
      {"channel lower", TYPING_CHANNEL_LOWER},
  };
  // Every action of the input line is in the table.
  EXPECT_EQ((size_t)TYPING_CHANNEL_LOWER + 1, sizeof(keys) / sizeof(keys[0]));
  // The input line starts above its smallest height, so lower shows.
  mw->menus().view().input_height_bigger();
  for (const key_row &k : keys)
  {
    SCOPED_TRACE(k.name);
    settle();
    std::string screen = screen_state(mw), files = file_state();
    mw->panels().input().line()->peers().window->run_key_action(k.action, 1);
    EXPECT_TRUE(screen != screen_state(mw) || files != file_state());
  }
}

// The game's "config" panel commands: each panel word with each action,
// enable after disable and disable after enable so that each must act; the
// cells the design leaves empty change nothing.
TEST_F(AssemblyTable, EveryConfigCommandActsOrIsRefused)
{
  struct config_row
  {
    const char *panel;
    int enables, flashes;  // 1 when the word has that action
  };
  const config_row panels[] = {
      {"automap", 1, 1},       {"hint_buttons", 1, 1}, {"fkey_buttons", 1, 0},
      {"status_bar", 1, 1},    {"popup_buttons", 1, 1}, {"main_window", 0, 1},
      {"input_window", 0, 1},  {"direction_buttons", 1, 0}, {"exp_bar", 1, 0},
  };
  for (const config_row &p : panels)
  {
    const struct
    {
      const char *action;
      int acts;
    } actions[] = {{"enable", p.enables}, {"disable", p.enables}, {"enable", p.enables}, {"flash", p.flashes}};
    int first = 1;
    for (const auto &a : actions)
    {
      std::string command = std::string(p.panel) + " " + a.action;
      SCOPED_TRACE(command);
      settle();
      std::string screen = screen_state(mw), files = file_state();
      tag("config", command.c_str());
      // The first enable only brings the panel to a known state.
      if (!first || !a.acts)
      {
        EXPECT_EQ(a.acts != 0, screen != screen_state(mw) || files != file_state());
      }
      first = 0;
    }
  }
}

// Every setting's setter, given the opposite value: the record written
// changes, and for the settings a player sees (a menu mark, a panel) the
// window changes at once.
TEST_F(AssemblyTable, EverySetterReachesTheRecordAndWhatItShows)
{
  struct setter_row
  {
    const char *name;
    int setting;  // SETTING_<field>, as the settings view reads it
    void (config_store::*set)(int);
    int shows;
  };
#define ROW(field, Name, shows) {#Name, SETTING_##field, &config_store::Set##Name, shows}
  const setter_row setters[] = {
      ROW(keypad_walking, KeypadWalking, 1),
      ROW(url_hotlinking, UrlHotlinking, 1),
      ROW(compact_mode, CompactMode, 1),
      ROW(cmd_pushthrough, CmdPushthrough, 1),
      ROW(local_echo, LocalEcho, 1),
      ROW(cmd_separator, CmdSeparator, 1),
      ROW(button_tooltips, ButtonTooltips, 0),
      ROW(direction_button_enable, DirectionButtonEnable, 1),
      ROW(hint_button_enable, HintButtonEnable, 1),
      ROW(fkey_button_display, FkeyButtonDisplay, 1),
      ROW(status_bar, StatusBar, 1),
      ROW(sky_bar, SkyBar, 1),
      ROW(exp_display, ExpDisplay, 1),
      ROW(hpbar_enable, HpbarEnable, 1),
      ROW(enemy_hpbar_enable, EnemyHpbarEnable, 1),
      ROW(popup_display, PopupDisplay, 1),
      ROW(mw_scrollbar_enable, MwScrollbarEnable, 1),
      ROW(locking_scrollback_enable, LockingScrollbackEnable, 1),
      ROW(group_status_display, GroupStatusDisplay, 1),
      ROW(group_status_inverted_bars, GroupStatusInvertedBars, 0),
      ROW(current_layout, CurrentLayout, 1),
      ROW(font_colors_setting, FontColorsSetting, 0),
      ROW(automap_docked, AutomapDocked, 0),
      ROW(automap_display, AutomapDisplay, 0),
      ROW(automap_size, AutomapSize, 0),
      ROW(input_height, InputHeight, 0),
      ROW(channel_window_enable, ChannelWindowEnable, 1),
      ROW(channel_window_height, ChannelWindowHeight, 0),
      ROW(channel_window_dupe, ChannelWindowDupe, 0),
      ROW(colorflash_enable, ColorflashEnable, 1),
  };
#undef ROW
  for (const setter_row &s : setters)
  {
    SCOPED_TRACE(s.name);
    int before_value = mw->settings_store().view().value(s.setting);
    // Flags flip; sizes and layouts step to another valid value.
    int value = before_value == 0 ? 1 : before_value == 1 ? 0 : before_value - 1;
    if (!strcmp(s.name, "AutomapSize") || !strcmp(s.name, "InputHeight") || !strcmp(s.name, "ChannelWindowHeight"))
      value = before_value + 2;
    settle();
    std::string screen = screen_state(mw), files = file_state();
    (mw->settings_store().*s.set)(value);
    EXPECT_EQ(value, mw->settings_store().view().value(s.setting));
    EXPECT_NE(files, file_state());
    if (s.shows)
    {
      EXPECT_NE(screen, screen_state(mw));
    }
    (mw->settings_store().*s.set)(before_value);
  }
}
