#ifndef APP_MAIN_OUTPUT_SIDE_H
#define APP_MAIN_OUTPUT_SIDE_H

#include "display_tags.h"

class zorv_output_window;

// Colour flash of a display's text; nothing without a display.
void textctrl_parse_colorflash(zorv_ansi_display *display, const char *data);

// The main output as the rest of the program writes to it, and the
// displays as the tags act on them: the one way into the main output for a
// line the client makes itself (say, a system message, a redraw), whoever
// makes it. Owned by the panel set; every entry does nothing before the
// main output exists.
class main_output_side final : public display_tags
{
 public:
  // output: the panel set's main output, nullptr until it is made.
  explicit main_output_side(zorv_output_window *const &output) : output(output) {}
  main_output_side(const main_output_side &) = delete;
  main_output_side &operator=(const main_output_side &) = delete;

  // ---- The client's own lines ----
  // Added as it is ("(null)" for none).
  void say(const char *text) override;
  // Unlocks the scrollback, resets the colours and starts a new line.
  void begin_system_message();
  // Draws the main output now.
  void redraw();
  // The colour of what is said next: bold yellow (1) or plain white (0).
  void set_message_color(int bold_yellow);
  // The colours of what is said next; reset: the output's own.
  void reset_message_colors();
  void set_colors(int attribute, int color);
  void clear();
  // Fills the output with test text.
  void fill();
  // The view follows new text again.
  void unlock_scrollback();
  // 1 when the main output holds a line without its newline yet.
  int has_partial_line();
  // Hands that line to the output's line hook.
  void flush_line();
  // Writes what the main output holds to path as an HTML log; 1 when whole.
  int save_log(const char *path);
  // Around one received piece: the redraws the tags ask for wait for its
  // end, and happen once.
  void begin_received_piece();
  void end_received_piece();

  // ---- The tags ----
  zorv_ansi_display *main_output() override;
  void text_to(zorv_ansi_display *display, const char *run, int length) override;
  void reset_colors(zorv_ansi_display *display) override;
  void refresh(zorv_ansi_display *display) override;
  void refresh_after_piece(zorv_ansi_display *display) override;
  void hold_and_clear(zorv_ansi_display *display) override;
  int is_held(zorv_ansi_display *display) override;
  void release_in_place(zorv_ansi_display *display) override;
  void release(zorv_ansi_display *display) override;
  void follow_end(zorv_ansi_display *display) override;
  void colorflash(zorv_ansi_display *display, const char *data) override;

 private:
  zorv_output_window *const &output;
};

#endif
