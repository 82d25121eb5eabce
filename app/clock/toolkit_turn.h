#ifndef APP_TOOLKIT_TURN_H
#define APP_TOOLKIT_TURN_H

#include "owed_tick.h"
#include <stdint.h>

// The toolkit's turn between two ticks. GTK paints, lays out and, while a
// frame is being painted, holds window events (keys, clicks) back, all at
// priorities below the tick timer's. A tick that runs longer than its
// interval (a flood of game text on a slow machine) finds its timer due
// again at once; without a turn between ticks the painting, and with it
// every key the player types, would wait until the flood is over.
//
// A tick that ends long enough after the toolkit's last turn asks for one
// at a priority just below the painting's. A timer event that comes before
// the toolkit has taken that turn is owed, and the tick runs as soon as the
// turn is taken. Turns are spaced so that a flood is shown a few times a
// second, not painted after every tick: at least TOOLKIT_TURN_EVERY_MS
// apart, and TOOLKIT_TURN_SHARE times as long as the last turn took (a
// slow machine's paints would otherwise take most of the flood's time),
// but never more than TOOLKIT_TURN_LONGEST_MS apart (a turn may have held
// a dialog the player kept open for minutes).
// The player's keys wait at most that long, and the flood is read at
// nearly full speed. A tick shorter than its interval never waits: the
// toolkit takes its turn long before the timer is due again.
#define TOOLKIT_TURN_EVERY_MS 100
#define TOOLKIT_TURN_SHARE 4
#define TOOLKIT_TURN_LONGEST_MS 1000

class toolkit_turn
{
 public:
  explicit toolkit_turn(owed_tick &tick);
  ~toolkit_turn();
  toolkit_turn(const toolkit_turn &) = delete;
  toolkit_turn &operator=(const toolkit_turn &) = delete;

  // A tick ended at now_ms: the next waits for the toolkit's turn when the
  // last was asked for spacing_ms() or more ago.
  void tick_done(int64_t now_ms);
  // The timer fired: 1 when the tick may run now; 0 when the toolkit's
  // turn is still to come (the tick then runs when it is taken).
  int tick_may_run();
  // Nothing runs any more (the window is going).
  void stop();
  // How far apart the turns are now.
  int64_t spacing_ms() const;

 private:
  static int turn_taken(void *self);

  owed_tick &tick;
  unsigned source;      // the toolkit's pending turn, 0 when taken
  int64_t last_turn_ms;  // when the last turn was asked for
  int64_t last_cost_ms;  // from asking for the last turn to its end
  int owed;
  int stopped;
};

#endif
