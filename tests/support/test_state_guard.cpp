// Compiled into every test program: after each test, the process-wide state
// that tests change goes back to what it was when the test started (the
// debug log's file and level, its repeat limiters, the main-loop clock,
// the remote-server registry, HOME and TZ), so a test passes or fails the same whether it
// runs alone or after any other test of its program. Each test's own
// deadline (test_deadline.h) starts as it starts.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <string>

#include "debug_log.h"
#include "main_loop.h"
#include "remote_server_entry.h"
#include "test_deadline.h"

namespace
{
class test_state_guard : public ::testing::EmptyTestEventListener
{
  std::string log_name;
  int log_level = 1;
  int log_open = 0;
  int clock_pinned = 0;
  zorv_remote_server_entry *registry = nullptr;
  // Environment variables tests set: their values and whether each was set.
  static constexpr const char *variables[2] = {"HOME", "TZ"};
  std::string values[2];
  int set[2] = {0, 0};

  void OnTestStart(const ::testing::TestInfo &) override
  {
    test_deadline_restart();
    const char *name = zorv_client_debug_logfile_path();
    log_name = name ? name : "";
    log_level = zorv_get_log_level();
    log_open = zorv_client_debug_logfile_is_open();
    clock_pinned = zorv_server_main_clock_is_pinned();
    registry = remote_server_list;
    for (int i = 0; i < 2; i++)
    {
      const char *value = getenv(variables[i]);
      set[i] = value != nullptr;
      values[i] = value ? value : "";
    }
  }

  void OnTestEnd(const ::testing::TestInfo &info) override
  {
    // Texts a test logged would hold back the next test's same texts (or,
    // past a limiter's distinct texts, any text) for the rest of the second.
    zorv_repeat_limiters_flush(1);
    const char *name = zorv_client_debug_logfile_path();
    // A log the test opened (standard output, when it named no file) or
    // renamed is closed, so the next test may name its own.
    if (log_name != (name ? name : "") || (!log_open && zorv_client_debug_logfile_is_open()))
    {
      if (zorv_client_debug_logfile_is_open())
        zorv_client_debug_logfile_close();
      zorv_client_set_debug_logfile_name(log_name.empty() ? nullptr : log_name.c_str());
    }
    zorv_set_log_level(log_level);
    // A clock pinned in the past and let go would stay there until the
    // next pass, and that pass would see years go by at once.
    if (!clock_pinned)
    {
      zorv_server_main_unpin_clock();
      zorv_server_main_update_clock();
    }
    for (int i = 0; i < 2; i++)
    {
      if (set[i])
        setenv(variables[i], values[i].c_str(), 1);
      else
        unsetenv(variables[i]);
    }
    tzset();
    // An entry a test left registered would be found by the next test's
    // lookups and polls: report it and take it out of the list.
    if (remote_server_list != registry)
    {
      ADD_FAILURE() << info.test_suite_name() << "." << info.name() << " left a remote-server entry registered";
      remote_server_list = registry;
    }
  }
};

const int installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new test_state_guard);
  return 1;
}();
}  // namespace
