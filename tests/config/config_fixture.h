#ifndef TESTS_CONFIG_CONFIG_FIXTURE_H
#define TESTS_CONFIG_CONFIG_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "config_dir.h"
#include "config_store.h"
#include "system_config.h"
#include "test_helpers.h"
#include "vconfig.h"

// The effects a setter asks for, as the recorder writes them down.
enum recorded_effect
{
  CONFIG_LAYOUT_AND_REFRESH,
  CONFIG_APPLY_TEXT_FONT,
  CONFIG_SHOW_STATUS_BAR,
  CONFIG_SHOW_SKY_VIEW,
  CONFIG_VITALS_EXP_FLAG,
  CONFIG_VITALS_HP_FLAG,
  CONFIG_VITALS_ENEMY_FLAG,
  CONFIG_SHOW_VITALS_BAR,
  CONFIG_HIDE_GROUP_DISPLAY,
  CONFIG_APPLY_SCROLLBAR,
  CONFIG_REPAINT,
  CONFIG_APPLY_LAYOUT,
  CONFIG_APPLY_THEMES,
  CONFIG_SET_AUTOMAP_SIZE,
  CONFIG_ENABLE_MAP_SIZE_ITEMS,
  CONFIG_SHOW_AUTOMAP,
  CONFIG_APPLY_BUTTON_FONT,
  CONFIG_FLASH_HINT_BUTTONS,
  CONFIG_FLASH_POPUP_BUTTONS,
};

class ConfigTest;

// Stands in for every receiver of the setters' effects at once, so one
// list shows their order across the sides.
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
  explicit recording_effects(ConfigTest &test) : test(test) {}
  setting_receivers receivers() { return setting_receivers{*this, *this, *this, *this, *this, *this, *this}; }

  void mark_menu_item(int id, int checked) override;
  void enable_map_size_items(int on) override { note(CONFIG_ENABLE_MAP_SIZE_ITEMS, on); }
  int start_audio() override;
  void stop_audio() override;
  int is_playing() override;
  void set_status_report_pending(int value) override;
  void show_status_bar(int on) override { note(CONFIG_SHOW_STATUS_BAR, on); }
  void show_sky_view(int on) override { note(CONFIG_SHOW_SKY_VIEW, on); }
  void show_vitals_bar(int on) override { note(CONFIG_SHOW_VITALS_BAR, on); }
  void show_vitals_exp(int on) override { note(CONFIG_VITALS_EXP_FLAG, on); }
  void show_vitals_hp(int on) override { note(CONFIG_VITALS_HP_FLAG, on); }
  void show_vitals_enemy(int on) override { note(CONFIG_VITALS_ENEMY_FLAG, on); }
  void hide_group_display() override { note(CONFIG_HIDE_GROUP_DISPLAY, 0); }
  void popup_manager_flash_buttons() override { note(CONFIG_FLASH_POPUP_BUTTONS, 0); }
  void save_popup_places() override;
  void place_popups_from_record() override;
  void automap_set_cell_size(int size) override { note(CONFIG_SET_AUTOMAP_SIZE, size); }
  void show_automap() override { note(CONFIG_SHOW_AUTOMAP, 0); }
  void hint_buttons_flash() override { note(CONFIG_FLASH_HINT_BUTTONS, 0); }
  void layout_and_refresh() override { note(CONFIG_LAYOUT_AND_REFRESH, 0); }
  // No setting lays the panels out without the repaint: the menus ask it.
  void layout_panels() override { ADD_FAILURE() << "a setting asked for a layout without the repaint"; }
  void repaint() override { note(CONFIG_REPAINT, 0); }
  void apply_text_font() override { note(CONFIG_APPLY_TEXT_FONT, 0); }
  void apply_button_font() override { note(CONFIG_APPLY_BUTTON_FONT, 0); }
  void apply_scrollbar_setting() override { note(CONFIG_APPLY_SCROLLBAR, 0); }
  void apply_layout() override { note(CONFIG_APPLY_LAYOUT, 0); }
  void apply_themes(int rebuild) override { note(CONFIG_APPLY_THEMES, rebuild); }

 private:
  void note(int effect, int value);
  ConfigTest &test;
};

// A private configuration directory under a fresh HOME, an empty store of
// settings, and a receiver that records what the setters asked for. The
// store is the program's one, which the file functions (load, save) and
// the logins fill with the character records; OwnStoreTest below gives the
// store under test one of its own.
class ConfigTest : public ::testing::Test
{
 public:
  std::vector<std::pair<int, int>> marks;    // menu id, checked
  std::vector<std::pair<int, int>> actions;  // panel action, value
  int reports = 0;
  int playing = 0;
  int audio_starts = 1;
  int audio_stops = 0;
  std::vector<std::string> popup_records;  // "save Name", "place Name"

  std::string current_name() const
  {
    VConfig *r = settings.current_char_cfg;
    return r && r->name() ? r->name() : "";
  }

 protected:
  ConfigTest() : ConfigTest(system_config) {}
  explicit ConfigTest(zorv_system_config &settings) : settings(settings) { store.attach_menus(recorder); }

  // The store of settings the configuration store changes and its view reads.
  zorv_system_config &settings;
  temp_dir home;
  std::string dir;
  recording_effects recorder{*this};
  config_store store{settings, recorder.receivers()};

  void SetUp() override
  {
    setenv("HOME", home.path().c_str(), 1);
    ASSERT_TRUE(zorv_client_set_up_config_directory("Brenmoor"));
    dir = home.path() + "/.Brenmoor";
    ASSERT_EQ(dir, zorv_client_get_config_directory());
    reset_system_config();
  }

  void TearDown() override { reset_system_config(); }

  void clear_records()
  {
    marks.clear();
    actions.clear();
    reports = 0;
  }

  std::string file(const std::string &name) const { return dir + "/" + name; }

  void write_char_file(const std::string &name, const std::string &text)
  {
    mkdir((dir + "/char_configs").c_str(), 0700);
    write_file(file("char_configs/" + name + ".cfg"), text);
  }

  // A current record, as start-up leaves one.
  virtual VConfig *start_default()
  {
    VConfig::setup_default_config("");
    return settings.current_char_cfg;
  }
};

// The store of settings of a test's own, fresh as the program's is before
// the system file is read, with a record of its own once start_default()
// made it current.
class own_settings_store
{
 protected:
  zorv_system_config own_settings = fresh_system_config();
  VConfig own_record;
};

// The view, the setters and their effects over a store of the test's own:
// nothing of the program's store is read or changed. Logins and the file
// functions work on the program's store, so their tests use ConfigTest.
class OwnStoreTest : private own_settings_store, public ConfigTest
{
 protected:
  OwnStoreTest() : ConfigTest(own_settings) {}

  VConfig *start_default() override
  {
    own_record.init();
    own_settings.current_char_cfg = &own_record;
    return &own_record;
  }
};

inline void recording_effects::mark_menu_item(int id, int checked) { test.marks.push_back({id, checked}); }
inline void recording_effects::set_status_report_pending(int value) { test.reports += value != 0; }
inline int recording_effects::is_playing() { return test.playing; }
inline int recording_effects::start_audio() { return test.audio_starts; }
inline void recording_effects::stop_audio() { test.audio_stops++; }
// Notes the record current at the time, by name: the save must reach the
// record the popups were shown with, the places come from the new one.
inline void recording_effects::save_popup_places() { test.popup_records.push_back("save " + test.current_name()); }
inline void recording_effects::place_popups_from_record()
{
  test.popup_records.push_back("place " + test.current_name());
}
inline void recording_effects::note(int effect, int value) { test.actions.push_back({effect, value}); }

#endif
