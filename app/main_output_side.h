#ifndef APP_MAIN_OUTPUT_SIDE_H
#define APP_MAIN_OUTPUT_SIDE_H

#include "display_tags.h"

class zorv_output_window;

// Colour flash of a display's text; nothing without a display.
void textctrl_parse_colorflash(zorv_ansi_display *display, const char *data);

// The displays as the tags act on them: the main output (nullptr before it
// exists) and the popups the dispatcher routes text to. Owned by the panel
// set.
class main_output_side final : public display_tags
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

 private:
  zorv_output_window *const &output;
};

#endif
