/*
 * Launches other programs and keeps track of the browsers it starts. zorv_http_fork checks a URL,
 * starts the browser with posix_spawnp and stores its pid in a fixed table. zorv_http_fork_reap
 * later collects ended browsers without blocking and keeps browser_launch_active in step with that
 * table, a flag the main loop's SIGCHLD handling also reads. zorv_is_boot_file_bad checks an image
 * before zorv_fork_exec runs it in a detached child or zorv_boot_exec replaces the current process
 * with it.
 */
#include "process_launch.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "debug_log.h"
#include "text_buffer.h"
#include "url_detect.h"

extern char **environ;

volatile int browser_launch_active = 0;

// Browsers started and not yet reaped. A browser that hands its page to a
// running instance ends at once, so a few slots are plenty.
#define MAX_BROWSER_LAUNCHES 16
static pid_t browser_pids[MAX_BROWSER_LAUNCHES];
static int browser_count = 0;

static const int max_url_length = 1013;

// Walks the table once, keeps each browser that has not ended and moves it down over the gaps, so
// the rest stay in order. Example: pids {10, 11, 12} where 11 has ended leave {10, 12} and a count
// of 2.
int zorv_http_fork_reap()
{
  int kept = 0;
  for (int i = 0; i < browser_count; i++)
  {
    int status;
    // WNOHANG makes waitpid return 0 at once for a browser still running, so that entry is kept.
    // An error other than ECHILD keeps it too.
    pid_t got = waitpid(browser_pids[i], &status, WNOHANG);
    // ECHILD: the main loop's SIGCHLD handler collected it already.
    int ended = got == browser_pids[i] || (got < 0 && errno == ECHILD);
    if (!ended)
      browser_pids[kept++] = browser_pids[i];
  }
  browser_count = kept;
  browser_launch_active = kept > 0;
  return kept;
}

static int is_launchable_url(const char *url)
{
  if (!url || !has_url_scheme(url))
    return 0;
  for (const unsigned char *p = (const unsigned char *)url; *p; p++)
    if (*p <= ' ' || *p == 0x7f)
      return 0;
  return 1;
}

static void launch_error(const char *what, int error)
{
  zorv_text_buffer line;
  line.append_format("zorv_http_fork() %s, error %d.", what, error);
  debug_message(line.text(), LOG_ERROR, LOG_CAT_UTIL);
}

// The browser gets default signal handling, an empty signal mask and no
// descriptor beyond the standard three.
static int spawn_browser(const char *url, pid_t *pid)
{
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  // posix_spawnp takes char *const arguments, so the program name and the URL are copied into
  // writable local arrays. A URL longer than max_url_length characters is cut here.
  char program[] = "firefox";
  char argument[max_url_length + 1];
  snprintf(argument, sizeof(argument), "%s", url);
  char *argv[] = {program, argument, nullptr};
  // No shell runs, because posix_spawnp searches PATH for the program. The result is an error
  // number, not errno, and 0 means the child exists.
  int error = posix_spawnp(pid, program, &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

int zorv_http_fork(const char *url)
{
  if (!is_launchable_url(url))
  {
    debug_message("zorv_http_fork() refused an address that is not a plain http, https or ftp URL.", LOG_ERROR,
                  LOG_CAT_UTIL);
    return 0;
  }
  if (zorv_http_fork_reap() >= MAX_BROWSER_LAUNCHES)
  {
    debug_message("zorv_http_fork() - too many browser launches still running.", LOG_ERROR, LOG_CAT_UTIL);
    return 0;
  }
  // The flag is set before the spawn, so a browser that ends before its pid is stored still finds
  // the flag set when SIGCHLD is handled.
  browser_launch_active = 1;
  pid_t pid;
  int error = spawn_browser(url, &pid);
  if (error != 0)
  {
    launch_error("could not start firefox", error);
    browser_launch_active = browser_count > 0;
    return 0;
  }
  browser_pids[browser_count++] = pid;
  return 1;
}

int zorv_is_boot_file_bad(const char *path)
{
  zorv_text_buffer line;
  int fd = path ? open(path, O_RDONLY | O_CLOEXEC) : -1;
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0)
  {
    if (fd >= 0)
      close(fd);
    line.append("zorv_is_boot_file_bad() - cannot open image file '");
    line.append(path);
    line.append("'.");
    debug_message(line.text(), LOG_INFO, LOG_CAT_UTIL);
    return 1;
  }
  close(fd);
  if (st.st_size < 100)
  {
    line.append("zorv_is_boot_file_bad() - image '");
    line.append(path);
    line.append("' is too small to be valid.");
    debug_message(line.text(), LOG_ERROR, LOG_CAT_UTIL);
    return 1;
  }
  return 0;
}

static void exec_report(const char *what, int result, int error, const char *path, int bits)
{
  zorv_text_buffer line;
  line.append_format("%s  Return code %d, error code %d.", what, result, error);
  line.append(" Filename: ");
  line.append(path);
  debug_message(line.text(), bits, LOG_CAT_UTIL);
}

static void trying_report(const char *prefix, const char *path)
{
  zorv_text_buffer line;
  line.append(prefix);
  line.append(path);
  line.append("'");
  debug_message(line.text(), LOG_INFO, LOG_CAT_UTIL);
  // Flushes every stdio stream before the fork or exec, so buffered output is neither written
  // twice by the child nor lost when an image replaces the process.
  fflush(nullptr);
}

int zorv_fork_exec(const char *path, char *const argv[])
{
  if (!path || !argv)
    return 0;
  trying_report("zorv_fork_exec() - trying to run image '", path);
  pid_t pid = fork();
  if (pid < 0)
  {
    int error = errno;
    exec_report("Error in zorv_fork_exec(), fork failed.", -1, error, path, LOG_ERROR);
    return 0;
  }
  if (pid == 0)
  {
    // The child shares the parent's logs and locks: it only detaches and
    // runs the image, and ends at once when that fails.
    setsid();
    execv(path, argv);
    _exit(1);
  }
  // 1 only means the fork worked. If exec fails in the child, that shows as the child's exit
  // status 1, not here.
  return 1;
}

int zorv_boot_exec(const char *path, char *const argv[])
{
  if (!path || !argv)
    return 0;
  trying_report("zorv_boot_exec() - trying to boot image '", path);
  int result = execv(path, argv);
  // execv returns only on failure, and errno is saved before the report's own calls can change it.
  int error = errno;
  exec_report("Error in zorv_boot_exec(), exec failed.", result, error, path, LOG_ERROR);
  return 0;
}
