// A disk that stops answering while a test wants it to: the program runs
// with tests/support/stalling_fsync.c preloaded, and an fsync in its
// configuration folder waits while the gate file exists.
#ifndef TESTS_E2E_STALLING_DISK_H
#define TESTS_E2E_STALLING_DISK_H

#include <stdlib.h>

#include <string>
#include <vector>

#include "program_session.h"
#include "test_helpers.h"

// The program's environment for it; the stand-in disk is loaded before the
// sanitizer's runtime, which must not object to that.
inline std::vector<std::string> stalling_disk_env(const std::string &gate)
{
  std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
  return {"LD_PRELOAD=" STALLING_FSYNC_LIBRARY, "BRENMOOR_TEST_STALL_FILE=" + gate,
          "ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0"};
}

// The program's environment for a slow disk: every fsync in its
// configuration folder takes at least ms milliseconds.
inline std::vector<std::string> slow_disk_env(int ms)
{
  std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
  return {"LD_PRELOAD=" STALLING_FSYNC_LIBRARY, "BRENMOOR_TEST_SLOW_FSYNC_MS=" + std::to_string(ms),
          "ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0"};
}

// Starts the game with the script and the program on that disk, waits for
// the program's first status report, then stops the disk: from here on
// every save the program makes hangs in fsync until the gate file it
// returns is removed. Empty when any step failed.
inline std::string start_then_stall_disk(program_session &s, const std::string &script)
{
  std::string gate = s.dir() + "/stall";
  if (!s.start_server(script) || !s.start_program(stalling_disk_env(gate)) ||
      !s.wait_sent_starting("vclstatus ", 1, session_seconds(15)))
    return "";
  write_file(gate, "");
  return gate;
}

#endif
