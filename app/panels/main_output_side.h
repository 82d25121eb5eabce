#ifndef APP_MAIN_OUTPUT_SIDE_H
#define APP_MAIN_OUTPUT_SIDE_H

#include "client_output.h"
#include "display_tags.h"
#include "main_output_control.h"
#include "menu_output.h"

class zorv_output_window;

// Colour flash of a display's text; nothing without a display.
void textctrl_parse_colorflash(zorv_ansi_display *display, const char *data);

// The displays as the tags act on them: the main output (nullptr before it
// exists) and the popups the dispatcher routes text to; and the main output
// as the client writes to it (client_output.h), the menus' messages among
// that writing (menu_output.h); and the main output as the other panels
// and the input line act on it (main_output_control.h). Owned by the panel
// set.
class main_output_side final : public display_tags,
                               public client_output,
                               public menu_output,
                               public main_output_control
{
 public:
  // output: the panel set's main output, nullptr until it is made.
  explicit main_output_side(zorv_output_window *const &output) : output(output) {}
  main_output_side(const main_output_side &) = delete;
  main_output_side &operator=(const main_output_side &) = delete;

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

  // ---- The client's own writing ----
  void say(const char *text) override;
  void begin_system_message() override;
  void redraw() override;
  void redraw_output() override { redraw(); }
  void set_output_colors(int attribute, int color) override;
  void reset_output_colors() override;
  void clear_output() override;
  void fill_output() override;
  void unlock_scrollback() override;
  void begin_received_piece() override;
  void end_received_piece() override;
  int has_partial_line() override;
  void flush_line() override;
  int save_log(const char *path) override;

  // ---- The panels' and the input line's ----
  int output_is_following() override;
  int output_has_selection() override;
  void output_clear_selection() override;
  void lock_scrollback() override;
  void scroll_up(int lines) override;
  void scroll_down(int lines) override;
  void page_up() override;
  void page_down() override;

 private:
  zorv_output_window *const &output;
};

#endif
