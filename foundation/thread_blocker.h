#ifndef FOUNDATION_THREAD_BLOCKER_H
#define FOUNDATION_THREAD_BLOCKER_H

#include <pthread.h>

// Counting hand-off between threads: an unblock made before the matching
// block is not lost.
class zorv_thread_blocker
{
 public:
  zorv_thread_blocker();
  ~zorv_thread_blocker();
  void unblock();
  void block();
  // Unblocks given and not yet taken by a block.
  int unblock_count() const { return unblocks; }

 private:
  pthread_mutex_t mutex;
  pthread_cond_t condition;
  int unblocks;

  zorv_thread_blocker(const zorv_thread_blocker &);
  zorv_thread_blocker &operator=(const zorv_thread_blocker &);
};

#endif
