#include <string.h>

#include <algorithm>
#include <iterator>
#include <map>

#include <string>
#include <utility>
#include <vector>

#include "color_scheme.h"
#include "config_fixture.h"
#include "config_set_aside.h"
#include "menu_ids.h"
#include "setting_menus.h"
#include "setting_table.h"
#include "settings_view.h"
#include "string_helpers.h"

using marks_t = std::vector<std::pair<int, int>>;

TEST_F(ConfigTest, WithoutARecordGettersGiveDefaultsAndSettersDoNothing)
{
  EXPECT_EQ(1, store.view().local_echo());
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
  EXPECT_TRUE(settings.current_char_cfg->popup_places().empty());
}

namespace
{
// The setting whose list of radio items holds the item, or -1 for a check item.
int radio_list_of(int item)
{
  const setting_radio *row = setting_radio_of_item(item);
  return row ? row->setting : -1;
}

// A menu bar as the marks leave it: a check item's last mark; of a radio
// list only the item selected last, as selecting one clears the others.
class menu_state final : public menu_marks
{
 public:
  std::map<int, int> items;
  void mark_menu_item(int id, int checked) override
  {
    int list = radio_list_of(id);
    if (list < 0)
    {
      items[id] = checked;
      return;
    }
    if (!checked)
      return;
    for (auto it = items.begin(); it != items.end();)
      it = radio_list_of(it->first) == list ? items.erase(it) : std::next(it);
    items[id] = 1;
  }
};

// What a fresh look at the settings marks: the menus after a restart.
std::map<int, int> marked_afresh(const settings_view &view)
{
  menu_state state;
  mark_setting_menus(view, state);
  return state.items;
}
}  // namespace

// Whatever a setter changes, the menus it leaves (its own marks, and the
// click's own mark of an item the click marks) are the menus a restart
// with the stored record shows: a radio list's new item selected, a check
// item's new state, nothing else touched. Every setting of the table, from
// a fresh record, moved to each value a menu or command gives it.
TEST_F(OwnStoreTest, SettersLeaveTheMenusARestartShows)
{
  int count = 0;
  const setting_info *rows = setting_table(&count);
  for (int i = 0; i < count; i++)
  {
    const setting_info &row = rows[i];
    std::vector<int> values = {row.low, row.high, row.default_value};
    if (row.check == SETTING_ANY)
      values = {0, 2, 40, 90};  // theme ids; one of no theme is drawn as Blue but keeps the mark before
    if (row.check == SETTING_FLAG)
      values = {!row.default_value, row.default_value, 5};
    for (int value : values)
    {
      SCOPED_TRACE(std::string(row.tag) + " = " + std::to_string(value));
      start_default();
      menu_state menu;
      menu.items = marked_afresh(store.view());
      clear_records();
      store.set(i, value);
      EXPECT_EQ(setting_stored_value(row, value), store.view().value(i));
      for (const auto &m : marks)
        menu.mark_menu_item(m.first, m.second);
      // Items the click marks itself: those check items, and the scheme's radio items.
      if (row.menu == SETTING_CLICKED || row.menu == SETTING_OWN)
        menu.mark_menu_item(row.menu_id, store.view().value(i));
      if (i == SETTING_font_colors_setting)
        menu.mark_menu_item(setting_radio_item(i, store.view().value(i)), 1);
      EXPECT_EQ(marked_afresh(store.view()), menu.items);
    }
  }
}

TEST_F(OwnStoreTest, UnchangedValuesDoNothingAtAll)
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

TEST_F(OwnStoreTest, AudioThatCannotStartIsSwitchedOffAgain)
{
  start_default();
  store.SetSystemAudio(0);
  EXPECT_EQ(1, audio_stops);
  EXPECT_EQ((marks_t{{34, 0}}), marks);
  clear_records();
  audio_starts = 0;
  store.SetSystemAudio(1);
  EXPECT_EQ(0, store.view().system_audio());
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ((std::pair<int, int>{34, 0}), marks.back());
  EXPECT_GT(reports, 0);
  // The player sees why the item unticked itself.
  zorv_text_buffer told;
  config_take_notices(&told);
  EXPECT_NE(nullptr, strstr(told.text(), "Sounds could not be started: ")) << told.text();
  EXPECT_NE(nullptr, strstr(told.text(), "Enable Sounds is off again.")) << told.text();
  clear_records();
  audio_starts = 1;
  store.SetSystemAudio(1);
  EXPECT_EQ(1, store.view().system_audio());
  EXPECT_EQ((marks_t{{34, 1}}), marks);
}

TEST_F(OwnStoreTest, VitalsBarFollowsItsThreeBarsOnlyWhilePlaying)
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
  EXPECT_EQ(2u, settings.current_char_cfg->popup_places().size());
  EXPECT_EQ(102, get_popup_geometry(long_name.c_str()).x);
  EXPECT_EQ(80, get_popup_geometry(long_name.c_str()).cols);
  EXPECT_EQ(640, get_popup_geometry("Bag").width);
  EXPECT_EQ(48, get_popup_geometry("bag").x);  // names compare with case
}

TEST_F(ConfigTest, ResetKeepsNameFontsAndPopupsAndMarksTheSettings)
{
  start_default();
  store.login_config_switch("Mo");
  VConfig *r = settings.current_char_cfg;
  r->set_font("Mono 20");
  store.SetCurrentTheme(80);
  store.SetLocalEcho(0);
  store.SetInputHeight(500);
  popup_geometry p = get_popup_geometry("Who");
  set_popup_geometry(p);
  clear_records();
  store.reset_settings();
  EXPECT_STREQ("Mo", r->name());
  EXPECT_STREQ("Mono 20", r->font());
  EXPECT_FALSE(r->popup_places().empty());
  EXPECT_EQ(1, store.view().current_theme());
  EXPECT_EQ(48, store.view().input_height());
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
  EXPECT_TRUE(seen(CONFIG_APPLY_TEXT_FONT));
  EXPECT_TRUE(seen(CONFIG_APPLY_BUTTON_FONT));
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
  // The scheme at the switch itself; once the whole record is applied the
  // menus end with its radio items and check items.
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ((std::pair<int, int>{MENU_ID_FONT_COLORS_DEFAULT, 1}), marks.front());
  std::map<int, int> last;
  for (const auto &m : marks)
    last[m.first] = m.second;
  for (std::pair<int, int> mark : marks_t{{MENU_ID_BUTTON_RED, 1},
                                          {MENU_ID_BACKGROUND_GREEN, 1},
                                          {MENU_ID_STYLE_NONE, 1},
                                          {MENU_ID_LAYOUT_EMBEDDED, 1},
                                          {MENU_ID_GROUP_OFF, 1},
                                          {MENU_ID_AUTOMAP, 0},
                                          {MENU_ID_NUMBER_PAD, 1}})
    EXPECT_EQ(mark.second, last.count(mark.first) ? last[mark.first] : -1) << mark.first;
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
  ASSERT_GE(actions.size(), 3u);
  EXPECT_EQ((std::vector<std::pair<int, int>>{
                {CONFIG_APPLY_TEXT_FONT, 0}, {CONFIG_APPLY_BUTTON_FONT, 0}, {CONFIG_APPLY_LAYOUT, 0}}),
            (std::vector<std::pair<int, int>>(actions.end() - 3, actions.end())));
  EXPECT_GT(reports, 0);
}

// What a live change shows depends on the order the sides are asked in, not
// only on what each is asked: a record applied while playing walks them in
// this one order, whichever part implements each.
TEST_F(ConfigTest, RecordAppliedWhilePlayingAsksEverySideInOneOrder)
{
  start_default();
  store.SetGroupStatusDisplay(0);
  store.SetExpDisplay(0);
  playing = 1;
  clear_records();
  store.apply_current_record();
  const settings_view &v = store.view();
  int any_bar = v.exp_display() || v.hpbar_enable() || v.enemy_hpbar_enable();
  EXPECT_EQ((std::vector<std::pair<int, int>>{{CONFIG_APPLY_THEMES, 0},
                                              {CONFIG_HIDE_GROUP_DISPLAY, 0},
                                              {CONFIG_SHOW_STATUS_BAR, v.status_bar()},
                                              {CONFIG_SHOW_SKY_VIEW, v.sky_bar()},
                                              {CONFIG_SHOW_VITALS_BAR, any_bar},
                                              {CONFIG_VITALS_ENEMY_FLAG, v.enemy_hpbar_enable()},
                                              {CONFIG_VITALS_EXP_FLAG, 0},
                                              {CONFIG_VITALS_HP_FLAG, v.hpbar_enable()},
                                              {CONFIG_LAYOUT_AND_REFRESH, 0},  // the channel window's
                                              {CONFIG_SET_AUTOMAP_SIZE, v.automap_size()},
                                              {CONFIG_ENABLE_MAP_SIZE_ITEMS, v.automap_display() ? 1 : 0},
                                              {CONFIG_SHOW_AUTOMAP, 0},
                                              {CONFIG_APPLY_SCROLLBAR, 0},
                                              {CONFIG_APPLY_LAYOUT, 0},
                                              {CONFIG_APPLY_TEXT_FONT, 0},
                                              {CONFIG_APPLY_BUTTON_FONT, 0},
                                              {CONFIG_APPLY_LAYOUT, 0}}),
            actions);
  EXPECT_EQ(2, reports);  // the themes', then the menus'
}
