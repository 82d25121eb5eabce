#ifndef APP_TICK_WAKER_H
#define APP_TICK_WAKER_H

// What a sleeping tick asks of its owner when a watched socket has bytes:
// back to the fast pace, and one tick at once.
class tick_waker
{
 public:
  virtual ~tick_waker() = default;
  virtual void tick_now() = 0;
};

#endif
