#ifndef FOUNDATION_THREADS_H
#define FOUNDATION_THREADS_H

#include <pthread.h>

// Sleeps that many milliseconds; the nanosleep result.
int zorv_sleep_ms(int milliseconds);

typedef void (*zorv_thread_function)(int argument);
// Starts a detached thread running function(argument). The name is only a
// label for the caller. 1, or 0 after a report.
int zorv_thread_create(const char *name, zorv_thread_function function, int argument);

// One process-wide advisory lock file. Taking it while it is held is
// refused; release gives 0 when nothing is held.
int zorv_global_lock_take(const char *path);
int zorv_global_lock_release();

// The value a process-wide mutex starts with, fixed before any code runs:
// the C library's initializer spells its null pointers 0, which the
// program's build warns of.
constexpr pthread_mutex_t zorv_mutex_initializer()
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wzero-as-null-pointer-constant"
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
#pragma GCC diagnostic pop
  return mutex;
}

#endif
