#ifndef APP_ROUTING_STATE_H
#define APP_ROUTING_STATE_H

#include "channel_divert.h"

class zorv_ansi_display;
struct zorv_vitals_values;

// The game session's state that the tag dispatcher reads and sets: the
// vitals figures, the game state, where received text goes (and whether a
// channel diverts it), password mode and the status report's flag. The
// session implements it and gives it to the dispatcher it owns, which
// holds nothing more of the session.
class routing_state : public channel_divert
{
 public:
  virtual zorv_vitals_values &vitals() = 0;
  virtual zorv_ansi_display *output_target() const = 0;
  virtual void set_output_target(zorv_ansi_display *display) = 0;
  // 1 while the session is parsing received text.
  virtual int parsing() const = 0;
  virtual void set_game_state(int value) = 0;
  virtual void leave_password_mode() = 0;
  virtual void set_status_report_pending(int value) = 0;
};

#endif
