#ifndef APP_CLIENT_OUTPUT_H
#define APP_CLIENT_OUTPUT_H

class zorv_ansi_display;

// The main output as the client writes to it: its own messages, the colours
// and clears of the "//" commands, the redraw around a received piece, the
// line the clock hands on and the saved log. Every part that writes there
// (the window, the clock, the game session and its command entry) is given
// this one route when it is made; the panel set's main_output_side does the
// work. Before the main output exists each of these does nothing (or
// answers 0).
class client_output
{
 public:
  virtual ~client_output() = default;

  // The main output (nullptr before it exists).
  virtual zorv_ansi_display *main_output() = 0;
  // Adds text in the colours set; nullptr adds "(null)".
  virtual void say(const char *text) = 0;
  // Unlocks the scrollback, resets the colours and adds "\n".
  virtual void begin_system_message() = 0;
  // Draws the main output now.
  virtual void redraw() = 0;
  // The colours of what is said next; reset: the output's own.
  virtual void set_output_colors(int attribute, int color) = 0;
  virtual void reset_output_colors() = 0;
  virtual void clear_output() = 0;
  // Fills the output with test text.
  virtual void fill_output() = 0;
  // The view follows new text again.
  virtual void unlock_scrollback() = 0;
  // Around one received piece: the redraws the tags ask for wait for its
  // end, and happen once.
  virtual void begin_received_piece() = 0;
  virtual void end_received_piece() = 0;
  // 1 when the main output holds a line without its newline yet.
  virtual int has_partial_line() = 0;
  // Hands that line to the output's line hook.
  virtual void flush_line() = 0;
  // Writes what the main output holds to path as an HTML log; 1 when whole.
  virtual int save_log(const char *path) = 0;
};

#endif
