// Boot, one pass and the hooks in their order; the clock-driven parts with
// a pinned clock.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>

#include "loop_timing.h"
#include "socket_test_fixture.h"
#include "timed_events.h"
#include "tls_context.h"

namespace
{
// Pins both clocks: the whole seconds, and a microsecond count built from the same seconds plus
// the fraction, so pin(2000000102, 0.5) gives 2000000102500000. The cast to int64_t comes before
// the multiply, because 2e9 seconds times a million would overflow int.
void pin(int seconds, double fraction = 0)
{
  zorv_server_main_pin_clock(seconds, (int64_t)seconds * 1000000 + (int64_t)(fraction * 1e6));
}

// A global counter bumped by each timed event that runs. The test reads it before and after, so
// only the difference matters, not what earlier tests left in it.
std::atomic<int> timed_event_runs(0);
void count_timed_event() { timed_event_runs++; }

// Each test starts from a booted framework with cleared hook records. Each unpins the clock
// afterwards, so later tests run on real time.
class MainLoop : public ::testing::Test
{
 protected:
  void SetUp() override
  {
    ensure_booted();
    test_hooks_reset();
  }
  void TearDown() override { zorv_server_main_unpin_clock(); }
};
}  // namespace

TEST_F(MainLoop, BootRunsHooksInOrderAndSetsTheMask)
{
  log_mark mark;
  pin(2000000000);
  ASSERT_EQ(1, zorv_server_main_boot(&test_hooks, nullptr, 0));
  // Puts the signal dispositions back after the boot installed its handlers. Later raises in this
  // process then get the default action.
  restore_default_signals();
  EXPECT_STREQ("pre_startup startup", test_hooks.trace);
  EXPECT_EQ(1, zorv_server_main_running);
  EXPECT_NE(std::string::npos, mark.since().find("Boot complete.  Entering main loop."));
  // A umask can only be read by setting it, so it is set to 0 and the old value is put back at
  // once.
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(037u, mask);
  EXPECT_NE(0, zorv_server_main_boot_time_text()[0]);
  EXPECT_EQ(nullptr, strchr(zorv_server_main_boot_time_text(), '\n'));
}

TEST_F(MainLoop, PassOrderAndOncePerSecondWork)
{
  // The clock is pinned to the boot's second, so the first pass has no second boundary to cross
  // and its trace has no once_per_second.
  pin(2000000000);
  zorv_server_main_boot(&test_hooks, nullptr, 0);
  restore_default_signals();
  test_hooks_reset();
  zorv_server_main_loop_pass();
  EXPECT_STREQ("loop_start command_parsing stall_select", test_hooks.trace) << "same second as the boot";
  EXPECT_STREQ("server reap children", main_loop_section);

  test_hooks_reset();
  pin(2000000001);
  zorv_server_main_loop_pass();
  EXPECT_STREQ("loop_start command_parsing once_per_second stall_select", test_hooks.trace);

  // A clock jump of 5 s runs the block once and reports the skip.
  log_mark mark;
  test_hooks_reset();
  // From 2000000001 to 2000000006 is a skip of five seconds. The first pass files a stall report
  // before its work and runs the once-per-second block only once. The second pass, in the same
  // second, runs neither.
  pin(2000000006);
  zorv_server_main_loop_pass();
  zorv_server_main_loop_pass();
  EXPECT_STREQ("stall_report loop_start command_parsing once_per_second stall_select loop_start command_parsing "
               "stall_select",
               test_hooks.trace);
  EXPECT_NE(std::string::npos, mark.since().find("Server main loop lag detect - time skip of 5 seconds."));
}

TEST_F(MainLoop, TimedEventsRunInThePass)
{
  // On the real clock, the event with delay 0 is due in this pass and the one with 60000 is not,
  // so the counter moves by exactly one.
  zorv_server_main_unpin_clock();
  int before = timed_event_runs;
  zorv_server_main_add_timed_event(std::make_unique<zorv_event_null>(count_timed_event), 0);
  zorv_server_main_add_timed_event(std::make_unique<zorv_event_null>(count_timed_event), 60000);
  zorv_server_main_loop_pass();
  EXPECT_EQ(before + 1, timed_event_runs);
}

TEST_F(MainLoop, RunLoopEndsAfterStopWithTheShutdownResult)
{
  test_hooks.shutdown_result = 42;
  // The event calls zorv_server_main_stop from inside the loop, so run returns what the shutdown
  // hook gives (42). A later direct shutdown call returns the hook's new value, 7.
  zorv_server_main_add_timed_event(std::make_unique<zorv_event_null>(zorv_server_main_stop), 0);
  EXPECT_EQ(42, zorv_server_main_run(&test_hooks, nullptr, 0));
  restore_default_signals();
  EXPECT_EQ(0, zorv_server_main_running);
  EXPECT_NE(nullptr, strstr(test_hooks.trace, "loop_start"));
  EXPECT_NE(nullptr, strstr(test_hooks.trace, "shutdown"));
  test_hooks.shutdown_result = 7;
  EXPECT_EQ(7, zorv_server_main_shutdown());
}

TEST_F(MainLoop, StallReportsAndTimingAccumulators)
{
  pin(2000000100);
  zorv_server_main_update_clock();
  loop_timing_reset();
  // Two clock updates from 2000000100.0 to 2000000102.5 make loop_timing_update file one stall of
  // 2.5 s. The next 0.02 s step adds a sample but no report.
  pin(2000000102, 0.5);
  zorv_server_main_update_clock();
  loop_timing_update();
  EXPECT_EQ(1, test_hooks.stall_reports);
  EXPECT_DOUBLE_EQ(2.5, test_hooks.last_stall_seconds);
  pin(2000000102, 0.52);
  zorv_server_main_update_clock();
  loop_timing_update();
  EXPECT_EQ(1, test_hooks.stall_reports) << "0.02 s is no stall";

  double minimum, maximum, average;
  // Reading A returns the sample count, 2, with minimum 0.02, maximum 2.5 and mean (0.02 + 2.5) /
  // 2 = 1.26, and then clears A. A second read gives 0 and zeros, while B still holds its own two
  // samples.
  EXPECT_EQ(2, loop_timing_read(&minimum, &maximum, &average));
  EXPECT_NEAR(0.02, minimum, 1e-6);
  EXPECT_NEAR(2.5, maximum, 1e-6);
  EXPECT_NEAR(1.26, average, 1e-6);
  EXPECT_EQ(0, loop_timing_read(&minimum, &maximum, &average));
  EXPECT_EQ(0, minimum);
  EXPECT_EQ(0, maximum);
  EXPECT_EQ(0, average);
  EXPECT_EQ(2, loop_timing_read_second(&minimum, &maximum, &average)) << "B is independent of A";
}

TEST_F(MainLoop, ClockTexts)
{
  // TZ is forced to UTC, so the broken-down fields and the text do not depend on the host's zone.
  setenv("TZ", "UTC", 1);
  tzset();
  pin(1331751849);  // 2012-03-14 19:04:09 UTC
  zorv_server_main_update_clock();
  char stamp[16];
  // The stamp is 14 digits plus its terminator, which fits the 16-byte buffer.
  zorv_server_main_timestamp(stamp);
  EXPECT_STREQ("20120314190409", stamp);
  EXPECT_EQ(2012, zorv_server_main_year());
  EXPECT_EQ(3, zorv_server_main_month());
  EXPECT_EQ(14, zorv_server_main_day());
  EXPECT_EQ(19, zorv_server_main_hour());
  char text[MAIN_LOOP_TIME_TEXT_SIZE];
  zorv_server_main_copy_time_text(text);
  EXPECT_STREQ("Wed Mar 14 19:04:09 2012", text);
}

// The pass formats its time text once a second: a pass within the same
// second keeps it, the next second's pass shows the new time.
TEST_F(MainLoop, PassTimeTextFollowsTheSecond)
{
  setenv("TZ", "UTC", 1);
  tzset();
  struct
  {
    int seconds;
    double fraction;
    const char *text;
  } steps[] = {{1331751849, 0.5, "Wed Mar 14 19:04:09 2012"},
               {1331751850, 0.0, "Wed Mar 14 19:04:10 2012"},
               {1331751850, 0.9, "Wed Mar 14 19:04:10 2012"},
               {1331751909, 0.0, "Wed Mar 14 19:05:09 2012"},
               {1331751849, 0.0, "Wed Mar 14 19:04:09 2012"}};
  // The steps move forward within a second, forward by a second and by a minute, and then back to
  // an earlier second. The text is refreshed on any change of second, not only on a later one.
  for (const auto &step : steps)
  {
    pin(step.seconds, step.fraction);
    zorv_server_main_loop_pass();
    EXPECT_STREQ(step.text, zorv_server_main_last_time_text()) << step.seconds;
  }
}

TEST(MainLoopBoot, FailedTlsStartupLeavesNoHandlers)
{
  // In a process of its own from the start: a boot an earlier test made
  // would already have installed the handlers this looks for.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Inside the child the chain file cannot be read, so TLS startup fails. The child checks that
  // boot returned 0, that the file was named in the log, that SIGTERM is still SIG_DFL and that
  // running stayed 0. It turns the verdict into its exit code and copies the log to stderr for the
  // pattern.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        ensure_debug_log();
        ssl_set_certificate_chain_file("/nonexistent/chain.pem");
        log_mark mark;
        int booted = zorv_server_main_boot(&test_hooks, nullptr, 0);
        struct sigaction action;
        sigaction(SIGTERM, nullptr, &action);
        std::string log = mark.since();
        fprintf(stderr, "%s", log.c_str());
        int named = log.find("unable to load server certificate chain from file '/nonexistent/chain.pem'.") !=
                    std::string::npos;
        _exit(named && booted == 0 && action.sa_handler == SIG_DFL && zorv_server_main_running == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "Boot failed, SSL startup is broken.");
}
