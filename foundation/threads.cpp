/*
 * Provides millisecond sleeps, detached threads and one process-wide lock file. A thread is
 * started through a heap record that carries the function and its int argument. The lock file's
 * held flag and descriptor are guarded by a static mutex, so takes and releases from different
 * threads cannot interleave.
 */
#include "threads.h"

#include <stdlib.h>
#include <time.h>

#include <memory>
#include <new>

#include "debug_log.h"
#include "file_helpers.h"

int zorv_sleep_ms(int milliseconds)
{
  struct timespec ts;
  ts.tv_sec = milliseconds / 1000;
  // The remainder becomes nanoseconds: 1500 ms gives 1 s and 500000000 ns.
  ts.tv_nsec = (long)(milliseconds % 1000) * 1000000L;
  return nanosleep(&ts, nullptr);
}

struct thread_start
{
  zorv_thread_function function;
  int argument;
};

// The new thread takes over the start record and frees it before the work.
static void *thread_main(void *data)
{
  std::unique_ptr<thread_start> start(static_cast<thread_start *>(data));
  zorv_thread_function function = start->function;
  int argument = start->argument;
  // The fields are copied out and the record is freed before the call, so nothing is left to free
  // if the function never returns.
  start.reset();
  function(argument);
  return nullptr;
}

int zorv_thread_create(const char *name, zorv_thread_function function, int argument)
{
  (void)name;
  std::unique_ptr<thread_start> start = std::make_unique<thread_start>();
  pthread_attr_t attr;
  int ok = start && function && pthread_attr_init(&attr) == 0;
  if (ok)
  {
    start->function = function;
    start->argument = argument;
    pthread_t thread;
    ok = pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED) == 0 &&
         pthread_create(&thread, &attr, thread_main, start.get()) == 0;
    pthread_attr_destroy(&attr);
  }
  // On failure start still owns the record, so it is freed when this function returns.
  if (!ok)
  {
    debug_message("Error in zorv_thread_create(), thread create failed?", LOG_SERIOUS, LOG_CAT_THREADS);
    return 0;
  }
  start.release();  // the new thread's now
  return 1;
}

static pthread_mutex_t global_lock_mutex = zorv_mutex_initializer();
static int global_lock_held = 0;
static int global_lock_fd = -1;

int zorv_global_lock_take(const char *path)
{
  pthread_mutex_lock(&global_lock_mutex);
  int ok = 0;
  if (global_lock_held)
    debug_message("Error in zorv_global_lock_take(), the lock is already held.", LOG_MISUSE, LOG_CAT_THREADS);
  else
  {
    global_lock_fd = zorv_lock_file_open(path);
    // The held flag follows whether zorv_lock_file_open gave a descriptor; a failed open leaves
    // the fd negative and the lock free.
    global_lock_held = ok = global_lock_fd >= 0;
  }
  pthread_mutex_unlock(&global_lock_mutex);
  return ok;
}

int zorv_global_lock_release()
{
  pthread_mutex_lock(&global_lock_mutex);
  int ok = 0;
  if (global_lock_held)
  {
    ok = zorv_lock_file_close(global_lock_fd);
    global_lock_fd = -1;
    global_lock_held = 0;
  }
  pthread_mutex_unlock(&global_lock_mutex);
  return ok;
}
