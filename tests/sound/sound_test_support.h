#ifndef TESTS_SOUND_SOUND_TEST_SUPPORT_H
#define TESTS_SOUND_SOUND_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "log_capture.h"
#include "test_helpers.h"

// The debug log goes to a fresh file of the test's own at log level 3.
class SoundLogTest : public LogCapture
{
 protected:
  SoundLogTest() : LogCapture(3) {}
};

// Output of a shell command (stderr included); "" when it cannot run.
inline std::string shell_output(const std::string &command)
{
  std::string out;
  FILE *p = popen((command + " 2>&1").c_str(), "r");
  if (!p)
    return out;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, p)) > 0)
    out.append(chunk, n);
  pclose(p);
  return out;
}

#endif
