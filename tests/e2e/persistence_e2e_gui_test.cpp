// The real program against the loopback test game server, twice with the
// same HOME: settings changed by the game's "config" tag and by a shortcut key are
// written when the player types "//quit", and the next start reads them
// back; the client identifier stays the same; an audio output that cannot
// be opened is recorded as off (no audio device exists under the test X
// server).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "game_scripts.h"
#include "program_session.h"
#include "test_game_server.h"
#include "test_helpers.h"

namespace
{
std::vector<std::string> lines_starting(const std::vector<std::string> &lines, const std::string &prefix)
{
  std::vector<std::string> out;
  for (const std::string &line : lines)
    if (line.rfind(prefix, 0) == 0)
      out.push_back(line);
  return out;
}
}  // namespace

TEST(PersistenceEndToEnd, SettingsAndIdentifierSurviveQuitAndRestart)
{
  program_session s;
  // First run: the game turns the hint buttons off, Ctrl+M the automap;
  // then the player quits.
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\n"
                             "wait vclstatus\n"
                             "send ;sconfig;HINT_BUTTONS Disable;econfig;\n"
                             "wait never-sent\n"))
      << s.context();
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 2, session_seconds(30))) << s.context();
  ASSERT_TRUE(s.key("ctrl+m"));
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  std::vector<std::string> first = s.sent_lines();

  // The files exist and hold the changes.
  std::string system_file = read_file(s.config_file("brenmoor.cfg"));
  std::string record_file = read_file(s.config_file("char_configs/Tarn.cfg"));
  EXPECT_NE(std::string::npos, system_file.find("<system_audio_enable>0</system_audio_enable>")) << system_file;
  EXPECT_NE(std::string::npos, record_file.find("<hint_button_enable>0</hint_button_enable>")) << record_file;
  EXPECT_NE(std::string::npos, record_file.find("<automap_display>0</automap_display>")) << record_file;

  // Second run with the same HOME.
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\nwait never-sent\n")) << s.context();
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  std::vector<std::string> second = s.sent_lines();

  // The same identification line both times.
  std::vector<std::string> id1 = lines_starting(first, "_vClient ");
  std::vector<std::string> id2 = lines_starting(second, "_vClient ");
  ASSERT_EQ(1u, id1.size()) << s.context();
  ASSERT_EQ(1u, id2.size()) << s.context();
  EXPECT_EQ(id1[0], id2[0]);

  // Audio off from the first report on; after the restart the hint buttons
  // are still off.
  std::vector<std::string> reports1 = status_reports(first);
  std::vector<std::string> reports2 = status_reports(second);
  ASSERT_GE(reports1.size(), 2u);
  ASSERT_GE(reports2.size(), 1u);
  EXPECT_EQ("0", status_field(reports1[0], "system_audio")) << reports1[0];
  EXPECT_EQ("1", status_field(reports1[0], "hint_button_enable")) << reports1[0];
  EXPECT_EQ("0", status_field(reports2[0], "system_audio")) << reports2[0];
  EXPECT_EQ("0", status_field(reports2[0], "hint_button_enable")) << reports2[0];
}

namespace
{
struct place
{
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const place &o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

std::string describe(const place &p)
{
  return std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(p.width) + "x" +
         std::to_string(p.height);
}

// Ctrl+1 opens the first popup, once the game has made it; its window once
// it is on the screen.
unsigned long open_chat(program_session &s)
{
  return s.key_for_window("never-sent", "ctrl+1", "Chat", session_seconds(15));
}

int wait_place(program_session &s, unsigned long window, const place &want, place *seen)
{
  return wait_until(
      [&] {
        return s.window_place(window, &seen->x, &seen->y, &seen->width, &seen->height) && *seen == want;
      },
      session_seconds(5));
}

char status_bar_flag(const std::string &report) { return report.size() > 15 ? report[15] : '?'; }
}  // namespace

// A setting changed by a menu click and a popup window moved and resized by
// the player are in the record after "//quit", and the next start with the
// same HOME brings both back: the status report still says the status bar
// is off, and the popup opens where the player left it, at that size. A
// window manager runs, as on a player's desktop: it places a window it maps
// where it likes unless the program insists.
TEST(PersistenceEndToEnd, MenuChoiceAndPopupPlaceSurviveQuitAndRestart)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  ASSERT_TRUE(s.start_server(popup_script));
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
  ASSERT_EQ('1', status_bar_flag(s.sent_lines().back())) << s.context();

  // Preferences (the menu after File) > Status Bar, the third entry.
  ASSERT_TRUE(s.key("alt+f Right Down Down Return"));
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 2, session_seconds(10))) << s.context();
  std::vector<std::string> sent = s.sent_lines();
  std::string report;
  for (const std::string &line : sent)
    if (line.rfind("vclstatus ", 0) == 0)
      report = line;
  EXPECT_EQ('0', status_bar_flag(report)) << report;

  unsigned long chat = open_chat(s);
  ASSERT_NE(0ul, chat) << s.context();
  // The popup has settled where it opens before the player moves it.
  ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
  place moved;
  moved.x = 312, moved.y = 206, moved.width = 430, moved.height = 250;
  ASSERT_EQ(0, run_child("/usr/bin/xdotool",
                         {"windowsize", std::to_string(chat), std::to_string(moved.width),
                          std::to_string(moved.height), "windowmove", "--sync", std::to_string(chat),
                          std::to_string(moved.x), std::to_string(moved.y)},
                         {}, 20)
                   .exit_status);
  place seen;
  ASSERT_TRUE(wait_place(s, chat, moved, &seen)) << describe(seen);
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();

  std::string record = read_file(s.config_file("char_configs/Tarn.cfg"));
  EXPECT_EQ("0", config_value(record, "status_bar")) << record;
  size_t popup = record.find("<single_popup_window>");
  ASSERT_NE(std::string::npos, popup) << record;
  std::string saved = record.substr(popup);
  EXPECT_EQ("chat", config_value(saved, "name")) << saved;
  EXPECT_EQ(std::to_string(moved.x), config_value(saved, "x")) << saved;
  EXPECT_EQ(std::to_string(moved.y), config_value(saved, "y")) << saved;

  // The same HOME again.
  ASSERT_TRUE(s.start_server(popup_script));
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
  EXPECT_EQ('0', status_bar_flag(s.sent_lines().back())) << s.context();
  chat = open_chat(s);
  ASSERT_NE(0ul, chat) << s.context();
  EXPECT_TRUE(wait_place(s, chat, moved, &seen)) << describe(seen);
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}
