// Start-up of the real program, each run with a HOME of its own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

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
// Starts the program and stops it once its window is up; the result is the
// window's title, found by the program's own pid (other tests may have
// windows of the same name on the display, so both conditions must hold).
std::string run_until_window(const temp_dir &home, const std::string &args, const std::string &env)
{
  // The program's own output (a stall report under load, say) stays out
  // of the result; its standard error is kept in HOME/stderr.txt.
  std::string script = std::string("'") + BRENMOOR_BINARY + "' " + args +
                       " >/dev/null 2>\"$HOME/stderr.txt\" & pid=$!; for i in $(seq 1 600); do "
                       "xdotool search --all --pid $pid --name Brenmoor getwindowname %@ 2>/dev/null | grep -x -m1 Brenmoor "
                       "&& break; sleep 0.1; done; kill -9 $pid";
  return run_child("/bin/sh", {"-c", script}, {"HOME=" + home.path(), env}, 90).output;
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
  temp_dir home;
  std::string log_path = home.file(".Brenmoor/vclient_log.txt");
  // At the default level nothing of the command line is logged.
  EXPECT_EQ("Brenmoor\n", run_until_window(home, "-x", "BRENMOOR_DEBUG_LEVEL="));
  struct stat st;
  ASSERT_EQ(0, stat(home.file(".Brenmoor").c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  EXPECT_EQ(std::string::npos, read_file(log_path).find("Unknown command line arg"));
}

TEST(Startup, MissingHomeEndsWithStatusOne)
{
  child_result r = run_child(BRENMOOR_BINARY, {}, {"HOME="}, 30);
  EXPECT_EQ(1, r.exit_status);
  EXPECT_NE(std::string::npos, r.output.find("Boot failed, unable to get at system config directory.\n"));
}

TEST(Startup, WindowIsTitledBrenmoorAndToolkitRaisesNoCritical)
{
  temp_dir home;
  EXPECT_EQ("Brenmoor\n", run_until_window(home, "", "BRENMOOR_DEBUG_LEVEL="));
  std::string errors = read_file(home.file("stderr.txt"));
  EXPECT_EQ(std::string::npos, errors.find("-CRITICAL")) << errors;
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
