// Fatal signals, the watchdog and child processes: each death test boots
// the framework in its own child and checks the report and exit status.
#include <gtest/gtest.h>

#include <string.h>
#include <unistd.h>

#include <string>

#include "forked_process.h"
#include "main_log.h"
#include "socket_test_fixture.h"

namespace
{
// Reports go to standard output; death tests read standard error.
void boot_for_death(int shutdown_action = TEST_SHUTDOWN_RETURN)
{
  dup2(2, 1);
  test_hooks_reset();
  test_hooks.signal_shutdown_action = shutdown_action;
  if (!zorv_server_main_boot(&test_hooks, nullptr, 0))
    _exit(99);
  zorv_server_main_defer_termination_signals(0);
}

struct fatal_case
{
  int signal_number;
  int status;
  const char *pattern;
};
}  // namespace

TEST(MainLoopSignals, FatalSignalsExitWithTheirStatus)
{
  const fatal_case cases[] = {
      {SIGTERM, 6, "Signal 15 caught.  Exiting.\nTEST STRINGS section=.*\nShutting down."},
      {SIGINT, 6, "Signal 2 caught.  Exiting."},
      {SIGHUP, 6, "Signal 1 caught.  Exiting."},
      {SIGQUIT, 6, "Signal 3 caught.  Exiting."},
      {SIGBUS, 6, "Signal 7 caught.  Exiting."},
      {SIGFPE, 7, "Floating point or divide by zero exception trapped.  Strings are:\nTEST STRINGS"},
      {SIGSEGV, 2, "Segmentation Fault...  strings are:\nTEST STRINGS.*Attempting to gracefully shut down"},
  };
  for (const fatal_case &c : cases)
  {
    EXPECT_EXIT(
        {
          boot_for_death();
          raise(c.signal_number);
          _exit(98);
        },
        ::testing::ExitedWithCode(c.status), c.pattern)
        << "signal " << c.signal_number;
  }
}

namespace
{
struct deferred_case
{
  const char *name;
  int first;
  int second;  // 0: none, the main loop ends the process
  const char *pattern;
};
}  // namespace

// With deferral on, SIGHUP, SIGINT and SIGTERM only record themselves: the
// process goes on until its main loop asks for the exit (after saving), or
// until a second termination signal comes, which exits at once with that
// signal's report. The other fatal signals stay immediate.
TEST(MainLoopSignals, DeferredTerminationWaitsForTheLoopUnlessASecondComes)
{
  const deferred_case cases[] = {
      {"SIGTERM, then the loop", SIGTERM, 0, "Signal 15 caught.  Exiting.\nTEST STRINGS.*\nShutting down."},
      {"SIGINT, then the loop", SIGINT, 0, "Signal 2 caught.  Exiting."},
      {"SIGHUP, then the loop", SIGHUP, 0, "Signal 1 caught.  Exiting."},
      {"SIGTERM twice", SIGTERM, SIGTERM, "Signal 15 caught.  Exiting.\nTEST STRINGS.*\nShutting down."},
      {"SIGINT, then SIGHUP", SIGINT, SIGHUP, "Signal 1 caught.  Exiting."},
  };
  for (const deferred_case &c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          boot_for_death();
          zorv_server_main_defer_termination_signals(1);
          raise(c.first);
          // Still running, and the loop can tell which signal came.
          if (zorv_server_main_termination_signal() != c.first)
            _exit(90);
          if (c.second)
          {
            raise(c.second);
            _exit(91);
          }
          zorv_server_main_exit_for_signal(zorv_server_main_termination_signal());
        },
        ::testing::ExitedWithCode(6), c.pattern);
  }
  // Faults and SIGQUIT are not waited for.
  EXPECT_EXIT(
      {
        boot_for_death();
        zorv_server_main_defer_termination_signals(1);
        raise(SIGQUIT);
        _exit(92);
      },
      ::testing::ExitedWithCode(6), "Signal 3 caught.  Exiting.");
}

// The loop never gets to the deferred signal (it is stuck): the signal
// ends the process on its own after the grace, with the same report.
TEST(MainLoopSignals, DeferredSignalEndsAStuckLoopAfterTheGrace)
{
  EXPECT_EXIT(
      {
        boot_for_death();
        zorv_server_main_defer_termination_signals(1);
        raise(SIGTERM);
        for (;;)
          pause();
      },
      ::testing::ExitedWithCode(6), "Signal 15 caught.  Exiting.\nTEST STRINGS.*\nShutting down.");
}

TEST(MainLoopSignals, SecondFaultWhileShuttingDownExitsWithThree)
{
  EXPECT_EXIT(
      {
        boot_for_death(TEST_SHUTDOWN_RAISE_SEGV);
        raise(SIGSEGV);
        _exit(98);
      },
      ::testing::ExitedWithCode(3), "Secondary segmentation fault occurred...  strings are:");
}

TEST(MainLoopSignals, WatchdogReportsLagOnceAndEndsAnEndlessPass)
{
  EXPECT_EXIT(
      {
        boot_for_death();
        for (int i = 0; i < 200; i++)
          raise(SIGALRM);
        _exit(98);
      },
      ::testing::ExitedWithCode(4),
      "Server lag detected, strings are:\nTEST STRINGS.*Infinite loop detected, strings are:");
}

TEST(MainLoopSignals, StuckGracefulShutdownAfterWatchdogExitsWithFive)
{
  EXPECT_EXIT(
      {
        boot_for_death(TEST_SHUTDOWN_RAISE_ALRM);
        for (int i = 0; i < 200; i++)
          raise(SIGALRM);
        _exit(98);
      },
      ::testing::ExitedWithCode(5), "Secondary infinite loop detected, strings are:");
}

TEST(MainLoopSignals, WatchdogIsIdleUntilTheFirstAlarmAndPassesResetIt)
{
  ensure_booted();
  main_loop_install_signal_handlers();
  test_hooks_reset();
  raise(SIGALRM);
  raise(SIGALRM);
  EXPECT_EQ(2, watchdog_alarm_count);
  alarm(0);
  zorv_server_main_loop_pass();
  EXPECT_EQ(0, watchdog_alarm_count);
  // The once-per-second work joins the pass when a second boundary fell
  // since the last pass, and a stall report when the last pass (an earlier
  // test's) was over a second ago; the watchdog's part depends on neither.
  std::string trace = strstr(test_hooks.trace, "watchdog_tick");
  for (const char *timed : {"once_per_second ", "stall_report "})
  {
    size_t found = trace.find(timed);
    if (found != std::string::npos)
      trace.erase(found, strlen(timed));
  }
  EXPECT_EQ("watchdog_tick watchdog_tick print_strings loop_start command_parsing stall_select", trace);
  restore_default_signals();
}

namespace
{
class ForkedProcesses : public ::testing::Test
{
 protected:
  void SetUp() override
  {
    ensure_booted();
    main_loop_install_signal_handlers();
  }
  void TearDown() override { restore_default_signals(); }

  static bool all_collected()
  {
    for (int i = 0; i < FORKED_PROCESS_SLOTS; i++)
    {
      forked_process_slot *slot = forked_process_get(i);
      if (slot && slot->exit_code == -1)
        return false;
    }
    return true;
  }
  static void wait_collected()
  {
    double end = monotonic_seconds() + 10;
    while (!all_collected() && monotonic_seconds() < end)
      usleep(5000);
  }
};
}  // namespace

TEST_F(ForkedProcesses, ChildrenEndingTogetherAreAllReaped)
{
  log_mark mark;
  int read_end[2];
  ASSERT_EQ(0, pipe2(read_end, O_CLOEXEC));
  // Both children wait on one pipe and end at the same moment.
  const char *names[] = {"first", "second", "third"};
  for (int i = 0; i < 3; i++)
  {
    int r = start_forked_process(names[i]);
    if (r == 0)
    {
      char c;
      close(read_end[1]);
      ssize_t got = read(read_end[0], &c, 1);
      _exit(got == 0 ? i : 50);
    }
    ASSERT_EQ(1, r);
  }
  EXPECT_EQ(3, forked_process_count());
  EXPECT_EQ(-1, start_forked_process("second")) << "a running name cannot start twice";
  EXPECT_NE(std::string::npos, mark.since().find("fork already in progress.  Process name was:\nsecond"));
  close(read_end[0]);
  close(read_end[1]);
  wait_collected();
  reap_forked_processes();
  EXPECT_EQ(0, forked_process_count());
  std::string log = mark.since();
  EXPECT_NE(std::string::npos, log.find("'first' completed successfully."));
  EXPECT_NE(std::string::npos, log.find("'second' failed with return code 1."));
  EXPECT_NE(std::string::npos, log.find("'third' failed with return code 2."));
  EXPECT_EQ(std::string::npos, log.find("Error in child_handler()"));

  // The name is free again once reaped.
  int r = start_forked_process("second");
  if (r == 0)
    _exit(0);
  EXPECT_EQ(1, r);
  wait_collected();
  reap_forked_processes();
}

TEST_F(ForkedProcesses, KilledChildIsReportedWithItsSignal)
{
  log_mark mark;
  int r = start_forked_process("sleeper");
  if (r == 0)
  {
    pause();
    _exit(0);
  }
  ASSERT_EQ(1, r);
  pid_t pid = 0;
  for (int i = 0; i < FORKED_PROCESS_SLOTS; i++)
    if (forked_process_get(i) && strcmp(forked_process_get(i)->name, "sleeper") == 0)
      pid = forked_process_get(i)->pid;
  ASSERT_GT(pid, 0);
  kill(pid, SIGKILL);
  wait_collected();
  zorv_server_main_loop_pass();
  EXPECT_NE(std::string::npos, mark.since().find("'sleeper' failed with return code 0, killed by signal 9."));
}

TEST_F(ForkedProcesses, ThirtyThirdForkIsRefused)
{
  log_mark mark;
  int gate[2];
  ASSERT_EQ(0, pipe2(gate, O_CLOEXEC));
  for (int i = 0; i < FORKED_PROCESS_SLOTS; i++)
  {
    char name[16];
    snprintf(name, sizeof(name), "worker %d", i);
    int r = start_forked_process(name);
    if (r == 0)
    {
      char c;
      close(gate[1]);
      _exit(read(gate[0], &c, 1) == 0 ? 0 : 1);
    }
    ASSERT_EQ(1, r);
  }
  EXPECT_EQ(-1, start_forked_process("one too many"));
  EXPECT_NE(std::string::npos, mark.since().find("out of available process fork slots?  Process name was:\none too many"));
  close(gate[0]);
  close(gate[1]);
  wait_collected();
  reap_forked_processes();
  EXPECT_EQ(0, forked_process_count());
}

TEST(MainLog, OpenLogfileWritesBannerAndTimestampedLines)
{
  EXPECT_EXIT(
      {
        temp_dir dir;
        std::string path = dir.file("main.log");
        zorv_server_main_open_logfile(path.c_str());
        main_log_timestamped("hello");
        main_log_print_int(-2147483647 - 1);
        std::string log = read_file(path);
        fprintf(stderr, "%s", log.c_str());
        _exit(main_log_is_open() && !main_log_uses_stdout() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "\nBoot started.\n.*\n[0-9]{14}: hello\n-2147483648");
}
