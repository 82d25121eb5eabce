// The real program meets a settings file it cannot read: it starts with
// the defaults, keeps the player's file beside the new one (the identifier
// in it survives), says so once in the main output and in the debug log,
// and clears away a temporary file that a killed save left.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "program_session.h"
#include "screen_measure.h"

namespace
{

// The main output's text as the player can take it: a drag over the whole
// text area selects it, and the selection is read back from X.
std::string drag_select_output(program_session &s)
{
  output_box box = find_output_box(s.shot(), 300);
  if (!box.found())
    return "";
  std::string w = std::to_string(s.window());
  std::vector<std::string> drag = {"mousemove", "--window", w, std::to_string(box.left + 4),
                                   std::to_string(box.top + 2), "mousedown", "1"};
  for (int step = 1; step <= 8; step++)
  {
    drag.insert(drag.end(), {"mousemove", "--window", w, std::to_string(box.left + (box.right - box.left) * step / 8),
                             std::to_string(box.top + (box.bottom - box.top - 4) * step / 8)});
  }
  drag.insert(drag.end(), {"mouseup", "1"});
  // The selection is the program's once it has handled the drag.
  if (run_child("/usr/bin/xdotool", drag, {}, 20).exit_status != 0 || !s.wait_idle(session_seconds(30)))
    return "";
  return run_child("/usr/bin/xclip", {"-o", "-selection", "primary"}, {}, 5).output;
}

// Once the program is done: the window framed and placed, the message shown.
std::string main_output_text(program_session &s)
{
  if (!s.wait_idle(session_seconds(30)))
    return "";
  return drag_select_output(s);
}
}  // namespace

TEST(UnreadableSettingsEndToEnd, DamagedSystemFileIsKeptAsideAndThePlayerIsTold)
{
  program_session s;
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\nwait never-sent\n"));
  const std::string damaged = "<?xml vresion=\"1.0\" encoding=\"ISO-8859-1\"?>\n<system_config_list>\n"
                              "<uuid>DFLTkeepme</uuid>\n<curr_config>Tarn</curr_config>\n"
                              "</system_config_list>\n";
  s.write_config_file("brenmoor.cfg", damaged);
  // What a save killed half-way left, an hour ago.
  s.write_config_file(".brenmoor.cfg.saving-Ab3dEf", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<syst");
  struct timespec hour_ago[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, s.config_file(".brenmoor.cfg.saving-Ab3dEf").c_str(), hour_ago, 0));

  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
  std::string folder = s.config_file("");
  std::vector<std::string> kept = names_starting(folder, "brenmoor.cfg.unreadable-");
  ASSERT_EQ(1u, kept.size()) << s.context();
  std::string aside = s.config_file(kept[0]);
  EXPECT_EQ(damaged, read_file(aside));
  EXPECT_NE(0, access(s.config_file(".brenmoor.cfg.saving-Ab3dEf").c_str(), F_OK)) << "the killed save's file is gone";
  // The game was given a new identifier: the old one could not be read.
  EXPECT_EQ(0, s.count_sent_starting("_vClient DFLTkeepme")) << s.context();

  std::string log = read_file(s.config_file("vclient_log.txt"));
  EXPECT_EQ(1u, count_of(log, "could not be read")) << log;
  std::string shown = main_output_text(s);
  EXPECT_EQ(1u, count_of(shown, "could not be read")) << shown;
  EXPECT_NE(std::string::npos, shown.find(kept[0])) << shown;

  // The exit writes a new system file; the kept one stays as it was.
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  std::string written = read_file(s.config_file("brenmoor.cfg"));
  EXPECT_NE("", config_value(written, "uuid"));
  EXPECT_NE("DFLTkeepme", config_value(written, "uuid"));
  EXPECT_EQ(damaged, read_file(aside));
  EXPECT_EQ("DFLTkeepme", config_value(read_file(aside), "uuid"));
  EXPECT_EQ(1u, names_starting(folder, "brenmoor.cfg.unreadable-").size());
}
