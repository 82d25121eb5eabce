#include <string.h>

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

#include "color_scheme.h"
#include "config_fixture.h"
#include "config_set_aside.h"
#include "menu_ids.h"
#include "string_helpers.h"

using marks_t = std::vector<std::pair<int, int>>;

TEST_F(ConfigTest, WithoutARecordGettersGiveZeroAndSettersDoNothing)
{
  EXPECT_EQ(0, VConfig::GetLocalEcho());
  EXPECT_EQ(0, VConfig::GetFontSize());
  EXPECT_STREQ("junk", VConfig::GetFont());
  EXPECT_STREQ("junk", VConfig::GetButtonFont());
  store.SetLocalEcho(1);
  store.SetCurrentLayout(1);
  EXPECT_TRUE(marks.empty());
  EXPECT_EQ(0, reports);
  popup_geometry p = get_popup_geometry("Who");
  EXPECT_STREQ("Who", p.name);
  EXPECT_EQ(48, p.x);
  EXPECT_EQ(48, p.y);
  EXPECT_EQ(0, p.width);
  p.width = 10;
  set_popup_geometry(p);
  start_default();
  EXPECT_EQ(nullptr, system_config.current_char_cfg->popups);
}

TEST_F(ConfigTest, SettersStoreMarkAndRaiseTheStatusReport)
{
  start_default();
  struct
  {
    const char *what;
    void (config_store::*set)(int);
    int (*get)();
    int value;
    marks_t expected_marks;
    int report;
  } cases[] = {
      {"keypad", &config_store::SetKeypadWalking, VConfig::GetKeypadWalking, 0, {{29, 0}}, 0},
      {"echo", &config_store::SetLocalEcho, VConfig::GetLocalEcho, 1, {{28, 1}}, 0},  // stored and marked again
      {"separator", &config_store::SetCmdSeparator, VConfig::GetCmdSeparator, 0, {{27, 0}}, 1},
      {"tooltips", &config_store::SetButtonTooltips, VConfig::GetButtonTooltips, 1, {}, 0},
      {"colour flash", &config_store::SetColorflashEnable, VConfig::GetColorflashEnable, 0, {{25, 0}}, 1},
      {"hint buttons", &config_store::SetHintButtonEnable, VConfig::GetHintButtonEnable, 0, {{11, 0}}, 1},
      {"layout", &config_store::SetCurrentLayout, VConfig::GetCurrentLayout, 1, {{8, 1}}, 1},
      {"group horizontal", &config_store::SetGroupStatusDisplay, VConfig::GetGroupStatusDisplay, 2, {{20, 1}}, 1},
      {"theme purple", &config_store::SetCurrentTheme, VConfig::GetCurrentTheme, 80, {{52, 1}}, 1},
      {"background yellow", &config_store::SetCurrentBackgroundTheme, VConfig::GetCurrentBackgroundTheme, 0, {{38, 1}}, 1},
      {"theme not in table", &config_store::SetCurrentTheme, VConfig::GetCurrentTheme, 77, {}, 1},
      {"bubbles", &config_store::SetThemeBgSetting, VConfig::GetThemeBgSetting, 4, {{59, 1}}, 1},
      {"maze3", &config_store::SetThemeBgSetting, VConfig::GetThemeBgSetting, 5, {{58, 1}}, 1},
      {"font colours", &config_store::SetFontColorsSetting, VConfig::GetFontColorsSetting, 3, {}, 1},
      {"automap size", &config_store::SetAutomapSize, VConfig::GetAutomapSize, 21, {}, 0},
      {"channel dupe", &config_store::SetChannelWindowDupe, VConfig::GetChannelWindowDupe, 0, {}, 1},
      {"scrollbar", &config_store::SetMwScrollbarEnable, VConfig::GetMwScrollbarEnable, 0, {{30, 0}}, 0},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.what);
    clear_records();
    (store.*c.set)(c.value);
    EXPECT_EQ(c.value, c.get());
    EXPECT_EQ(c.expected_marks, marks);
    EXPECT_EQ(c.report, reports);
  }
}

TEST_F(ConfigTest, UnchangedValuesDoNothingAtAll)
{
  start_default();
  struct
  {
    const char *what;
    void (config_store::*set)(int);
    int value;
  } cases[] = {
      {"layout", &config_store::SetCurrentLayout, 2},       {"theme", &config_store::SetCurrentTheme, 1},
      {"background", &config_store::SetCurrentBackgroundTheme, 2}, {"style", &config_store::SetThemeBgSetting, 3},
      {"status bar", &config_store::SetStatusBar, 1},       {"exp bar", &config_store::SetExpDisplay, 1},
      {"group", &config_store::SetGroupStatusDisplay, 1},   {"channel", &config_store::SetChannelWindowEnable, 0},
      {"audio", &config_store::SetSystemAudio, 1},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.what);
    clear_records();
    (store.*c.set)(c.value);
    EXPECT_TRUE(marks.empty());
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(0, reports);
  }
}

TEST_F(ConfigTest, AudioThatCannotStartIsSwitchedOffAgain)
{
  start_default();
  store.SetSystemAudio(0);
  EXPECT_EQ(1, audio_stops);
  EXPECT_EQ((marks_t{{34, 0}}), marks);
  clear_records();
  audio_starts = 0;
  store.SetSystemAudio(1);
  EXPECT_EQ(0, VConfig::GetSystemAudio());
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ((std::pair<int, int>{34, 0}), marks.back());
  EXPECT_GT(reports, 0);
  // The player sees why the item unticked itself.
  zorv_text_buffer told;
  config_take_notices(&told);
  EXPECT_NE(nullptr, strstr(told.text, "Sounds could not be started: ")) << told.text;
  EXPECT_NE(nullptr, strstr(told.text, "Enable Sounds is off again.")) << told.text;
  clear_records();
  audio_starts = 1;
  store.SetSystemAudio(1);
  EXPECT_EQ(1, VConfig::GetSystemAudio());
  EXPECT_EQ((marks_t{{34, 1}}), marks);
}

TEST_F(ConfigTest, VitalsBarFollowsItsThreeBarsOnlyWhilePlaying)
{
  start_default();
  store.SetHpbarEnable(0);
  store.SetEnemyHpbarEnable(0);
  clear_records();
  store.SetExpDisplay(0);  // before login: the flag and the layout only
  EXPECT_EQ((std::vector<std::pair<int, int>>{{CONFIG_VITALS_EXP_FLAG, 0}, {CONFIG_LAYOUT_AND_REFRESH, 0}}), actions);
  playing = 1;
  store.SetExpDisplay(1);
  clear_records();
  store.SetExpDisplay(0);
  EXPECT_EQ((std::vector<std::pair<int, int>>{
                {CONFIG_VITALS_EXP_FLAG, 0}, {CONFIG_SHOW_VITALS_BAR, 0}, {CONFIG_LAYOUT_AND_REFRESH, 0}}),
            actions);
  EXPECT_EQ((marks_t{{17, 0}}), marks);
  EXPECT_EQ(1, reports);
  clear_records();
  store.SetEnemyHpbarEnable(1);
  EXPECT_EQ((std::pair<int, int>{CONFIG_SHOW_VITALS_BAR, 1}), actions.at(1));
}

TEST_F(ConfigTest, PopupGeometryByNameWithLongNamesCut)
{
  start_default();
  std::string long_name(300, 'p');
  popup_geometry p = get_popup_geometry(long_name.c_str());
  EXPECT_EQ(99u, strlen(p.name));
  for (int i = 0; i < 3; i++)  // the same long name stores into one record
  {
    p = get_popup_geometry(long_name.c_str());
    p.x = 100 + i;
    p.cols = 80;
    set_popup_geometry(p);
  }
  popup_geometry other = get_popup_geometry("Bag");
  other.width = 640;
  set_popup_geometry(other);
  int count = 0;
  for (popup_geometry *q = system_config.current_char_cfg->popups; q; q = q->next)
    count++;
  EXPECT_EQ(2, count);
  EXPECT_EQ(102, get_popup_geometry(long_name.c_str()).x);
  EXPECT_EQ(80, get_popup_geometry(long_name.c_str()).cols);
  EXPECT_EQ(640, get_popup_geometry("Bag").width);
  EXPECT_EQ(48, get_popup_geometry("bag").x);  // names compare with case
}

TEST_F(ConfigTest, ResetKeepsNameFontsAndPopupsAndMarksTheSettings)
{
  start_default();
  store.login_config_switch("Mo");
  VConfig *r = system_config.current_char_cfg;
  free_string(&r->font);
  r->font = safe_strdup("Mono 20");
  store.SetCurrentTheme(80);
  store.SetLocalEcho(0);
  store.SetInputHeight(500);
  popup_geometry p = get_popup_geometry("Who");
  set_popup_geometry(p);
  clear_records();
  store.reset_settings();
  EXPECT_STREQ("Mo", r->name);
  EXPECT_STREQ("Mono 20", r->font);
  EXPECT_NE(nullptr, r->popups);
  EXPECT_EQ(1, VConfig::GetCurrentTheme());
  EXPECT_EQ(48, VConfig::GetInputHeight());
  // local echo marked again
  EXPECT_NE(marks.end(), std::find(marks.begin(), marks.end(), std::pair<int, int>{28, 1}));
  EXPECT_EQ(std::string(ansi_scheme_for_setting(0)->name), ansi_active_scheme()->name);
}

// "Use Default Preferences" looks as a start with the defaults does: the
// themes, the colour scheme for text that arrives, the text font's line
// pitch and the layout follow the record, and every check mark with them.
TEST_F(ConfigTest, ResetAppliesTheDefaultsAsAStartDoes)
{
  start_default();
  store.login_config_switch("Mo");
  store.SetCurrentTheme(80);
  store.SetCurrentBackgroundTheme(60);
  store.SetFontColorsSetting(3);
  store.SetCompactMode(1);
  store.SetGroupStatusInvertedBars(0);
  ASSERT_STREQ(ansi_scheme_for_setting(3)->name, ansi_active_scheme()->name);
  clear_records();
  store.reset_settings();
  EXPECT_STREQ(ansi_scheme_for_setting(0)->name, ansi_active_scheme()->name);
  auto seen = [&](int effect) {
    for (const auto &a : actions)
      if (a.first == effect)
        return true;
    return false;
  };
  EXPECT_TRUE(seen(CONFIG_APPLY_THEMES));
  EXPECT_TRUE(seen(CONFIG_APPLY_WINDOW_FONTS));
  EXPECT_TRUE(seen(CONFIG_APPLY_LAYOUT));
  for (std::pair<int, int> mark : marks_t{{MENU_ID_BUTTON_BLUE, 1},
                                          {MENU_ID_BACKGROUND_RED, 1},
                                          {MENU_ID_FONT_COLORS_DEFAULT, 1},
                                          {MENU_ID_COMPACT_FONT, 0},
                                          {MENU_ID_BAR_INVERT, 1}})
    EXPECT_NE(marks.end(), std::find(marks.begin(), marks.end(), mark)) << mark.first;
}

// A character switch: the popups' places go into the record they were
// shown with before the new one is current, then come from the new one.
// Logging in again as the same character moves nothing.
TEST_F(ConfigTest, CharacterSwitchSavesPopupPlacesBeforeAndPlacesThemAfter)
{
  write_char_file("Vesh", "<single_config><name>Vesh</name><font_colors_setting>2</font_colors_setting>"
                          "<group_status_display>0</group_status_display></single_config>");
  start_default();
  store.login_config_switch("Tarn");
  popup_records.clear();
  clear_records();
  store.login_select_record("Vesh");
  EXPECT_EQ((std::vector<std::string>{"save Tarn", "place Vesh"}), popup_records);
  // The record's colour scheme is in force at once, for the text that
  // follows the login before the record is applied; once applied, its
  // group display, off, is hidden.
  EXPECT_STREQ(ansi_scheme_for_setting(2)->name, ansi_active_scheme()->name);
  store.apply_current_record();
  EXPECT_NE(actions.end(), std::find(actions.begin(), actions.end(), std::pair<int, int>{CONFIG_HIDE_GROUP_DISPLAY, 0}));
  popup_records.clear();
  store.login_config_switch("Vesh");
  EXPECT_EQ((std::vector<std::string>{"save Vesh"}), popup_records);
}

TEST_F(ConfigTest, LoginSwitchSyncsMenusFromTheRecord)
{
  write_char_file("Ned", "<single_config><name>Ned</name><current_theme>2</current_theme>"
                         "<current_background_theme>60</current_background_theme>"
                         "<theme_bg_setting>0</theme_bg_setting><current_layout>0</current_layout>"
                         "<group_status_display>0</group_status_display><automap_display>0</automap_display>"
                         "<automap_size>12</automap_size></single_config>");
  start_default();
  store.login_config_switch("Ned");
  // The scheme at the switch itself, then again with the whole record.
  marks_t expected_start = {{61, 1}, {61, 1}, {45, 1}, {40, 1}, {54, 1}, {7, 1}, {19, 1}};
  ASSERT_GE(marks.size(), expected_start.size());
  EXPECT_EQ(expected_start, marks_t(marks.begin(), marks.begin() + 7));
  bool seen_size = false, seen_disable = false;
  for (const auto &a : actions)
  {
    seen_size |= a == std::pair<int, int>{CONFIG_SET_AUTOMAP_SIZE, 12};
    seen_disable |= a == std::pair<int, int>{CONFIG_ENABLE_MAP_SIZE_ITEMS, 0};
  }
  EXPECT_TRUE(seen_size);
  EXPECT_TRUE(seen_disable);
  // The record's fonts, then its layout choice (the automap and group
  // display docked where it puts them).
  ASSERT_GE(actions.size(), 2u);
  EXPECT_EQ((std::pair<int, int>{CONFIG_APPLY_WINDOW_FONTS, 0}), actions[actions.size() - 2]);
  EXPECT_EQ((std::pair<int, int>{CONFIG_APPLY_LAYOUT, 0}), actions.back());
  EXPECT_GT(reports, 0);
}
