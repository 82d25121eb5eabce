// The real program's start-up when something under it is broken: a
// configuration folder it cannot change into and a TLS layer that cannot
// start each end it with status 1 and their message, before any window;
// a display that reports no work area gives 640 x 480, and the program runs.
// The faults come from OpenSSL's own configuration file and from a small
// preloaded library (tests/support/boot_faults.c).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "program_session.h"
#include "test_helpers.h"

namespace
{
// The sanitizer's runtime must come first unless told otherwise; the
// preloaded faults are loaded before it.
std::string asan_options_for_preload()
{
  std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
  return "ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0";
}

// An OpenSSL configuration whose provider cannot be loaded, with its
// errors made fatal: no TLS context can be made.
const char *const broken_openssl_config =
    "config_diagnostics = 1\n"
    "openssl_conf = openssl_init\n"
    "[openssl_init]\n"
    "providers = provider_sect\n"
    "[provider_sect]\n"
    "missing = missing_sect\n"
    "[missing_sect]\n"
    "activate = 1\n";
}  // namespace

TEST(BootFailures, AConfigurationFolderThatCannotBeEnteredEndsWithStatusOne)
{
  temp_dir home;
  child_result r = run_child(BRENMOOR_BINARY, {},
                             {"HOME=" + home.path(), "LD_PRELOAD=" BOOT_FAULTS_LIBRARY, "BRENMOOR_TEST_FAIL_CHDIR=1",
                              asan_options_for_preload(), "BRENMOOR_DEBUG_LEVEL="},
                             60);
  EXPECT_EQ(1, r.exit_status) << r.output;
  EXPECT_NE(std::string::npos, r.output.find("Boot failed, unable to access config working directory.\n")) << r.output;
  // The folder was made (and proved writable) before the change failed;
  // nothing was written into it after.
  struct stat st;
  ASSERT_EQ(0, stat(home.file(".Brenmoor").c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_NE(0, stat(home.file(".Brenmoor/vclient_log.txt").c_str(), &st));
  EXPECT_NE(0, stat(home.file(".Brenmoor/brenmoor.cfg").c_str(), &st));
}

TEST(BootFailures, ATlsLayerThatCannotStartEndsTheBootWithStatusOne)
{
  temp_dir home;
  std::string config = home.file("broken-openssl.cnf");
  write_file(config, broken_openssl_config);
  child_result r =
      run_child(BRENMOOR_BINARY, {}, {"HOME=" + home.path(), "OPENSSL_CONF=" + config, "BRENMOOR_DEBUG_LEVEL="}, 60);
  EXPECT_EQ(1, r.exit_status) << r.output;
  std::string log = read_file(home.file(".Brenmoor/vclient_log.txt"));
  size_t ssl = log.find("Boot failed, SSL startup is broken.");
  size_t loop = log.find("Unable to start main server loop.  Exiting.");
  EXPECT_NE(std::string::npos, ssl) << log;
  EXPECT_NE(std::string::npos, loop) << log;
  EXPECT_LT(ssl, loop) << log;
  // No window was made: the settings were never saved.
  struct stat st;
  EXPECT_NE(0, stat(home.file(".Brenmoor/brenmoor.cfg").c_str(), &st));
}

TEST(BootFailures, ADisplayWithoutAWorkAreaCountsAs640By480)
{
  program_session s;
  ASSERT_TRUE(s.start_program({"LD_PRELOAD=" BOOT_FAULTS_LIBRARY, "BRENMOOR_TEST_NO_WORKAREA=1",
                               asan_options_for_preload(), "BRENMOOR_DEBUG_LEVEL=2"}))
      << s.context();
  std::string log_path = s.config_file("vclient_log.txt");
  ASSERT_TRUE(wait_until(
      [&] { return read_file(log_path).find("OnInit(), got screen/display size of") != std::string::npos; },
      session_seconds(20)))
      << read_file(log_path);
  std::string log = read_file(log_path);
  EXPECT_NE(std::string::npos, log.find("Error in OnInit(), got bogus screen/display xsize of 0.  Setting to 640.\n"))
      << log;
  EXPECT_NE(std::string::npos, log.find("Error in OnInit(), got bogus screen/display ysize of 0.  Setting to 480.\n"))
      << log;
  EXPECT_NE(std::string::npos, log.find("OnInit(), got screen/display size of 640, 480.\n")) << log;
  // The program goes on as usual.
  EXPECT_EQ("Brenmoor", s.title());
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}
