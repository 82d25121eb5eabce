// The real program saves every change a player makes, or the main output
// says why not: a character played after a game sent a flood of names
// gets its record; an exit whose save fails keeps the window once to say
// so, saves the change once the disk takes it, and ends with status 1 when
// it never did; a character folder kept elsewhere through a link is saved
// through it; a record that cannot be read, whole or in part, is replaced
// by what the notice says.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "program_session.h"
#include "saved_screen_log.h"
#include "stalling_disk.h"

namespace
{
std::string record(const std::string &name, const std::string &leaves)
{
  return "<single_config>\n  <name>" + name + "</name>\n" + leaves + "  <popup_window_list>\n  </popup_window_list>\n" +
         "</single_config>\n";
}


// The program on a disk that reports itself full while the file full
// exists.
std::vector<std::string> full_disk_env(const std::string &full)
{
  std::vector<std::string> env = stalling_disk_env(full + ".never");
  env.push_back("BRENMOOR_TEST_FULL_FILE=" + full);
  return env;
}
}  // namespace

// A game that sent 200 names in an earlier session left 200 record files;
// the character played now still gets its record, with the game's change.
// Past the session's own bound the screen says from which name on new
// characters are saved only when changed or played at the quit.
TEST(SettingsReachDiskEndToEnd, ACharacterPlayedAfterAFloodOfNamesIsSaved)
{
  program_session s;
  std::string flood;
  for (int i = 0; i < 250; i++)
    flood += ";slogin;Flood" + std::to_string(i) + ";elogin;";
  ASSERT_TRUE(s.start_server("send ;slogin;Mira;elogin;\\n\n"
                             "wait vclstatus\n"
                             "send ;sconfig;hint_buttons disable;econfig;;suuid;cafe-2;euuid;\\n\n"
                             "wait vclstatus\n"
                             "send " + flood + "\\n\n"
                             "wait never-sent\n"));
  for (int i = 0; i < 200; i++)
    s.write_config_file("char_configs/Junk" + std::to_string(i) + ".cfg",
                        record("Junk" + std::to_string(i), "  <input_height>50</input_height>\n"));
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 2, session_seconds(30))) << s.context();
  // The game's identifier asks for a save: Mira's file comes with it.
  ASSERT_TRUE(wait_until([&] { return config_value(read_file(s.config_file("char_configs/Mira.cfg")),
                                                   "hint_button_enable") == "0"; },
                         session_seconds(30), "Mira's record with the game's change"))
      << s.context();
  ASSERT_TRUE(s.wait_script_reaches("never-sent", session_seconds(30))) << s.context();
  ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
  std::string screen = screen_text(s);
  EXPECT_NE(std::string::npos, screen.find("New characters are no longer saved on their own: 200 new character "
                                           "records were made since the client started"))
      << screen;
  EXPECT_NE(std::string::npos, screen.find("'Flood199' and the new characters after it are saved only when you "
                                           "change one of their settings"))
      << screen;
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
  EXPECT_EQ("0", config_value(read_file(s.config_file("char_configs/Mira.cfg")), "hint_button_enable"));
  EXPECT_EQ("", read_file(s.config_file("char_configs/Flood199.cfg")));
  // The one played at the quit is written.
  EXPECT_NE("", read_file(s.config_file("char_configs/Flood249.cfg")));
}

// The exit's save meets a full disk: the window stays, with nothing closed
// (the game still connected, a typed line still sent), and says so once,
// with the file and the cause. Space that comes back is used by the next
// try, which says so once, and the exit then ends with status 0; a second
// exit on a disk still full goes without the change and ends with status 1.
TEST(SettingsReachDiskEndToEnd, AnExitWhoseSaveFailsIsToldAndItsStatusSaysSo)
{
  struct exit_case
  {
    const char *name;
    bool space_comes_back;
    int status;
  } cases[] = {
      {"space comes back", true, 0},
      {"the disk stays full", false, 1},
  };
  for (const exit_case &c : cases)
  {
    SCOPED_TRACE(c.name);
    program_session s;
    ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\n"
                               "wait vclstatus\n"
                               "send ;sconfig;hint_buttons disable;econfig;\\n\n"
                               "wait never-sent\n"));
    std::string full = s.dir() + "/full";
    ASSERT_TRUE(s.start_program(full_disk_env(full))) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 2, session_seconds(30))) << s.context();
    write_file(full, "");
    ASSERT_TRUE(s.type("//quit") && s.key("Return"));
    ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
    std::string screen = screen_text(s);
    // The file told last is one of the two the exit writes.
    EXPECT_NE(std::string::npos, screen.find("Your settings could not be saved before the exit to '" +
                                             s.config_file("")))
        << screen;
    EXPECT_NE(std::string::npos, screen.find(".cfg': No space left on device.\nThe client stays open")) << screen;
    EXPECT_NE(std::string::npos, screen.find("quit again")) << screen;
    // Told once, naming one file once; nothing was closed: the game is
    // still connected, and a line typed now reaches it.
    EXPECT_EQ(1u, count_of(screen, "could not be saved")) << screen;
    EXPECT_EQ(1u, count_of(screen, ".cfg'")) << screen;
    EXPECT_NE(std::string::npos, screen.find("The client stays open, still connected to the game")) << screen;
    EXPECT_EQ(std::string::npos, screen.find("onnection closed")) << screen;
    EXPECT_EQ("Brenmoor - Player Tarn", s.title());
    EXPECT_NE("0", config_value(read_file(s.config_file("char_configs/Tarn.cfg")), "hint_button_enable"));
    ASSERT_TRUE(s.type("look") && s.key("Return"));
    ASSERT_TRUE(s.wait_sent_starting("look", 1, session_seconds(15))) << s.context();
    if (c.space_comes_back)
    {
      unlink(full.c_str());
      EXPECT_TRUE(wait_until([&] { return config_value(read_file(s.config_file("char_configs/Tarn.cfg")),
                                                       "hint_button_enable") == "0"; },
                             session_seconds(60), "the retried save"))
          << s.context();
      // Said once, and the words no longer ask for another quit.
      const std::string saved = "Your settings are saved now: quitting again leaves with them";
      EXPECT_TRUE(wait_until([&] { return screen_text(s).find(saved) != std::string::npos; }, session_seconds(30),
                             "the word that the settings are saved"))
          << s.context();
      ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
      screen = screen_text(s);
      EXPECT_EQ(1u, count_of(screen, saved)) << screen;
      EXPECT_EQ(1u, count_of(screen, "could not be saved")) << screen;
      EXPECT_EQ("Brenmoor - Player Tarn", s.title());
      ASSERT_TRUE(s.type("look") && s.key("Return"));
      ASSERT_TRUE(s.wait_sent_starting("look", 2, session_seconds(15))) << s.context();
    }
    EXPECT_EQ(c.status, s.quit_by_typing(session_seconds(30))) << s.context();
    EXPECT_EQ(c.space_comes_back ? "0" : "",
              config_value(read_file(s.config_file("char_configs/Tarn.cfg")), "hint_button_enable"));
  }
}

// The character folder moved elsewhere with a link in its place, as a
// player moves the whole settings folder: read and saved through the link,
// and nothing on screen says it cannot be written.
TEST(SettingsReachDiskEndToEnd, ALinkedCharacterFolderIsSavedThrough)
{
  program_session s;
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\n"
                             "wait vclstatus\n"
                             "send ;sconfig;hint_buttons disable;econfig;;suuid;cafe-3;euuid;\\n\n"
                             "wait never-sent\n"));
  std::string elsewhere = s.dir() + "/settings-elsewhere";
  ASSERT_EQ(0, mkdir(elsewhere.c_str(), 0700));
  write_file(elsewhere + "/Tarn.cfg", record("Tarn", "  <input_height>66</input_height>\n"));
  s.write_config_file("brenmoor.cfg", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<system_config_list>\n"
                                      "</system_config_list>\n");
  ASSERT_EQ(0, symlink(elsewhere.c_str(), s.config_file("char_configs").c_str()));
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 2, session_seconds(30))) << s.context();
  ASSERT_TRUE(wait_until([&] { return config_value(read_file(elsewhere + "/Tarn.cfg"), "hint_button_enable") == "0"; },
                         session_seconds(30), "Tarn's record through the link"))
      << s.context();
  ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
  std::string screen = screen_text(s);
  EXPECT_EQ(std::string::npos, screen.find("could not be saved")) << screen;
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
  EXPECT_EQ("66", config_value(read_file(elsewhere + "/Tarn.cfg"), "input_height"));
  struct stat st;
  ASSERT_EQ(0, lstat(s.config_file("char_configs").c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A record that cannot be read is kept aside, and the character starts as
// the notice says, never from half of it: switched to from Tarn, Ghostc
// starts from Tarn's settings; Tarn's own record cut short at start-up
// leaves Tarn with the settings in use then, the defaults.
TEST(SettingsReachDiskEndToEnd, AnUnreadableRecordIsReplacedAsTheNoticeSays)
{
  const std::string tarn = record("Tarn", "  <status_bar>0</status_bar>\n  <sky_bar>0</sky_bar>\n"
                                          "  <hpbar_enable>0</hpbar_enable>\n  <fkey_button_display>0</fkey_button_display>\n"
                                          "  <cmd_pushthrough>1</cmd_pushthrough>\n"
                                          "  <input_height>300</input_height>\n");
  struct record_case
  {
    const char *name;
    std::string script;
    std::string tarn_file;
    const char *unreadable;  // the record that cannot be read
    const char *status_bar;  // what it holds after the exit
  } cases[] = {
      {"Ghostc holds garbage, switched to from Tarn",
       "send ;slogin;Tarn;elogin;\\n\nwait vclstatus\nsend ;slogin;Ghostc;elogin;\\n\nwait never-sent\n", tarn,
       "Ghostc", "0"},
      {"Tarn cut short, read at start-up", "send ;slogin;Tarn;elogin;\\n\nwait never-sent\n",
       tarn.substr(0, tarn.find("<input_height>")), "Tarn", "1"},
  };
  for (const record_case &c : cases)
  {
    SCOPED_TRACE(c.name);
    program_session s;
    ASSERT_TRUE(s.start_server(c.script));
    s.write_config_file("brenmoor.cfg", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<system_config_list>\n"
                                        "<curr_config>Tarn</curr_config>\n</system_config_list>\n");
    s.write_config_file("char_configs/Tarn.cfg", c.tarn_file);
    s.write_config_file("char_configs/Ghostc.cfg", "\x01\x02<single_config><<<garbage");
    ASSERT_TRUE(s.start_program()) << s.context();
    ASSERT_TRUE(s.wait_script_reaches("never-sent", session_seconds(30))) << s.context();
    ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
    std::string screen = screen_text(s);
    std::string path = s.config_file(std::string("char_configs/") + c.unreadable + ".cfg");
    EXPECT_NE(std::string::npos, screen.find("Your settings file '" + path + "' could not be read")) << screen;
    EXPECT_NE(std::string::npos, screen.find("the character starts again from the settings in use at its login"))
        << screen;
    EXPECT_EQ(std::string::npos, screen.find("default settings are used")) << screen;
    EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
    std::string saved = read_file(path);
    EXPECT_EQ(c.status_bar, config_value(saved, "status_bar")) << saved;
    EXPECT_EQ(c.status_bar, config_value(saved, "sky_bar")) << saved;
    EXPECT_EQ(c.status_bar == std::string("0") ? "1" : "0", config_value(saved, "cmd_pushthrough")) << saved;
    std::vector<std::string> kept =
        names_starting(s.config_file("char_configs"), std::string(c.unreadable) + ".cfg.unreadable-");
    EXPECT_EQ(1u, kept.size());
  }
}
