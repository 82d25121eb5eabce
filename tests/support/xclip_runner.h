#ifndef TESTS_SUPPORT_XCLIP_RUNNER_H
#define TESTS_SUPPORT_XCLIP_RUNNER_H

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/utils.h>

#include "test_helpers.h"

// Runs xclip with the arguments (standard input from input_file when one is
// given) while the toolkit goes on serving its own selection; xclip's
// standard output, or "<xclip did not finish>".
inline std::string xclip(const std::vector<const char *> &args, const std::string &input_file)
{
  temp_dir dir;
  std::string out = dir.file("out");
  child_signal_default own_wait;
  pid_t pid = fork();
  if (pid == 0)
  {
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    // xclip -i stays behind to serve its selection: it must not keep the
    // test runner's output open.
    int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 2);
    if (!input_file.empty())
    {
      int in = open(input_file.c_str(), O_RDONLY);
      dup2(in, 0);
    }
    std::vector<char *> argv;
    argv.push_back((char *)"xclip");
    for (const char *a : args)
      argv.push_back((char *)a);
    argv.push_back(nullptr);
    execvp("xclip", argv.data());
    _exit(127);
  }
  int status = 0;
  for (int i = 0; i < 500; i++)
  {
    if (waitpid(pid, &status, WNOHANG) == pid)
      return read_file(out);
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return "<xclip did not finish>";
}

// The primary selection as another program sees it.
inline std::string xclip_read_primary() { return xclip({"-o", "-selection", "primary"}, ""); }

#endif
