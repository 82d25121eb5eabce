// The real program writes only files it reads back, and tells the player
// of every save it could not make: a record of many sessions stays within
// what a start reads, a failed save is told on screen, a settings file kept
// as a link is saved through to the player's own file (and any other link
// is left as the message says), a FIFO at the debug log's name never holds
// the start, and Enable Sounds without a device says why on screen.
#include <gtest/gtest.h>

#include <dirent.h>
#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "menu_bar.h"
#include "menu_ids.h"
#include "program_session.h"
#include "saved_screen_log.h"

namespace
{

// A popup name of 99 characters.
std::string long_name(const std::string &tag, int n)
{
  std::string head = tag + std::to_string(n) + "-";
  return head + std::string(99 - head.size(), 'x');
}

// One popup place as the program writes it.
std::string popup_entry(const std::string &name)
{
  return "    <single_popup_window>\n      <name>" + name +
         "</name>\n      <x>48</x>\n      <y>48</y>\n      <width>0</width>\n      <height>0</height>\n"
         "    </single_popup_window>\n";
}

// Tarn's record with settings off their defaults and popup places up to
// about the given size, as a client that never capped them left it.
std::string grown_record(long long size)
{
  std::string head = "<single_config>\n  <name>Tarn</name>\n  <status_bar>0</status_bar>\n"
                     "  <input_height>100</input_height>\n  <popup_window_list>\n";
  std::string tail = "  </popup_window_list>\n</single_config>\n";
  std::string body;
  for (int n = 0; (long long)(head.size() + body.size() + tail.size()) < size; n++)
    body += popup_entry(long_name("old", n));
  return head + body + tail;
}

// Keys that choose the item with this id in the Preferences menu, from the
// program's own menu table.
std::string preferences_keys(int id)
{
  int count = 0;
  const menu_row *rows = menu_bar_rows(&count);
  int in_preferences = 0, in_sub = 0, steps = 0;
  for (int i = 0; i < count; i++)
  {
    const menu_row &r = rows[i];
    if (r.kind == MENU_ROW_MENU)
    {
      if (in_preferences)
        break;
      in_preferences = strcmp(r.label, "&Preferences") == 0;
      continue;
    }
    if (!in_preferences || r.kind == MENU_ROW_SEPARATOR || r.kind == MENU_ROW_DISABLED)
      continue;
    if (r.kind == MENU_ROW_SUBMENU)
      in_sub = 1;
    else if (r.kind == MENU_ROW_END)
    {
      in_sub = 0;
      steps++;
    }
    else if (!in_sub)
    {
      if (r.id == id)
        return menu_keys("alt+p", steps);
      steps++;
    }
  }
  return "";
}
}  // namespace

// A player of many sessions under a client that never capped the popup
// places: the record is just under the read limit. One more session opens
// 64 popups under new long names; the record written at the exit is read
// whole at the next start: nothing set aside, every setting kept.
TEST(SavedFilesEndToEnd, ARecordNearTheReadLimitIsReadBackWholeAfterMorePopups)
{
  program_session s;
  const long long limit = 1024 * 1024;
  std::string seeded = grown_record(limit - 12000);
  ASSERT_LT((long long)seeded.size(), limit);
  s.write_config_file("char_configs/Tarn.cfg", seeded);
  std::string script = "send ;slogin;Tarn;elogin;\\n\n";
  for (int n = 0; n < 64; n++)
  {
    std::string name = long_name("new", n);
    script += "send ;swindow_create;" + name + "\\nNew " + std::to_string(n) + "\\n30 6\\nlook\\n\\n;ewindow_create;\n";
  }
  script += "wait all-made\nwait never-sent\n";
  ASSERT_TRUE(s.start_server(script)) << s.context();
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  ASSERT_TRUE(s.wait_script_reaches("all-made", session_seconds(30))) << s.context();
  ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
  std::string written = read_file(s.config_file("char_configs/Tarn.cfg"));
  EXPECT_LT((long long)written.size(), limit / 2) << "written back at " << written.size() << " bytes";
  EXPECT_NE(std::string::npos, written.find(long_name("new", 63))) << "the newest places are kept";

  // The next start reads it: nothing set aside, the settings kept.
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\nwait never-sent\n")) << s.context();
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
  EXPECT_EQ(0, count_names_containing(s.config_file("char_configs"), ".unreadable-"));
  std::string again = read_file(s.config_file("char_configs/Tarn.cfg"));
  EXPECT_EQ("0", config_value(again, "status_bar")) << again.substr(0, 2000);
  EXPECT_EQ("100", config_value(again, "input_height")) << again.substr(0, 2000);
  EXPECT_NE(std::string::npos, again.find(long_name("new", 0)));
}

// The disk fills while the client runs (a file-size limit put on the
// running program makes every write past 16 KB fail; the system file holds
// 32 KB of vote menu texts, the debug log starts empty): the save the
// game's new identifier asks for is told on screen and in the log at the
// default level, naming the file and the reason; once there is room the
// exit's save writes the identifier kept in memory.
TEST(SavedFilesEndToEnd, AFailedSaveIsToldOnScreenAndTheNextSaveWritesIt)
{
  program_session s;
  std::string system_file = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<system_config_list>\n"
                            "  <uuid>DFLTfirst1</uuid>\n";
  for (int n = 0; n < 16; n++)
    system_file += "  <vote_menu" + std::to_string(n) + "_name>" + std::string(999, 'n') + "</vote_menu" +
                   std::to_string(n) + "_name>\n  <vote_menu" + std::to_string(n) + "_url>" + std::string(999, 'u') +
                   "</vote_menu" + std::to_string(n) + "_url>\n";
  system_file += "</system_config_list>\n\n";
  s.write_config_file("brenmoor.cfg", system_file);
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\nwait full\nsend ;suuid;GAMEfull42;euuid;\n"
                             "wait never-sent\n"))
      << s.context();
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
  std::string log_path = s.config_file("vclient_log.txt");
  std::string system_path = s.config_file("brenmoor.cfg");
  // The log is opened at its first line; one already there starts again.
  ASSERT_TRUE(truncate(log_path.c_str(), 0) == 0 || errno == ENOENT);
  std::string pid = std::to_string(s.program_pid());
  ASSERT_EQ(0, run_child("/usr/bin/prlimit", {"--pid", pid, "--fsize=16384:unlimited"}, {}, 10).exit_status);
  ASSERT_TRUE(s.type("full") && s.key("Return"));
  ASSERT_TRUE(wait_until([&] { return read_file(log_path).find("Unable to save config file '" + system_path) !=
                                      std::string::npos; },
                         session_seconds(30)))
      << read_file(log_path) << s.context();
  EXPECT_NE(std::string::npos, read_file(log_path).find("brenmoor.cfg': File too large.")) << read_file(log_path);
  EXPECT_EQ(std::string::npos, read_file(system_path).find("GAMEfull42"));
  ASSERT_EQ(0, run_child("/usr/bin/prlimit", {"--pid", pid, "--fsize=unlimited:unlimited"}, {}, 10).exit_status);
  std::string shown = screen_text(s);
  EXPECT_EQ(1u, count_of(shown, "Your settings could not be saved to '" + system_path + "': File too large."))
      << shown;
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
  std::string saved = read_file(system_path);
  EXPECT_EQ("GAMEfull42", config_value(saved, "uuid"));
  EXPECT_EQ(std::string(999, 'u'), config_value(saved, "vote_menu15_url"));
}

// Settings kept as links. Tarn's record links to the player's dotfiles:
// the exit's save goes through to that file, and the link stays. The
// system file links to a device: the player is told it was left as
// it is, and no save replaces it.
TEST(SavedFilesEndToEnd, LinksAreSavedThroughOrLeftAsTheMessageSays)
{
  program_session s;
  std::string dotfiles = s.dir() + "/dotfiles";
  ASSERT_EQ(0, mkdir(dotfiles.c_str(), 0700));
  write_file(dotfiles + "/Tarn.cfg", "<single_config>\n  <name>Tarn</name>\n  <input_height>90</input_height>\n"
                                     "</single_config>\n");
  s.write_config_file("char_configs/.keep", "");
  ASSERT_EQ(0, symlink((dotfiles + "/Tarn.cfg").c_str(), s.config_file("char_configs/Tarn.cfg").c_str()));
  ASSERT_EQ(0, symlink(test_device_node(s.dir(), "null").c_str(), s.config_file("brenmoor.cfg").c_str()));
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\nwait vclstatus\n"
                             "send ;sconfig;HINT_BUTTONS Disable;econfig;\nwait never-sent\n"))
      << s.context();
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 2, session_seconds(30))) << s.context();
  std::string shown = screen_text(s);
  EXPECT_EQ(1u, count_of(shown, "Your settings file '" + s.config_file("brenmoor.cfg") + "' could not be read"))
      << shown;
  EXPECT_NE(std::string::npos, shown.find("they are not saved there while it stays")) << shown;
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
  struct stat info;
  ASSERT_EQ(0, lstat(s.config_file("char_configs/Tarn.cfg").c_str(), &info));
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  std::string record = read_file(dotfiles + "/Tarn.cfg");
  EXPECT_EQ("90", config_value(record, "input_height")) << record;
  EXPECT_EQ("0", config_value(record, "hint_button_enable")) << record;
  ASSERT_EQ(0, lstat(s.config_file("brenmoor.cfg").c_str(), &info));
  EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link to a device was replaced";
}

// Whatever stands at the debug log's name (a FIFO, a device, a link that
// leads nowhere), the program starts, plays and quits: the log is not
// written, and nothing waits on it.
TEST(SavedFilesEndToEnd, OddThingsAtTheDebugLogNeverHoldTheStart)
{
  const struct
  {
    const char *name;
    int (*make)(const std::string &path);
  } cases[] = {
      {"a FIFO", [](const std::string &p) { return mkfifo(p.c_str(), 0600); }},
      {"a device", [](const std::string &p) { return symlink(test_device_node(p.substr(0, p.rfind('/')), "null").c_str(), p.c_str()); }},
      {"a dangling link", [](const std::string &p) { return symlink("/nonexistent/log", p.c_str()); }},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.name);
    program_session s;
    s.write_config_file(".keep", "");
    ASSERT_EQ(0, c.make(s.config_file("vclient_log.txt")));
    ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\nwait never-sent\n")) << s.context();
    ASSERT_TRUE(s.start_program({"BRENMOOR_DEBUG_LEVEL=2"})) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
    ASSERT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
    struct stat info;
    ASSERT_EQ(0, lstat(s.config_file("vclient_log.txt").c_str(), &info));
    EXPECT_FALSE(S_ISREG(info.st_mode));
  }
}

// A player ticks Enable Sounds on a machine without a sound device: the
// item unticks itself and the main output says why.
TEST(SavedFilesEndToEnd, EnableSoundsWithoutADeviceSaysWhyOnScreen)
{
  program_session s;
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\nwait never-sent\n")) << s.context();
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  std::string keys = preferences_keys(MENU_ID_ENABLE_SOUNDS);
  ASSERT_NE("", keys);
  ASSERT_TRUE(s.key(keys));
  ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
  std::string shown = screen_text(s);
  EXPECT_EQ(1u, count_of(shown, "Sounds could not be started: ")) << shown;
  EXPECT_NE(std::string::npos, shown.find("Enable Sounds is off again.")) << shown;
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
  EXPECT_EQ("0", config_value(read_file(s.config_file("brenmoor.cfg")), "system_audio_enable"));
}
