#ifndef TESTS_SUPPORT_LOG_CAPTURE_H
#define TESTS_SUPPORT_LOG_CAPTURE_H

#include <gtest/gtest.h>

#include <string>

#include "debug_log.h"
#include "test_helpers.h"

// Sends the debug log to a fresh file for the test at the given log level,
// so a test can check which messages were reported; the level goes back to
// 1 afterwards.
class LogCapture : public ::testing::Test
{
 protected:
  explicit LogCapture(int level = 2) : level(level) {}

  temp_dir dir;
  std::string path;
  int level;

  void SetUp() override
  {
    if (zorv_client_debug_logfile_is_open())
      zorv_client_debug_logfile_close();
    path = dir.file("log.txt");
    zorv_client_set_debug_logfile_name(path.c_str());
    zorv_set_log_level(level);
  }
  void TearDown() override
  {
    zorv_set_log_level(1);
    if (zorv_client_debug_logfile_is_open())
      zorv_client_debug_logfile_close();
  }
  std::string log() { return read_file(path); }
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

#endif
