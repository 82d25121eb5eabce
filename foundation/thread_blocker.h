#ifndef FOUNDATION_THREAD_BLOCKER_H
#define FOUNDATION_THREAD_BLOCKER_H

#include <pthread.h>

// Counting hand-off between threads: an unblock made before the matching
// block is not lost.
class zorv_thread_blocker
{
 public:
  pthread_mutex_t mutex;
  pthread_cond_t condition;
  int unblock_count;

  zorv_thread_blocker();
  ~zorv_thread_blocker();
  void unblock();
  void block();

 private:
  zorv_thread_blocker(const zorv_thread_blocker &);
  zorv_thread_blocker &operator=(const zorv_thread_blocker &);
};

#endif
