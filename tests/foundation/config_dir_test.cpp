// The configuration folder and the file helpers under it. Index, in file
// order: the candidates (the home one made private, the order, planted or
// shared folders, a linked home, a missing home, a folder gone on entering);
// the file helpers (mkdir, a writeable folder, file status, safe relative
// names); folders passed over, named with why; what a path refusal names.
#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "config_dir.h"
#include "debug_log.h"
#include "file_helpers.h"
#include "test_helpers.h"
#include "text_buffer.h"

namespace
{
int count_entries(const std::string &dir)
{
  int n = 0;
  DIR *d = opendir(dir.c_str());
  if (!d)
    return -1;
  while (struct dirent *e = readdir(d))
    n += e->d_name[0] != '.' || (e->d_name[1] && e->d_name[1] != '.');
  closedir(d);
  return n;
}

mode_t mode_of(const std::string &path)
{
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Each test runs in a work directory of its own with a HOME of its own and
// a base name nobody else uses, so the shared "/tmp/" candidate is ours.
class ConfigDir : public ::testing::Test
{
 protected:
  temp_dir home, work, logs;
  std::string base, old_cwd;
  void SetUp() override
  {
    char cwd[4096];
    old_cwd = getcwd(cwd, sizeof(cwd)) ? cwd : "/";
    ASSERT_EQ(0, chdir(work.path().c_str()));
    base = "brenmoor-cfg-" + std::to_string(getpid());
    setenv("HOME", home.path().c_str(), 1);
    zorv_client_set_debug_logfile_name(logs.file("log.txt").c_str());
    zorv_set_log_level(3);
  }
  void TearDown() override
  {
    zorv_set_log_level(1);
    zorv_client_debug_logfile_close();
    if (chdir(old_cwd.c_str()) != 0)
      return;
    std::string tmp = "/tmp/" + base;
    unlink(tmp.c_str());
    rmdir(tmp.c_str());
  }
  std::string log() { return read_file(logs.file("log.txt")); }
  void block(const std::string &path) { write_file(path, "in the way"); }
  std::string chosen() { return zorv_client_get_config_directory() ? zorv_client_get_config_directory() : "(none)"; }
};
}  // namespace

TEST_F(ConfigDir, HomeCandidateIsMadePrivateAndEntered)
{
  ASSERT_EQ(1, zorv_client_set_up_config_directory(base.c_str()));
  std::string expected = home.path() + "/." + base;
  EXPECT_EQ(expected, chosen());
  EXPECT_EQ((mode_t)(S_IFDIR | 0700), mode_of(expected));
  EXPECT_EQ(0, count_entries(expected));  // the probe file is gone
  ASSERT_EQ(1, zorv_client_cd_to_config_directory());
  char cwd[4096];
  ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
  EXPECT_EQ(expected, std::string(cwd));
  // Where the program started is kept from before the folder is entered.
  // It is found once a process, so after an earlier test it is that test's
  // folder: never the one entered.
  ASSERT_NE(nullptr, zorv_client_get_start_directory());
  EXPECT_NE(expected, std::string(zorv_client_get_start_directory()));
  EXPECT_NE(std::string::npos, log().find("Checking config directory: " + expected + "\n"));
  EXPECT_NE(std::string::npos, log().find("got final config directory '" + expected + "'"));
}

TEST_F(ConfigDir, CandidatesAreTriedInOrder)
{
  std::string first = home.path() + "/." + base;
  block(first);
  ASSERT_EQ(1, zorv_client_set_up_config_directory(base.c_str()));
  EXPECT_EQ(work.file("." + base), chosen());
  EXPECT_TRUE(S_ISDIR(mode_of(work.file("." + base))));
  EXPECT_NE(std::string::npos, log().find("Checking config directory: " + first + " [FAIL]"));

  rmdir(work.file("." + base).c_str());
  block(work.file("." + base));
  ASSERT_EQ(1, zorv_client_set_up_config_directory(base.c_str()));
  EXPECT_EQ("/tmp/" + base, chosen());
  EXPECT_NE(std::string::npos, log().find("attempt to change config directory path after initial configuration."));

  rmdir(("/tmp/" + base).c_str());
  block("/tmp/" + base);
  ASSERT_EQ(1, zorv_client_set_up_config_directory(base.c_str()));
  EXPECT_EQ(work.file(base), chosen());
  // The kept path stays right after the working directory changed.
  ASSERT_EQ(1, zorv_client_cd_to_config_directory());
  EXPECT_EQ(1, zorv_is_directory(chosen().c_str()));
  ASSERT_EQ(0, chdir(work.path().c_str()));

  // All four blocked: the old choice stays.
  rmdir(work.file(base).c_str());
  block(work.file(base));
  EXPECT_EQ(0, zorv_client_set_up_config_directory(base.c_str()));
  EXPECT_EQ(work.file(base), chosen());
  EXPECT_NE(std::string::npos, log().find("Giving up.  Cannot create config directory."));
}

TEST_F(ConfigDir, PlantedOrSharedDirectoriesAreRefused)
{
  std::string first = home.path() + "/." + base;
  ASSERT_EQ(0, mkdir(first.c_str(), 0700));
  ASSERT_EQ(0, chmod(first.c_str(), 0770));
  ASSERT_EQ(1, zorv_client_set_up_config_directory(base.c_str()));
  EXPECT_EQ(work.file("." + base), chosen());
  ASSERT_EQ(0, chmod(first.c_str(), 0702));
  ASSERT_EQ(1, zorv_client_set_up_config_directory(base.c_str()));
  EXPECT_EQ(work.file("." + base), chosen());

  // Someone else's directory (tests run as root: hand it to another uid).
  ASSERT_EQ(0, chmod(first.c_str(), 0700));
  if (geteuid() == 0)
  {
    ASSERT_EQ(0, chown(first.c_str(), 54321, 54321));
    ASSERT_EQ(1, zorv_client_set_up_config_directory(base.c_str()));
    EXPECT_EQ(work.file("." + base), chosen());
    ASSERT_EQ(0, chown(first.c_str(), 0, 0));
  }
  // An existing directory of ours that others may read is closed to them.
  ASSERT_EQ(0, chmod(first.c_str(), 0755));
  ASSERT_EQ(1, zorv_client_set_up_config_directory(base.c_str()));
  EXPECT_EQ(first, chosen());
  EXPECT_EQ((mode_t)(S_IFDIR | 0700), mode_of(first));
}

TEST_F(ConfigDir, LinkedHomeDirectoryIsTakenOthersAreNot)
{
  // HOME/.base as a link to a private directory of ours: taken as it is,
  // the target's mode untouched.
  std::string first = home.path() + "/." + base;
  temp_dir elsewhere;
  ASSERT_EQ(0, chmod(elsewhere.path().c_str(), 0751));
  ASSERT_EQ(0, symlink(elsewhere.path().c_str(), first.c_str()));
  ASSERT_EQ(1, zorv_client_set_up_config_directory(base.c_str()));
  EXPECT_EQ(first, chosen());
  EXPECT_TRUE(S_ISLNK(mode_of(first)));
  EXPECT_EQ((mode_t)(S_IFDIR | 0751), mode_of(elsewhere.path()));
  EXPECT_EQ(0, count_entries(elsewhere.path()));  // the probe is gone

  // A link to a directory others may write, to someone else's directory,
  // to a file, or a dangling link: refused, the next candidate wins.
  struct
  {
    mode_t mode;
    int other_owner;
    int make_file;
  } refused[] = {{0775, 0, 0}, {0703, 0, 0}, {0700, 1, 0}, {0600, 0, 1}};
  for (auto &r : refused)
  {
    if (r.other_owner && geteuid() != 0)
      continue;
    temp_dir target_dir;
    std::string target = r.make_file ? target_dir.file("file") : target_dir.path();
    if (r.make_file)
      write_file(target, "x");
    ASSERT_EQ(0, chmod(target.c_str(), r.mode));
    if (r.other_owner)
    {
      ASSERT_EQ(0, chown(target.c_str(), 54321, 54321));
    }
    ASSERT_EQ(0, unlink(first.c_str()));
    ASSERT_EQ(0, symlink(target.c_str(), first.c_str()));
    ASSERT_EQ(1, zorv_client_set_up_config_directory(base.c_str()));
    EXPECT_EQ(work.file("." + base), chosen()) << r.mode;
    if (r.other_owner)
    {
      ASSERT_EQ(0, chown(target.c_str(), 0, 0));
    }
    ASSERT_EQ(0, rmdir(work.file("." + base).c_str()));
  }
  ASSERT_EQ(0, unlink(first.c_str()));
  ASSERT_EQ(0, symlink(home.file("nowhere").c_str(), first.c_str()));
  ASSERT_EQ(1, zorv_client_set_up_config_directory(base.c_str()));
  EXPECT_EQ(work.file("." + base), chosen());
  ASSERT_EQ(0, rmdir(work.file("." + base).c_str()));
  ASSERT_EQ(0, unlink(first.c_str()));

  // In the working directory and in /tmp a link is never taken, even to a
  // private directory of ours: nothing is probed through it.
  block(first);
  temp_dir linked;
  ASSERT_EQ(0, symlink(linked.path().c_str(), work.file("." + base).c_str()));
  ASSERT_EQ(0, symlink(linked.path().c_str(), ("/tmp/" + base).c_str()));
  ASSERT_EQ(1, zorv_client_set_up_config_directory(base.c_str()));
  EXPECT_EQ(work.file(base), chosen());
  EXPECT_EQ(0, count_entries(linked.path()));
  unlink(work.file("." + base).c_str());
}

TEST_F(ConfigDir, MissingHomeTriesNothing)
{
  unsetenv("HOME");
  EXPECT_EQ(0, zorv_client_set_up_config_directory(base.c_str()));
  EXPECT_EQ(0, count_entries(work.path()));
  EXPECT_EQ(0, mode_of("/tmp/" + base));
  EXPECT_NE(std::string::npos, log().find("unable to fetch home directory - please set HOME environment variable"));
  EXPECT_EQ(0, zorv_client_set_up_config_directory(nullptr));
}

TEST_F(ConfigDir, EnteringAVanishedDirectoryIsReported)
{
  ASSERT_EQ(1, zorv_client_set_up_config_directory(base.c_str()));
  ASSERT_EQ(0, rmdir(chosen().c_str()));
  EXPECT_EQ(0, zorv_client_cd_to_config_directory());
  EXPECT_NE(std::string::npos, log().find("target path does not exist."));
  block(chosen());
  EXPECT_EQ(0, zorv_client_cd_to_config_directory());
  EXPECT_NE(std::string::npos, log().find("target path is not a directory."));
}

TEST(FileHelpers, RecursiveMkdir)
{
  temp_dir dir;
  std::string d = dir.path();
  struct
  {
    std::string path;
    int ok;
    const char *made[3];
    const char *not_made;
  } cases[] = {
      {d + "/a/b/c", 1, {"a", "a/b", nullptr}, "a/b/c"},
      {d + "/a/b/c/", 1, {"a/b/c", nullptr, nullptr}, nullptr},
      {d + "//x//y/", 1, {"x", "x/y", nullptr}, nullptr},
      {d + "\\p\\q\\r", 1, {"p", "p/q", nullptr}, "p/q/r"},
      {d + "/a/b/c/", 1, {"a/b/c", nullptr, nullptr}, nullptr},  // existing: no error
  };
  for (auto &c : cases)
  {
    zorv_text_buffer error;
    EXPECT_EQ(c.ok, zorv_recursive_mkdir(c.path.c_str(), 0700, &error)) << c.path;
    EXPECT_STREQ("", error.text());
    for (const char *m : c.made)
    {
      if (!m)
        continue;
      EXPECT_TRUE(S_ISDIR(mode_of(dir.file(m)))) << m;
    }
    if (c.not_made)
    {
      EXPECT_EQ(0u, mode_of(dir.file(c.not_made))) << c.not_made;
    }
  }
  // A relative path builds from the working directory.
  char cwd[4096];
  ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
  ASSERT_EQ(0, chdir(d.c_str()));
  EXPECT_EQ(1, zorv_recursive_mkdir("rel/one/", 0700, nullptr));
  EXPECT_EQ(1, zorv_recursive_mkdir("lone", 0700, nullptr));
  ASSERT_EQ(0, chdir(cwd));
  EXPECT_TRUE(S_ISDIR(mode_of(dir.file("rel/one"))));
  EXPECT_EQ(0, mode_of(dir.file("lone")));

  // A failure names the path built so far.
  write_file(dir.file("file"), "x");
  zorv_text_buffer error;
  EXPECT_EQ(0, zorv_recursive_mkdir((d + "/file/sub/").c_str(), 0700, &error));
  EXPECT_EQ(d + "/file/sub", std::string(error.text()));
  EXPECT_EQ(0, zorv_recursive_mkdir(nullptr, 0700, nullptr));

  // Too long for the text buffer: refused, nothing cut short is created.
  std::string long_name(5990, 'n');
  error.clear();
  EXPECT_EQ(0, zorv_recursive_mkdir((d + "/" + long_name + "/").c_str(), 0700, &error));
  EXPECT_EQ(0, zorv_recursive_mkdir((d + "/" + std::string(7000, 'm') + "/x").c_str(), 0700, nullptr));
  EXPECT_EQ(5, count_entries(d));  // a p x rel file: nothing from the two above
}

TEST(FileHelpers, WriteableDirectoryIsPrivateAndLeavesNoProbe)
{
  temp_dir dir;
  std::string made = dir.file("one/two");
  EXPECT_EQ(1, zorv_create_and_check_writeable_directory(made.c_str(), 0777, nullptr));
  EXPECT_EQ((mode_t)(S_IFDIR | 0700), mode_of(made));
  EXPECT_EQ(0, count_entries(made));

  write_file(dir.file("plain"), "x");
  zorv_text_buffer error;
  EXPECT_EQ(0, zorv_create_and_check_writeable_directory(dir.file("plain/sub").c_str(), 0700, &error));
  EXPECT_EQ(dir.file("plain/sub"), std::string(error.text()));
  EXPECT_EQ(0, zorv_create_and_check_writeable_directory(nullptr, 0700, nullptr));

  // An empty path probes the working directory.
  char cwd[4096];
  ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
  ASSERT_EQ(0, chdir(made.c_str()));
  EXPECT_EQ(1, zorv_create_and_check_writeable_directory("", 0700, nullptr));
  ASSERT_EQ(0, chdir(cwd));
  EXPECT_EQ(0, count_entries(made));
}

TEST(FileHelpers, FileStatus)
{
  temp_dir dir;
  write_file(dir.file("f"), std::string(1234, 'z'));
  zorv_file_info info = {7, 7, 7, 7};
  EXPECT_EQ(0, zorv_filename_get_file_info(dir.file("missing").c_str(), &info));
  EXPECT_EQ(7, info.is_directory);
  EXPECT_EQ(7, info.size);
  ASSERT_EQ(1, zorv_filename_get_file_info(dir.file("f").c_str(), &info));
  EXPECT_EQ(0, info.is_directory);
  EXPECT_EQ(1, info.is_regular_file);
  EXPECT_EQ(1234, info.size);
  EXPECT_LE(std::abs(info.mtime - (int)time(nullptr)), 5);
  ASSERT_EQ(1, zorv_filename_get_file_info(dir.path().c_str(), &info));
  EXPECT_EQ(1, info.is_directory);
  EXPECT_EQ(0, info.is_regular_file);
  EXPECT_EQ(0, zorv_filename_get_file_info(dir.path().c_str(), nullptr));

  EXPECT_EQ(1, zorv_file_exists(dir.file("f").c_str()));
  EXPECT_EQ(1, zorv_is_regular_file(dir.file("f").c_str()));
  EXPECT_EQ(0, zorv_is_directory(dir.file("f").c_str()));
  EXPECT_EQ(1, zorv_is_directory(dir.path().c_str()));
  EXPECT_EQ(0, zorv_file_exists(dir.file("missing").c_str()));
  EXPECT_EQ(0, zorv_file_exists(nullptr));
}

TEST(FileHelpers, SafeRelativeNames)
{
  struct
  {
    const char *name;
    int ok;
  } cases[] = {
      {"sounds/rain.ogg", 1}, {"a", 1}, {"a/b/c", 1}, {".hidden/x", 1}, {"..x/y..", 1}, {"a b/c-d_e", 1},
      {nullptr, 0}, {"", 0}, {"/etc/passwd", 0}, {"../x", 0}, {"a/../b", 0}, {"a/..", 0}, {"./a", 0},
      {"a/./b", 0}, {"a//b", 0}, {"a/", 0}, {"a\\b", 0}, {"..\\x", 0}, {"a\nb", 0}, {"a\tb", 0},
      {"a\x7f", 0}, {"\x01", 0}, {".", 0}, {"..", 0},
  };
  for (auto &c : cases)
    EXPECT_EQ(c.ok, zorv_path_is_safe_relative(c.name)) << (c.name ? c.name : "NULL");
}

namespace
{
// Runs the set-up in a child that cannot write where its mode forbids it
// (an unprivileged user when the tests run as root, which may write
// anywhere), and returns what it said of the folders it passed over, then
// the folder it took.
std::string set_up_without_privilege(const std::string &base, const std::vector<std::string> &owned)
{
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0)
    return "(no pipe)";
  pid_t child = fork();
  if (child == 0)
  {
    close(pipe_fds[0]);
    if (geteuid() == 0)
    {
      for (const std::string &path : owned)
        if (lchown(path.c_str(), 65534, 65534) != 0)
          _exit(2);
      if (setgid(65534) != 0 || setuid(65534) != 0)
        _exit(3);
    }
    zorv_text_buffer skipped;
    int ok = zorv_client_set_up_config_directory(base.c_str(), &skipped);
    std::string out = skipped.text() + std::string("chosen ") + (ok ? zorv_client_get_config_directory() : "(none)");
    ssize_t n = write(pipe_fds[1], out.data(), out.size());
    _exit(n == (ssize_t)out.size() ? 0 : 4);
  }
  close(pipe_fds[1]);
  std::string said;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0)
    said.append(buffer, (size_t)n);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    said += "(child failed " + std::to_string(status) + ")";
  return said;
}
}  // namespace

// A folder passed over is named with why, for the player to hear: the
// records kept there are not used this run. The winner is not named among
// them, and nothing is said when the first candidate wins.
TEST_F(ConfigDir, PassedOverFoldersAreNamedWithWhy)
{
  std::string first = home.path() + "/." + base;
  struct
  {
    const char *name;
    mode_t mode;  // 0: a file stands there
    const char *why;
  } rows[] = {
      {"read-only", 0500, "it cannot be written to: Permission denied"},
      {"group-writable", 0770, "other users may change what is in it (mode 0770)"},
      {"writable by all", 0703, "other users may change what is in it (mode 0703)"},
      {"a file", 0, "it is not a folder"},
  };
  for (const auto &row : rows)
  {
    SCOPED_TRACE(row.name);
    unlink(first.c_str());
    rmdir(first.c_str());
    rmdir(work.file("." + base).c_str());
    if (row.mode)
    {
      ASSERT_EQ(0, mkdir(first.c_str(), 0700));
      ASSERT_EQ(0, chmod(first.c_str(), row.mode));
    }
    else
      block(first);
    // The child takes the working folder's candidate: it must be able to
    // make it there.
    ASSERT_EQ(0, chmod(work.path().c_str(), 0777));
    std::string said = set_up_without_privilege(base, {first, home.path()});
    EXPECT_EQ("The folder '" + first + "' could not be used: " + row.why + ".\nchosen " + work.file("." + base), said);
    ASSERT_EQ(0, lchown(first.c_str(), geteuid(), getegid()));
    chmod(first.c_str(), 0700);
    ASSERT_EQ(0, chown(home.path().c_str(), geteuid(), getegid()));
    std::string made = work.file("." + base);
    lchown(made.c_str(), geteuid(), getegid());
  }

  unlink(first.c_str());
  rmdir(first.c_str());
  zorv_text_buffer skipped;
  skipped.set("left over");
  ASSERT_EQ(1, zorv_client_set_up_config_directory(base.c_str(), &skipped));
  EXPECT_EQ(first, chosen());
  EXPECT_STREQ("", skipped.text());
}

// What stands at a name the program would write, looked at without opening
// it: a FIFO with no reader would otherwise hold the caller, so each row is
// told with its reason, and a lock file is told apart from a held lock.
TEST(FileHelpers, PathRefusalNamesWhatStandsThere)
{
  temp_dir dir;
  write_file(dir.file("file"), "x");
  ASSERT_EQ(0, mkfifo(dir.file("fifo").c_str(), 0600));
  ASSERT_EQ(0, mkdir(dir.file("folder").c_str(), 0700));
  ASSERT_EQ(0, symlink(dir.file("file").c_str(), dir.file("link").c_str()));
  ASSERT_EQ(0, symlink(dir.file("gone").c_str(), dir.file("dangling").c_str()));
  struct
  {
    std::string path;
    int follow_link;
    int refused;
    const char *why;
  } rows[] = {
      {dir.file("missing"), 0, 0, ""},
      {dir.file("file"), 0, 0, ""},
      {dir.file("fifo"), 0, 1, "it is a named pipe (FIFO), not a regular file"},
      {test_device_node(dir.path(), "null"), 0, 1, "it is a device, not a regular file"},
      {dir.file("folder"), 0, 1, "it is a folder, not a file"},
      {dir.file("link"), 0, 1, "it is a symbolic link"},
      {dir.file("link"), 1, 0, ""},
      {dir.file("dangling"), 1, 1, "it is a symbolic link that leads nowhere"},
      {dir.file("file/below"), 0, 1, "it cannot be reached: Not a directory"},
  };
  for (const auto &row : rows)
  {
    zorv_text_buffer problem;
    problem.set("stale");
    EXPECT_EQ(row.refused, zorv_path_refusal(row.path.c_str(), row.follow_link, &problem)) << row.path;
    EXPECT_STREQ(row.why, problem.text()) << row.path;
  }

  zorv_text_buffer problem;
  EXPECT_EQ(-1, zorv_lock_file_open(dir.file("fifo").c_str(), &problem));
  EXPECT_STREQ("it is a named pipe (FIFO), not a regular file", problem.text());
  int held = zorv_lock_file_open(dir.file("lock").c_str(), &problem);
  ASSERT_GE(held, 0);
  EXPECT_STREQ("", problem.text());
  pid_t child = fork();
  if (child == 0)
  {
    zorv_text_buffer other;
    other.set("stale");
    int fd = zorv_lock_file_open(dir.file("lock").c_str(), &other);
    _exit(fd == -1 && other.length() == 0 ? 0 : 1);
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a held lock is no problem with the file";
  EXPECT_EQ(1, zorv_lock_file_close(held));
}
