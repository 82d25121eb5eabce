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

static void apply_env(const std::vector<std::string> &env)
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

static double now_seconds()
{
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

child_result run_child(const std::string &program, const std::vector<std::string> &args,
                       const std::vector<std::string> &env, int timeout_seconds,
                       const std::string &watch_file, const std::string &stop_when_file_has)
{
  child_result result = {-1, ""};
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0)
    return result;
  pid_t pid = fork();
  if (pid == 0)
  {
    dup2(pipe_fds[1], 1);
    dup2(pipe_fds[1], 2);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    apply_env(env);
    std::vector<char *> argv;
    argv.push_back((char *)program.c_str());
    for (const std::string &a : args)
      argv.push_back((char *)a.c_str());
    argv.push_back(NULL);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
  double deadline = now_seconds() + timeout_seconds;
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
    if (seen || now_seconds() > deadline)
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
