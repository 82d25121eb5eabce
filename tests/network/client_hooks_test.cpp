// The client's hook bodies. They live in a source that only the program
// links (test programs define the hooks themselves), so the file is
// compiled here inside a namespace of its own.
#include <gtest/gtest.h>

#include <stdio.h>

#include "main_log.h"
#include "main_loop.h"
#include "test_helpers.h"

namespace client_bodies
{
#include "../../app/client_hooks.cpp"
}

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
  EXPECT_EQ("\nLast Time: " + std::string(zorv_server_main_last_time_text()) + "\nSection: (null)\n",
            stdout_of([] { client_bodies::server_main_print_strings(); }));
  client_bodies::server_main_startup();
  // The program's start-up leaves termination signals to its main loop;
  // the other tests of this program expect the framework's own handling.
  zorv_server_main_defer_termination_signals(0);
  EXPECT_NE(std::string::npos,
            stdout_of([] { client_bodies::server_main_print_strings(); }).find("\nSection: boot complete\n"));

  EXPECT_EQ("", stdout_of([] { client_bodies::server_main_stall_report(1.0); }));
  EXPECT_EQ("", stdout_of([] { client_bodies::server_main_stall_report(-1.0); }));
  EXPECT_EQ("Main loop stall detected - 1.001 seconds.\n",
            stdout_of([] { client_bodies::server_main_stall_report(1.001); }));
  client_bodies::server_main_watchdog_tick();
  EXPECT_EQ("Main loop stall detected - -2.500 seconds, section boot complete.\n",
            stdout_of([] { client_bodies::server_main_stall_report(-2.5); }));
  EXPECT_EQ(1, client_bodies::server_main_shutdown());
}
