#include "test_helpers.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

temp_dir::temp_dir()
{
  char pattern[] = "/tmp/brenmoor-test-XXXXXX";
  const char *made = mkdtemp(pattern);
  dir = made ? made : "/tmp";
}

temp_dir::~temp_dir()
{
  if (dir.size() > 5)
  {
    std::string command = "chmod -R u+rwx '" + dir + "' 2>/dev/null; rm -rf '" + dir + "'";
    if (system(command.c_str()) != 0)
      return;
  }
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

static void apply_child_env(const std::vector<std::string> &env)
{
  for (const std::string &entry : env)
  {
    size_t eq = entry.find('=');
    if (eq == std::string::npos)
      continue;
    std::string name = entry.substr(0, eq);
    std::string value = entry.substr(eq + 1);
    if (value.empty())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
}

void exec_child(const std::string &program, const std::vector<std::string> &args, const std::vector<std::string> &env)
{
  apply_child_env(env);
  std::vector<char *> argv;
  argv.push_back((char *)program.c_str());
  for (const std::string &a : args)
    argv.push_back((char *)a.c_str());
  argv.push_back(NULL);
  execv(program.c_str(), argv.data());
  _exit(127);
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
  return at == std::string::npos ? -1 : atol(status.c_str() + at + 6);
}

child_result run_child(const std::string &program, const std::vector<std::string> &args,
                       const std::vector<std::string> &env, int timeout_seconds,
                       const std::string &watch_file, const std::string &stop_when_file_has)
{
  child_result result = {-1, ""};
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0)
    return result;
  child_signal_default own_wait;
  pid_t pid = fork();
  if (pid == 0)
  {
    dup2(pipe_fds[1], 1);
    dup2(pipe_fds[1], 2);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    exec_child(program, args, env);
  }
  close(pipe_fds[1]);
  fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
  double deadline = monotonic_seconds() + timeout_seconds;
  int status = 0;
  for (;;)
  {
    char chunk[4096];
    ssize_t n;
    while ((n = read(pipe_fds[0], chunk, sizeof(chunk))) > 0)
      result.output.append(chunk, (size_t)n);
    if (waitpid(pid, &status, WNOHANG) == pid)
    {
      result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    int seen = !stop_when_file_has.empty() &&
               read_file(watch_file).find(stop_when_file_has) != std::string::npos;
    if (seen || monotonic_seconds() > deadline)
    {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    usleep(20000);
  }
  char chunk[4096];
  ssize_t n;
  while ((n = read(pipe_fds[0], chunk, sizeof(chunk))) > 0)
    result.output.append(chunk, (size_t)n);
  close(pipe_fds[0]);
  return result;
}

namespace
{
// The header of a binary PPM: 1 and the size and pixel offset when it is one.
int ppm_header(const std::string &ppm, int *width, int *height, size_t *start)
{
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
  int top = want[0] > want[1] ? (want[0] > want[2] ? 0 : 2) : (want[1] > want[2] ? 1 : 2);
  if (want[top] == 0)
    return 0;
  long n = 0;
  for (int y = y0 < 0 ? 0 : y0; y < y1 && y < height; y++)
    for (int x = x0 < 0 ? 0 : x0; x < x1 && x < width; x++)
    {
      const unsigned char *p = (const unsigned char *)ppm.data() + start + ((size_t)y * width + x) * 3;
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
  for (long i = 0; i < (long)width * height && at + 2 < ppm.size(); i++, at += 3)
  {
    unsigned char r = (unsigned char)ppm[at], g = (unsigned char)ppm[at + 1], b = (unsigned char)ppm[at + 2];
    if (r > 150 && g < 110 && b < 110)
      red++;
  }
  return red;
}
