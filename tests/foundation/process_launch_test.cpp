/*
 * Tests starting a browser for a web address, running an image in a child without waiting for it,
 * the boot-file size check, and the boot exec that replaces the calling process. The BrowserLaunch
 * fixture sets PATH to a temporary folder holding a stub script, so the launcher finds the stub by
 * name. The stub writes each argument to args.tmp and renames it to args only when done, so the
 * test never reads a partial list; it records which of descriptors 3 to 63 it holds and waits for
 * a release file. TearDown writes that file and reaps, so no stub outlives its test.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "file_helpers.h"
#include "process_launch.h"
#include "test_helpers.h"

namespace
{
// A stub browser on PATH: it records its arguments and which of the
// descriptors 3 to 63 it has, then waits for the test's release file.
class BrowserLaunch : public ::testing::Test
{
 protected:
  temp_dir bin, out;
  std::string old_path;
  void SetUp() override
  {
    const char *p = getenv("PATH");
    old_path = p ? p : "";
    // Only the temporary folder is searched; the stub sets its own PATH for the tools it runs.
    setenv("PATH", bin.path().c_str(), 1);
  }
  void TearDown() override
  {
    setenv("PATH", old_path.c_str(), 1);
    write_file(out.file("release"), "go");
    // zorv_http_fork_reap stays above 0 while a launch is running; this polls for up to 500 × 10
    // ms.
    for (int i = 0; i < 500 && zorv_http_fork_reap() > 0; i++)
      usleep(10000);
  }
  void install_stub()
  {
    // The stub gives up waiting after 300 × 0.1 s even if no release file appears.
    std::string script = "#!/bin/sh\nPATH=/usr/bin:/bin\n"
                         "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + out.file("args.tmp") + "'; done\n"
                         "for fd in $(seq 3 63); do [ -e /proc/$$/fd/$fd ] && echo $fd >> '" + out.file("fds") + "'; done\n"
                         "mv '" + out.file("args.tmp") + "' '" + out.file("args") + "'\n"
                         "i=0; while [ ! -e '" + out.file("release") + "' ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done\n";
    write_file(bin.file("firefox"), script);
    chmod(bin.file("firefox").c_str(), 0755);
  }
  std::string wait_for_args()
  {
    for (int i = 0; i < 500 && access(out.file("args").c_str(), F_OK) != 0; i++)
      usleep(10000);
    return read_file(out.file("args"));
  }
};
}  // namespace

TEST_F(BrowserLaunch, StartsWithoutWaitingOrSharingDescriptors)
{
  install_stub();
  // A descriptor left inheritable by someone else must not reach the browser.
  int leaky = open("/dev/null", O_RDONLY);
  // dup2 gives 47 without close-on-exec, so it would be inherited unless the launcher closes it
  // itself; the stub's list must not show it.
  ASSERT_EQ(47, dup2(leaky, 47));
  close(leaky);
  int lock_fd = zorv_lock_file_open(out.file("lock").c_str());
  ASSERT_GE(lock_fd, 3);
  // Quotes, a semicolon, $ and backquotes: the stub must see this as one unchanged argument.
  std::string url = "http://example.com/a?b=\"c\";d=$HOME&e='f'`g`";
  ASSERT_EQ(1, zorv_http_fork(url.c_str()));
  close(47);
  // The browser is still running (it waits for the release file) and the
  // call has returned: the launch is in flight.
  EXPECT_EQ(1, browser_launch_active);
  EXPECT_EQ(url + "\n", wait_for_args());
  // The shell keeps its script open on a descriptor of its own (10).
  std::string fds = "\n" + read_file(out.file("fds"));
  EXPECT_EQ(std::string::npos, fds.find("\n47\n")) << fds;
  EXPECT_EQ(std::string::npos, fds.find("\n" + std::to_string(lock_fd) + "\n")) << fds;
  zorv_lock_file_close(lock_fd);
  // The stub is still waiting, so reaping reports 1 and the launch stays active until the release
  // file lets it end.
  EXPECT_EQ(1, zorv_http_fork_reap());
  EXPECT_EQ(1, browser_launch_active);
  write_file(out.file("release"), "go");
  for (int i = 0; i < 500 && zorv_http_fork_reap() > 0; i++)
    usleep(10000);
  EXPECT_EQ(0, browser_launch_active);
}

TEST_F(BrowserLaunch, LongUrlIsCut)
{
  install_stub();
  write_file(out.file("release"), "go");
  std::string url = "https://example.com/" + std::string(2000, 'x');
  ASSERT_EQ(1, zorv_http_fork(url.c_str()));
  // A 2020-character address reaches the stub cut to its first 1013 characters.
  EXPECT_EQ(url.substr(0, 1013) + "\n", wait_for_args());
}

TEST_F(BrowserLaunch, OnlyPlainWebAddressesAreStarted)
{
  install_stub();
  // Null, empty, option-like, scheme-less, file: and javascript: addresses, ones with space, tab,
  // newline or DEL, and an upper-case scheme are all refused before any stub starts; an ftp
  // address is taken.
  const char *refused[] = {
      nullptr, "", "-P default", "--new-instance", "example.com", "www.example.com", "file:///etc/passwd",
      "javascript:alert(1)", "http://a b", "http://a\tb", "http://a\nb", "http://a\x7f", "HTTP://example.com",
  };
  for (const char *url : refused)
    EXPECT_EQ(0, zorv_http_fork(url)) << (url ? url : "NULL");
  EXPECT_EQ(0, browser_launch_active);
  EXPECT_NE(0, access(out.file("args").c_str(), F_OK));
  EXPECT_EQ(1, zorv_http_fork("ftp://files.example.com/x"));
  EXPECT_EQ("ftp://files.example.com/x\n", wait_for_args());
}

TEST_F(BrowserLaunch, MissingBrowserGivesZero)
{
  // No firefox on PATH at all.
  EXPECT_EQ(0, zorv_http_fork("http://example.com/"));
  EXPECT_EQ(0, browser_launch_active);
  // Present but not executable.
  write_file(bin.file("firefox"), "#!/bin/sh\n");
  chmod(bin.file("firefox").c_str(), 0644);
  // The non-executable case is checked only when not running as root.
  if (geteuid() != 0)
  {
    EXPECT_EQ(0, zorv_http_fork("http://example.com/"));
  }
}

TEST(ProcessLaunch, BootFileSizeCheck)
{
  temp_dir dir;
  write_file(dir.file("small"), std::string(99, 'x'));
  write_file(dir.file("big"), std::string(100, 'x'));
  // 99 bytes counts as bad and 100 does not; a missing file or null name is bad too.
  EXPECT_EQ(1, zorv_is_boot_file_bad(dir.file("small").c_str()));
  EXPECT_EQ(0, zorv_is_boot_file_bad(dir.file("big").c_str()));
  EXPECT_EQ(1, zorv_is_boot_file_bad(dir.file("missing").c_str()));
  EXPECT_EQ(1, zorv_is_boot_file_bad(nullptr));
}

TEST(ProcessLaunch, ForkExecRunsTheImageWithoutWaiting)
{
  temp_dir dir;
  std::string script = dir.file("image.sh");
  write_file(script, "#!/bin/sh\necho \"$1 $2\" > '" + dir.file("ran") + "'\n");
  chmod(script.c_str(), 0750);
  char arg0[] = "image", arg1[] = "one", arg2[] = "two words";
  char *argv[] = {arg0, arg1, arg2, nullptr};
  // Returns 1 once the child is started; the test then polls for the file the script writes.
  ASSERT_EQ(1, zorv_fork_exec(script.c_str(), argv));
  for (int i = 0; i < 500 && read_file(dir.file("ran")).empty(); i++)
    usleep(10000);
  EXPECT_EQ("one two words\n", read_file(dir.file("ran")));
  struct stat st;
  ASSERT_EQ(0, stat(script.c_str(), &st));
  EXPECT_EQ(0750u, st.st_mode & 0777);  // the image's mode is left alone
  int status;
  // Reaps every child so the later wait() can only collect the missing image's child.
  while (waitpid(-1, &status, 0) > 0)
  {
  }
  // A missing image: the child ends with status 1, the parent still gets 1.
  ASSERT_EQ(1, zorv_fork_exec(dir.file("missing").c_str(), argv));
  pid_t pid = wait(&status);
  EXPECT_GT(pid, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(1, WEXITSTATUS(status));
}

TEST(ProcessLaunch, BootExecReplacesTheProcess)
{
  temp_dir dir;
  // The boot exec is tried in a child because on success it replaces the process: a missing image
  // must return nonzero (else exit 3), and /bin/sh must replace the child, so the parent sees 7
  // rather than 4.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0)
  {
    char arg0[] = "sh", arg1[] = "-c", arg2[] = "exit 7";
    char *argv[] = {arg0, arg1, arg2, nullptr};
    char bad0[] = "none";
    char *bad[] = {bad0, nullptr};
    if (zorv_boot_exec(dir.file("missing").c_str(), bad) != 0)
      _exit(3);
    zorv_boot_exec("/bin/sh", argv);
    _exit(4);
  }
  int status;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  EXPECT_EQ(7, WEXITSTATUS(status));
}
