// Start-up of the real program, each run with a HOME of its own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "program_session.h"
#include "test_helpers.h"

namespace
{
const char *ready_line = "OnInit(), got screen/display size of";

struct started
{
  child_result result;
  std::string log;
};

started start_program(const temp_dir &home, const std::vector<std::string> &args,
                      const std::string &level = "2")
{
  std::string log_path = home.file(".Brenmoor/vclient_log.txt");
  started s;
  s.result = run_child(BRENMOOR_BINARY, args, {"HOME=" + home.path(), "BRENMOOR_DEBUG_LEVEL=" + level}, 60,
                       log_path, ready_line);
  s.log = read_file(log_path);
  return s;
}
}  // namespace

TEST(Startup, CommandLineArgumentsAreLogged)
{
  temp_dir home;
  started s = start_program(home, {"-L", "1.7", "-l", "-n", "-N", "--odd", "-l"});
  const char *expected[] = {
      "--------------------------- BOOT START --------------------------\n",
      "DEBUG - Command line executable name:  ",
      "DEBUG - Command line launcher flag:    -L\n",
      "DEBUG - Command line launcher version: 1.7\n",
      "DEBUG - Command line launcher flag:    -l\n",
      "DEBUG - Command line launcher version: -n\n",
      "DEBUG - Command line old launcher:     -N\n",
      "DEBUG - Unknown command line arg:      --odd\n",
      "DEBUG - Command line launcher flag:    -l\n",
      ready_line,
  };
  size_t at = 0;
  for (const char *line : expected)
  {
    size_t found = s.log.find(line, at);
    ASSERT_NE(std::string::npos, found) << "missing in order: " << line << "\nlog:\n" << s.log;
    at = found + 1;
  }
}

TEST(Startup, ConfigDirectoryIsPrivateAndLogQuietAtDefaultLevel)
{
  program_session s;
  // At the default level nothing of the command line is logged.
  ASSERT_TRUE(s.start_program_with_args({"-x"}, {"BRENMOOR_DEBUG_LEVEL="})) << s.context();
  EXPECT_EQ("Brenmoor", s.title());
  struct stat st;
  ASSERT_EQ(0, stat(s.config_file("").c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  EXPECT_EQ(std::string::npos, read_file(s.config_file("vclient_log.txt")).find("Unknown command line arg"));
}

TEST(Startup, MissingHomeEndsWithStatusOne)
{
  child_result r = run_child(BRENMOOR_BINARY, {}, {"HOME="}, 30);
  EXPECT_EQ(1, r.exit_status);
  EXPECT_NE(std::string::npos, r.output.find("Boot failed, unable to get at system config directory.\n"));
}

TEST(Startup, WindowIsTitledBrenmoorAndToolkitRaisesNoCritical)
{
  program_session s;
  ASSERT_TRUE(s.start_program({"BRENMOOR_DEBUG_LEVEL="})) << s.context();
  EXPECT_EQ("Brenmoor", s.title());
  std::string output = s.program_output();
  EXPECT_EQ(std::string::npos, output.find("-CRITICAL")) << output;
}

namespace
{
// Under a window manager on a display of its own: starts the program (with
// the extra environment) and prints the size of its window and whether
// the window with the manager's frame around it lies inside the 1280 x
// 1024 screen (give or take slack pixels), once it does or after about
// 20 s; the program's standard error is kept in HOME/stderr.txt.
std::string start_under_window_manager(const temp_dir &home, const std::string &env, int slack)
{
  std::string script =
      std::string("'") + BRENMOOR_BINARY +
      "' >/dev/null 2>\"$HOME/stderr.txt\" & pid=$!\n"
      "fit=outside; size=none; s=" + std::to_string(slack) + "\n"
      "for i in $(seq 1 100); do\n"
      "  w=$(xdotool search --onlyvisible --pid $pid --name '^Brenmoor' 2>/dev/null | head -1)\n"
      "  ext=$([ -n \"$w\" ] && xprop -id $w _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')\n"
      "  if [ -n \"$ext\" ]; then\n"
      "    info=$(xwininfo -id $w)\n"
      "    x=$(echo \"$info\" | sed -n 's/.*Absolute upper-left X: *//p')\n"
      "    y=$(echo \"$info\" | sed -n 's/.*Absolute upper-left Y: *//p')\n"
      "    width=$(echo \"$info\" | sed -n 's/.*Width: *//p'); height=$(echo \"$info\" | sed -n 's/.*Height: *//p')\n"
      "    l=${ext%%,*}; rest=${ext#*,}; r=${rest%%,*}; rest=${rest#*,}; t=${rest%%,*}; b=${rest#*,}\n"
      "    size=${width}x$height\n"
      "    if [ $((x - l + s)) -ge 0 ] && [ $((y - t + s)) -ge 0 ] && [ $((x + width + r - s)) -le 1280 ] && "
      "[ $((y + height + b - s)) -le 1024 ]; then fit=inside; break; fi\n"
      "  fi\n"
      "  sleep 0.1\n"
      "done\n"
      "echo $fit $size; kill -9 $pid\n";
  return run_child(BRENMOOR_SOURCE_DIR "/tests/support/own_display.sh", {"/bin/sh", "-c", script},
                   {"HOME=" + home.path(), "OWN_DISPLAY_WM=openbox", env}, 90)
      .output;
}
}  // namespace

// Under a window manager, as on a player's desktop: the first window keeps
// its 984 x 728 where that fits, lies inside the screen with the manager's
// frame around it, also at twice the scale (where 984 x 728 cannot fit),
// and the toolkit writes nothing to standard error. (At twice the scale the
// manager's frame, in screen pixels, may be odd: the program's own sizes
// are in pairs of them, so one pixel may go over.)
TEST(Startup, UnderAWindowManagerTheFirstWindowFitsTheScreenAndStderrIsClean)
{
  temp_dir home;
  EXPECT_EQ("inside 984x728\n", start_under_window_manager(home, "BRENMOOR_DEBUG_LEVEL=", 0));
  EXPECT_EQ("", read_file(home.file("stderr.txt")));
  temp_dir scaled;
  std::string result = start_under_window_manager(scaled, "GDK_SCALE=2", 1);
  EXPECT_EQ(0u, result.rfind("inside ", 0)) << result;
  EXPECT_EQ("", read_file(scaled.file("stderr.txt")));
}

// At twice the scale, a first window the player drags into the screen's
// top left corner in its first seconds stays there: the margin kept for
// the manager's frame, which may be a pixel wider than the window counts
// it, lies at the right and bottom edges only.
TEST(Startup, AtTwiceTheScaleTheFirstWindowStaysInTheTopLeftCorner)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  ASSERT_TRUE(s.start_server("send Welcome.\\n\nwait never-sent\n"));
  ASSERT_TRUE(s.start_program({"GDK_SCALE=2"})) << s.context();
  int x = -1, y = -1, w = 0, h = 0;
  auto in_corner = [&] { return s.window_place(s.window(), &x, &y, &w, &h) && x == 0 && y == 0; };
  ASSERT_EQ(0, run_child("/usr/bin/xdotool", {"windowmove", std::to_string(s.window()), "0", "0"}, {}, 20)
                   .exit_status);
  EXPECT_TRUE(wait_until(in_corner, session_seconds(10))) << "at " << x << "," << y;
  ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
  EXPECT_TRUE(in_corner()) << "moved to " << x << "," << y;
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}

// Nothing here draws with OpenGL: once the window is up, no GL library (nor
// the software renderer's, tens of megabytes) is mapped into the program.
// The test displays start without the server's OpenGL extension, so this one
// runs on a display of its own that offers it.
TEST(Startup, NoGlLibraryIsLoaded)
{
  temp_dir home;
  std::string script = std::string("'") + BRENMOOR_BINARY +
                       "' >/dev/null 2>&1 & pid=$!; for i in $(seq 1 600); do "
                       "xdotool search --all --pid $pid --name Brenmoor getwindowname %@ 2>/dev/null | grep -x -m1 Brenmoor "
                       "&& break; sleep 0.1; done; grep -c -E 'libGL|_dri\\.so|libLLVM' /proc/$pid/maps; kill -9 $pid";
  EXPECT_EQ("Brenmoor\n0\n", run_child(BRENMOOR_SOURCE_DIR "/tests/support/own_display.sh", {"/bin/sh", "-c", script},
                                         {"HOME=" + home.path(), "OWN_DISPLAY_GLX=1"}, 90)
                                   .output);
}
