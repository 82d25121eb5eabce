// The program's own assembly on the real toolkit (the main window with the
// program's parts, its panels and the configuration): every way out of the
// program and the periodic save write the files, settings reach the real
// window, and each Ctrl shortcut has its menu command's effect.
// Index, in file order: every way out and the periodic save; audio that
// cannot open; the scroll bar and the text font; the Ctrl shortcuts; the
// hint button flash; docking and showing panels; a login switch's layout
// and font; the popup button flash; the button font; every panel's host.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtk/gtk.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>

#include "ansi_display.h"
#include "app.h"
#include "assembly_setup.h"
#include "automap_panels.h"
#include "automap_panel.h"
#include "channel_window.h"
#include "clipboard_exchange.h"
#include "config_dir.h"
#include "direction_buttons.h"
#include "fkey_manager.h"
#include "glyph_font.h"
#include "group_display.h"
#include "hint_buttons.h"
#include "input_window.h"
#include "line_edit.h"
#include "line_edit_services.h"
#include "main_window_fixture.h"
#include "menu_ids.h"
#include "output_window.h"
#include "panel_host_defaults.h"
#include "popup_manager.h"
#include "popup_window.h"
#include "sky_display.h"
#include "status_bar.h"
#include "status_panels.h"
#include "system_config.h"
#include "test_helpers.h"
#include "textctrl.h"
#include "vconfig.h"
#include "vitals_bar.h"

namespace
{
class Assembly : public MainWindowTest
{
 protected:
  std::string dir;
  void SetUp() override
  {
    use_test_config_directory(&dir);
    unlink((dir + "/brenmoor.cfg").c_str());
    unlink((dir + "/char_configs/Tarn.cfg").c_str());
    make_program_fonts();
    reset_system_config();
    VConfig::setup_default_config("");
    MainWindowTest::SetUp();
    mw->settings_store().login_config_switch("Tarn");
  }
  void TearDown() override
  {
    mw->timers().set_shutdown_countdown(0);
    MainWindowTest::TearDown();
    reset_system_config();
  }
  std::string record_file() { return read_file(dir + "/char_configs/Tarn.cfg"); }
  std::string system_file() { return read_file(dir + "/brenmoor.cfg"); }
  // Ticks until the shutdown countdown has written the files (it stops
  // short of the forced exit).
  void run_countdown_to_save()
  {
    ASSERT_EQ(MW_SHUTDOWN_TICKS, mw->timers().shutdown_countdown());
    while (mw->timers().shutdown_countdown() > 2)
      mw->timers().tick();
    mw->timers().set_shutdown_countdown(0);
  }
  zorv_output_window *output() { return dynamic_cast<zorv_output_window *>(mw->panels().main_output()); }
};

struct exit_path
{
  const char *name;
  void (*start)(client_assembly *mw);
};

const exit_path exit_paths[] = {
    {"save timer", [](client_assembly *mw) {
       wxTimer timer;
       wxTimerEvent event(timer);
       mw->timers().on_save_timer(event);
     }},
    {"//quit", [](client_assembly *mw) { mw->session().commands().process("//quit", 0, LINE_FROM_PLAYER); }},
    {"File > Save and Quit", [](client_assembly *mw) { mw->menus().run_menu_command(MENU_ID_SAVE_AND_QUIT); }},
    {"File > Exit", [](client_assembly *mw) { mw->menus().run_menu_command(MENU_ID_EXIT); }},
    {"close button", [](client_assembly *mw) { mw->window().Close(false); }},
};
}  // namespace

TEST_F(Assembly, EveryWayOutAndThePeriodicSaveWriteTheFiles)
{
  for (const exit_path &path : exit_paths)
  {
    SCOPED_TRACE(path.name);
    unlink((dir + "/brenmoor.cfg").c_str());
    unlink((dir + "/char_configs/Tarn.cfg").c_str());
    mw->settings_store().SetHintButtonEnable(0);
    path.start(mw);
    if (mw->timers().shutdown_countdown())
      run_countdown_to_save();
    EXPECT_NE(std::string::npos, record_file().find("<hint_button_enable>0</hint_button_enable>")) << record_file();
    EXPECT_NE(std::string::npos, system_file().find("<uuid>")) << system_file();
    mw->settings_store().SetHintButtonEnable(1);
  }
}

TEST_F(Assembly, AudioThatCannotOpenIsRecordedOff)
{
  // No audio device exists under the test X server: the start-up found that.
  EXPECT_EQ(0, mw->settings_store().view().system_audio());
  wxMenuItem *item = mw->menus().bar()->FindItem(34);
  ASSERT_NE(nullptr, item);
  EXPECT_FALSE(item->IsChecked());
}

TEST_F(Assembly, MainScrollbarGoesAtOnceAndTheTextTakesTheWidth)
{
  ASSERT_NE(nullptr, output());
  int with_bar = output()->textctrl()->GetSize().x;
  EXPECT_TRUE(output()->scrollbar()->IsShown());
  mw->menus().run_menu_command(30);
  EXPECT_FALSE(output()->scrollbar()->IsShown());
  EXPECT_GT(output()->textctrl()->GetSize().x, with_bar);
  mw->menus().run_menu_command(30);
  EXPECT_TRUE(output()->scrollbar()->IsShown());
  EXPECT_EQ(with_bar, output()->textctrl()->GetSize().x);
}

TEST_F(Assembly, TextFontReachesEveryPaneAndTheRecord)
{
  ASSERT_NE(nullptr, output());
  int size = text_font_size;
  int height = output()->textctrl()->scrollback().line_height();
  for (int i = 0; i < 3; i++)
    mw->menus().run_menu_command(MENU_ID_BIGGER_FONT);
  mw->menus().run_menu_command(MENU_ID_SMALLER_FONT);
  EXPECT_EQ(size + 2, text_font_size);
  EXPECT_EQ(size + 2, text_font->GetPointSize());
  // The main output measures its grid from the new glyphs.
  int glyph_height = 0, glyph_width = 0;
  text_font->GetGlyphExtent('M', &glyph_width, &glyph_height);
  EXPECT_EQ(glyph_width, output()->textctrl()->scrollback().char_width('M'));
  EXPECT_GT(output()->textctrl()->scrollback().line_height(), height);
  EXPECT_EQ(size + 2, mw->panels().input().line()->GetFont().GetPointSize());
  EXPECT_EQ(size + 2, system_config.current_char_cfg->font_size());
  // Compact lines are one pixel closer.
  int normal = output()->textctrl()->scrollback().line_height();
  mw->menus().run_menu_command(33);
  EXPECT_EQ(normal - 1, output()->textctrl()->scrollback().line_height());
  mw->menus().run_menu_command(33);
  EXPECT_EQ(normal, output()->textctrl()->scrollback().line_height());
  // Back to the start size for the tests that follow.
  mw->menus().run_menu_command(MENU_ID_SMALLER_FONT);
  mw->menus().run_menu_command(MENU_ID_SMALLER_FONT);
  EXPECT_EQ(size, text_font_size);
}

// Each Ctrl shortcut through the input line's key path has the effect of
// the menu command it stands for.
TEST_F(Assembly, CtrlShortcutsRunTheirMenuCommands)
{
  struct shortcut
  {
    const char *name;
    int action;
    int (*observe)(client_assembly *mw);
  };
  const shortcut shortcuts[] = {
      {"Ctrl+M automap", TYPING_TOGGLE_AUTOMAP, [](client_assembly *mw) { return mw->settings_store().view().automap_display(); }},
      {"Ctrl+[ map smaller", TYPING_MAP_SMALLER, [](client_assembly *mw) { return mw->settings_store().view().automap_size(); }},
      {"Ctrl+] map larger", TYPING_MAP_LARGER, [](client_assembly *mw) { return mw->settings_store().view().automap_size(); }},
      {"Ctrl+Shift+[ input lower", TYPING_INPUT_LOWER,
       [](client_assembly *mw) { return mw->panels().input().window()->GetSize().y; }},
      {"Ctrl+Shift+] input higher", TYPING_INPUT_HIGHER,
       [](client_assembly *mw) { return mw->panels().input().window()->GetSize().y; }},
      {"Ctrl+= font bigger", TYPING_FONT_BIGGER, [](client_assembly *) { return text_font_size; }},
      {"Ctrl+- font smaller", TYPING_FONT_SMALLER, [](client_assembly *) { return text_font_size; }},
      {"Ctrl+Shift+= channel higher", TYPING_CHANNEL_HIGHER,
       [](client_assembly *mw) { return mw->settings_store().view().channel_window_height(); }},
      {"Ctrl+Shift+- channel lower", TYPING_CHANNEL_LOWER,
       [](client_assembly *mw) { return mw->settings_store().view().channel_window_height(); }},
      {"Ctrl+Shift+9 scrollbar", TYPING_TOGGLE_MAIN_SCROLLBAR,
       [](client_assembly *mw) { return mw->settings_store().view().mw_scrollbar_enable(); }},
      {"Ctrl+P health bar", TYPING_TOGGLE_HPBAR, [](client_assembly *mw) { return mw->settings_store().view().hpbar_enable(); }},
  };
  mw->window().SetClientSize(984, 728);
  mw->layout().layout_panels();
  for (const shortcut &s : shortcuts)
  {
    SCOPED_TRACE(s.name);
    int before = s.observe(mw);
    mw->panels().input().line()->peers().window->run_key_action(s.action, 0);
    EXPECT_NE(before, s.observe(mw));
  }
}

TEST_F(Assembly, HintButtonFlashRunsOverTheTicks)
{
  zorv_hint_buttons *hints = dynamic_cast<zorv_hint_buttons *>(mw->panels().chat().hints());
  ASSERT_NE(nullptr, hints);
  ASSERT_NE(nullptr, hints->button(0));
  zorv_hint_button *button = hints->button(0);
  EXPECT_EQ(0, button->flash_steps_left());
  tag("config", "HINT_BUTTONS flash");
  EXPECT_GT(button->flash_steps_left(), 0);
  int shown = button->flash_step_shown(), changes = 0;
  for (int i = 0; i < 60 && button->flash_steps_left() > 0; i++)
  {
    usleep(MW_TICK_MS * 1000);
    mw->timers().tick();
    changes += button->flash_step_shown() != shown;
    shown = button->flash_step_shown();
  }
  EXPECT_GT(changes, 1);
}

// The Embedded layout puts the group display inside the main output, below
// the automap at its right edge; the other layouts give it back.
TEST_F(Assembly, EmbeddedLayoutDocksTheGroupDisplayIntoTheMainOutput)
{
  ASSERT_NE(nullptr, output());
  mw->session().set_game_state(GAME_STATE_PLAYING);
  tag("group", "100 120 50 80 30 40 Tarn\n1 2 3 4 5 6 -Guard");
  mw->menus().run_menu_command(7);
  zorv_group_display *group = dynamic_cast<zorv_group_display *>(mw->panels().status().group_display());
  ASSERT_NE(nullptr, group);
  EXPECT_EQ((wxWindow *)output()->textctrl(), group->GetParent());
  EXPECT_EQ(2, group->placement_mode());
  EXPECT_TRUE(group->IsShown());
  EXPECT_EQ((wxWindow *)output()->textctrl(), mw->panels().automap().panel()->GetParent());
  // Below the automap, at the same left edge.
  EXPECT_EQ(mw->panels().automap().panel()->GetPosition().x, group->GetPosition().x);
  EXPECT_GT(group->GetPosition().y, mw->panels().automap().panel()->GetPosition().y + mw->panels().automap().panel()->GetSize().y);
  mw->menus().run_menu_command(8);
  EXPECT_EQ((wxWindow *)&mw->window(), group->GetParent());
  EXPECT_EQ(1, group->placement_mode());
}

// While the window shows, a panel moved into another window (the map and
// the group display by a layout, the map by docking it again) shows there
// at once: the toolkit would show it only when the program is next idle,
// and a picture taken before that, once the program said it was done, had
// no map.
TEST_F(Assembly, PanelsMovedWhileTheWindowShowsShowAtOnce)
{
  mw->window().Show();
  mw->session().set_game_state(GAME_STATE_PLAYING);
  tag("group", "100 120 50 80 30 40 Tarn\n1 2 3 4 5 6 -Guard");
  zorv_automap_window *map = mw->panels().automap().panel();
  wxWindow *group = mw->panels().status().group_display();
  ASSERT_TRUE(map && group);
  auto visible = [](wxWindow *w) { return gtk_widget_get_visible(w->GetHandle()) != 0; };
  mw->menus().run_menu_command(7);
  EXPECT_EQ((wxWindow *)output()->textctrl(), map->GetParent());
  EXPECT_TRUE(visible(map) && visible(group)) << "moved into the main output";
  mw->menus().run_menu_command(8);
  EXPECT_EQ((wxWindow *)&mw->window(), map->GetParent());
  EXPECT_TRUE(visible(map) && visible(group)) << "moved back into the main window";
  mw->menus().view().menu_toggle_docked_map();
  EXPECT_EQ((wxWindow *)mw->panels().automap().frame(), map->GetParent());
  mw->menus().view().menu_toggle_docked_map();
  EXPECT_EQ((wxWindow *)&mw->window(), map->GetParent());
  EXPECT_TRUE(visible(map)) << "docked again";
  mw->window().Hide();
}

// A "group" tag with members shows the group display at once in the
// Embedded layout (docked into the main output and laid out), without a
// menu command after it.
TEST_F(Assembly, GroupTagDocksAndShowsTheGroupDisplay)
{
  ASSERT_NE(nullptr, output());
  mw->session().set_game_state(GAME_STATE_PLAYING);
  mw->menus().run_menu_command(7);
  zorv_group_display *group = mw->panels().status().group_display();
  ASSERT_NE(nullptr, group);
  EXPECT_FALSE(group->IsShown());
  long layouts = mw->deferred().layouts_done();
  tag("group", "100 120 50 80 30 40 Tarn\n1 2 3 4 5 6 -Guard");
  EXPECT_EQ((wxWindow *)output()->textctrl(), group->GetParent());
  EXPECT_TRUE(group->IsShown());
  EXPECT_GT(mw->deferred().layouts_done(), layouts);
}

// A character saved with the Embedded layout and a 12-point font: the login
// switch docks the automap at the main output's right edge and the text
// panes take the record's font.
TEST_F(Assembly, LoginSwitchAppliesTheRecordsLayoutAndFont)
{
  ASSERT_NE(nullptr, output());
  mkdir((dir + "/char_configs").c_str(), 0700);
  write_file(dir + "/char_configs/Embla.cfg",
             "<single_config><name>Embla</name><font>DejaVu Sans Mono 12</font><font_size>12</font_size>"
             "<current_layout>0</current_layout><automap_display>1</automap_display>"
             "<automap_docked>1</automap_docked></single_config>");
  int old_size = text_font_size;
  mw->session().set_game_state(GAME_STATE_PLAYING);
  mw->settings_store().login_config_switch("Embla");
  EXPECT_EQ(12, text_font->GetPointSize());
  int glyph_width = 0, glyph_height = 0;
  text_font->GetGlyphExtent('M', &glyph_width, &glyph_height);
  EXPECT_EQ(glyph_width, output()->textctrl()->scrollback().char_width('M'));
  EXPECT_EQ(glyph_height, output()->textctrl()->scrollback().line_height());
  EXPECT_EQ(12, mw->panels().input().line()->GetFont().GetPointSize());
  // The overlay sits two cells in from the text area's right edge.
  wxWindow *map = mw->panels().automap().panel();
  EXPECT_EQ((wxWindow *)output()->textctrl(), map->GetParent());
  EXPECT_TRUE(map->IsShown());
  int z = mw->settings_store().view().automap_size();
  EXPECT_EQ(output()->textctrl()->GetSize().x - map->GetSize().x - 2 * z, map->GetPosition().x);
  EXPECT_EQ(2 * z, map->GetPosition().y);
  // Back to the start font for the tests that follow.
  mw->settings_store().login_config_switch("Tarn");
  text_font_size = old_size;
  text_font->SetPointSize(old_size);
  unlink((dir + "/char_configs/Embla.cfg").c_str());
}

TEST_F(Assembly, PopupButtonFlashStartsOnEveryShownButton)
{
  mw->session().set_game_state(GAME_STATE_PLAYING);
  zorv_popup_manager *popups = mw->panels().status().popup_manager();
  ASSERT_NE(nullptr, popups);
  popups->create_window("chat\nChat\n80 20\nlook\n");
  ASSERT_NE(nullptr, popups->shown_buttons());
  EXPECT_EQ(0, popups->shown_buttons()->flash_steps_left());
  tag("config", "POPUP_BUTTONS flash");
  EXPECT_GT(popups->shown_buttons()->flash_steps_left(), 0);
  popups->destroy_all();
}

// A new button font (what Change Button/UI Font ends in, after its dialog)
// reaches the panels that measure their rows with it.
TEST_F(Assembly, ButtonFontReachesThePanels)
{
  zorv_group_display *group = dynamic_cast<zorv_group_display *>(mw->panels().status().group_display());
  ASSERT_NE(nullptr, group);
  int rows = group->short_row_height(), size = button_font_large->GetPointSize();
  button_font_small->SetPointSize(size + 4);
  button_font_large->SetPointSize(size + 6);
  mw->layout().apply_button_font();
  EXPECT_GT(group->short_row_height(), rows);
  button_font_small->SetPointSize(size - 2);
  button_font_large->SetPointSize(size);
  mw->layout().apply_button_font();
  EXPECT_EQ(rows, group->short_row_height());
}

// Every panel, text display and button the window builds holds the window's
// own peers, the channel panes and a popup's text included: a click, a key
// or a query of any of them reaches this window's parts and nothing else;
// and each peer is the part that does the work.
TEST_F(Assembly, EveryPanelHoldsTheWindowsPeers)
{
  panel_peers *peers = &mw->panels_peers();
  EXPECT_EQ(static_cast<panel_commands *>(&mw->session()), peers->commands);
  EXPECT_EQ(static_cast<main_output_control *>(&mw->panels().output_side()), peers->output);
  EXPECT_EQ(static_cast<channel_pane *>(&mw->panels().chat()), peers->channel);
  EXPECT_EQ(static_cast<input_paste *>(&mw->panels().input()), peers->input);
  EXPECT_EQ(static_cast<status_bar_redraw *>(&mw->panels().status()), peers->status_bar);
  EXPECT_NE(nullptr, dynamic_cast<window_panel_host *>(peers->window));
  // The settings are the configuration's as they stand, never a copy.
  for (int layout : {0, 1, 2})
  {
    mw->settings_store().SetCurrentLayout(layout);
    EXPECT_EQ(layout, peers->settings->current_layout());
  }
  mw->session().set_game_state(GAME_STATE_PLAYING);
  ASSERT_NE(nullptr, output());
  EXPECT_EQ(peers, &output()->peers());
  EXPECT_EQ(peers, &output()->textctrl()->peers());
  ASSERT_NE(nullptr, mw->panels().input().line());
  EXPECT_EQ(peers, &mw->panels().input().line()->peers());

  zorv_status_bar *status = dynamic_cast<zorv_status_bar *>(mw->panels().status().status_bar());
  zorv_vitals_bar *vitals = dynamic_cast<zorv_vitals_bar *>(mw->panels().status().vitals_bar());
  zorv_group_display *group = dynamic_cast<zorv_group_display *>(mw->panels().status().group_display());
  ASSERT_TRUE(status && vitals && group && status->sky_view());
  EXPECT_EQ(peers, &status->panels_peers());
  EXPECT_EQ(peers, &status->sky_view()->panels_peers());
  EXPECT_EQ(peers, &vitals->panels_peers());
  EXPECT_EQ(peers, &group->panels_peers());

  ASSERT_TRUE(mw->panels().automap().panel() && mw->panels().automap().pad());
  EXPECT_EQ(peers, &mw->panels().automap().panel()->panels_peers());
  EXPECT_EQ(peers, &mw->panels().automap().panel()->map_view().panels_peers());
  for (int i = 0; i < DIRECTION_BUTTON_COUNT; i++)
    EXPECT_EQ(peers, &mw->panels().automap().pad()->button(i)->peers());

  zorv_hint_buttons *hints = dynamic_cast<zorv_hint_buttons *>(mw->panels().chat().hints());
  zorv_fkey_manager *fkeys = dynamic_cast<zorv_fkey_manager *>(mw->panels().chat().fkeys());
  zorv_channel_window *channels = dynamic_cast<zorv_channel_window *>(mw->panels().chat().channels());
  ASSERT_TRUE(hints && fkeys && channels);
  for (int i = 0; i < HINT_BUTTON_COUNT; i++)
    EXPECT_EQ(peers, &hints->button(i)->peers());
  for (int i = 0; i < FKEY_BUTTON_COUNT; i++)
    EXPECT_EQ(peers, &fkeys->button(i)->panels_peers());
  EXPECT_EQ(peers, &channels->panels_peers());
  EXPECT_EQ(peers, &channels->blank_pane()->peers());
  tag("chdiv", "ooc");
  const char run[] = "Tarn says hello\n";
  mw->session().tags().route_received_text(run, (int)strlen(run));
  tag("chudiv", "");
  ASSERT_NE(nullptr, channels->find_channel("ooc"));
  EXPECT_EQ(peers, &channels->find_channel("ooc")->pane->peers());

  zorv_popup_manager *popups = mw->panels().status().popup_manager();
  ASSERT_NE(nullptr, popups);
  EXPECT_EQ(peers, &popups->panels_peers());
  popups->create_window("chat\nChat\n80 20\nlook\n");
  zorv_popup_window *popup = popups->find_window("chat");
  ASSERT_TRUE(popup && popup->display());
  EXPECT_EQ(peers, &popup->display()->peers());
  popups->destroy_all();
}

// A middle click over the main output pastes the primary selection where
// the player types: into the input line, at its cursor.
TEST_F(Assembly, MiddleClickOverTheOutputPastesIntoTheInputLine)
{
  mw->session().set_game_state(GAME_STATE_PLAYING);
  ASSERT_NE(nullptr, output());
  zorv_line_edit *line = mw->panels().input().line();
  ASSERT_NE(nullptr, line);
  line->SetValue("say ");
  line->SetInsertionPointEnd();
  set_clipboard_data("hello there");
  wxMouseEvent click(wxEVT_MIDDLE_DOWN);
  click.m_middleDown = true;
  click.SetEventObject(output()->textctrl());
  output()->textctrl()->mouse_handler(click);
  EXPECT_EQ("say hello there", line->GetValue());
}
