/*
 * Support code for the tests: temporary folders that remove themselves and all within them,
 * whole-file reads and writes, folder listings, device nodes, child programs run with an edited
 * environment and their output captured, resident-memory readings from /proc, and pixel counts
 * over binary PPM images. The child runners build argv and envp as owned strings first, then as
 * pointer arrays that must outlive the spawn call. The PPM helpers share one header parser that
 * checks that the pixel data is all present.
 */
#include "test_helpers.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

temp_dir::temp_dir()
{
  // mkdtemp fills in the six X characters in place; when it fails the folder is "/tmp", which the
  // destructor leaves alone.
  char pattern[] = "/tmp/brenmoor-test-XXXXXX";
  const char *made = mkdtemp(pattern);
  dir = made ? made : "/tmp";
}

namespace
{
// Removes path and, for a folder (never through a link), all within it,
// made readable and writable by its owner first as a test may have left a
// folder closed. In-process: a shell and two programs for each of the
// thousands of folders the tests make cost minutes of a run.
void remove_tree(const std::string &path)
{
  // lstat rather than stat, so a link to a folder is unlinked as a file and never followed.
  struct stat st;
  if (lstat(path.c_str(), &st) != 0)
    return;
  if (!S_ISDIR(st.st_mode))
  {
    unlink(path.c_str());
    return;
  }
  // Adding owner read, write and search lets the folder be listed and its entries removed even
  // when a test left it closed.
  chmod(path.c_str(), st.st_mode | S_IRWXU);
  if (DIR *dir = opendir(path.c_str()))
  {
    // The listing is read in full and its stream closed before anything is removed, so the folder
    // is not read while it changes.
    std::vector<std::string> names;
    while (struct dirent *entry = readdir(dir))
      if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
        names.push_back(entry->d_name);
    closedir(dir);
    for (const std::string &name : names)
      remove_tree(path + "/" + name);
  }
  rmdir(path.c_str());
}
}  // namespace

temp_dir::~temp_dir()
{
  // Guards against removing a short path such as the "/tmp" fallback, whose 4 characters fall
  // under the limit.
  if (dir.size() > 5)
    remove_tree(dir);
}

std::vector<std::string> names_starting(const std::string &folder, const std::string &prefix)
{
  // An empty prefix matches every name, "." and ".." included.
  std::vector<std::string> out;
  DIR *d = opendir(folder.c_str());
  if (!d)
    return out;
  while (struct dirent *e = readdir(d))
    if (strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0)
      out.push_back(e->d_name);
  closedir(d);
  return out;
}

int count_names_containing(const std::string &folder, const std::string &part)
{
  int n = 0;
  for (const std::string &name : names_starting(folder, ""))
    n += name.find(part) != std::string::npos;
  return n;
}

std::string read_file(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string &path, const std::string &content)
{
  std::ofstream out(path, std::ios::binary);
  out << content;
}

std::string test_device_node(const std::string &folder, const char *kind)
{
  const struct
  {
    const char *name;
    unsigned minor;
  } nodes[] = {{"null", 3}, {"zero", 5}, {"full", 7}};
  for (const auto &n : nodes)
  {
    if (strcmp(n.name, kind) != 0)
      continue;
    if (geteuid() != 0)
      return std::string("/dev/") + kind;
    std::string path = folder + "/dev-" + kind;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode))
      return path;
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, n.minor)) == 0)
      return path;
    fprintf(stderr, "test_device_node: no device node can be made at %s: %s\n", path.c_str(), strerror(errno));
    return folder + "/no-device-node-could-be-made";
  }
  fprintf(stderr, "test_device_node: unknown kind '%s'\n", kind);
  return folder + "/no-such-device-kind";
}

namespace
{
// This process's environment with the entries applied.
std::vector<std::string> child_environment(const std::vector<std::string> &env)
{
  std::vector<std::string> out;
  for (char **e = environ; *e; e++)
    out.push_back(*e);
  for (const std::string &entry : env)
  {
    // An entry "NAME=VALUE" replaces every existing NAME; "NAME=" with nothing after only removes
    // it; an entry without "=" is skipped. For example, "HOME=" drops HOME from the child's
    // environment.
    size_t eq = entry.find('=');
    if (eq == std::string::npos)
      continue;
    std::string prefix = entry.substr(0, eq + 1);
    // Walks from the end, so erasing an element never skips the one after it.
    for (size_t i = out.size(); i-- > 0;)
      if (out[i].compare(0, prefix.size(), prefix) == 0)
        out.erase(out.begin() + (long)i);
    if (entry.size() > prefix.size())
      out.push_back(entry);
  }
  return out;
}

// The pointers point into texts, so texts must not change or go away before the spawn; the
// trailing null ends the array as exec expects.
std::vector<char *> pointers_to(std::vector<std::string> &texts)
{
  std::vector<char *> out;
  for (std::string &t : texts)
    out.push_back(&t[0]);
  out.push_back(nullptr);
  return out;
}
}  // namespace

pid_t spawn_child(const std::string &program, const std::vector<std::string> &args,
                  const std::vector<std::string> &env, int out_fd, const std::string &out_path,
                  const std::string &cwd)
{
  std::vector<std::string> argv_texts = {program};
  argv_texts.insert(argv_texts.end(), args.begin(), args.end());
  std::vector<std::string> env_texts = child_environment(env);
  std::vector<char *> argv = pointers_to(argv_texts), envp = pointers_to(env_texts);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A given descriptor becomes both stdout and stderr and its own copy is closed in the child;
  // otherwise out_path is opened as stdout and stderr is made a copy of it.
  if (out_fd >= 0)
  {
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    posix_spawn_file_actions_adddup2(&actions, out_fd, 2);
    posix_spawn_file_actions_addclose(&actions, out_fd);
  }
  else if (!out_path.empty())
  {
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  if (!cwd.empty())
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = -1;
  int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // -1 when the spawn failed, else the child's pid.
  return failed ? -1 : pid;
}

double monotonic_seconds()
{
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

long process_resident_kb(pid_t pid)
{
  std::string status = read_file("/proc/" + std::to_string(pid) + "/status");
  size_t at = status.find("VmRSS:");
  // atol skips the spaces after "VmRSS:" and reads the kB figure; -1 when the status file is
  // missing or has no such line.
  return at == std::string::npos ? -1 : atol(status.c_str() + at + 6);
}

child_result run_child(const std::string &program, const std::vector<std::string> &args,
                       const std::vector<std::string> &env, int timeout_seconds,
                       const std::string &watch_file, const std::string &stop_when_file_has)
{
  child_result result = {-1, ""};
  int pipe_fds[2];
  // Only the child's copies of the writing end stay open: the reader sees
  // the end of its output when it ends.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0)
    return result;
  child_signal_default own_wait;
  pid_t pid = spawn_child(program, args, env, pipe_fds[1]);
  // The parent closes its writing end at once, so end-of-file on the pipe comes only when every
  // copy in the child is gone.
  close(pipe_fds[1]);
  if (pid < 0)
  {
    close(pipe_fds[0]);
    // 127 stands for a program that could not be started.
    result.exit_status = 127;
    return result;
  }
  fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
  double deadline = monotonic_seconds() + timeout_seconds;
  int status = 0, open_output = 1, waits_since_output_ended = 0;
  // Takes what the child has written so far; 0 once its output has ended.
  auto take_output = [&] {
    char chunk[4096];
    ssize_t n;
    while ((n = read(pipe_fds[0], chunk, sizeof(chunk))) > 0)
      result.output.append(chunk, (size_t)n);
    // A read of -1 (nothing yet, the pipe being non-blocking) keeps the output open; only 0, end
    // of file, closes it.
    return n != 0;
  };
  for (;;)
  {
    // Woken by output or its end (the child ending, mostly), else at most
    // 20 ms on, to look at the watched file and the deadline. Once the
    // output has ended the child is looked for briefly, then every 20 ms.
    struct pollfd readable = {open_output ? pipe_fds[0] : -1, POLLIN, 0};
    // With the descriptor set to -1, poll only sleeps: after the output ends, 20 passes wait 1 ms
    // each, then every pass waits 20 ms.
    poll(&readable, 1, open_output || waits_since_output_ended++ >= 20 ? 20 : 1);
    if (!take_output())
      open_output = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
    {
      // A child ended by a signal reports 128 plus the signal number, so SIGKILL (9) gives 137.
      result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    int seen = !stop_when_file_has.empty() &&
               read_file(watch_file).find(stop_when_file_has) != std::string::npos;
    if (seen || monotonic_seconds() > deadline)
    {
      // When the watched text appears or time runs out, the child is killed and reaped, and
      // exit_status stays -1.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
  }
  // Takes whatever was written between the last read and the child's end.
  take_output();
  close(pipe_fds[0]);
  return result;
}

namespace
{
// The header of a binary PPM: 1 and the size and pixel offset when it is one.
int ppm_header(const std::string &ppm, int *width, int *height, size_t *start)
{
  // %n records the offset after the maximum value, and one more byte skips the single whitespace
  // before the pixels. For "P6 2 1 255\n" the offset is 10, the pixels start at 11, and the data
  // needs 11 + 2*1*3 = 17 bytes.
  int max = 0, offset = 0;
  if (sscanf(ppm.c_str(), "P6 %d %d %d%n", width, height, &max, &offset) != 3 || max != 255 || *width <= 0 ||
      *height <= 0)
    return 0;
  *start = (size_t)offset + 1;
  return ppm.size() >= *start + (size_t)*width * *height * 3;
}
}  // namespace

long ppm_changed_pixels(const std::string &a, const std::string &b)
{
  int wa = 0, ha = 0, wb = 0, hb = 0;
  size_t sa = 0, sb = 0;
  if (!ppm_header(a, &wa, &ha, &sa) || !ppm_header(b, &wb, &hb, &sb) || wa != wb || ha != hb)
    return -1;
  long changed = 0;
  // Each pixel is 3 bytes, compared as a whole at the same index in both images.
  for (size_t i = 0; i < (size_t)wa * ha; i++)
    if (a.compare(sa + i * 3, 3, b, sb + i * 3, 3) != 0)
      changed++;
  return changed;
}

long ppm_count_shade(const std::string &ppm, unsigned rgb, int x0, int y0, int x1, int y1)
{
  int width = 0, height = 0;
  size_t start = 0;
  if (!ppm_header(ppm, &width, &height, &start))
    return -1;
  int want[3] = {(int)(rgb >> 16 & 255), (int)(rgb >> 8 & 255), (int)(rgb & 255)};
  // top is the index of the strongest wanted channel, the one that sets the brightness scale.
  int top = want[0] > want[1] ? (want[0] > want[2] ? 0 : 2) : (want[1] > want[2] ? 1 : 2);
  // A black shade would make the scale divide by zero, so none are counted.
  if (want[top] == 0)
    return 0;
  long n = 0;
  // The rectangle is clipped to the image, with x1 and y1 exclusive.
  for (int y = y0 < 0 ? 0 : y0; y < y1 && y < height; y++)
    for (int x = x0 < 0 ? 0 : x0; x < x1 && x < width; x++)
    {
      const unsigned char *p = (const unsigned char *)ppm.data() + start + ((size_t)y * width + x) * 3;
      // A pixel counts when it is the wanted shade at brightness k of at least 0.3, each channel
      // within 4 of k times the wanted value. For 0xC83214 (200, 50, 20), the pixel (100, 25, 10)
      // gives k = 0.5 and matches.
      double k = (double)p[top] / want[top];
      if (k < 0.3)
        continue;
      int match = 1;
      for (int c = 0; c < 3; c++)
        match &= p[c] >= k * want[c] - 4 && p[c] <= k * want[c] + 4;
      n += match;
    }
  return n;
}

long count_lines(const std::string &text, const std::string &line)
{
  long n = 0;
  size_t at = 0;
  // Counts lines equal to line exactly; a last line without a newline counts too, and in "a\n\nb"
  // an empty line is counted once.
  while (at < text.size())
  {
    size_t end = text.find('\n', at);
    if (end == std::string::npos)
      end = text.size();
    if (text.compare(at, end - at, line) == 0)
      n++;
    at = end + 1;
  }
  return n;
}

long resident_memory_kib()
{
  FILE *f = fopen("/proc/self/status", "r");
  long kib = -1;
  char line[256];
  while (f && fgets(line, sizeof(line), f))
    if (sscanf(line, "VmRSS: %ld kB", &kib) == 1)
      break;
  if (f)
    fclose(f);
  return kib;
}

long ppm_red_pixels(const std::string &ppm)
{
  int width = 0, height = 0, max = 0, offset = 0;
  if (sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &max, &offset) != 3 || max != 255)
    return -1;
  size_t at = (size_t)offset + 1;
  long red = 0;
  // The loop stops at the end of the data even when the header promises more pixels, so a short
  // image counts only what is present.
  for (long i = 0; i < (long)width * height && at + 2 < ppm.size(); i++, at += 3)
  {
    unsigned char r = (unsigned char)ppm[at], g = (unsigned char)ppm[at + 1], b = (unsigned char)ppm[at + 2];
    if (r > 150 && g < 110 && b < 110)
      red++;
  }
  return red;
}
