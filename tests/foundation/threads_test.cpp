#include <gtest/gtest.h>
#include <time.h>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "debug_log.h"
#include "file_helpers.h"
#include "test_helpers.h"
#include "thread_blocker.h"
#include "threads.h"

namespace
{
zorv_thread_blocker *shared_blocker;
std::atomic<int> worker_ran{0};

void unblock_later(int argument)
{
  zorv_sleep_ms(argument);
  worker_ran = 1;
  shared_blocker->unblock();
}

// Runs a Python snippet with the lock path as argv[1]; its output.
std::string python(const std::string &code, const std::string &path)
{
  return run_child("/usr/bin/python3", {"-c", code, path}, {}, 30).output;
}

const char *python_try_lock =
    "import fcntl, sys\n"
    "f = open(sys.argv[1], 'a+')\n"
    "try:\n"
    "    fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB)\n"
    "    print('got')\n"
    "except OSError:\n"
    "    print('blocked')\n";
}  // namespace

TEST(Threads, BlockerCountsUnblocks)
{
  zorv_thread_blocker blocker;
  blocker.unblock();
  blocker.unblock();
  blocker.block();
  blocker.block();
  EXPECT_EQ(0, blocker.unblock_count());
  // The third block waits for an unblock from another thread.
  shared_blocker = &blocker;
  worker_ran = 0;
  ASSERT_EQ(1, zorv_thread_create("unblocker", unblock_later, 50));
  blocker.block();
  EXPECT_EQ(1, worker_ran.load());
  EXPECT_EQ(0, blocker.unblock_count());
}

TEST(Threads, BlockerWithPendingUnblockReportsOnDestruct)
{
  temp_dir dir;
  zorv_client_set_debug_logfile_name(dir.file("log.txt").c_str());
  zorv_set_log_level(1);
  {
    zorv_thread_blocker *blocker = new zorv_thread_blocker;
    blocker->unblock();
    delete blocker;  // mutex and condition are left as they are
  }
  zorv_client_debug_logfile_close();
  EXPECT_NE(std::string::npos,
            read_file(dir.file("log.txt")).find("Error in ~zorv_thread_blocker(), unblock counter was nonzero on destruct?"));
}

// A sleep takes at least the time asked, the whole seconds and the rest
// (it may take longer on a busy machine, never less), and returns 0.
TEST(Threads, SleepReturnsZero)
{
  for (int ms : {0, 15, 1050})
  {
    struct timespec before, after;
    clock_gettime(CLOCK_MONOTONIC, &before);
    EXPECT_EQ(0, zorv_sleep_ms(ms)) << ms;
    clock_gettime(CLOCK_MONOTONIC, &after);
    long long passed_us = (after.tv_sec - before.tv_sec) * 1000000LL + (after.tv_nsec - before.tv_nsec) / 1000;
    EXPECT_GE(passed_us, ms * 1000LL) << ms;
  }
}

TEST(Threads, LockFileAgainstAnotherProcess)
{
  temp_dir dir;
  std::string path = dir.file("download.lck");
  int fd = zorv_lock_file_open(path.c_str());
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
  EXPECT_EQ("blocked\n", python(python_try_lock, path));
  EXPECT_EQ(1, zorv_lock_file_close(fd));
  EXPECT_EQ("got\n", python(python_try_lock, path));
  EXPECT_EQ(0, zorv_lock_file_close(-1));

  // Held by the other process: our open gives -1 until it lets go.
  std::string marker = dir.file("marker");
  std::string holder = "python3 -c \"import fcntl, sys\nf = open('" + path +
                       "', 'a+')\nfcntl.lockf(f, fcntl.LOCK_EX)\nopen('" + marker +
                       "', 'w').write('locked')\nsys.stdin.read()\"";
  FILE *p = popen(holder.c_str(), "w");
  ASSERT_NE(nullptr, p);
  // A loaded machine can take seconds to start the interpreter.
  for (int i = 0; i < 6000 && read_file(marker) != "locked"; i++)
    usleep(10000);
  ASSERT_EQ("locked", read_file(marker));
  EXPECT_EQ(-1, zorv_lock_file_open(path.c_str()));
  EXPECT_EQ(0, zorv_global_lock_take(path.c_str()));
  pclose(p);
  fd = zorv_lock_file_open(path.c_str());
  EXPECT_GE(fd, 0);
  zorv_lock_file_close(fd);
}

TEST(Threads, GlobalLockIsTakenOnce)
{
  temp_dir dir;
  std::string path = dir.file("global.lck");
  EXPECT_EQ(0, zorv_global_lock_release());
  ASSERT_EQ(1, zorv_global_lock_take(path.c_str()));
  EXPECT_EQ(0, zorv_global_lock_take(path.c_str()));  // refused while held
  EXPECT_EQ(0, zorv_global_lock_take(dir.file("other.lck").c_str()));
  EXPECT_EQ("blocked\n", python(python_try_lock, path));
  EXPECT_EQ(1, zorv_global_lock_release());
  EXPECT_EQ(0, zorv_global_lock_release());
  EXPECT_EQ("got\n", python(python_try_lock, path));
  EXPECT_EQ(0, zorv_global_lock_take(dir.file("missing/dir/x.lck").c_str()));
}
