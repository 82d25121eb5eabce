// The real program against the loopback test game server, twice with the
// same HOME: settings changed by the game's "config" tag and by a shortcut key are
// written when the player types "//quit", and the next start reads them
// back; the client identifier stays the same; an audio output that cannot
// be opened is recorded as off (no audio device exists under the test X
// server).
#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>
#include <string>
#include <vector>

#include "program_session.h"
#include "test_game_server.h"
#include "test_helpers.h"

namespace
{
// The main loop's child handler, once another test of this program booted
// it, would collect the certificate maker's children before system() sees
// them end.
struct default_child_handler
{
  struct sigaction earlier = {};
  default_child_handler()
  {
    struct sigaction plain = {};
    plain.sa_handler = SIG_DFL;
    sigaction(SIGCHLD, &plain, &earlier);
  }
  ~default_child_handler() { sigaction(SIGCHLD, &earlier, NULL); }
};

std::vector<std::string> lines_starting(const std::string &record, const std::string &prefix)
{
  std::vector<std::string> out;
  std::istringstream in(record);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0)
      out.push_back(line);
  return out;
}

// Shell lines: the program's main window in $w (the frame with its start
// size: GTK also names a small leader window after the program).
const char *find_main_window =
    "w=\n"
    "for i in $(seq 1 100); do\n"
    "  for c in $(xdotool search --all --pid $bpid --name '^Brenmoor$' 2>/dev/null); do\n"
    "    xdotool getwindowgeometry $c | grep -q 'Geometry: 984x728' && w=$c\n"
    "  done\n"
    "  [ -n \"$w\" ] && break; sleep 0.1\n"
    "done\n";

// Waits up to 30 s for the count of lines starting with $1 in rec.txt to reach $2.
const char *wait_lines =
    "wait_lines() { for i in $(seq 1 300); do [ \"$(grep -c \"^$1\" rec.txt 2>/dev/null)\" -ge $2 ] && return 0; "
    "sleep 0.1; done; return 1; }\n";

std::string session(const std::string &script_lines)
{
  return "rm -f port.txt rec.txt\n"
         "cat > script.txt <<'EOS'\n" + script_lines + "EOS\n" + test_session_shell_setup(60) +
         "HOME=$PWD/home '" BRENMOOR_BINARY "' >/dev/null 2>&1 & bpid=$!\n";
}
}  // namespace

TEST(PersistenceEndToEnd, SettingsAndIdentifierSurviveQuitAndRestart)
{
  default_child_handler plain_children;
  temp_dir dir;
  ASSERT_TRUE(test_make_certificates(dir.path()));
  std::string sh = "cd '" + dir.path() + "' || exit 9\n" + std::string(wait_lines) +
                   // First run: the game turns the hint buttons off, Ctrl+M the automap;
                   // then the player quits.
                   session("send ;slogin;Tarn;elogin;\\n\n"
                           "wait vclstatus\n"
                           "send ;sconfig;HINT_BUTTONS Disable;econfig;\n"
                           "wait never-sent\n") +
                   find_main_window +
                   "wait_lines vclstatus 2 || echo no-second-report\n"
                   "xdotool windowfocus --sync $w\n"
                   "xdotool key ctrl+m\n"
                   "xdotool type --delay 30 '//quit'\n"
                   "xdotool key Return\n"
                   "for i in $(seq 1 200); do kill -0 $bpid 2>/dev/null || break; sleep 0.1; done\n"
                   "kill -9 $bpid 2>/dev/null; wait $bpid; echo \"first exit $?\" > exit.txt\n"
                   "kill $spid 2>/dev/null; wait $spid\n"
                   "mv rec.txt rec1.txt\n"
                   // Second run with the same HOME.
                   + session("send ;slogin;Tarn;elogin;\\n\nwait never-sent\n") +
                   "wait_lines vclstatus 1 || echo no-report-after-restart\n"
                   "kill -9 $bpid; wait $bpid\n"
                   "kill $spid 2>/dev/null; wait $spid\n";
  child_result run = run_child("/bin/sh", {"-c", sh}, {}, 120);
  std::string first = read_file(dir.file("rec1.txt"));
  std::string second = read_file(dir.file("rec.txt"));
  EXPECT_EQ("first exit 0\n", read_file(dir.file("exit.txt"))) << run.output;

  // The files exist and hold the changes.
  std::string system_file = read_file(dir.file("home/.Brenmoor/brenmoor.cfg"));
  std::string record_file = read_file(dir.file("home/.Brenmoor/char_configs/Tarn.cfg"));
  EXPECT_NE(std::string::npos, system_file.find("<system_audio_enable>0</system_audio_enable>")) << system_file;
  EXPECT_NE(std::string::npos, record_file.find("<hint_button_enable>0</hint_button_enable>")) << record_file;
  EXPECT_NE(std::string::npos, record_file.find("<automap_display>0</automap_display>")) << record_file;

  // The same identification line both times.
  std::vector<std::string> id1 = lines_starting(first, "_vClient ");
  std::vector<std::string> id2 = lines_starting(second, "_vClient ");
  ASSERT_EQ(1u, id1.size()) << first;
  ASSERT_EQ(1u, id2.size()) << second;
  EXPECT_EQ(id1[0], id2[0]);

  // Audio off from the first report on; after the restart the hint buttons
  // are still off.
  std::vector<std::string> reports1 = lines_starting(first, "vclstatus ");
  std::vector<std::string> reports2 = lines_starting(second, "vclstatus ");
  ASSERT_GE(reports1.size(), 2u) << first;
  ASSERT_GE(reports2.size(), 1u) << second;
  EXPECT_EQ('0', reports1[0][10]) << reports1[0];
  EXPECT_EQ('1', reports1[0][13]) << reports1[0];
  EXPECT_EQ('0', reports2[0][10]) << reports2[0];
  EXPECT_EQ('0', reports2[0][13]) << reports2[0];
}

namespace
{
// The game logs in as Tarn and defines one popup window, "chat" titled Chat.
const char *popup_script =
    "send ;slogin;Tarn;elogin;\\n\n"
    "wait vclstatus\n"
    "send ;swindow_create;chat\\nChat\\n40 10\\n\\n;ewindow_create;\n"
    "wait never-sent\n";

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

// Ctrl+1 opens the first popup; its window once it is on the screen.
unsigned long open_chat(program_session &s)
{
  if (!s.key("ctrl+1"))
    return 0;
  return s.wait_window("Chat", session_seconds(10));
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
// is off, and the popup opens where the player left it, at that size.
TEST(PersistenceEndToEnd, MenuChoiceAndPopupPlaceSurviveQuitAndRestart)
{
  program_session s;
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
  place moved;
  moved.x = 312, moved.y = 206, moved.width = 430, moved.height = 250;
  ASSERT_EQ(0, run_child("/usr/bin/xdotool",
                         {"windowsize", "--sync", std::to_string(chat), std::to_string(moved.width),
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
