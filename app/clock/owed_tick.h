#ifndef APP_OWED_TICK_H
#define APP_OWED_TICK_H

// The tick a toolkit_turn holds back until the toolkit has had its turn,
// run once that turn is taken.
class owed_tick
{
 public:
  virtual void run_owed_tick() = 0;

 protected:
  ~owed_tick() = default;
};

#endif
