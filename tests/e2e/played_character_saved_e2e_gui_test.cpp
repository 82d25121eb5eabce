// The character the player plays is never the price of a bound. A game that
// logged in under more throw-away names than a session saves, or a folder
// already holding as many records as the client keeps: the character
// played next, whose setting the player changes, is saved at the quit and
// at a termination signal. A signal after heavy play, on a disk slow enough
// that its grace cannot write every waiting record: the played record and
// the system file are written first, the rest oldest first, no temporary
// file stays, and the next start says what was cut.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "main_loop.h"
#include "program_session.h"
#include "saved_screen_log.h"
#include "stalling_disk.h"

namespace
{

// Once the game's last login (Oriel) is in force and the program is done,
// the player turns the health bar off with Ctrl+P; 1 when the game heard it.
int oriel_changes_a_setting(program_session &s, double seconds)
{
  if (!wait_until([&] { return s.title() == "Brenmoor - Player Oriel"; }, seconds, "Oriel's login") ||
      !s.wait_idle(seconds))
    return 0;
  int reports = s.count_sent_starting("vclstatus ");
  return s.key("ctrl+p") && s.wait_sent_starting("vclstatus ", reports + 1, session_seconds(20)) &&
         status_field(last_report(s), "hpbar_enable") == "0";
}

int temporaries_in(const std::string &folder)
{
  int n = 0;
  DIR *d = opendir(folder.c_str());
  if (!d)
    return -1;
  while (struct dirent *e = readdir(d))
    n += std::string(e->d_name).find(".saving-") != std::string::npos;
  closedir(d);
  return n;
}
}  // namespace

// 205 throw-away logins in one session, then Oriel, who changes a setting
// and quits: Oriel's change is saved; the throw-away names past the cap
// are not, and the player was told where the records are and what to do.
TEST(PlayedCharacterEndToEnd, ThrowAwayLoginsThenThePlayedCharacterIsSavedAtTheQuit)
{
  program_session s;
  ASSERT_TRUE(s.start_server("sendseries 205 41 ;slogin;Junk{n};elogin;\n"
                             "send ;slogin;Oriel;elogin;\\n\n"
                             "wait never-sent\n"));
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(oriel_changes_a_setting(s, session_seconds(60))) << s.context();
  std::string folder = s.config_file("char_configs");
  std::string told = screen_holding(s, "'Junk201' and the new characters after it are saved only when you change");
  EXPECT_NE(std::string::npos, told.find("'Junk201' and the new characters after it are saved only when you change"))
      << told;
  EXPECT_NE(std::string::npos, told.find("The folder '" + folder + "' holds 200 character records")) << told;
  EXPECT_NE(std::string::npos, told.find("restart the client")) << told;
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
  std::string oriel = read_file(s.config_file("char_configs/Oriel.cfg"));
  EXPECT_EQ("0", config_value(oriel, "hpbar_enable")) << oriel;
  EXPECT_EQ("Oriel", config_value(read_file(s.config_file("brenmoor.cfg")), "curr_config"));
  EXPECT_NE("", read_file(s.config_file("char_configs/Junk200.cfg")));
  EXPECT_EQ("", read_file(s.config_file("char_configs/Junk203.cfg"))) << "logged into, never changed";
}

// A folder of more records than the client keeps; the game logs into each
// with a change of its own, then as Oriel, who changes a setting; a
// termination signal once the program is idle. The disk takes at least
// 10 ms a file, so the grace writes a few hundred of the waiting records
// at most, however fast the machine.
TEST(PlayedCharacterEndToEnd, SignalAfterHeavyPlayKeepsThePlayedRecordAndTellsWhatWasCut)
{
  const int records = 1500;
  const int fsync_ms = 10;
  static_assert(records > TERMINATION_GRACE_SECONDS * 1000 / fsync_ms, "the grace cannot write them all");
  program_session s;
  for (int i = 1; i <= records; i++)
  {
    std::string name = "Old" + std::to_string(i);
    s.write_config_file("char_configs/" + name + ".cfg", "<single_config>\n  <name>" + name +
                                                              "</name>\n</single_config>\n");
  }
  ASSERT_TRUE(s.start_server("sendseries " + std::to_string(records) +
                             " 100 ;slogin;Old{n};elogin;;sconfig;hint_buttons disable;econfig;\n"
                             "send ;slogin;Oriel;elogin;\\n\n"
                             "wait never-sent\n"));
  std::vector<std::string> env = slow_disk_env(fsync_ms);
  env.push_back("BRENMOOR_DEBUG_LEVEL=1");
  ASSERT_TRUE(s.start_program(env)) << s.context();
  ASSERT_TRUE(oriel_changes_a_setting(s, session_seconds(150))) << s.context();
  ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();

  ASSERT_EQ(0, kill(s.program_pid(), SIGTERM));
  EXPECT_EQ(6, s.wait_exit(session_seconds(TERMINATION_GRACE_SECONDS + 20))) << s.context();
  std::string oriel = read_file(s.config_file("char_configs/Oriel.cfg"));
  EXPECT_EQ("0", config_value(oriel, "hpbar_enable")) << oriel;
  EXPECT_EQ("Oriel", config_value(read_file(s.config_file("brenmoor.cfg")), "curr_config"));
  EXPECT_EQ(0, temporaries_in(s.config_file("")));
  EXPECT_EQ(0, temporaries_in(s.config_file("char_configs")));
  // Every waiting record is written or told, the oldest written first.
  std::string note = read_file(s.config_file("unsaved_at_exit.txt"));
  ASSERT_EQ(0u, note.rfind("not_written ", 0)) << note;
  int cut = atoi(note.c_str() + 12);
  int written = 0;
  for (int i = 1; i <= records; i++)
    written += config_value(read_file(s.config_file("char_configs/Old" + std::to_string(i) + ".cfg")),
                            "hint_button_enable") == "0";
  printf("records: %d, written before the grace ran out: %d, cut: %d\n", records, written, cut);
  EXPECT_GT(cut, 0);
  EXPECT_EQ(records, written + cut);
  EXPECT_EQ("0", config_value(read_file(s.config_file("char_configs/Old" + std::to_string(written) + ".cfg")),
                              "hint_button_enable"));
  EXPECT_NE(std::string::npos, note.find("\nname Old" + std::to_string(written + 1) + "\n")) << note;
  std::string log = read_file(s.config_file("vclient_log.txt"));
  EXPECT_NE(std::string::npos, log.find("the exit's grace ran out: " + std::to_string(cut))) << log.size();

  // The next start says what was cut, once, and plays Oriel as changed.
  ASSERT_TRUE(s.start_server("send ;slogin;Oriel;elogin;\\n\nwait never-sent\n"));
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  EXPECT_EQ("0", status_field(last_report(s), "hpbar_enable"));
  std::string told = "The last exit ended before all of your settings were saved: " + std::to_string(cut) +
                     " files kept what they held before: the records of Old" + std::to_string(written + 1);
  std::string shown = screen_holding(s, told);
  EXPECT_NE(std::string::npos, shown.find(told)) << shown;
  EXPECT_NE(0, access(s.config_file("unsaved_at_exit.txt").c_str(), F_OK));
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
}
