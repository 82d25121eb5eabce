#ifndef APP_DISPLAY_TAGS_H
#define APP_DISPLAY_TAGS_H

class zorv_ansi_display;

// What the tags do to the displays text is routed to: the main output and
// the popups. The dispatcher decides which display; this only acts on it.
// Displays are handles the dispatcher passes back and never looks into.
// The main output's side (main_output_side) does it; a test records it.
class display_tags
{
 public:
  virtual ~display_tags() = default;
  // nullptr before the main output exists.
  virtual zorv_ansi_display *main_output() = 0;
  virtual void text_to(zorv_ansi_display *display, const char *run, int length) = 0;
  virtual void reset_colors(zorv_ansi_display *display) = 0;
  virtual void refresh(zorv_ansi_display *display) = 0;
  // The display is drawn once the received piece has been read.
  virtual void refresh_after_piece(zorv_ansi_display *display) = 0;
  // Divert: the display stops drawing and empties.
  virtual void hold_and_clear(zorv_ansi_display *display) = 0;
  virtual int is_held(zorv_ansi_display *display) = 0;
  // Undivert of a held display: drawn again where its view was.
  virtual void release_in_place(zorv_ansi_display *display) = 0;
  virtual void release(zorv_ansi_display *display) = 0;
  // The view goes to the end unless it is there already.
  virtual void follow_end(zorv_ansi_display *display) = 0;
  virtual void colorflash(zorv_ansi_display *display, const char *data) = 0;
};

#endif
