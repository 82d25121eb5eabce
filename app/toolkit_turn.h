#ifndef APP_TOOLKIT_TURN_H
#define APP_TOOLKIT_TURN_H

#include <stdint.h>

// The toolkit's turn between two ticks. GTK paints, lays out and, while a
// frame is being painted, holds window events (keys, clicks) back, all at
// priorities below the tick timer's. A tick that runs longer than its
// interval (a flood of game text on a slow machine) finds its timer due
// again at once; without a turn between ticks the painting, and with it
// every key the player types, would wait until the flood is over.
//
// A tick that ends TOOLKIT_TURN_EVERY_MS or more after the toolkit's last
// turn asks for one at a priority just below the painting's. A timer event
// that comes before the toolkit has taken that turn is owed, and the tick
// runs as soon as the turn is taken. Turns are spaced so that a flood is
// shown a few times a second, not painted after every tick: the player's
// keys wait at most that long, and the flood is read at nearly full speed.
// A tick shorter than its interval never waits: the toolkit takes its turn
// long before the timer is due again.
#define TOOLKIT_TURN_EVERY_MS 100

class toolkit_turn
{
 public:
  typedef void (*tick_function)(void *argument);
  toolkit_turn(tick_function run_tick, void *argument);
  ~toolkit_turn();
  toolkit_turn(const toolkit_turn &) = delete;
  toolkit_turn &operator=(const toolkit_turn &) = delete;

  // A tick ended at now_ms: the next waits for the toolkit's turn when the
  // last was TOOLKIT_TURN_EVERY_MS or more ago.
  void tick_done(int64_t now_ms);
  // The timer fired: 1 when the tick may run now; 0 when the toolkit's
  // turn is still to come (the tick then runs when it is taken).
  int tick_may_run();
  // Nothing runs any more (the window is going).
  void stop();

 private:
  static int turn_taken(void *self);

  tick_function run;
  void *argument;
  unsigned source;      // the toolkit's pending turn, 0 when taken
  int64_t last_turn_ms;  // when the last turn was taken or asked for
  int owed;
  int stopped;
};

#endif
