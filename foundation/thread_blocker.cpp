/*
 * Uses a mutex, a condition variable and a counter as a counting semaphore: unblock adds one and
 * wakes a waiter, and block waits until the count is positive and then takes one.
 */
#include "thread_blocker.h"

#include "debug_log.h"

zorv_thread_blocker::zorv_thread_blocker() : unblocks(0)
{
  pthread_mutex_init(&mutex, nullptr);
  pthread_cond_init(&condition, nullptr);
}

zorv_thread_blocker::~zorv_thread_blocker()
{
  if (unblocks != 0)
  {
    debug_message("Error in ~zorv_thread_blocker(), unblock counter was nonzero on destruct?", LOG_ERROR,
                  LOG_CAT_THREADS);
    return;
  }
  pthread_cond_destroy(&condition);
  pthread_mutex_destroy(&mutex);
}

void zorv_thread_blocker::unblock()
{
  pthread_mutex_lock(&mutex);
  pthread_cond_signal(&condition);
  unblocks++;
  pthread_mutex_unlock(&mutex);
}

void zorv_thread_blocker::block()
{
  pthread_mutex_lock(&mutex);
  // The count is checked again after each wake, since a wait can return without an unblock.
  while (unblocks <= 0)
    pthread_cond_wait(&condition, &mutex);
  unblocks--;
  pthread_mutex_unlock(&mutex);
}
