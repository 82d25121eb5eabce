#ifndef TESTS_NETWORK_LOG_CAPTURE_H
#define TESTS_NETWORK_LOG_CAPTURE_H

#include <gtest/gtest.h>

#include <string>

#include "debug_log.h"
#include "test_helpers.h"

// Sends the debug log to a fresh file for the test, so a test can check
// which messages were reported.
class LogCapture : public ::testing::Test
{
 protected:
  temp_dir dir;
  std::string path;
  void SetUp() override
  {
    if (zorv_client_debug_logfile_is_open())
      zorv_client_debug_logfile_close();
    path = dir.file("log.txt");
    zorv_client_set_debug_logfile_name(path.c_str());
    zorv_set_log_level(2);
  }
  void TearDown() override
  {
    zorv_set_log_level(1);
    if (zorv_client_debug_logfile_is_open())
      zorv_client_debug_logfile_close();
  }
  std::string log() { return read_file(path); }
  bool logged(const std::string &text) { return log().find(text) != std::string::npos; }
};

#endif
