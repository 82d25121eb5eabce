/*
 * Checks how command-line arguments set launcher_version, including option values and truncation.
 */
#include <gtest/gtest.h>

#include <string>

#include "app.h"

static std::string run_arguments(std::initializer_list<const char *> args)
{
  // Cleared so each case starts empty; expecting carries a pending option value from one argument
  // to the next.
  launcher_version[0] = 0;
  int expecting = 0;
  int position = 0;
  for (const char *a : args)
    process_command_line_argument(position++, a, &expecting);
  return launcher_version;
}

TEST(AppArguments, LauncherVersionTable)
{
  EXPECT_EQ("", run_arguments({"brenmoor", "-l"}));
  EXPECT_EQ("-n", run_arguments({"brenmoor", "-l", "-n"}));
  EXPECT_EQ("(old style launcher)", run_arguments({"brenmoor", "-N"}));
  EXPECT_EQ("2.1", run_arguments({"brenmoor", "-L", "2.1"}));
  EXPECT_EQ("3", run_arguments({"brenmoor", "-l", "1", "-l", "2", "-l", "3"}));
  EXPECT_EQ("", run_arguments({"-l", "extra", "--unknown"}));  // position 0 is the program path
  EXPECT_EQ("(old style launcher)", run_arguments({"brenmoor", "-l", "4", "-n"}));
}

TEST(AppArguments, LongVersionIsCutTo256)
{
  std::string big(400, 'v');
  // 400 characters go in and 256 are kept.
  EXPECT_EQ(std::string(256, 'v'), run_arguments({"brenmoor", "-l", big.c_str()}));
}
