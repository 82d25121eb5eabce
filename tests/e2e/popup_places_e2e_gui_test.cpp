// The real program under a window manager: a popup's place and size as the
// character's record keeps them. A popup the player closed before quitting
// opens at the next start at the size it had, start after start; a
// character switch puts the popup where the new character's record has it,
// and the quit after writes each record's own place into it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "program_session.h"
#include "test_helpers.h"

namespace
{
// Logged in as the character; the game defines the popup "who" and fills
// it; the lines of then follow.
std::string who_script(const std::string &character, const std::string &then = "")
{
  return "send ;slogin;" + character +
         ";elogin;\\n\n"
         "wait vclstatus\n"
         "send ;swindow_create;who\\nWho is here\\n30 6\\nwho\\n\\n;ewindow_create;;sappend;who;eappend;"
         "Tarn\\nMira\\nOlen\\n;tunappend;\n" +
         then + "wait never-sent\n";
}

struct place
{
  int x = 0, y = 0, width = 0, height = 0;
  std::string text() const
  {
    return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height);
  }
  bool operator==(const place &o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

// The popup's place as the record keeps it.
place record_place(program_session &s, const std::string &character)
{
  std::string xml = read_file(s.config_file("char_configs/" + character + ".cfg"));
  size_t at = xml.find("<single_popup_window>");
  place p;
  if (at == std::string::npos)
    return p;
  xml = xml.substr(at);
  p.x = atoi(config_value(xml, "x").c_str());
  p.y = atoi(config_value(xml, "y").c_str());
  p.width = atoi(config_value(xml, "width").c_str());
  p.height = atoi(config_value(xml, "height").c_str());
  return p;
}

// Ctrl+1 opens the popup once the game has made it and the script has
// reached its wait step wait_text; the popup's place on the screen once
// the program says it is done, which includes every window standing where
// it asked to be (two reads alike could be two reads before the window
// manager moved it).
int open_popup(program_session &s, const std::string &wait_text, place *shown)
{
  unsigned long popup = s.key_for_window(wait_text, "ctrl+1", "Who is here", session_seconds(15));
  if (!popup || !s.wait_sent_starting("vclwindow open who", 1, session_seconds(15)) ||
      !s.wait_idle(session_seconds(30)))
    return 0;
  return s.window_place(popup, &shown->x, &shown->y, &shown->width, &shown->height);
}
}  // namespace

// Opened and closed again before "//quit": the record keeps the size, and
// three starts in a row open the popup at the same place and size. With
// the map undocked too: its frame, framed before the popup is, must not
// lend the popup its frame's size.
TEST(PopupPlacesEndToEnd, PopupClosedBeforeQuitKeepsItsSizeStartAfterStart)
{
  for (const char *docked : {"1", "0"})
  {
    SCOPED_TRACE(std::string("automap_docked ") + docked);
    program_session s;
    ASSERT_TRUE(s.start_window_manager());
    s.write_config_file("char_configs/Tarn.cfg", std::string("<single_config>\n<name>Tarn</name>\n<automap_docked>") +
                                                     docked + "</automap_docked>\n</single_config>\n");
    place first_shown, first_record;
    for (int start = 0; start < 4; start++)
    {
      SCOPED_TRACE("start " + std::to_string(start + 1));
      ASSERT_TRUE(s.start_server(who_script("Tarn")) && s.start_program()) << s.context();
      ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
      if (docked[0] == '0')
      {
        ASSERT_TRUE(s.wait_window("Brenmoor Map", session_seconds(30)));
      }
      place shown;
      ASSERT_TRUE(open_popup(s, "never-sent", &shown)) << s.context();
      ASSERT_TRUE(s.key("ctrl+1"));
      ASSERT_TRUE(s.wait_sent_starting("vclwindow close who", 1, session_seconds(10))) << s.context();
      ASSERT_TRUE(s.wait_window_gone("Who is here", session_seconds(10)));
      ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
      place record = record_place(s, "Tarn");
      if (start == 0)
      {
        first_shown = shown;
        first_record = record;
        ASSERT_GT(record.width, shown.width) << "the record keeps the framed size: " << record.text();
        continue;
      }
      EXPECT_EQ(first_shown.text(), shown.text()) << "on the screen";
      EXPECT_EQ(first_record.text(), record.text()) << "in the record";
    }
  }
}

// Tarn's record has the popup at one place, Vesh's at another. Logged in
// as Tarn with the popup open, the game logs in as Vesh: the popup moves
// and takes Vesh's size, as a fresh start as Vesh shows it; the quit
// leaves Vesh's place in Vesh's record and Tarn's in Tarn's.
TEST(PopupPlacesEndToEnd, CharacterSwitchPlacesThePopupFromTheNewRecord)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  auto record = [](const std::string &name, const std::string &popup) {
    return "<single_config>\n<name>" + name +
           "</name>\n<popup_window_list>\n<single_popup_window>\n<name>who</name>\n" + popup +
           "</single_popup_window>\n</popup_window_list>\n</single_config>\n";
  };
  s.write_config_file("char_configs/Tarn.cfg",
                      record("Tarn", "<x>120</x>\n<y>140</y>\n<width>260</width>\n<height>150</height>\n"));
  s.write_config_file("char_configs/Vesh.cfg",
                      record("Vesh", "<x>300</x>\n<y>300</y>\n<width>300</width>\n<height>200</height>\n"));
  place tarn_record = record_place(s, "Tarn"), vesh_record = record_place(s, "Vesh");

  // A fresh start as Vesh: where Vesh's popup opens.
  ASSERT_TRUE(s.start_server(who_script("Vesh")) && s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
  place vesh_fresh;
  ASSERT_TRUE(open_popup(s, "never-sent", &vesh_fresh)) << s.context();
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  ASSERT_EQ(vesh_record.text(), record_place(s, "Vesh").text());

  ASSERT_TRUE(s.start_server(who_script("Tarn", "wait switch\nsend ;slogin;Vesh;elogin;\\n\n")) &&
              s.start_program())
      << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
  place tarn_shown;
  ASSERT_TRUE(open_popup(s, "switch", &tarn_shown)) << s.context();
  ASSERT_NE(vesh_fresh.text(), tarn_shown.text());
  ASSERT_TRUE(s.type("switch") && s.key("Return"));
  ASSERT_TRUE(s.wait_sent_starting("switch", 1, session_seconds(15))) << s.context();
  unsigned long popup = s.find_window("Who is here");
  ASSERT_TRUE(popup);
  place live;
  EXPECT_TRUE(wait_until(
      [&] { return s.window_place(popup, &live.x, &live.y, &live.width, &live.height) && live == vesh_fresh; },
      session_seconds(10)))
      << "after the switch " << live.text() << ", a fresh start as Vesh " << vesh_fresh.text();
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  EXPECT_EQ(vesh_record.text(), record_place(s, "Vesh").text());
  EXPECT_EQ(tarn_record.text(), record_place(s, "Tarn").text());
}
