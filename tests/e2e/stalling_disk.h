// A disk that stops answering while a test wants it to: the program runs
// with tests/support/stalling_fsync.c preloaded, and an fsync in its
// configuration folder waits while the gate file exists.
#ifndef TESTS_E2E_STALLING_DISK_H
#define TESTS_E2E_STALLING_DISK_H

#include <stdlib.h>

#include <string>
#include <vector>

// The program's environment for it; the stand-in disk is loaded before the
// sanitizer's runtime, which must not object to that.
inline std::vector<std::string> stalling_disk_env(const std::string &gate)
{
  std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
  return {"LD_PRELOAD=" STALLING_FSYNC_LIBRARY, "BRENMOOR_TEST_STALL_FILE=" + gate,
          "ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0"};
}

#endif
