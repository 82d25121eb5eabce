#include "sized_display.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include "program_session.h"

sized_display::sized_display(int width, int height, int with_manager)
    : screen_width(width), screen_height(height), runner(-1), manager(-1), up(0), had_previous(0)
{
  const char *before = getenv("DISPLAY");
  if (before)
  {
    previous = before;
    had_previous = 1;
  }
  // The command on the screen writes its name and stays until told to go:
  // own_display.sh then ends the server and the window manager.
  std::string name_file = work.file("display"), stay = work.file("stay");
  write_file(stay, "");
  std::vector<std::string> env = {"OWN_DISPLAY_SCREEN=" + std::to_string(width) + "x" + std::to_string(height)};
  // The manager is started here, once the screen is up, as a session starts
  // one (program_session::start_window_manager).
  env.push_back("OWN_DISPLAY_WM=");
  env.push_back("OWN_DISPLAY_STACKS_AFTER=");
  runner = spawn_child(OWN_DISPLAY_SCRIPT,
                       {"/bin/sh", "-c",
                        "echo \"$DISPLAY\" > \"$1.new\" && mv \"$1.new\" \"$1\"; "
                        "while [ -e \"$2\" ]; do sleep 0.1; done",
                        "sh", name_file, stay},
                       env, -1, work.file("display.out"));
  if (runner <= 0 || !wait_until([&] { return !read_file(name_file).empty(); }, session_seconds(30),
                                 "the sized screen to start"))
    return;
  std::string name = read_file(name_file);
  while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
    name.pop_back();
  setenv("DISPLAY", name.c_str(), 1);
  display_name = name;
  if (with_manager)
    manager = spawn_child("/usr/bin/openbox", {"--sm-disable"}, {}, -1, work.file("wm.out"), work.path());
  int w = 0, h = 0;
  int sized = screen_size(&w, &h) && w == width && h == height;
  int managed = !with_manager || wait_until(window_manager_running, session_seconds(10),
                                            "the sized screen's window manager");
  up = sized && managed;
  if (!up)
    fprintf(stderr, "sized_display: %s is %dx%d%s\n%s\n", name.c_str(), w, h, managed ? "" : ", unmanaged",
            read_file(work.file("display.out")).c_str());
}

sized_display::~sized_display()
{
  if (manager > 0)
  {
    kill(manager, SIGKILL);
    waitpid(manager, nullptr, 0);
  }
  if (!display_name.empty())
    forget_test_display(display_name);
  if (had_previous)
    setenv("DISPLAY", previous.c_str(), 1);
  else
    unsetenv("DISPLAY");
  unlink(work.file("stay").c_str());
  if (runner > 0)
  {
    int status = 0;
    // The holder ends within a tenth of a second; the script then stops the
    // server (given ten seconds) and ends.
    if (!wait_until([&] { return waitpid(runner, &status, WNOHANG) == runner; }, 30, "the sized screen to end"))
    {
      kill(runner, SIGKILL);
      waitpid(runner, &status, 0);
    }
  }
}

int screen_size(int *width, int *height)
{
  Display *display = XOpenDisplay(nullptr);
  if (!display)
    return 0;
  *width = DisplayWidth(display, DefaultScreen(display));
  *height = DisplayHeight(display, DefaultScreen(display));
  XCloseDisplay(display);
  return 1;
}
