#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "debug_log.h"
#include "log_capture.h"
#include "signal_safe_logfile.h"
#include "test_helpers.h"
#include "time_text.h"

namespace
{
// Starts at the default log level and puts the mask back afterwards.
class DebugLog : public LogCapture
{
 protected:
  DebugLog() : LogCapture(1) {}
  void TearDown() override
  {
    debug_message_set_mask(0);
    debug_message_enable();
    LogCapture::TearDown();
  }
};
}  // namespace

TEST_F(DebugLog, FiltersByLevelBitsAndMask)
{
  struct
  {
    int level, mask, bits;
    bool written;
  } cases[] = {
      {1, 0, 2, true},   {1, 2, 2, false},  {1, 2, 6, true},   {1, 0, 256, false}, {1, 0, 257, false},
      {3, 0, 256, true}, {3, 0, 257, true}, {0, 0, 2, false},  {2, 0, 256, false}, {2, 0, 512, true},
  };
  int n = 0;
  for (auto &c : cases)
  {
    zorv_set_log_level(c.level);
    debug_message_set_mask(c.mask);
    std::string text = "case-" + std::to_string(n++);
    debug_message(text.c_str(), c.bits, 1);
    EXPECT_EQ(c.written, log().find(text + "\n") != std::string::npos) << text;
  }
}

TEST_F(DebugLog, DisabledHookDropsEverything)
{
  debug_message_disable();
  debug_message("quiet", 2, 1);
  debug_message_enable();
  debug_message("loud", 2, 1);
  EXPECT_EQ(std::string::npos, log().find("quiet"));
  EXPECT_NE(std::string::npos, log().find("loud"));
}

TEST_F(DebugLog, FileIsPrivateAndOpenedAtFirstMessage)
{
  EXPECT_EQ(0, zorv_client_debug_logfile_is_open());
  debug_message("first", 2, 1);
  EXPECT_EQ(1, zorv_client_debug_logfile_is_open());
  struct stat st;
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
}

TEST_F(DebugLog, RefusesToFollowSymlink)
{
  std::string target = dir.file("target.txt");
  write_file(target, "");
  zorv_client_set_debug_logfile_name(dir.file("link.txt").c_str());
  ASSERT_EQ(0, symlink(target.c_str(), dir.file("link.txt").c_str()));
  debug_message("through link", 2, 1);
  EXPECT_EQ("", read_file(target));
  EXPECT_EQ(1, zorv_client_debug_logfile_open_failed());
}

TEST_F(DebugLog, FailedOpenIsTriedOnceUntilRenamed)
{
  std::string bad = dir.file("no/such/dir/log.txt");
  zorv_client_set_debug_logfile_name(bad.c_str());
  debug_message("lost", 2, 1);
  EXPECT_EQ(1, zorv_client_debug_logfile_open_failed());
  mkdir(dir.file("no").c_str(), 0700);
  mkdir(dir.file("no/such").c_str(), 0700);
  mkdir(dir.file("no/such/dir").c_str(), 0700);
  debug_message("still lost", 2, 1);  // no new attempt
  EXPECT_EQ("", read_file(bad));
  zorv_client_set_debug_logfile_name(bad.c_str());
  debug_message("found", 2, 1);
  EXPECT_EQ("found\n", read_file(bad));
}

TEST_F(DebugLog, RenamingWhileOpenIsRefused)
{
  debug_message("one", 2, 1);
  EXPECT_EQ(nullptr, zorv_client_set_debug_logfile_name(dir.file("other.txt").c_str()));
  EXPECT_EQ(nullptr, zorv_client_set_autoopen_debug_logfile_name("other"));
  debug_message("two", 2, 1);
  EXPECT_NE(std::string::npos, log().find("one\n"));
  EXPECT_NE(std::string::npos, log().find("two\n"));
  EXPECT_STREQ(path.c_str(), zorv_client_get_debug_logfile_name());
}

TEST_F(DebugLog, LongLineIsCutTo10239)
{
  std::string big(20000, 'q');
  zorv_client_debug_log("%s", big.c_str());
  EXPECT_EQ(10239u, log().size());
}

TEST_F(DebugLog, DumpTextShowsUnprintableAsDots)
{
  zorv_set_log_level(2);
  const char bytes[] = {'a', '\n', 1, (char)200, 'z', 0, 'y'};
  debug_dump_text(bytes, sizeof(bytes));
  EXPECT_EQ("a\n..z.y", log());
  zorv_set_log_level(1);
  debug_dump_text("hidden", 6);
  EXPECT_EQ("a\n..z.y", log());
}

TEST(SignalSafeLogfile, ClosedWriteFailsOnceLoudlyThenQuietly)
{
  temp_dir dir;
  if (zorv_client_debug_logfile_is_open())
    zorv_client_debug_logfile_close();
  std::string path = dir.file("reports.txt");
  zorv_client_set_debug_logfile_name(path.c_str());

  zorv_signal_safe_logfile closed;
  EXPECT_EQ(0, closed.write("x"));
  EXPECT_EQ(0, closed.write("x"));
  std::string reports = read_file(path);
  size_t first = reports.find("write failed.");
  ASSERT_NE(std::string::npos, first);
  EXPECT_EQ(std::string::npos, reports.find("write failed.", first + 1));

  ASSERT_EQ(1, closed.open(dir.file("now-open.txt").c_str()));
  EXPECT_EQ(1, closed.write("ok\n"));
  EXPECT_EQ(0, closed.write_failed());
  closed.close();
  EXPECT_EQ(0, closed.write("x"));
  EXPECT_EQ(2u, [&] {
    std::string r = read_file(path);
    size_t n = 0;
    for (size_t p = r.find("write failed."); p != std::string::npos; p = r.find("write failed.", p + 1))
      n++;
    return n;
  }());
  zorv_client_debug_logfile_close();
}

TEST(SignalSafeLogfile, RecursionStopsAt25)
{
  temp_dir dir;
  if (zorv_client_debug_logfile_is_open())
    zorv_client_debug_logfile_close();
  std::string path = dir.file("log.txt");
  zorv_client_set_debug_logfile_name(path.c_str());
  zorv_signal_safe_logfile *log = zorv_client_get_debug_logfile();
  // Pretend 24 writes are in progress: the next one is the 25th and reports,
  // and that report (written through the same logfile) is refused.
  log->pretend_nested_writes(23);
  EXPECT_EQ(1, log->write("line 24\n"));
  EXPECT_EQ(23, log->depth());
  log->pretend_nested_writes(24);
  EXPECT_EQ(1, log->write("line 25\n"));
  EXPECT_EQ(24, log->depth());
  log->pretend_nested_writes(25);
  EXPECT_EQ(0, log->write("refused\n"));
  log->pretend_nested_writes(0);
  std::string text = read_file(path);
  EXPECT_NE(std::string::npos, text.find("line 24\n"));
  EXPECT_NE(std::string::npos, text.find("line 25\n"));
  EXPECT_EQ(std::string::npos, text.find("recursion limiter triggered"));
  EXPECT_EQ(std::string::npos, text.find("refused"));
  zorv_client_debug_logfile_close();
}

TEST(SignalSafeLogfile, OneWritePerLineAndNumbers)
{
  temp_dir dir;
  zorv_signal_safe_logfile log;
  ASSERT_EQ(1, log.open(dir.file("l.txt").c_str()));
  EXPECT_EQ(1, log.write_int(-2147483647 - 1));
  EXPECT_EQ(1, log.write(" "));
  EXPECT_EQ(1, log.write_int(0));
  EXPECT_EQ(1, log.write(" "));
  EXPECT_EQ(1, log.write_int(2147483647));
  EXPECT_EQ(1, log.write(nullptr));
  log.close();
  EXPECT_EQ("-2147483648 0 2147483647(null)", read_file(dir.file("l.txt")));
  EXPECT_EQ(-1, log.close());

  // Descriptor 0 is a good descriptor too.
  int saved = dup(0);
  close(0);
  zorv_signal_safe_logfile zero;
  EXPECT_EQ(1, zero.open(dir.file("z.txt").c_str()));
  EXPECT_EQ(0, zero.fd());
  zero.close();
  dup2(saved, 0);
  close(saved);
}

// A file that reaches its limit becomes the previous file and a new one
// starts with a note naming it: what was logged before (an earlier
// session's lines too) survives a flood, and the two files never hold more
// than twice the limit. What was there before counts too.
TEST_F(DebugLog, FileMovesAsideWithANoteAtItsLimit)
{
  const long long limit = 64 * 1024;
  const std::string previous = path + DEBUG_LOGFILE_PREVIOUS_SUFFIX;
  write_file(previous, "older still\n");
  write_file(path, "earlier session\n" + std::string(50000, 'o') + "\n");
  zorv_client_set_debug_logfile_limit(limit);
  std::string line(99, 'x');
  long long largest = 0, together = 0;
  int first_move = -1;
  for (int i = 0; i < 2000; i++)
  {
    debug_message((line + std::to_string(i)).c_str(), 2, 1);
    struct stat info, before;
    ASSERT_EQ(0, stat(path.c_str(), &info));
    ASSERT_EQ(0, stat(previous.c_str(), &before));
    largest = std::max<long long>(largest, std::max<long long>(info.st_size, before.st_size));
    together = std::max<long long>(together, info.st_size + before.st_size);
    if (first_move < 0 && read_file(previous).find("earlier session\n") == 0)
    {
      first_move = i;
      std::string moved = read_file(previous);
      EXPECT_NE(std::string::npos, moved.find(line + std::to_string(i - 1) + "\n"));
      EXPECT_EQ("Debug log reached its limit of 65536 bytes; the lines before this one are in '" + previous +
                    "'.\n" + line + std::to_string(i) + "\n",
                log());
    }
  }
  zorv_client_set_debug_logfile_limit(DEBUG_LOGFILE_LIMIT);
  EXPECT_GT(first_move, 0);
  EXPECT_LE(largest, limit);
  EXPECT_LE(together, 2 * limit);
  EXPECT_NE(std::string::npos, log().find(line + "1999\n"));
  EXPECT_EQ(0u, log().find("Debug log reached its limit"));
  struct stat info;
  ASSERT_EQ(0, stat(path.c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 0777);
}

namespace
{
// The held-back counts of the count lines in text.
long long counted(const std::string &text)
{
  long long sum = 0;
  for (size_t at = text.find("\n("); at != std::string::npos; at = text.find("\n(", at + 1))
    sum += atoll(text.c_str() + at + 2);
  return sum;
}
}  // namespace

// Warnings of one kind: every distinct text is written the first time it
// comes, a flood of repeats is held back, and once its second is over one
// line counts what was held back and names it. Every message sent is
// either written or counted, whenever the seconds turn over.
TEST_F(DebugLog, RepeatLimiterWritesEachDistinctTextAndCountsTheRest)
{
  long long sent = 0;
  {
    zorv_repeat_limiter limiter;
    const char *kinds[] = {"tag 'alpha'", "tag 'beta'", "tag 'alpha'", "tag 'gamma'"};
    long long first_second = zorv_monotonic_ms() / 1000;
    for (const char *text : kinds)
    {
      debug_message_limited(&limiter, 2, 2, "no handler for %s", text);
      sent++;
    }
    for (int i = 0; i < 2000; i++, sent++)
      zorv_client_debug_log_limited(&limiter, "no handler for tag '%s'\n", "alpha");
    long long crossed = zorv_monotonic_ms() / 1000 - first_second;
    for (const char *name : {"alpha", "beta", "gamma"})
      EXPECT_TRUE(logged(std::string("no handler for tag '") + name + "'\n")) << name << "\n" << log();
    // A flood writes each distinct text once a second and one count line
    // for each second that is over: the three kinds and the flood's own
    // text in the first second, then two lines for every second the loop
    // crossed (a crossing inside the kinds brings no more than that).
    EXPECT_LE(count_logged("no handler for tag"), 4 + 2 * crossed) << crossed << " seconds crossed\n" << log();
    // The count comes when the second is over, with no later message.
    bool told = false;
    for (int ms = 0; ms < 10000 && !told; ms += 5)
    {
      zorv_repeat_limiters_flush(0);
      told = logged(" more like 'no handler for tag .alpha.' were not logged)\n");
      if (!told)
        usleep(5000);
    }
    ASSERT_TRUE(told) << "no count line within 10 s\n" << log();
    // A distinct flood: the first texts of each second are written, the
    // rest counted; the limiter's end writes what it still holds.
    for (int i = 0; i < 500; i++, sent++)
      zorv_client_debug_log_limited(&limiter, "bad dirs string 'bogus %d'.\n", i);
    EXPECT_TRUE(logged("bad dirs string 'bogus 0'.\n"));
    EXPECT_TRUE(logged("bad dirs string 'bogus 1'.\n"));
  }
  std::string text = log();
  long long written = count_logged("no handler for tag") + count_logged("bad dirs string") -
                      count_logged(" more like '");
  EXPECT_EQ(sent, written + counted(text)) << text;
  EXPECT_LT(count_logged("bad dirs string"), 100) << text;
}

// Callers that write their own count: one a second, and the count of those
// left out comes with the next.
TEST_F(DebugLog, RepeatLimiterAllowsOneASecond)
{
  zorv_repeat_limiter limiter;
  int held = -1, allowed = 0, tries = 0;
  ASSERT_EQ(1, zorv_repeat_limiter_allow(&limiter, &held));
  EXPECT_EQ(0, held);
  long long first = limiter.second;
  struct timespec now;
  do
  {
    allowed += zorv_repeat_limiter_allow(&limiter, &held);
    tries++;
    clock_gettime(CLOCK_MONOTONIC, &now);
  } while (now.tv_sec == first && tries < 100000000);
  EXPECT_LE(allowed, 1);
  while (!zorv_repeat_limiter_allow(&limiter, &held))
    tries++;
  EXPECT_GT(held, 0);
}

// Ending every limiter's second at once: what was held back is counted,
// texts already written this second are written again, and a one-a-second
// limiter lets the next one through with the count its caller writes.
// Filling the limiters takes microseconds; a fill that a second's turn cut
// in two is done again with fresh limiters and texts.
TEST_F(DebugLog, FlushingEveryLimiterStartsEachAfresh)
{
  bool checked = false;
  for (int attempt = 0; attempt < 5 && !checked; attempt++)
  {
    zorv_repeat_limiter full, quiet, paced;
    long long second = zorv_monotonic_ms() / 1000;
    for (int i = 0; i <= REPEAT_LIMITER_DISTINCT; i++)
      zorv_client_debug_log_limited(&full, "refused name 'n%d-%d'\n", attempt, i);
    zorv_client_debug_log_limited(&quiet, "lost packet %d\n", attempt);
    int held = -1, left_out = 0;
    zorv_repeat_limiter_allow(&paced, &held);
    for (int i = 0; i < 3; i++)
      left_out += !zorv_repeat_limiter_allow(&paced, &held);
    if (zorv_monotonic_ms() / 1000 != second)
      continue;
    checked = true;

    zorv_repeat_limiters_flush(1);
    std::string last = "n" + std::to_string(attempt) + "-" + std::to_string(REPEAT_LIMITER_DISTINCT);
    EXPECT_EQ(1, count_logged(" more like 'refused name ." + last + ".' were not logged)")) << log();
    zorv_client_debug_log_limited(&full, "refused name '%s'\n", last.c_str());
    zorv_client_debug_log_limited(&quiet, "lost packet %d\n", attempt);
    EXPECT_EQ(1, count_logged("refused name '" + last + "'")) << log();
    EXPECT_EQ(2, count_logged("lost packet " + std::to_string(attempt) + "\n")) << log();
    ASSERT_EQ(1, zorv_repeat_limiter_allow(&paced, &held));
    EXPECT_EQ(3, left_out);
    EXPECT_EQ(left_out, held);
  }
  EXPECT_TRUE(checked) << "every fill crossed a second";
}

// A logfile name that holds something the log is never written to: every
// line is dropped without waiting on it, the thing stays as it was, and
// the refusal names why so that the player can be told.
TEST_F(DebugLog, UnusableLogfileIsToldWithoutWaiting)
{
  temp_dir other;
  std::string fifo = other.file("fifo.txt"), link = other.file("link.txt"), target = other.file("target.txt");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  ASSERT_EQ(0, symlink(target.c_str(), link.c_str()));
  struct
  {
    std::string path;
    const char *why;
  } rows[] = {
      {fifo, "it is a named pipe (FIFO), not a regular file"},
      {link, "it is a symbolic link"},
      {other.path(), "it is a folder, not a file"},
  };
  for (const auto &row : rows)
  {
    zorv_client_set_debug_logfile_name(row.path.c_str());
    zorv_text_buffer problem;
    EXPECT_EQ(1, zorv_client_debug_logfile_refusal(&problem)) << row.path;
    EXPECT_STREQ(row.why, problem.text()) << row.path;
    zorv_client_debug_log("dropped line\n");
    EXPECT_FALSE(zorv_client_debug_logfile_is_open()) << row.path;
  }
  struct stat info;
  ASSERT_EQ(0, lstat(fifo.c_str(), &info));
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_NE(0, access(target.c_str(), F_OK)) << "written through the link";

  // A regular file, or none yet: nothing to tell.
  zorv_text_buffer problem;
  zorv_client_set_debug_logfile_name(path.c_str());
  EXPECT_EQ(0, zorv_client_debug_logfile_refusal(&problem));
  zorv_client_debug_log("kept line\n");
  EXPECT_EQ(0, zorv_client_debug_logfile_refusal(&problem));
  EXPECT_STREQ("", problem.text());
  EXPECT_TRUE(logged("kept line\n"));
}
