// The client's main-loop hooks: what they add to the framework's reports,
// on their own and through the framework's signal handlers.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include "client_hooks.h"
#include "main_log.h"
#include "main_loop.h"
#include "test_helpers.h"

namespace
{
// What the hooks print to standard output while fn runs.
template <typename F>
std::string stdout_of(F fn)
{
  temp_dir dir;
  std::string path = dir.file("out.txt");
  fflush(stdout);
  int saved = dup(1);
  FILE *f = fopen(path.c_str(), "w");
  dup2(fileno(f), 1);
  fn();
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  fclose(f);
  return read_file(path);
}
}  // namespace

TEST(ClientHooks, StringsNameTheSectionAndStallsAboveOneSecondAreReported)
{
  client_hooks hooks;
  EXPECT_EQ("\nLast Time: " + std::string(zorv_server_main_last_time_text()) + "\nSection: (null)\n",
            stdout_of([&] { hooks.server_main_print_strings(); }));
  hooks.server_main_startup();
  // The program's start-up leaves termination signals to its main loop;
  // the other tests of this program expect the framework's own handling.
  zorv_server_main_defer_termination_signals(0);
  EXPECT_NE(std::string::npos, stdout_of([&] { hooks.server_main_print_strings(); }).find("\nSection: boot complete\n"));

  EXPECT_EQ("", stdout_of([&] { hooks.server_main_stall_report(1.0); }));
  EXPECT_EQ("", stdout_of([&] { hooks.server_main_stall_report(-1.0); }));
  EXPECT_EQ("Main loop stall detected - 1.001 seconds.\n", stdout_of([&] { hooks.server_main_stall_report(1.001); }));
  hooks.server_main_watchdog_tick();
  EXPECT_EQ("Main loop stall detected - -2.500 seconds, section boot complete.\n",
            stdout_of([&] { hooks.server_main_stall_report(-2.5); }));
  EXPECT_EQ(1, hooks.server_main_shutdown());
}

// Booted with the client's hooks, a fatal signal's report carries the
// client's section; once the hooks are gone the framework no longer calls
// them, and the report goes out without strings.
TEST(ClientHooks, SignalReportsUseTheBootedHooksUntilTheyAreGone)
{
  EXPECT_EXIT(
      {
        dup2(2, 1);
        client_hooks hooks;
        if (!zorv_server_main_boot(&hooks, nullptr, 0))
          _exit(99);
        if (zorv_server_main_hooks() != &hooks)
          _exit(98);
        raise(SIGQUIT);
        _exit(97);
      },
      ::testing::ExitedWithCode(6), "Signal 3 caught.  Exiting.\n\nLast Time: .*\nSection: boot complete\n");
  EXPECT_EXIT(
      {
        dup2(2, 1);
        {
          client_hooks hooks;
          if (!zorv_server_main_boot(&hooks, nullptr, 0))
            _exit(99);
        }
        raise(SIGQUIT);
        _exit(97);
      },
      ::testing::ExitedWithCode(6), "Signal 3 caught.  Exiting.\n\nShutting down.");
}
