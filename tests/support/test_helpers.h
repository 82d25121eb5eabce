#ifndef TESTS_SUPPORT_TEST_HELPERS_H
#define TESTS_SUPPORT_TEST_HELPERS_H

#include <signal.h>

#include <sys/types.h>

#include <string>
#include <vector>

// A fresh directory under /tmp, removed with its contents when destroyed.
// While one lives, SIGCHLD has its default action: the main loop's child
// handler (once a test of the program booted it) would otherwise collect a
// child before the test's own wait (or system()) sees it end.
class child_signal_default
{
 public:
  child_signal_default()
  {
    struct sigaction plain = {};
    plain.sa_handler = SIG_DFL;
    sigaction(SIGCHLD, &plain, &earlier);
  }
  ~child_signal_default() { sigaction(SIGCHLD, &earlier, nullptr); }
  child_signal_default(const child_signal_default &) = delete;
  child_signal_default &operator=(const child_signal_default &) = delete;

 private:
  struct sigaction earlier = {};
};

class temp_dir
{
 public:
  temp_dir();
  ~temp_dir();
  const std::string &path() const { return dir; }
  std::string file(const std::string &name) const { return dir + "/" + name; }

 private:
  std::string dir;
};

std::string read_file(const std::string &path);
// The names in a folder that start with prefix, or that hold part.
std::vector<std::string> names_starting(const std::string &folder, const std::string &prefix);
int count_names_containing(const std::string &folder, const std::string &part);
void write_file(const std::string &path, const std::string &content);

// A character device for a test of how the program treats one ("null",
// "zero" or "full"). As root: a node of the same numbers made with mknod
// inside folder, so that even a fault in the code under test (a write, a
// rename over it, a removal, a mode change) reaches only the test's own
// node. As a plain user: the system's node, which such a user can neither
// replace, remove nor change. Where root cannot make a node the test
// cannot run safely: the path returned then names nothing, and the test
// fails on it.
std::string test_device_node(const std::string &folder, const char *kind);

// A child process with its own environment additions and captured output.
struct child_result
{
  int exit_status;  // -1 when it did not end by itself before the deadline
  std::string output;
};

// Starts program with args in a child; env entries are "NAME=value" ("NAME="
// with nothing after it removes NAME) over this process's environment. The
// child's standard output and error go to out_fd when it is not -1, else to
// the file out_path (made anew) when that is not empty; it starts in cwd
// when that is not empty. -1 when it cannot be started. The child is
// spawned, not forked: forking a sanitized test copies all its page
// tables, at every one of the hundreds of helper programs a test runs.
pid_t spawn_child(const std::string &program, const std::vector<std::string> &args,
                  const std::vector<std::string> &env, int out_fd, const std::string &out_path = "",
                  const std::string &cwd = "");

// Runs program with args; env entries are "NAME=value" ("NAME=" with
// nothing after it removes NAME). When stop_when_file_has is not empty, the
// child is killed once the file named by watch_file contains that text (or
// after timeout_seconds).
child_result run_child(const std::string &program, const std::vector<std::string> &args,
                       const std::vector<std::string> &env, int timeout_seconds,
                       const std::string &watch_file = "", const std::string &stop_when_file_has = "");

// Screenshots of whole-program tests, as binary PPM ("P6") text.
// Pixels that differ between two shots of the same size; -1 when either is
// not a PPM or the sizes differ.
long ppm_changed_pixels(const std::string &a, const std::string &b);
// Pixels inside the rectangle [x0, x1) x [y0, y1) of the colour 0xRRGGBB
// or a darker shade of it (at least 30 %, as on the smoothed edges of
// glyphs): bold yellow ffff55 and its shades keep blue at a third of red and
// green, bold white keeps all three equal. -1 when the text is not a PPM.
long ppm_count_shade(const std::string &ppm, unsigned rgb, int x0, int y0, int x1, int y1);

// Lines of text equal to line.
long count_lines(const std::string &text, const std::string &line);

// The resident memory of this process in KiB (VmRSS), -1 when unknown.
long resident_memory_kib();
// The same of another process.
long process_resident_kb(pid_t pid);
// The monotonic clock in seconds.
double monotonic_seconds();

// Memory figures mean little where the address sanitizer keeps freed
// memory in quarantine; tests compare them only without it.
#if defined(__SANITIZE_ADDRESS__)
#define TEST_MEMORY_FIGURES_HOLD 0
#else
#define TEST_MEMORY_FIGURES_HOLD 1
#endif

// Clearly red pixels of a binary PPM (as convert writes a screenshot); -1
// when it is not one.
long ppm_red_pixels(const std::string &ppm);

#endif
