#ifndef TESTS_SUPPORT_DISPLAY_TEST_SUPPORT_H
#define TESTS_SUPPORT_DISPLAY_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <string>

#include "debug_log.h"
#include "test_helpers.h"

// Points the client debug log at a fresh file for one test and restores
// the log level afterwards.
class captured_log
{
 public:
  explicit captured_log(int level)
  {
    if (zorv_client_debug_logfile_is_open())
      zorv_client_debug_logfile_close();
    path = dir.file("log.txt");
    zorv_client_set_debug_logfile_name(path.c_str());
    zorv_set_log_level(level);
  }
  ~captured_log()
  {
    zorv_set_log_level(1);
    if (zorv_client_debug_logfile_is_open())
      zorv_client_debug_logfile_close();
  }
  std::string text() const { return read_file(path); }

 private:
  temp_dir dir;
  std::string path;
};

#endif
