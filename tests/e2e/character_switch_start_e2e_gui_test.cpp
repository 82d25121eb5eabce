// The real program under a window manager: the game switches to another
// character in the middle of a session, and what that character's record
// puts in force shows as a start logged in as that character shows it,
// from the same files as they were before the session (a start from the
// files the live session saved would repeat its faults): a popup the game
// made before the switch takes the new record's font size, on the screen
// and in the file; the theme marks name the theme drawn; and a record
// that cannot be read is told where the login stands in the game's text.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "menu_ids.h"
#include "program_session.h"
#include "saved_screen_log.h"
#include "themes.h"

namespace
{
// The game's popup: thirty columns by six rows, with twelve names in it.
const char *const who_popup =
    "send ;swindow_create;who\\nWho is here\\n30 6\\nwho\\n\\n;ewindow_create;;sappend;who;eappend;"
    "Tarn\\nMira\\nOlen\\nBrisk\\nCora\\nDunmore\\nEsk\\nFallow\\nGarth\\nHale\\nIvo\\nJessa\\n;tunappend;\n";

std::string record(const std::string &name, const std::string &fields)
{
  return "<single_config>\n<name>" + name + "</name>\n" + fields + "</single_config>\n";
}

// The popup's outer size on the screen and as the record saved it.
struct popup_size
{
  int width = 0, height = 0;
  std::string saved;  // "WxH" from the character's file after the quit
  screen_shot picture;
  std::string text() const { return std::to_string(width) + "x" + std::to_string(height) + " saved " + saved; }
};

// Once the program is done: the popup's size and picture; then the quit,
// and the size the character's file keeps for it.
int popup_then_quit(program_session &s, const std::string &character, popup_size *out)
{
  unsigned long popup = s.find_window("Who is here");
  int x = 0, y = 0;
  if (!popup || !s.wait_idle(session_seconds(30)) || !s.window_place(popup, &x, &y, &out->width, &out->height))
    return 0;
  out->picture = s.shot(popup);
  if (s.quit_by_typing(session_seconds(20)) != 0)
    return 0;
  std::string file = read_file(s.config_file("char_configs/" + character + ".cfg"));
  out->saved = config_value(file, "width") + "x" + config_value(file, "height");
  return 1;
}
}  // namespace

// Tarn at the defaults; Vesh's record has another text font size (smaller,
// larger, or one past the range that falls back). The game makes its popup
// while Tarn plays and then logs in as Vesh; the player opens the popup
// before or after the switch. Its size, its picture and the size Vesh's
// file keeps are those of a start logged in as Vesh.
TEST(CharacterSwitchStartEndToEnd, PopupMadeBeforeASwitchTakesTheNewRecordsFontSize)
{
  struct row
  {
    const char *tarn_fields, *vesh_fields;
    int opened_before;
  } rows[] = {
      {"", "<font_size>12</font_size>\n", 0},
      {"", "<font_size>6</font_size>\n", 1},
      {"", "<font_size>151</font_size>\n", 0},
  };
  for (const row &r : rows)
  {
    const std::string tarn = record("Tarn", r.tarn_fields), vesh = record("Vesh", r.vesh_fields);
    SCOPED_TRACE(std::string("Tarn ") + r.tarn_fields + ", Vesh " + r.vesh_fields +
                 (r.opened_before ? ", opened before" : ", opened after"));
    popup_size live, fresh;
    {
      program_session s;
      ASSERT_TRUE(s.start_window_manager());
      s.write_config_file("char_configs/Tarn.cfg", tarn);
      s.write_config_file("char_configs/Vesh.cfg", vesh);
      ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\nwait vclstatus\n" + std::string(who_popup) +
                                 "wait switch\nsend ;slogin;Vesh;elogin;\\nVesh arrives.\\n\nwait never-sent\n") &&
                  s.start_program())
          << s.context();
      ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
      if (r.opened_before)
      {
        ASSERT_TRUE(s.key_for_window("switch", "ctrl+1", "Who is here", session_seconds(15))) << s.context();
        ASSERT_TRUE(s.wait_idle(session_seconds(30)));
      }
      else
      {
        ASSERT_TRUE(s.wait_script_handled("switch", session_seconds(15))) << s.context();
      }
      ASSERT_TRUE(s.type("switch") && s.key("Return"));
      if (r.opened_before)
      {
        ASSERT_TRUE(s.wait_script_handled("never-sent", session_seconds(15))) << s.context();
      }
      else
      {
        ASSERT_TRUE(s.key_for_window("never-sent", "ctrl+1", "Who is here", session_seconds(15))) << s.context();
      }
      ASSERT_TRUE(popup_then_quit(s, "Vesh", &live)) << s.context();
    }
    {
      program_session s;
      ASSERT_TRUE(s.start_window_manager());
      s.write_config_file("char_configs/Tarn.cfg", tarn);
      s.write_config_file("char_configs/Vesh.cfg", vesh);
      ASSERT_TRUE(s.start_server("send ;slogin;Vesh;elogin;\\n\nwait vclstatus\n" + std::string(who_popup) +
                                 "wait never-sent\n") &&
                  s.start_program())
          << s.context();
      ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
      ASSERT_TRUE(s.key_for_window("never-sent", "ctrl+1", "Who is here", session_seconds(15))) << s.context();
      ASSERT_TRUE(popup_then_quit(s, "Vesh", &fresh)) << s.context();
    }
    EXPECT_EQ(fresh.text(), live.text()) << "live, then at a start";
    if (live.picture.width == fresh.picture.width && live.picture.height == fresh.picture.height)
    {
      EXPECT_EQ(0, live.picture.changed(fresh.picture, 0, 0, fresh.picture.width, fresh.picture.height))
          << "the popup's pixels";
    }
  }
}

namespace
{
// The theme ids in the order of their items in the button and background
// colour menus.
const int menu_themes[] = {THEME_INDEX_RED,   THEME_INDEX_BROWN, THEME_INDEX_YELLOW,
                           THEME_INDEX_YGREEN, THEME_INDEX_GREEN, THEME_INDEX_CYAN,
                           THEME_INDEX_BLUE,  THEME_INDEX_PURPLE, THEME_INDEX_GREY};
const int menu_theme_count = (int)(sizeof(menu_themes) / sizeof(menu_themes[0]));

// The item a theme id is drawn as, counted from the menu's first item:
// every id that is no theme's is drawn Blue.
int drawn_item(int theme, int first)
{
  for (int i = 0; i < menu_theme_count; i++)
    if (menu_themes[i] == theme)
      return first + i;
  for (int i = 0; i < menu_theme_count; i++)
    if (menu_themes[i] == THEME_INDEX_BLUE)
      return first + i;
  return -1;
}

// The checked items among first..last in the program's answer ("id:1 id:0 ...").
std::vector<int> checked_among(const std::string &states, int first, int last)
{
  std::vector<int> out;
  std::istringstream in(states);
  int id = 0, state = 0;
  char colon = 0;
  while (in >> id >> colon >> state)
    if (state && id >= first && id <= last)
      out.push_back(id);
  return out;
}

std::string ids(const std::vector<int> &list)
{
  std::string out;
  for (int id : list)
    out += (out.empty() ? "" : " ") + std::to_string(id);
  return out;
}
}  // namespace

// From Tarn (Green buttons on a Cyan background) the game switches through
// a character for every theme id of the menus and for ids the menus do not
// have (the record takes any number): after each switch exactly one button
// and one background item are checked, those of the theme drawn. A start
// logged in as a character with ids the menus lack marks the same items.
TEST(CharacterSwitchStartEndToEnd, ThemeMarksNameTheThemeDrawnAfterEverySwitch)
{
  std::vector<int> themes(menu_themes, menu_themes + menu_theme_count);
  for (int unknown : {3, -1, 91})
    themes.push_back(unknown);
  const int count = (int)themes.size();
  // Character k: the k-th id on the buttons, the one before it on the
  // background (the last character has two unknown ids).
  auto background = [&](int k) { return themes[(k + count - 1) % count]; };
  auto theme_record = [&](int k) {
    return "<current_theme>" + std::to_string(themes[k]) + "</current_theme>\n<current_background_theme>" +
           std::to_string(background(k)) + "</current_background_theme>\n";
  };
  auto name = [](int k) { return "Vesh" + std::string(1, (char)('a' + k)); };
  const std::string tarn = record("Tarn", "<current_theme>60</current_theme>\n"
                                          "<current_background_theme>70</current_background_theme>\n");
  std::string live_unknown;  // the menus after the switch to the last character
  {
    program_session s;
    ASSERT_TRUE(s.start_window_manager());
    s.write_config_file("char_configs/Tarn.cfg", tarn);
    std::string script = "send ;slogin;Tarn;elogin;\\n\nwait vclstatus\n";
    for (int k = 0; k < count; k++)
    {
      s.write_config_file("char_configs/" + name(k) + ".cfg", record(name(k), theme_record(k)));
      script += "wait switch" + std::to_string(k) + "\nsend ;slogin;" + name(k) + ";elogin;\\n\n";
    }
    ASSERT_TRUE(s.start_server(script + "wait never-sent\n") && s.start_program()) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
    for (int k = 0; k < count; k++)
    {
      SCOPED_TRACE("switched to buttons " + std::to_string(themes[k]) + ", background " +
                   std::to_string(background(k)));
      ASSERT_TRUE(s.wait_script_handled("switch" + std::to_string(k), session_seconds(15))) << s.context();
      ASSERT_TRUE(s.type("switch" + std::to_string(k)) && s.key("Return"));
      ASSERT_TRUE(s.wait_script_handled(k + 1 < count ? "switch" + std::to_string(k + 1) : "never-sent",
                                        session_seconds(15)))
          << s.context();
      ASSERT_TRUE(s.wait_idle(session_seconds(30)));
      const std::string &states = s.last_menu_states();
      EXPECT_EQ(std::to_string(drawn_item(themes[k], MENU_ID_BUTTON_FIRST)),
                ids(checked_among(states, MENU_ID_BUTTON_FIRST, MENU_ID_BUTTON_LAST)))
          << "button colour items";
      EXPECT_EQ(std::to_string(drawn_item(background(k), MENU_ID_BACKGROUND_FIRST)),
                ids(checked_among(states, MENU_ID_BACKGROUND_FIRST, MENU_ID_BACKGROUND_LAST)))
          << "background colour items";
      if (k == count - 1)
        live_unknown = states;
    }
    ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  }
  // The last character's ids are both unknown ones: a start with the files
  // as they were, logged in as that character.
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  s.write_config_file("char_configs/Tarn.cfg", tarn);
  s.write_config_file("char_configs/" + name(count - 1) + ".cfg", record(name(count - 1), theme_record(count - 1)));
  ASSERT_TRUE(s.start_server("send ;slogin;" + name(count - 1) + ";elogin;\\n\nwait vclstatus\nwait never-sent\n") &&
              s.start_program())
      << s.context();
  ASSERT_TRUE(s.wait_script_handled("never-sent", session_seconds(15))) << s.context();
  ASSERT_TRUE(s.wait_idle(session_seconds(30)));
  EXPECT_EQ(live_unknown, s.last_menu_states()) << "the menus live, then at a start";
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}

// Vesh's file cannot be read. The game logs in as Vesh in the middle of its
// text, in one read: the main output tells of the file where the login
// stands, after the line before it and before the lines after it, whether
// the game switches to Vesh from Tarn or a start logs in as Vesh at once.
TEST(CharacterSwitchStartEndToEnd, UnreadableRecordIsToldWhereTheLoginStands)
{
  const std::string around = "send The gate creaks.\\n;slogin;Vesh;elogin;Vesh steps through.\\nThe gate shuts.\\n\n";
  struct row
  {
    const char *name;
    std::string script;
  } rows[] = {
      {"switched to", "send ;slogin;Tarn;elogin;\\n\nwait vclstatus\nwait switch\n" + around + "wait never-sent\n"},
      {"a start as", around + "wait never-sent\n"},
  };
  for (const row &r : rows)
  {
    SCOPED_TRACE(r.name);
    program_session s;
    s.write_config_file("char_configs/Tarn.cfg", record("Tarn", ""));
    s.write_config_file("char_configs/Vesh.cfg", "<single_config>\n<name>Vesh</name>\n<font_size>12</fo");
    ASSERT_TRUE(s.start_server(r.script) && s.start_program()) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
    if (r.script.find("wait switch") != std::string::npos)
    {
      ASSERT_TRUE(s.wait_script_handled("switch", session_seconds(15))) << s.context();
      ASSERT_TRUE(s.type("switch") && s.key("Return"));
    }
    ASSERT_TRUE(s.wait_script_handled("never-sent", session_seconds(15))) << s.context();
    std::string text = screen_text(s);
    size_t before = text.find("The gate creaks."), notice = text.find("could not be read"),
           after = text.find("Vesh steps through.");
    ASSERT_NE(std::string::npos, before) << text;
    ASSERT_NE(std::string::npos, notice) << text;
    ASSERT_NE(std::string::npos, after) << text;
    EXPECT_LT(before, notice) << text;
    EXPECT_LT(notice, after) << text;
    EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  }
}
