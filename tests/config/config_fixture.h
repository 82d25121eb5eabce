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
  CONFIG_SHOW_CHANNEL_WINDOW,
  CONFIG_SET_AUTOMAP_SIZE,
  CONFIG_ENABLE_MAP_SIZE_ITEMS,
  CONFIG_SHOW_AUTOMAP,
  CONFIG_APPLY_WINDOW_FONTS,
  CONFIG_FLASH_HINT_BUTTONS,
  CONFIG_FLASH_POPUP_BUTTONS,
  CONFIG_SAVE_POPUP_PLACES,
  CONFIG_PLACE_POPUPS_FROM_RECORD,
};

class ConfigTest;

// Stands in for the main window as the receiver of the setters' effects.
class recording_effects final : public setting_effects
{
 public:
  explicit recording_effects(ConfigTest &test) : test(test) {}
  void mark_menu_item(int id, int checked) override;
  void raise_status_report() override;
  int is_playing() override;
  int start_audio() override;
  void stop_audio() override;
  void glyph_font_changed(zorv_glyph_font *) override {}
  void layout_and_refresh() override { note(CONFIG_LAYOUT_AND_REFRESH, 0); }
  void apply_text_font() override { note(CONFIG_APPLY_TEXT_FONT, 0); }
  void apply_window_fonts() override { note(CONFIG_APPLY_WINDOW_FONTS, 0); }
  void show_status_bar(int on) override { note(CONFIG_SHOW_STATUS_BAR, on); }
  void show_sky_view(int on) override { note(CONFIG_SHOW_SKY_VIEW, on); }
  void set_vitals_exp(int on) override { note(CONFIG_VITALS_EXP_FLAG, on); }
  void set_vitals_hp(int on) override { note(CONFIG_VITALS_HP_FLAG, on); }
  void set_vitals_enemy(int on) override { note(CONFIG_VITALS_ENEMY_FLAG, on); }
  void show_vitals_bar(int on) override { note(CONFIG_SHOW_VITALS_BAR, on); }
  void hide_group_display() override { note(CONFIG_HIDE_GROUP_DISPLAY, 0); }
  void apply_scrollbar() override { note(CONFIG_APPLY_SCROLLBAR, 0); }
  void repaint() override { note(CONFIG_REPAINT, 0); }
  void apply_layout() override { note(CONFIG_APPLY_LAYOUT, 0); }
  void apply_themes(int rebuild) override { note(CONFIG_APPLY_THEMES, rebuild); }
  void show_channel_window(int on) override { note(CONFIG_SHOW_CHANNEL_WINDOW, on); }
  void set_automap_size(int size) override { note(CONFIG_SET_AUTOMAP_SIZE, size); }
  void enable_map_size_items(int on) override { note(CONFIG_ENABLE_MAP_SIZE_ITEMS, on); }
  void show_automap(int on) override { note(CONFIG_SHOW_AUTOMAP, on); }
  void flash_hint_buttons() override { note(CONFIG_FLASH_HINT_BUTTONS, 0); }
  void flash_popup_buttons() override { note(CONFIG_FLASH_POPUP_BUTTONS, 0); }
  void save_popup_places() override;
  void place_popups_from_record() override;

 private:
  void note(int effect, int value);
  ConfigTest &test;
};

// A private configuration directory under a fresh HOME, an empty system
// configuration, and a receiver that records what the setters asked for.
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
    VConfig *r = system_config.current_char_cfg;
    return r && r->name ? r->name : "";
  }

 protected:
  temp_dir home;
  std::string dir;
  recording_effects recorder{*this};
  config_store store{recorder};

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
  VConfig *start_default()
  {
    VConfig::setup_default_config("");
    return system_config.current_char_cfg;
  }
};

inline void recording_effects::mark_menu_item(int id, int checked) { test.marks.push_back({id, checked}); }
inline void recording_effects::raise_status_report() { test.reports++; }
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
