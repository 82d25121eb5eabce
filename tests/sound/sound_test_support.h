#ifndef TESTS_SOUND_SOUND_TEST_SUPPORT_H
#define TESTS_SOUND_SOUND_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "debug_log.h"
#include "test_helpers.h"

// The debug log goes to a fresh file of the test's own at log level 3.
class SoundLogTest : public ::testing::Test
{
 protected:
  temp_dir dir;
  std::string log_path;
  void SetUp() override
  {
    if (zorv_client_debug_logfile_is_open())
      zorv_client_debug_logfile_close();
    log_path = dir.file("log.txt");
    zorv_client_set_debug_logfile_name(log_path.c_str());
    zorv_set_log_level(3);
  }
  void TearDown() override
  {
    zorv_set_log_level(1);
    if (zorv_client_debug_logfile_is_open())
      zorv_client_debug_logfile_close();
  }
  std::string log() { return read_file(log_path); }
  bool logged(const std::string &text) { return log().find(text) != std::string::npos; }
  int count_logged(const std::string &text)
  {
    std::string all = log();
    int n = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
      n++;
    return n;
  }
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
