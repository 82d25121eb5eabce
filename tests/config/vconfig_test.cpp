/*
 * Tests the per-character configuration record (VConfig) by writing character files under
 * char_configs, loading them with VConfig::find_or_load, reading values back through its accessors
 * and saving them again for a text comparison. Single-field files check what out-of-range,
 * malformed and older-style values load as, and in-memory records check copying and name matching.
 * alice_file sets leaf values away from their defaults and ends with two popups, later_settings
 * adds the table's later leaves at their defaults, and one_field_file wraps one leaf in a minimal
 * record. The ConfigTest fixture provides write_char_file, read_file and file.
 */
#include <stdio.h>
#include <string.h>

#include <string>

#include "config_fixture.h"
#include "setting_table.h"
#include "xml_reader.h"

namespace {

// A popup with a plain name and positive geometry; after loading, get_popup_geometry("Inventory")
// must report width 300.
const char *popup_inventory =
    "    <single_popup_window>\n"
    "      <name>Inventory</name>\n"
    "      <x>10</x>\n"
    "      <y>20</y>\n"
    "      <width>300</width>\n"
    "      <height>200</height>\n"
    "    </single_popup_window>\n";
// Its name is written with entities, but the test looks it up as "a<b & c", so loading must
// unescape it and saving must escape it again for the saved text to match. The negative x loads as
// -5.
const char *popup_escaped =
    "    <single_popup_window>\n"
    "      <name>a&lt;b &amp; c</name>\n"
    "      <x>-5</x>\n"
    "      <y>0</y>\n"
    "      <width>0</width>\n"
    "      <height>0</height>\n"
    "    </single_popup_window>\n";

// The leaves of settings added after the file below was written: saved
// after the others, at their defaults.
std::string later_settings()
{
  std::string leaves;
  int count = 0;
  const setting_info *rows = setting_table(&count);
  // Starts one past SETTING_colorflash_enable, the last leaf alice_file spells out, so each later
  // row appears once, in table order, as its tag around its default in decimal.
  for (int i = SETTING_colorflash_enable + 1; i < count; i++)
    leaves += std::string("  <") + rows[i].tag + ">" + std::to_string(rows[i].default_value) + "</" + rows[i].tag +
              ">\n";
  return leaves;
}

// Every field away from its default, in the order the leaves are written.
// saved: as the client saves it now, with the later settings' leaves.
std::string alice_file(const char *first_popup, const char *second_popup, int saved = 0)
{
  // With saved left at 0 the later leaves are absent, so loading must accept a file without them;
  // with saved set the text is what save_char_file is expected to write.
  return std::string("<single_config>\n"
                     "  <name>Alice</name>\n"
                     "  <font>Monospace Bold 11</font>\n"
                     "  <font_size>11</font_size>\n"
                     "  <button_font>Sans 7</button_font>\n"
                     "  <button_font_size>7</button_font_size>\n"
                     "  <keypad_walking>0</keypad_walking>\n"
                     "  <url_hotlinking>0</url_hotlinking>\n"
                     "  <compact_mode>1</compact_mode>\n"
                     "  <local_echo>0</local_echo>\n"
                     "  <cmd_separator>0</cmd_separator>\n"
                     "  <cmd_pushthrough>1</cmd_pushthrough>\n"
                     "  <hint_button_enable>0</hint_button_enable>\n"
                     "  <direction_button_enable>1</direction_button_enable>\n"
                     "  <fkey_button_display>0</fkey_button_display>\n"
                     "  <button_tooltips>1</button_tooltips>\n"
                     "  <status_bar>0</status_bar>\n"
                     "  <sky_bar>0</sky_bar>\n"
                     "  <exp_display>0</exp_display>\n"
                     "  <hpbar_enable>0</hpbar_enable>\n"
                     "  <hp_display>1</hp_display>\n"
                     "  <enemy_hpbar_enable>0</enemy_hpbar_enable>\n"
                     "  <enemy_hp_display>0</enemy_hp_display>\n"
                     "  <group_status_display>2</group_status_display>\n"
                     "  <group_status_inverted_bars>0</group_status_inverted_bars>\n"
                     "  <popup_display>0</popup_display>\n"
                     "  <locking_scrollback_enable>1</locking_scrollback_enable>\n"
                     "  <mw_scrollbar_enable>0</mw_scrollbar_enable>\n"
                     "  <current_layout>0</current_layout>\n"
                     "  <current_theme>80</current_theme>\n"
                     "  <current_background_theme>90</current_background_theme>\n"
                     "  <font_colors_setting>2</font_colors_setting>\n"
                     "  <theme_bg_setting>5</theme_bg_setting>\n"
                     "  <automap_docked>0</automap_docked>\n"
                     "  <automap_display>0</automap_display>\n"
                     "  <automap_size>15</automap_size>\n"
                     "  <input_height>100</input_height>\n"
                     "  <channel_window_enable>1</channel_window_enable>\n"
                     "  <channel_window_height>40</channel_window_height>\n"
                     "  <channel_window_dupe>0</channel_window_dupe>\n"
                     "  <colorflash_enable>0</colorflash_enable>\n") +
         (saved ? later_settings() : "") + "  <popup_window_list>\n" + first_popup + second_popup +
         "  </popup_window_list>\n"
         "</single_config>\n";
}

// A character file holding one field with the given text.
std::string one_field_file(const std::string &tag, const std::string &value)
{
  // Only the name and one leaf are given, so every other value the test reads comes from the
  // record's defaults.
  return "<single_config>\n  <name>Carl</name>\n  <" + tag + ">" + value + "</" + tag + ">\n</single_config>\n";
}

}  // namespace

TEST_F(ConfigTest, CharacterFileRoundTripsEveryFieldInItsLayout)
{
  write_char_file("Alice", alice_file(popup_inventory, popup_escaped));
  VConfig *alice = VConfig::find_or_load("Alice");
  ASSERT_NE(nullptr, alice);
  EXPECT_STREQ("Monospace Bold 11", alice->font());
  EXPECT_EQ(7, alice->button_font_size());
  EXPECT_EQ(1, alice->setting(SETTING_hp_display));
  EXPECT_EQ(80, alice->setting(SETTING_current_theme));
  EXPECT_EQ(100, alice->setting(SETTING_input_height));
  // get_popup_geometry is called only after Alice's record is made current.
  settings.current_char_cfg = alice;
  EXPECT_EQ(-5, get_popup_geometry("a<b & c").x);
  EXPECT_EQ(300, get_popup_geometry("Inventory").width);
  ASSERT_TRUE(alice->save_char_file());
  // The popups' order carries no meaning.
  std::string saved = read_file(file("char_configs/Alice.cfg"));
  // Either popup order is accepted: the assertion runs only when the escaped-first order fails,
  // and its message then shows the inventory-first text.
  if (saved != alice_file(popup_escaped, popup_inventory, 1))
  {
    EXPECT_EQ(alice_file(popup_inventory, popup_escaped, 1), saved);
  }
  struct stat st;
  ASSERT_EQ(0, stat(file("char_configs").c_str(), &st));
  // Saving leaves the char_configs directory readable, writable and searchable by its owner only.
  EXPECT_EQ(0700u, st.st_mode & 0777);
}

TEST_F(ConfigTest, FreshRecordFileHasDefaultsAndEmptyLists)
{
  // A record never loaded from a file: init gives its defaults, and the name set below becomes the
  // file name Dora.cfg.
  VConfig record;
  record.init();
  record.set_name("Dora");
  ASSERT_TRUE(record.save_char_file());
  std::string text = read_file(file("char_configs/Dora.cfg"));
  // A find result of 0 means the text starts with this prefix, and the empty font leaf is what
  // init leaves.
  EXPECT_EQ(0u, text.find("<single_config>\n  <name>Dora</name>\n  <font></font>\n"));
  // Defaults are saved even though nothing set them; for example current_layout is written as 2
  // and theme_bg_setting as 3.
  EXPECT_NE(std::string::npos, text.find("  <current_layout>2</current_layout>\n"));
  EXPECT_NE(std::string::npos, text.find("  <theme_bg_setting>3</theme_bg_setting>\n"));
  EXPECT_NE(std::string::npos, text.find("  <popup_window_list>\n  </popup_window_list>\n</single_config>\n"));
}

TEST_F(ConfigTest, OutOfRangeValuesLoadAsDefaults)
{
  // Negative markers send a case to font_size() or button_font_size() instead of setting(). The
  // rows show two policies: font_size outside 3 to 150 falls back to 10 (151 gives 10), while
  // button_font_size is clamped (0 gives 3, 9000 gives 150).
  enum { FONT_SIZE = -1, BUTTON_FONT_SIZE = -2 };
  struct
  {
    const char *tag;
    const char *value;
    int setting;  // SETTING_<field>, or one of the font sizes
    int expected;
  } cases[] = {
      // The sizes a font may have, live and here: FONT_SIZE_MIN to FONT_SIZE_MAX.
      {"font_size", "2", FONT_SIZE, 10},
      {"font_size", "3", FONT_SIZE, 3},
      {"font_size", "4", FONT_SIZE, 4},
      {"font_size", "149", FONT_SIZE, 149},
      {"font_size", "151", FONT_SIZE, 10},
      {"font_size", "-5", FONT_SIZE, 10},
      {"font_size", "150", FONT_SIZE, 150},
      {"input_height", "23", SETTING_input_height, 48},
      {"input_height", "800", SETTING_input_height, 800},
      {"current_layout", "7", SETTING_current_layout, 2},
      {"current_layout", "-1", SETTING_current_layout, 0},
      {"group_status_display", "-1", SETTING_group_status_display, 0},
      {"group_status_display", "3", SETTING_group_status_display, 0},
      {"theme_bg_setting", "6", SETTING_theme_bg_setting, 3},
      {"font_colors_setting", "4", SETTING_font_colors_setting, 0},
      {"automap_size", "0", SETTING_automap_size, 9},
      {"automap_size", "400", SETTING_automap_size, 400},
      {"channel_window_height", "81", SETTING_channel_window_height, 25},
      {"keypad_walking", "3", SETTING_keypad_walking, 1},
      {"keypad_walking", "2", SETTING_keypad_walking, 0},
      {"current_theme", "77", SETTING_current_theme, 77},
      {"button_font_size", "0", BUTTON_FONT_SIZE, 3},
      {"button_font_size", "-40", BUTTON_FONT_SIZE, 3},
      {"button_font_size", "2", BUTTON_FONT_SIZE, 3},
      {"button_font_size", "3", BUTTON_FONT_SIZE, 3},
      {"button_font_size", "4", BUTTON_FONT_SIZE, 4},
      {"button_font_size", "150", BUTTON_FONT_SIZE, 150},
      {"button_font_size", "151", BUTTON_FONT_SIZE, 150},
      {"button_font_size", "9000", BUTTON_FONT_SIZE, 150},
      {"input_height", "tall", SETTING_input_height, 48},  // not a number: the default stays
      {"USE_NEW_LAYOUT", "0", SETTING_current_layout, 0},  // older files, tag in capitals
      {"use_new_layout", "5", SETTING_current_layout, 1},
      {"zmud_color_display", "1", SETTING_font_colors_setting, 2},
      {"gmud_color_display", "0", SETTING_font_colors_setting, 0},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(std::string(c.tag) + "=" + c.value);
    // Reset before each case, so the record found for Carl comes from this case's file.
    reset_system_config();
    write_char_file("Carl", one_field_file(c.tag, c.value));
    VConfig *carl = VConfig::find_or_load("Carl");
    ASSERT_NE(nullptr, carl);
    // Picks the accessor from the case's marker or SETTING_ index.
    int got = c.setting == FONT_SIZE          ? carl->font_size()
              : c.setting == BUTTON_FONT_SIZE ? carl->button_font_size()
                                              : carl->setting(c.setting);
    EXPECT_EQ(c.expected, got);
  }
}

TEST_F(ConfigTest, OlderColourTagsAndUnknownElements)
{
  // The capitalised NAME tag names the record, while the name nested inside the unknown mystery
  // element must not. The popup's unknown colour child and the list's other element are skipped.
  write_char_file("Eve",
                  "<single_config><NAME>Eve</NAME>"
                  "<bright_color_display>1</bright_color_display>"
                  "<gmud_color_display>2</gmud_color_display>"
                  "<zmud_color_display>0</zmud_color_display>"
                  "<mystery><deep><deeper>x</deeper></deep><name>Mallory</name></mystery>"
                  "<popup_window_list><single_popup_window><name>Map</name><colour>red</colour>"
                  "</single_popup_window><other><x>1</x></other></popup_window_list>"
                  "<automap_size>33</automap_size></single_config>");
  VConfig *eve = VConfig::find_or_load("Eve");
  ASSERT_NE(nullptr, eve);
  EXPECT_STREQ("Eve", eve->name());
  // The three older colour tags together load as 3.
  EXPECT_EQ(3, eve->setting(SETTING_font_colors_setting));
  EXPECT_EQ(33, eve->setting(SETTING_automap_size));
  ASSERT_EQ(1u, eve->popup_places().size());
  popup_geometry p = eve->popup_places().front();
  EXPECT_STREQ("Map", p.name);
  // The popup file gives no place or size, so it takes 48 for x and y and 0 for both sizes.
  EXPECT_EQ(48, p.x);
  EXPECT_EQ(48, p.y);
  EXPECT_EQ(0, p.width);
  EXPECT_EQ(0, p.height);
}

TEST_F(ConfigTest, CopyReplacesTextsNumbersAndPopups)
{
  VConfig a, b;
  a.init();
  b.init();
  a.set_name("A");
  a.set_setting(SETTING_input_height, 300);
  popup_geometry p = {};
  strcpy(p.name, "Who");
  p.cols = 80;
  a.keep_popup_place(p);
  b.set_name("B");
  // b already holds a popup, so the size check below shows that copy_from replaces the list rather
  // than appending to it.
  b.keep_popup_place(popup_geometry{});
  b.copy_from(&a);
  EXPECT_STREQ("A", b.name());
  // Different pointers with equal text show that the copy holds its own name rather than sharing
  // a's.
  EXPECT_NE(a.name(), b.name());
  EXPECT_EQ(300, b.setting(SETTING_input_height));
  ASSERT_EQ(1u, b.popup_places().size());
  EXPECT_STREQ("Who", b.popup_places().front().name);
  EXPECT_EQ(80, b.popup_places().front().cols);
  EXPECT_TRUE(b.has_name("A"));
  VConfig unnamed;
  // A record with no name matches both a null and an empty name.
  EXPECT_TRUE(unnamed.has_name(nullptr));
  EXPECT_TRUE(unnamed.has_name(""));
}
