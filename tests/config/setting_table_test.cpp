// Rules that hold for every setting of the table, walked over the table
// itself: a setting added to it is covered without a line here.
#include <limits.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config_fixture.h"
#include "menu_ids.h"
#include "setting_table.h"
#include "xml_writer.h"

namespace
{
struct text_writer final : zorv_xml_writer
{
  std::string text;
  void write_text(const char *t) override { text += t; }
};

std::string record_text(const VConfig &record)
{
  text_writer writer;
  record.write_xml(&writer);
  return writer.text;
}

// A valid value other than the default: what a player could have chosen.
int other_value(const setting_info &row)
{
  switch (row.check)
  {
    case SETTING_FLAG: return row.default_value ? 0 : 1;
    case SETTING_RANGE:
    case SETTING_CLAMP: return row.default_value == row.high ? row.low : row.high;
    default: return row.default_value + 37;
  }
}

// Each value a file may hold that the row does not keep, with what is kept.
struct refused
{
  int stored, kept;
};

std::vector<refused> refused_values(const setting_info &row)
{
  switch (row.check)
  {
    case SETTING_FLAG: return {{2, 0}, {3, 1}, {-1, 1}, {-2, 0}};
    case SETTING_RANGE: return {{row.low - 1, row.fallback}, {row.high + 1, row.fallback}, {-1000000, row.fallback}};
    case SETTING_CLAMP: return {{row.low - 1, row.low}, {row.high + 1, row.high}, {-1000000, row.low}};
    default: return {{-1000000, -1000000}, {1000000, 1000000}};
  }
}

std::string one_leaf_file(const char *name, const char *tag, int value)
{
  return std::string("<single_config>\n  <name>") + name + "</name>\n  <" + tag + ">" + std::to_string(value) +
         "</" + tag + ">\n</single_config>\n";
}
}  // namespace

// A fresh record's file carries every row's default under the row's leaf
// name, and the leaf's name finds the row.
TEST_F(ConfigTest, EverySettingStartsAtItsTableDefault)
{
  VConfig fresh;
  fresh.init();
  std::string text = record_text(fresh);
  int count = 0;
  const setting_info *rows = setting_table(&count);
  ASSERT_EQ(SETTING_COUNT, count);
  for (int i = 0; i < count; i++)
  {
    SCOPED_TRACE(rows[i].tag);
    EXPECT_EQ(i, (int)(setting_row_by_tag(rows[i].tag) - rows));
    EXPECT_EQ(rows[i].default_value, setting_checked_value(rows[i], rows[i].default_value)) << "default out of range";
    std::string leaf = std::string("  <") + rows[i].tag + ">" + std::to_string(rows[i].default_value) + "</" +
                       rows[i].tag + ">\n";
    EXPECT_NE(std::string::npos, text.find(leaf));
  }
}

// Every setting moved off its default survives a save and a load through
// the character's file, the others stay as they were, and saving the loaded
// record writes the very same bytes.
TEST_F(ConfigTest, EverySettingRoundTripsThroughItsFile)
{
  int count = 0;
  const setting_info *rows = setting_table(&count);
  for (int i = 0; i < count; i++)
  {
    SCOPED_TRACE(rows[i].tag);
    reset_system_config();
    std::string name = std::string("Round") + (char)('a' + i % 26) + (char)('a' + i / 26);
    VConfig record;
    record.init();
    record.set_name(name.c_str());
    record.set_setting(i, other_value(rows[i]));
    ASSERT_TRUE(record.save_char_file());
    std::string saved = read_file(file("char_configs/" + name + ".cfg"));
    EXPECT_EQ(record_text(record), saved);
    VConfig *loaded = VConfig::find_or_load(name.c_str());
    ASSERT_NE(nullptr, loaded);
    for (int j = 0; j < count; j++)
      EXPECT_EQ(record.setting(j), loaded->setting(j)) << rows[j].tag;
    EXPECT_EQ(saved, record_text(*loaded));
    ASSERT_TRUE(loaded->save_char_file());
    EXPECT_EQ(saved, read_file(file("char_configs/" + name + ".cfg")));
  }
}

// A file holding a value outside a row's range loads as the row's check
// says: a flag keeps bit 0, a range falls back, a clamp holds the bound.
TEST_F(ConfigTest, EverySettingRefusesOrClampsValuesOutsideItsRange)
{
  int count = 0;
  const setting_info *rows = setting_table(&count);
  int file_number = 0;
  for (int i = 0; i < count; i++)
    for (const refused &r : refused_values(rows[i]))
    {
      SCOPED_TRACE(std::string(rows[i].tag) + " = " + std::to_string(r.stored));
      reset_system_config();
      std::string name = "Range" + std::to_string(file_number++);
      write_char_file(name, one_leaf_file(name.c_str(), rows[i].tag, r.stored));
      VConfig *loaded = VConfig::find_or_load(name.c_str());
      ASSERT_NE(nullptr, loaded);
      EXPECT_EQ(r.kept, loaded->setting(i));
      // The bounds themselves are kept.
      if (rows[i].check == SETTING_RANGE || rows[i].check == SETTING_CLAMP)
      {
        EXPECT_EQ(rows[i].low, setting_checked_value(rows[i], rows[i].low));
        EXPECT_EQ(rows[i].high, setting_checked_value(rows[i], rows[i].high));
      }
    }
}

// Each setter stores through the one row, marks the row's check item when
// the row says the setter does, raises the status report exactly for the
// settings the report carries, and "if changed" rows do nothing at all for
// the value already held.
TEST_F(OwnStoreTest, EverySetterFollowsItsRow)
{
  int count = 0;
  const setting_info *rows = setting_table(&count);
  for (int i = 0; i < count; i++)
  {
    SCOPED_TRACE(rows[i].tag);
    VConfig *r = start_default();
    int value = other_value(rows[i]);
    clear_records();
    store.set(i, value);
    EXPECT_EQ(value, r->setting(i));
    EXPECT_EQ(rows[i].report, reports);
    int marked = 0;
    for (const auto &mark : marks)
      marked += mark.first == rows[i].menu_id && rows[i].menu_id;
    EXPECT_EQ(rows[i].menu == SETTING_CHECK || rows[i].menu == SETTING_KEPT ? 1 : 0, marked);
    for (const auto &mark : marks)
      if (rows[i].menu_id && mark.first == rows[i].menu_id)
      {
        EXPECT_EQ(value, mark.second);
      }
    clear_records();
    store.set(i, value);
    if (rows[i].when == SETTING_IF_CHANGED)
    {
      EXPECT_TRUE(marks.empty());
      EXPECT_TRUE(actions.empty());
      EXPECT_EQ(0, reports);
    }
    else
    {
      EXPECT_EQ(rows[i].report, reports);
    }
  }
}

// The menu sync after a login marks every check item once, each with the
// record's value: those a setter keeps too, so that a switch to another
// character never leaves the marks of the one before.
TEST_F(OwnStoreTest, MenuSyncMarksEveryCheckItemFromTheRecord)
{
  VConfig *r = start_default();
  int count = 0;
  const setting_info *rows = setting_table(&count);
  for (int i = 0; i < count; i++)
    r->set_setting(i, other_value(rows[i]));
  clear_records();
  store.sync_setting_menus();
  for (int i = 0; i < count; i++)
  {
    if (!rows[i].menu_id)
      continue;
    SCOPED_TRACE(rows[i].tag);
    int seen = 0;
    for (const auto &mark : marks)
      if (mark.first == rows[i].menu_id)
      {
        seen++;
        EXPECT_EQ(r->setting(i), mark.second);
      }
    EXPECT_EQ(1, seen);
  }
}

// The table's own columns agree: a check item has an id that names a menu
// id, a toggle command exactly when the table's toggle runs it, and no two
// rows share an id or a command.
TEST(SettingTable, ColumnsAgree)
{
  int count = 0;
  const setting_info *rows = setting_table(&count);
  for (int i = 0; i < count; i++)
  {
    SCOPED_TRACE(rows[i].tag);
    EXPECT_EQ(rows[i].menu != SETTING_NO_MENU, rows[i].menu_id != 0);
    if (rows[i].menu_id)
    {
      EXPECT_NE(nullptr, menu_id_name(rows[i].menu_id));
    }
    int toggled = rows[i].menu == SETTING_CHECK || rows[i].menu == SETTING_KEPT || rows[i].menu == SETTING_CLICKED;
    EXPECT_EQ(toggled, rows[i].command != nullptr);
    if (rows[i].menu != SETTING_NO_MENU)
    {
      EXPECT_EQ(SETTING_FLAG, rows[i].check) << "a check item shows a flag";
    }
    for (int j = 0; j < i; j++)
    {
      if (rows[i].menu_id)
      {
        EXPECT_NE(rows[j].menu_id, rows[i].menu_id) << rows[j].tag;
      }
      if (rows[i].command && rows[j].command)
      {
        EXPECT_STRNE(rows[j].command, rows[i].command) << rows[j].tag;
      }
      EXPECT_STRNE(rows[j].tag, rows[i].tag);
      EXPECT_STRNE(rows[j].name, rows[i].name);
    }
  }
  EXPECT_EQ(nullptr, setting_at(-1));
  EXPECT_EQ(nullptr, setting_at(SETTING_COUNT));
  EXPECT_EQ(nullptr, setting_row_by_tag("font_size"));
  EXPECT_EQ(nullptr, setting_row_by_tag(nullptr));
}

namespace
{
// The values a caller may hand a setter: the row's own, its bounds and
// just past them, the far ends of an int.
std::vector<int> offered_values(const setting_info &row)
{
  std::vector<int> values = {other_value(row), row.default_value, 2, -1, INT_MIN, INT_MAX};
  if (row.check == SETTING_RANGE || row.check == SETTING_CLAMP)
    for (int v : {row.low, row.high, row.low - 1, row.high + 1, row.high + 4})
      values.push_back(v);
  return values;
}
}  // namespace

// Whatever a setter is handed, the value in force is the one a restart
// reads back from the saved file: an input height grown past its range
// stops at the top of it, not at a value the next start refuses.
TEST_F(ConfigTest, EverySetterKeepsWhatARestartReadsBack)
{
  int count = 0;
  const setting_info *rows = setting_table(&count);
  const std::string name = "Live";
  for (int i = 0; i < count; i++)
    for (int offered : offered_values(rows[i]))
    {
      SCOPED_TRACE(std::string(rows[i].tag) + " set to " + std::to_string(offered));
      reset_system_config();
      unlink(file("char_configs/" + name + ".cfg").c_str());
      start_default();
      store.login_config_switch(name.c_str());
      VConfig *live = settings.current_char_cfg;
      ASSERT_STREQ(name.c_str(), live->name());
      store.set(i, offered);
      int in_force = live->setting(i);
      if (rows[i].check == SETTING_RANGE || rows[i].check == SETTING_CLAMP)
      {
        EXPECT_EQ(std::min(std::max(offered, rows[i].low), rows[i].high), in_force);
      }
      ASSERT_TRUE(live->save_char_file());
      reset_system_config();
      VConfig *restarted = VConfig::find_or_load(name.c_str());
      ASSERT_NE(nullptr, restarted);
      EXPECT_EQ(in_force, restarted->setting(i));
    }
}

namespace
{
// The panels a row shows while playing, and the effect that shows each.
struct shown_panel
{
  int effect;    // the row's setting_effect
  int recorded;  // the recorded action that shows it, or sets its bar
};
const shown_panel shown_panels[] = {{SETTING_EFFECT_STATUS_BAR, CONFIG_SHOW_STATUS_BAR},
                                    {SETTING_EFFECT_SKY_VIEW, CONFIG_SHOW_SKY_VIEW},
                                    {SETTING_EFFECT_VITALS_EXP, CONFIG_VITALS_EXP_FLAG},
                                    {SETTING_EFFECT_VITALS_HP, CONFIG_VITALS_HP_FLAG},
                                    {SETTING_EFFECT_VITALS_ENEMY, CONFIG_VITALS_ENEMY_FLAG}};

// The last value each action was given, -1 when it never was.
int last_value(const std::vector<std::pair<int, int>> &actions, int action)
{
  int value = -1;
  for (const auto &a : actions)
    if (a.first == action)
      value = a.second;
  return value;
}
}  // namespace

// While playing, the menu sync after a switch and "Use Default
// Preferences" leave each panel a login shows from the record (the status
// bar, the sky view, the vitals bar and its three bars) as the record has
// it, from every mixture of them on and off.
TEST_F(ConfigTest, MenuSyncWhilePlayingShowsEveryPanelAsALoginDoes)
{
  int count = 0;
  const setting_info *rows = setting_table(&count);
  std::vector<std::pair<int, int>> panels;  // row, recorded action
  for (int i = 0; i < count; i++)
    for (const shown_panel &p : shown_panels)
      if (rows[i].effect == p.effect)
        panels.push_back({i, p.recorded});
  ASSERT_EQ(sizeof(shown_panels) / sizeof(shown_panels[0]), panels.size());
  const int mixtures = 1 << panels.size();
  for (int reset = 0; reset <= 1; reset++)
    for (int mix = 0; mix < mixtures; mix++)
    {
      SCOPED_TRACE((reset ? "reset from mixture " : "sync of mixture ") + std::to_string(mix));
      reset_system_config();
      start_default();
      store.login_config_switch("Mix");
      VConfig *r = settings.current_char_cfg;
      for (size_t k = 0; k < panels.size(); k++)
        r->set_setting(panels[k].first, (mix >> k) & 1);
      playing = 1;
      clear_records();
      if (reset)
        store.reset_settings();
      else
        store.sync_setting_menus();
      int any_vitals = 0;
      for (const auto &p : panels)
      {
        int wanted = r->setting(p.first);
        EXPECT_EQ(wanted, last_value(actions, p.second)) << rows[p.first].tag;
        if (rows[p.first].effect >= SETTING_EFFECT_VITALS_EXP && rows[p.first].effect <= SETTING_EFFECT_VITALS_ENEMY)
          any_vitals |= wanted;
      }
      EXPECT_EQ(any_vitals, last_value(actions, CONFIG_SHOW_VITALS_BAR));
      playing = 0;
    }
}
