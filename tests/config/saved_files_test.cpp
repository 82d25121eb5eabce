// What a save writes is what the next start reads back, and a save that
// cannot be made is told.
#include <grp.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <functional>
#include <string>

#include "config_file.h"
#include "config_fixture.h"
#include "config_set_aside.h"
#include "display_test_support.h"
#include "setting_table.h"

namespace {

std::string take_notices()
{
  zorv_text_buffer text;
  config_take_notices(&text);
  return text.text();
}

int count_in(const std::string &text, const std::string &what)
{
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    n++;
  return n;
}

// Names in folder that hold part.
int names_in(const std::string &folder, const std::string &part)
{
  DIR *d = opendir(folder.c_str());
  if (!d)
    return 0;
  int n = 0;
  while (struct dirent *e = readdir(d))
    n += std::string(e->d_name).find(part) != std::string::npos;
  closedir(d);
  return n;
}

int popup_count(const VConfig *record)
{
  return (int)record->popup_places().size();
}

// A name of 99 characters, unique by session and number, of characters the
// writer escapes (each written as five), so that it weighs most.
std::string heavy_popup_name(int session, int n)
{
  std::string tag = "s" + std::to_string(session) + "n" + std::to_string(n) + "-";
  return tag + std::string(POPUP_NAME_SIZE - 1 - tag.size(), '&');
}

// A value of the row other than its default that a read keeps.
int other_value(const setting_info &row)
{
  for (int candidate : {row.default_value + 1, row.default_value - 1, row.low, row.high})
    if (candidate != row.default_value && setting_checked_value(row, candidate) == candidate)
      return candidate;
  return row.default_value;
}

// Runs body in a child process; what it returns comes back as text (a
// pipe: the child may be another user, unable to write the test's files).
std::string run_in_child(const std::function<std::string()> &body)
{
  int fds[2];
  if (pipe(fds) != 0)
    return "no pipe";
  pid_t pid = fork();
  if (pid == 0)
  {
    close(fds[0]);
    std::string text = body();
    ssize_t ignored = write(fds[1], text.data(), text.size());
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char block[4096];
  ssize_t got;
  while ((got = read(fds[0], block, sizeof block)) > 0)
    text.append(block, (size_t)got);
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return text;
}

}  // namespace

// A player of many sessions: each one the game opens popups under new
// long names, every setting moved off its default, the longest font
// descriptions a read keeps. Over sessions the popup list passes its cap;
// every restart reads the record whole: nothing set aside, every setting
// kept, the places used most recently kept and the file well inside the
// read limit.
TEST_F(ConfigTest, ARecordOfManySessionsIsReadBackWhole)
{
  int count = 0;
  const setting_info *rows = setting_table(&count);
  const int sessions = 6, per_session = 64;
  static_assert(sessions * per_session > POPUP_RECORD_LIMIT, "the sessions must pass the cap");
  // The longest font description that reads back: 1999 characters the
  // writer escapes fill the reader's 10000 bytes.
  const std::string long_font(1999, '&');
  size_t largest = 0;
  for (int session = 0; session < sessions; session++)
  {
    SCOPED_TRACE("session " + std::to_string(session));
    reset_system_config();
    load_system_config();
    EXPECT_EQ("", take_notices()) << "nothing set aside";
    store.login_config_switch("Tarn");
    VConfig *tarn = system_config.current_char_cfg;
    ASSERT_STREQ("Tarn", tarn->name());
    if (session == 0)
    {
      for (int i = 0; i < count; i++)
        tarn->set_setting(i, other_value(rows[i]));
      tarn->set_font(long_font.c_str());
      tarn->set_button_font(long_font.c_str());
    }
    else
    {
      for (int i = 0; i < count; i++)
        EXPECT_EQ(other_value(rows[i]), tarn->setting(i)) << rows[i].tag;
      EXPECT_EQ(long_font, tarn->font() ? tarn->font() : "");
      EXPECT_EQ(std::min(session * per_session, POPUP_RECORD_LIMIT), popup_count(tarn));
      // The newest session's places are all there.
      for (int n = 0; n < per_session; n++)
        EXPECT_EQ(n, get_popup_geometry(heavy_popup_name(session - 1, n).c_str()).x - 1000) << n;
    }
    for (int n = 0; n < per_session; n++)
    {
      popup_geometry g = get_popup_geometry(heavy_popup_name(session, n).c_str());
      g.x = 1000 + n;
      set_popup_geometry(g);
    }
    EXPECT_LE(popup_count(tarn), POPUP_RECORD_LIMIT);
    ASSERT_TRUE(save_system_config());
    struct stat st;
    ASSERT_EQ(0, stat(file("char_configs/Tarn.cfg").c_str(), &st));
    largest = std::max(largest, (size_t)st.st_size);
  }
  // The worst record there can be stays well inside what a read takes.
  EXPECT_LT(largest, (size_t)CONFIG_FILE_READ_LIMIT / 2) << largest;
  EXPECT_EQ(0, names_in(dir + "/char_configs", ".unreadable-"));
}

// Places used again move to the front and outlast ones used once.
TEST_F(ConfigTest, PopupPlacesUsedLeastRecentlyGoFirst)
{
  start_default();
  for (int n = 0; n < POPUP_RECORD_LIMIT; n++)
    set_popup_geometry(get_popup_geometry(("p" + std::to_string(n)).c_str()));
  set_popup_geometry(get_popup_geometry("p0"));  // p1 is now the least recently used
  captured_log log(1);
  set_popup_geometry(get_popup_geometry("fresh"));
  VConfig *record = system_config.current_char_cfg;
  EXPECT_EQ(POPUP_RECORD_LIMIT, popup_count(record));
  auto kept = [&](const char *name) {
    for (const popup_geometry &p : record->popup_places())
      if (strcmp(p.name, name) == 0)
        return true;
    return false;
  };
  EXPECT_TRUE(kept("p0"));
  EXPECT_FALSE(kept("p1"));
  EXPECT_TRUE(kept("fresh"));
  EXPECT_NE(std::string::npos, log.text().find("popup places; the 1 used least recently were dropped")) << log.text();
}

// A record that would be larger than a read takes is never written: the
// file on disk stays as it was, and the player is told.
TEST_F(ConfigTest, ASaveLargerThanAReadTakesIsRefusedAndTold)
{
  start_default();
  store.login_config_switch("Tarn");
  ASSERT_TRUE(save_system_config());
  std::string before = read_file(file("char_configs/Tarn.cfg"));
  VConfig *tarn = system_config.current_char_cfg;
  tarn->set_font(std::string(CONFIG_FILE_READ_LIMIT + 10, 'f').c_str());
  EXPECT_FALSE(save_system_config());
  EXPECT_EQ(before, read_file(file("char_configs/Tarn.cfg")));
  std::string told = take_notices();
  EXPECT_NE(std::string::npos, told.find("could not be saved to '" + file("char_configs/Tarn.cfg") + "'")) << told;
  EXPECT_NE(std::string::npos, told.find("more than the 1048576 the client reads back")) << told;
}

// A save that fails (a read-only folder, a disk that fills) is told once in
// the main output and in the log at the default level, naming the file and
// the reason; the changes stay and the next save that can writes them.
TEST_F(ConfigTest, AFailedSaveIsToldOnceAndTheNextSaveWritesTheChanges)
{
  if (getuid() != 0)
    GTEST_SKIP() << "needs root to run the save as another user";
  struct failing_save
  {
    const char *name;
    std::function<void()> limit;
    const char *reason;
  } cases[] = {
      {"a folder the player may not write", []() {
         if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
           _exit(9);
       },
       "Permission denied"},
      {"a disk that fills", []() {
         signal(SIGXFSZ, SIG_IGN);
         struct rlimit limit = {200, 200};  // the log is cut too
         setrlimit(RLIMIT_FSIZE, &limit);
       },
       "File too large"},
  };
  // The configuration folder is readable by the other user, not writable.
  ASSERT_EQ(0, chmod(home.path().c_str(), 0755));
  ASSERT_EQ(0, chmod(dir.c_str(), 0755));
  int height = 300;
  for (const failing_save &c : cases)
  {
    SCOPED_TRACE(c.name);
    const std::string leaf = "<input_height>" + std::to_string(++height) + "<";
    reset_system_config();
    load_system_config();
    store.login_config_switch("Tarn");
    ASSERT_TRUE(save_system_config());
    ASSERT_EQ(0, chmod(file("char_configs").c_str(), 0755));
    store.SetInputHeight(height);
    std::string told = run_in_child([&]() {
      c.limit();
      captured_log log(1);  // the default level
      int first = save_system_config();
      int second = save_system_config();
      return std::string(first || second ? "saved?" : "") + take_notices() + "\n--log--\n" + log.text();
    });
    EXPECT_EQ(0u, told.find("\nYour settings")) << told;
    std::string screen = told.substr(0, told.find("\n--log--\n"));
    std::string reason = std::string("'") + file("char_configs/Tarn.cfg") + "': " + c.reason;
    EXPECT_EQ(1, count_in(screen, reason)) << screen;
    EXPECT_NE(std::string::npos, screen.find("kept for this session")) << screen;
    if (std::string(c.reason) == "Permission denied")  // the log is not cut
    {
      EXPECT_NE(std::string::npos, told.find("Unable to save config file '" + file("char_configs/Tarn.cfg")))
          << told;
    }
    EXPECT_EQ(std::string::npos, read_file(file("char_configs/Tarn.cfg")).find(leaf));
    // The next save that can writes the change kept in memory.
    ASSERT_TRUE(save_system_config());
    EXPECT_NE(std::string::npos, read_file(file("char_configs/Tarn.cfg")).find(leaf));
  }
}

// A settings file kept as a link: to a regular file of the player's own it
// is saved through (the link stays, the file it leads to takes the new
// text, whole); any other link, and anything else at the name, is left as
// it is by every save, as the player was told.
TEST_F(ConfigTest, LinksAreSavedThroughOnlyToThePlayersOwnFile)
{
  std::string dotfiles = home.file("dotfiles");
  mkdir(dotfiles.c_str(), 0700);
  mkfifo(home.file("fifo").c_str(), 0600);
  struct link_case
  {
    const char *name;
    std::string to;
    bool saved_through;
  } cases[] = {
      {"own regular file", dotfiles + "/Tarn.cfg", true},
      {"dangling", dotfiles + "/missing.cfg", false},
      {"a FIFO", home.file("fifo"), false},
      {"a device", test_device_node(home.path(), "null"), false},
      {"a folder", dotfiles, false},
  };
  for (const link_case &c : cases)
  {
    SCOPED_TRACE(c.name);
    reset_system_config();
    unlink(file("char_configs/Tarn.cfg").c_str());
    mkdir(file("char_configs").c_str(), 0700);
    write_file(dotfiles + "/Tarn.cfg", "<single_config>\n  <name>Tarn</name>\n  <input_height>60</input_height>\n"
                                       "</single_config>\n");
    ASSERT_EQ(0, symlink(c.to.c_str(), file("char_configs/Tarn.cfg").c_str()));
    std::string link_target_before = c.to == dotfiles + "/Tarn.cfg" ? read_file(c.to) : "";
    start_default();
    store.login_config_switch("Tarn");
    store.SetInputHeight(77);
    save_system_config();
    save_system_config();
    struct stat st;
    ASSERT_EQ(0, lstat(file("char_configs/Tarn.cfg").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    char to[4096] = {0};
    ASSERT_GT(readlink(file("char_configs/Tarn.cfg").c_str(), to, sizeof(to) - 1), 0);
    EXPECT_EQ(c.to, to);
    if (c.saved_through)
    {
      EXPECT_NE(std::string::npos, read_file(c.to).find("<input_height>77<")) << read_file(c.to);
      EXPECT_EQ("", take_notices());
    }
    else
    {
      EXPECT_NE(std::string::npos, read_file(dotfiles + "/Tarn.cfg").find("<input_height>60<"));
      std::string told = take_notices();
      EXPECT_EQ(1, count_in(told, "'" + file("char_configs/Tarn.cfg") + "'")) << told;
    }
  }
}

// Past the record cap a login under a new name touches no disk: the
// character files are listed once, and only a listed name is looked for.
TEST_F(ConfigTest, LoginsPastTheRecordCapNeverTouchTheDiskPerTag)
{
  for (int i = 0; i < CHAR_FILE_LIMIT + 20; i++)
    write_char_file("Old" + std::to_string(i),
                    "<single_config>\n  <name>Old" + std::to_string(i) + "</name>\n  <input_height>" +
                        std::to_string(30 + i % 50) + "</input_height>\n</single_config>\n");
  start_default();
  long before = config_char_file_lookups();
  for (int i = 0; i < 5000; i++)
    store.login_config_switch(("Flood" + std::to_string(i)).c_str());
  EXPECT_EQ(0, config_char_file_lookups() - before) << "new names past the cap";
  EXPECT_STREQ("Flood4999", system_config.current_char_cfg->name());
  // Nor does the memory grow: the flood's records were dropped as each
  // login left them.
  int records = 0;
  for (VConfig *r = system_config.records.get(); r; r = r->next())
    records++;
  EXPECT_EQ(1, records);
  // A character with a file is still found, once; then it is in memory.
  store.login_config_switch("Old217");
  EXPECT_STREQ("Old217", system_config.current_char_cfg->name());
  EXPECT_EQ(30 + 217 % 50, store.view().input_height());
  store.login_config_switch("Flood1");
  store.login_config_switch("Old217");
  EXPECT_EQ(1, config_char_file_lookups() - before);
  // A listed file that holds no record is looked for once, not per tag.
  write_char_file("Old5", "<single_config>\n  <name>Other</name>\n</single_config>\n");
  for (int i = 0; i < 10; i++)
    store.login_config_switch("Old5");
  EXPECT_EQ(2, config_char_file_lookups() - before);
}
