// The real program against the loopback test game server: the player's
// "//debuglevel" and "//debugfilename" commands with what they report,
// each way a change of the debug file can fail, the command separator
// after each echoed line, and the game naming a popup window that does not
// exist. Read back through a saved log of the main output.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "program_session.h"
#include "saved_screen_log.h"
#include "test_helpers.h"

namespace
{
const std::string rule = std::string(73, '-');

int enter(program_session &s, const std::string &line)
{
  return (line.empty() || s.type(line)) && s.key("Return");
}

// Text from at onwards, for failure messages.
std::string from(const std::string &text, size_t at) { return at < text.size() ? text.substr(at) : ""; }
}  // namespace

TEST(ClientDebugCommandsEndToEnd, DebugCommandsReportAndFallBackAndLinesAreSeparated)
{
  program_session s;
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\n"
                             "wait vclstatus\n"
                             "send ;sappend;nosuch;eappend;after the unknown append\\n\n"
                             "send ;sdivert;nosuch;edivert;after the unknown divert\\n\n"
                             "wait never-sent\n"))
      << s.context();
  s.write_config_file("char_configs/Tarn.cfg", "<single_config>\n<name>Tarn</name>\n<local_echo>1</local_echo>\n"
                                               "<cmd_separator>1</cmd_separator>\n</single_config>\n");
  ASSERT_TRUE(s.start_program({"BRENMOOR_DEBUG_LEVEL=1"})) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
  double wait = session_seconds(20);

  std::string logs = s.dir() + "/logs";
  ASSERT_EQ(0, mkdir(logs.c_str(), 0700));
  const std::string first_log = logs + "/first.log";
  const std::string nowhere = s.dir() + "/no-such-folder/debug.log";
  ASSERT_TRUE(enter(s, "//debuglevel 3"));
  ASSERT_TRUE(enter(s, "//debuglevel"));
  ASSERT_TRUE(enter(s, "//debuglevel many"));
  ASSERT_TRUE(enter(s, "//deb 2"));
  ASSERT_TRUE(enter(s, "//debugf " + first_log));
  ASSERT_TRUE(enter(s, "//debugfilename " + nowhere));
  ASSERT_TRUE(enter(s, ""));
  ASSERT_TRUE(enter(s, "look"));
  ASSERT_TRUE(s.wait_sent_starting("look", 1, wait)) << s.context();
  struct stat st;
  EXPECT_EQ(0, stat(first_log.c_str(), &st)) << first_log;
  // The folder of the current log goes away: neither file opens now.
  ASSERT_EQ(0, system(("rm -rf '" + logs + "'").c_str()));
  ASSERT_TRUE(enter(s, "//debugfilename " + nowhere));
  ASSERT_TRUE(enter(s, "//debugfilename"));
  ASSERT_TRUE(enter(s, "score"));
  ASSERT_TRUE(s.wait_sent_starting("score", 1, wait)) << s.context();

  std::string text = screen_text(s);
  ASSERT_FALSE(text.empty()) << s.context();
  // Each report in order, after the echo of the line that asked for it.
  const std::string expected[] = {
      ">//debuglevel 3<\n" + rule,
      "Debug level changed from 1 to 3.\n",
      ">//debuglevel<\n" + rule,
      "The current debug level is:     3\n",
      "The current debug filename is:  vclient_log.txt",
      "To change the debug level, you must give a number between 0 and 3.\n",
      "Debug level changed from 3 to 0.\n",
      "Debug level changed from 0 to 2.\n",
      ">//debugf " + first_log + "<",
      "Debug logfile changed.\n",
      ">//debugfilename " + nowhere + "<",
      "Unable to open new logfile, old logfile not changed.\n",
      "\n><",
      ">look<\n" + rule,
      "Unable to open new logfile, and could not re-open old logfile.  No logfile currently set.\n",
      "Debug logging is currently DISABLED - unable to open debug file.\n",
      "The failed filename is:  " + first_log + "\n",
      "You must give a filename to change the debug file.\n",
      ">score<\n" + rule,
  };
  size_t at = 0;
  for (const std::string &e : expected)
  {
    size_t found = text.find(e, at);
    ASSERT_NE(std::string::npos, found) << "missing or out of order: " << e << "\nafter: " << from(text, at);
    at = found + e.size();
  }
  // A typed line gets a blank line before its echo; an empty line gets
  // neither that nor the rule.
  EXPECT_NE(std::string::npos, text.find("\n\n>look<")) << text;
  size_t empty_echo = text.find("\n><");
  ASSERT_NE(std::string::npos, empty_echo);
  EXPECT_NE(0, text.compare(empty_echo + 3, 1 + rule.size(), "\n" + rule)) << from(text, empty_echo);

  // The game named popups that do not exist: the player is told, and the
  // text goes on in the main output.
  size_t append = text.find("Sorry, no popup window by that name has been defined.\n");
  ASSERT_NE(std::string::npos, append) << text;
  size_t divert = text.find("Sorry, no popup window by that name has been defined.\n", append + 1);
  ASSERT_NE(std::string::npos, divert) << text;
  EXPECT_LT(append, text.find("after the unknown append"));
  EXPECT_LT(divert, text.find("after the unknown divert"));
  EXPECT_NE(std::string::npos, text.find("after the unknown divert")) << text;

  EXPECT_EQ(0, s.count_sent_starting("//deb")) << s.context();
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}
