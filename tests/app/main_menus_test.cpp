// The menus built without a window: each File and Help command, reached by
// its menu id, asks its peers for what the game's state calls for; the
// Popups items go to the window, the "config" tag's flashes to the panels
// and the height keys to the layout. (The commands that raise a
// confirmation dialog are the window tests'.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/window.h>

#include "color_scheme.h"
#include "config_store.h"
#include "main_menus.h"
#include "menu_ids.h"
#include "setting_effects.h"
#include "setting_menus.h"
#include "system_config.h"

namespace
{
// Records what the menus ask of every peer, in one list, in order.
class recording_peers : public menu_output,
                        public menu_panels,
                        public panel_flashes,
                        public menu_game,
                        public menu_clock,
                        public menu_window
{
 public:
  int connected = 0;
  int playing = 0;
  int browser_starts = 0;
  std::vector<std::string> done;
  std::string said;

  // No command in these rows raises a dialog: their parent is a window
  // that was never made.
  wxWindow unmade_frame;
  menu_peers peers() { return menu_peers{*this, *this, *this, *this, *this, unmade_frame, *this}; }

  void begin_system_message() override { done.push_back("begin"); }
  void say(const char *text) override { said += text; }
  void redraw_output() override { done.push_back("redraw"); }
  zorv_ansi_display *main_display() override { return nullptr; }
  void clear_channel_window() override { done.push_back("clear channels"); }
  void flash_automap() override { done.push_back("flash automap"); }
  void flash_vitals_bar() override { done.push_back("flash vitals bar"); }
  void flash_main_output() override { done.push_back("flash main output"); }
  void flash_input_window() override { done.push_back("flash input window"); }
  int is_connected() override { return connected; }
  int is_playing() override { return playing; }
  int is_creating() override { return 0; }
  void send_line(const char *text) override { done.push_back(std::string("send ") + text); }
  int client_line(const char *line, int) override
  {
    done.push_back(std::string("client ") + line);
    return 1;
  }
  void system_shutdown_handler() override { done.push_back("shutdown"); }
  int launch_pending_url(const char *url) override
  {
    done.push_back(std::string("browser ") + url);
    return browser_starts;
  }
  void popup_menu_command(int id) override { done.push_back("popup " + std::to_string(id)); }
};

// The settings' effects the menus ask for directly, in the same list as
// the peers' work; the rest do nothing.
class recording_effects final : public menu_settings,
                                public audio_switch,
                                public status_report_flag,
                                public status_settings,
                                public popup_places,
                                public map_settings,
                                public chat_settings,
                                public window_settings
{
 public:
  explicit recording_effects(std::vector<std::string> &done) : done(done) {}
  std::vector<std::string> &done;
  std::vector<std::pair<int, int>> marks;  // id, checked
  setting_receivers receivers() { return setting_receivers{*this, *this, *this, *this, *this, *this, *this}; }
  void mark_menu_item(int id, int checked) override { marks.push_back({id, checked}); }
  void enable_map_size_items(int) override {}
  int start_audio() override { return 0; }
  void stop_audio() override {}
  int is_playing() override { return 0; }
  void set_status_report_pending(int) override {}
  void show_status_bar(int) override {}
  void show_sky_view(int) override {}
  void show_vitals_bar(int) override {}
  void show_vitals_exp(int) override {}
  void show_vitals_hp(int) override {}
  void show_vitals_enemy(int) override {}
  void hide_group_display() override {}
  void popup_manager_flash_buttons() override { done.push_back("flash popup buttons"); }
  void save_popup_places() override {}
  void place_popups_from_record() override {}
  void automap_set_cell_size(int) override {}
  void show_automap() override {}
  void hint_buttons_flash() override { done.push_back("flash hint buttons"); }
  void layout_and_refresh() override { done.push_back("layout and refresh"); }
  void layout_panels() override { done.push_back("layout"); }
  void repaint() override {}
  void apply_text_font() override {}
  void apply_button_font() override {}
  void apply_scrollbar_setting() override {}
  void apply_layout() override {}
  void apply_themes(int) override {}
};

enum game_stage
{
  OFFLINE,     // not connected
  LOGGING_IN,  // connected, not playing yet
  PLAYING,
};

struct menu_case
{
  int id;
  game_stage stage;
  std::vector<std::string> done;
  const char *said;  // a part of what the output shows ("" for nothing)
};

const char *stage_name(game_stage s) { return s == OFFLINE ? "offline" : s == LOGGING_IN ? "logging in" : "playing"; }
}  // namespace

TEST(MainMenus, FileAndHelpCommandsFollowTheGameState)
{
  const menu_case cases[] = {
      {MENU_ID_CONNECT, OFFLINE, {"client connect", "redraw"}, ""},
      {MENU_ID_CONNECT, LOGGING_IN, {"begin", "redraw"}, "You are already connected to the server."},
      {MENU_ID_DISCONNECT, OFFLINE, {"begin", "redraw"}, "You are not connected to the server."},
      {MENU_ID_DISCONNECT, LOGGING_IN, {"client //disconnect", "redraw"}, ""},
      {MENU_ID_SAVE_AND_QUIT, OFFLINE, {"shutdown"}, ""},
      {MENU_ID_SAVE_AND_QUIT, LOGGING_IN, {"shutdown"}, ""},
      {MENU_ID_EXIT, OFFLINE, {"shutdown"}, ""},
      {MENU_ID_EXIT, LOGGING_IN, {"shutdown"}, ""},
      {MENU_ID_BASIC_COMMANDS, OFFLINE, {"begin", "redraw"}, "You must be connected to the server"},
      {MENU_ID_BASIC_COMMANDS, LOGGING_IN, {"begin", "redraw"}, "isn't available until after you have logged in"},
      {MENU_ID_BASIC_COMMANDS, PLAYING, {"send help"}, ""},
      {MENU_ID_MORE_COMMANDS, PLAYING, {"send help me"}, ""},
      {MENU_ID_ABOUT, OFFLINE, {"begin", "redraw"}, "Unable to retrieve server version."},
      {MENU_ID_ABOUT, LOGGING_IN, {"begin", "redraw"}, "Unable to retrieve server version."},
      {MENU_ID_ABOUT, PLAYING, {"begin", "send version", "redraw"}, "Brenmoor Client Version: "},
      {MENU_ID_CLEAR_SCROLLBACK, PLAYING, {"clear channels", "begin", "redraw"}, "Scrollback cleared."},
      {MENU_ID_POPUP_FIRST, PLAYING, {"popup " + std::to_string(MENU_ID_POPUP_FIRST)}, ""},
      {MENU_ID_POPUP_LAST, PLAYING, {"popup " + std::to_string(MENU_ID_POPUP_LAST)}, ""},
      {MENU_ID_POPUP_RESET, PLAYING, {"popup " + std::to_string(MENU_ID_POPUP_RESET)}, ""},
  };
  for (const menu_case &c : cases)
  {
    recording_peers host;
    recording_effects effects(host.done);
    zorv_system_config settings = fresh_system_config();
    config_store config(settings, effects.receivers());
    config.attach_menus(effects);
    main_menus menus(host.peers(), config, effects, effects, effects, effects);
    host.connected = c.stage != OFFLINE;
    host.playing = c.stage == PLAYING;
    EXPECT_EQ(1, menus.run_menu_command(c.id)) << c.id;
    EXPECT_EQ(c.done, host.done) << "menu id " << c.id << " " << stage_name(c.stage);
    if (*c.said)
      EXPECT_NE(std::string::npos, host.said.find(c.said)) << "menu id " << c.id << ": " << host.said;
    else
      EXPECT_EQ("", host.said) << "menu id " << c.id;
  }
}

// A web page's message is shown only when the browser started.
TEST(MainMenus, AWebPageSaysSoOnlyWhenTheBrowserStarted)
{
  for (int starts = 0; starts <= 1; starts++)
  {
    recording_peers host;
    recording_effects effects(host.done);
    zorv_system_config settings = fresh_system_config();
    config_store config(settings, effects.receivers());
    config.attach_menus(effects);
    main_menus menus(host.peers(), config, effects, effects, effects, effects);
    host.browser_starts = starts;
    EXPECT_EQ(1, menus.run_menu_command(MENU_ID_WEB_SITE));
    ASSERT_FALSE(host.done.empty());
    EXPECT_EQ(0u, host.done[0].find("browser ")) << host.done[0];
    EXPECT_NE(std::string::npos, host.done[0].find("/?vc")) << "the main page's address";
    EXPECT_EQ(starts ? 3u : 1u, host.done.size());
    EXPECT_EQ(starts != 0, !host.said.empty());
  }
}

// The game's "config" tag flashes the panel it names: the four without a
// setting of their own through the panels' flashes, the hint and popup
// buttons through the settings' effects; a word without a flash flashes
// nothing.
TEST(MainMenus, TheConfigTagFlashesThePanelItNames)
{
  const struct
  {
    const char *tag;
    const char *flash;  // nullptr: none
  } cases[] = {
      {"automap flash", "flash automap"},
      {"status_bar flash", "flash vitals bar"},
      {"main_window flash", "flash main output"},
      {"input_window flash", "flash input window"},
      {"hint_buttons flash", "flash hint buttons"},
      {"popup_buttons flash", "flash popup buttons"},
      {"status_bar enable", nullptr},
      {"main_window enable", nullptr},
      {"fkey_buttons flash", nullptr},
  };
  for (const auto &c : cases)
  {
    recording_peers host;
    recording_effects effects(host.done);
    zorv_system_config settings = fresh_system_config();
    config_store config(settings, effects.receivers());
    config.attach_menus(effects);
    main_menus menus(host.peers(), config, effects, effects, effects, effects);
    menus.panel_config().config_cmd_process(c.tag);
    std::vector<std::string> flashes;
    for (const std::string &done : host.done)
      if (done.compare(0, 6, "flash ") == 0)
        flashes.push_back(done);
    EXPECT_EQ(c.flash ? std::vector<std::string>{c.flash} : std::vector<std::string>{}, flashes) << c.tag;
  }
}

// The input line's height keys repaint the whole window after the layout;
// the channel window's only lay the panels out.
TEST(MainMenus, HeightKeysLayOutAndOnlyTheInputLinesRepaint)
{
  const struct
  {
    void (view_commands::*key)();
    const char *done;
  } cases[] = {
      {&view_commands::input_height_bigger, "layout and refresh"},
      {&view_commands::input_height_smaller, "layout and refresh"},
      {&view_commands::channel_height_bigger, "layout"},
      {&view_commands::channel_height_smaller, "layout"},
  };
  for (const auto &c : cases)
  {
    recording_peers host;
    recording_effects effects(host.done);
    zorv_system_config settings = fresh_system_config();
    config_store config(settings, effects.receivers());
    config.attach_menus(effects);
    main_menus menus(host.peers(), config, effects, effects, effects, effects);
    (menus.view().*c.key)();
    ASSERT_FALSE(host.done.empty());
    EXPECT_EQ(c.done, host.done.back());
  }
}

// Every radio item of the menus (the one table of them) stores its row's
// value in its row's setting, from a value of no item, and selects itself
// through the store; a colour scheme, whose item the click selects, is put
// in force and announced instead.
TEST(MainMenus, EveryRadioItemStoresItsValueAndSelectsItself)
{
  int count = 0;
  const setting_radio *rows = setting_radio_table(&count);
  ASSERT_GT(count, 0);
  for (int r = 0; r < count; r++)
  {
    const setting_radio &row = rows[r];
    SCOPED_TRACE(menu_id_name(row.id));
    recording_peers host;
    recording_effects effects(host.done);
    zorv_system_config settings = fresh_system_config();
    VConfig record;
    record.set_defaults();
    record.set_setting(row.setting, 99);
    settings.current_char_cfg = &record;
    config_store config(settings, effects.receivers());
    config.attach_menus(effects);
    main_menus menus(host.peers(), config, effects, effects, effects, effects);
    EXPECT_EQ(1, menus.run_menu_command(row.id));
    EXPECT_EQ(row.value, record.setting(row.setting));
    bool selected = false;
    for (const auto &mark : effects.marks)
      selected |= mark == std::pair<int, int>{row.id, 1};
    if (row.setting == SETTING_font_colors_setting)
    {
      EXPECT_FALSE(selected);
      EXPECT_STREQ(ansi_scheme_for_setting(row.value)->name, ansi_active_scheme()->name);
      EXPECT_NE(std::string::npos, host.said.find(" ansi colors.")) << host.said;
    }
    else
    {
      EXPECT_TRUE(selected);
      EXPECT_EQ("", host.said);
    }
  }
  ansi_select_scheme(0);
}
