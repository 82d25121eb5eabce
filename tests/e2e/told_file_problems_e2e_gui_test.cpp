// What the real program cannot write where the player expects it is said
// in the main output, with the path and why, and costs nothing already on
// disk: a saved log on a full disk leaves no file behind and the earlier
// log whole (also when saved over it), a FIFO or device named is refused
// at once, a configuration folder passed over at start-up is named,
// and so are a debug log and soundpack files that something else stands at.
#include <gtest/gtest.h>

#include <dirent.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "program_session.h"
#include "saved_screen_log.h"

namespace
{
const char *const login_script = "send ;slogin;Tarn;elogin;\\n\nsend The gate of the test realm.\\n\n";

std::string folder_of(const program_session &s)
{
  std::string file = s.config_file("x");
  return file.substr(0, file.size() - 2);
}

// Once the program is done: what its main output shows.
std::string shown(program_session &s) { return s.wait_idle(session_seconds(30)) ? screen_text(s) : ""; }

int shows(program_session &s, const std::string &part, double seconds)
{
  return wait_until([&] { return screen_text(s).find(part) != std::string::npos; }, seconds, part.c_str());
}

int set_clipboard(const std::string &text)
{
  return run_child("/bin/sh", {"-c", "printf %s \"$1\" | xclip -selection clipboard >/dev/null 2>&1", "sh", text}, {},
                   10)
             .exit_status == 0;
}

// File, Save Logfile as a player uses it: the whole path pasted into the
// chooser's name field (typed, a completion list can take the Enter), and
// Enter once the field shows it and the program is done; a taken name
// brings the chooser's question, answered Replace when replaces is 1. 1 once
// the chooser is gone and the program done with the save.
int save_through_dialog(program_session &s, const std::string &path, int replaces = 0)
{
  const std::string title = "Save Logfile";
  unsigned long dialog = open_save_logfile_dialog(s);
  if (!dialog)
    return 0;
  screen_shot before = s.shot(dialog);
  if (!set_clipboard(path) || !s.key("ctrl+a ctrl+v", dialog))
    return 0;
  // The name field is the chooser's top strip.
  if (!wait_until([&] { return s.shot(dialog).changed(before, 0, 0, before.width, 50) > 40; }, session_seconds(10),
                  "the name in the chooser's field") ||
      !s.wait_idle(session_seconds(30)) || !s.key("Return", dialog))
    return 0;
  // The question is an untitled window of its own over the chooser, with
  // the keyboard; it comes once the chooser has asked the file system
  // about the name, which the program does not count as its own work.
  if (replaces && (!s.wait_window("", session_seconds(10)) || !s.wait_idle(session_seconds(30)) || !s.press("alt+r")))
    return 0;
  return s.wait_window_gone(title, session_seconds(10)) && s.wait_idle(session_seconds(30));
}


// A session whose main output was saved whole to keep, after which the game
// sent more text: the log as saved, or empty when a step failed.
std::string kept_log_then_more_text(program_session &s, const std::string &keep)
{
  if (!s.start_server(std::string(login_script) +
                      "wait more\nsendseries 120 20 later line {n} of the game's text, long enough to fill\\n\n"
                      "wait never-sent\n") ||
      !s.start_program() || !s.wait_sent_starting("vclstatus ", 1, session_seconds(15)) ||
      !save_through_dialog(s, keep) || shown(s).find("HTML log saved to file '" + keep + "'.") == std::string::npos)
    return "";
  std::string before = read_file(keep);
  if (before.find("</html>\n") == std::string::npos ||
      s.typed_line_seconds("more", session_seconds(15)) >= session_seconds(15) ||
      !s.wait_script_handled("never-sent", session_seconds(30)))
    return "";
  return before;
}

// The program's disk is full beyond a size from now on (the kernel's limit
// on file size, whose signal the program ignores); 0 lifts it.
int limit_program_files(program_session &s, rlim_t bytes)
{
  struct rlimit limit = {bytes ? bytes : RLIM_INFINITY, RLIM_INFINITY};
  return prlimit(s.program_pid(), RLIMIT_FSIZE, &limit, nullptr) == 0;
}
}  // namespace

// A log saved, more text, then the disk full: saved to a new name, the
// name gets no file at all (not an empty or cut one), the first log is
// byte for byte what it was, and the screen names the file and why.
TEST(ToldFileProblemsEndToEnd, SavedLogOnAFullDiskKeepsTheEarlierLog)
{
  program_session s;
  std::string keep = s.config_file("keep.html"), fresh = s.config_file("fresh.html");
  std::string before = kept_log_then_more_text(s, keep);
  ASSERT_NE("", before) << s.context();
  ASSERT_TRUE(limit_program_files(s, before.size() + 1000));
  int saved = save_through_dialog(s, fresh);
  ASSERT_TRUE(limit_program_files(s, 0));
  ASSERT_TRUE(saved) << s.context();

  std::string text = shown(s);
  EXPECT_NE(std::string::npos, text.find("Error - unable to save file '" + fresh +
                                         "': it could not be written: File too large.\nLogfile was not saved!"))
      << text;
  EXPECT_EQ(before, read_file(keep));
  EXPECT_NE(0, access(fresh.c_str(), F_OK));
  EXPECT_EQ(0, count_names_containing(folder_of(s), ".saving-"));
}

// A log saved, more text, then the disk full: saved again over the same
// file (Replace), the file stays byte for byte what it was (not cut at the
// disk's end), no temporary file is left, and the screen names the file and
// why; once there is room again the same save replaces it whole.
TEST(ToldFileProblemsEndToEnd, SavedLogReplacedOnAFullDiskStaysWhole)
{
  program_session s;
  std::string keep = s.config_file("keep.html");
  std::string before = kept_log_then_more_text(s, keep);
  ASSERT_NE("", before) << s.context();
  ASSERT_TRUE(limit_program_files(s, before.size() + 1000));
  int saved = save_through_dialog(s, keep, 1);
  ASSERT_TRUE(limit_program_files(s, 0));
  ASSERT_TRUE(saved) << s.context();
  std::string text = shown(s);
  EXPECT_NE(std::string::npos, text.find("Error - unable to save file '" + keep +
                                         "': it could not be written: File too large.\nLogfile was not saved!"))
      << text;
  EXPECT_EQ(before, read_file(keep));
  EXPECT_EQ(0, count_names_containing(folder_of(s), ".saving-"));

  ASSERT_TRUE(save_through_dialog(s, keep, 1)) << s.context();
  std::string after = read_file(keep);
  EXPECT_NE(std::string::npos, after.find("later line 120 of the game's text")) << after.size();
  EXPECT_NE(std::string::npos, after.find("</html>\n"));
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
}

// Save Logfile onto a FIFO no one reads, or onto a device: the program
// neither waits nor writes, the screen says which file and why, and the
// game hears the next typed line as usual.
TEST(ToldFileProblemsEndToEnd, SavedLogOntoAFifoOrADeviceIsRefusedAtOnce)
{
  const struct
  {
    const char *name;
    const char *why;
  } cases[] = {{"pipe.html", "it is a named pipe (FIFO), not a regular file"},
               {"full", "it is a device, not a regular file"}};
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.name);
    program_session s;
    ASSERT_TRUE(s.start_server(std::string(login_script) + "wait never-sent\n"));
    ASSERT_TRUE(s.start_program()) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
    // The device is the test's own node (as root): a broken refusal may
    // replace it, never the system's.
    bool device = strcmp(c.name, "full") == 0;
    std::string path = device ? test_device_node(s.dir(), c.name) : s.config_file(c.name);
    if (!device)
    {
      ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
    }
    ASSERT_TRUE(save_through_dialog(s, path, 1)) << s.context();
    std::string text = shown(s);
    EXPECT_NE(std::string::npos,
              text.find("Error - unable to save file '" + path + "': " + c.why + ".\nLogfile was not saved!"))
        << text;
    ASSERT_LT(s.typed_line_seconds("look", session_seconds(15)), session_seconds(15)) << s.context();
    struct stat info;
    ASSERT_EQ(0, lstat(path.c_str(), &info));
    EXPECT_TRUE(device ? S_ISCHR(info.st_mode) : S_ISFIFO(info.st_mode)) << "what stood at the name was replaced";
    EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
  }
}

// A configuration folder others may change is passed over: the screen says
// which and why, and where this run keeps its settings instead.
TEST(ToldFileProblemsEndToEnd, PassedOverConfigurationFolderIsNamed)
{
  program_session s;
  ASSERT_TRUE(s.start_server(std::string(login_script) + "wait never-sent\n"));
  std::string folder = folder_of(s);
  ASSERT_EQ(0, chmod(folder.c_str(), 0770));
  ASSERT_TRUE(s.start_program()) << s.context();
  EXPECT_TRUE(shows(s,
                    "The folder '" + folder +
                        "' could not be used: other users may change what is in it (mode 0770).\nSettings and "
                        "records are kept in '",
                    session_seconds(30)))
      << screen_text(s) << s.context();
  ASSERT_EQ(0, chmod(folder.c_str(), 0700));
}

// A debug log that is a FIFO or a link, and a FIFO at the soundpack
// updater's lock or temporary file: each named once on screen with why,
// and left as it is.
TEST(ToldFileProblemsEndToEnd, DebugLogAndSoundpackFilesHeldByOtherThingsAreNamed)
{
  struct
  {
    const char *name;
    int log_as_link;
    const char *updater_file;
  } rows[] = {
      {"a FIFO as the debug log, a FIFO at the temporary file", 0, "soundpack/tmp/update.tmp"},
      {"a link as the debug log, a FIFO at the lock", 1, "soundpack/download.lck"},
  };
  for (const auto &row : rows)
  {
    SCOPED_TRACE(row.name);
    program_session s;
    ASSERT_TRUE(s.start_server(std::string(login_script) + "wait never-sent\n"));
    std::string log = s.config_file("vclient_log.txt"), updater = s.config_file(row.updater_file);
    if (row.log_as_link)
      ASSERT_EQ(0, symlink(s.config_file("elsewhere.txt").c_str(), log.c_str()));
    else
      ASSERT_EQ(0, mkfifo(log.c_str(), 0600));
    ASSERT_EQ(0, mkdir(s.config_file("soundpack").c_str(), 0700));
    ASSERT_EQ(0, mkdir(s.config_file("soundpack/tmp").c_str(), 0700));
    ASSERT_EQ(0, mkfifo(updater.c_str(), 0600));
    ASSERT_TRUE(s.start_program()) << s.context();
    std::string log_told = "The debug log '" + log + "' cannot be written: " +
                           (row.log_as_link ? "it is a symbolic link." : "it is a named pipe (FIFO), not a regular file.");
    std::string updater_told = "Soundpack updates cannot run: '" + updater +
                               "' cannot be used: it is a named pipe (FIFO), not a regular file.";
    EXPECT_TRUE(shows(s, log_told, session_seconds(30))) << screen_text(s);
    // The updater's first round comes a few seconds after the start.
    EXPECT_TRUE(shows(s, updater_told, session_seconds(60))) << screen_text(s);
    std::string text = shown(s);
    EXPECT_EQ(1u, count_of(text, log_told)) << text;
    EXPECT_EQ(1u, count_of(text, updater_told)) << text;
    struct stat info;
    EXPECT_EQ(0, lstat(updater.c_str(), &info));
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_NE(0, access(s.config_file("elsewhere.txt").c_str(), F_OK));
    EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
  }
}
