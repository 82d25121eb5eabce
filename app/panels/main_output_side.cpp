// The displays as the tags act on them.
#include "main_output_side.h"

#include "ansi_display.h"
#include "output_window.h"
#include "saved_log.h"
#include "textctrl.h"

namespace
{
// The view is at the end already: scrolling there again would only set the
// scroll bar once more.
int shows_end(zorv_ansi_display *display)
{
  const zorv_scrollback_model &m = display->textctrl()->scrollback();
  int end = m.top_anchored() ? m.current_line() + 1 - m.get_visible_line_count() : m.current_line();
  return m.view_line() == end;
}
}  // namespace

void textctrl_parse_colorflash(zorv_ansi_display *display, const char *data)
{
  if (display)
    display->textctrl()->parse_colorflash(data);
}

// ---- The tags ----

zorv_ansi_display *main_output_side::main_output() { return output; }

void main_output_side::text_to(zorv_ansi_display *display, const char *run, int length)
{
  // The tag entries take a display that must not be null, unlike the guarded writing further down.
  display->process_text(run, length);
}

void main_output_side::reset_colors(zorv_ansi_display *display) { display->reset_colors(); }
void main_output_side::refresh(zorv_ansi_display *display) { display->refresh_text(); }
// Only marks the display; for the main output, end_received_piece then redraws once for the whole
// piece.
void main_output_side::refresh_after_piece(zorv_ansi_display *display) { display->text().mark_refresh_pending(); }

void main_output_side::hold_and_clear(zorv_ansi_display *display)
{
  // Suspended before clearing, so the empty display is not drawn until release or
  // release_in_place.
  display->suspend_updates();
  display->clear();
}

int main_output_side::is_held(zorv_ansi_display *display) { return display->text().suspended(); }

void main_output_side::release_in_place(zorv_ansi_display *display)
{
  // The scroll bar must be current before its position is taken.
  display->refresh_text();
  // Read before resuming and set again after, so the view ends where it stood before the hold.
  int position = display->get_scroll_position();
  display->resume_updates();
  display->set_scroll_position(position);
}

void main_output_side::release(zorv_ansi_display *display) { display->resume_updates(); }

void main_output_side::follow_end(zorv_ansi_display *display)
{
  if (!shows_end(display))
    display->scroll_to_bottom();
}

void main_output_side::colorflash(zorv_ansi_display *display, const char *data)
{
  textctrl_parse_colorflash(display, data);
}

// ---- The client's own writing ----

void main_output_side::say(const char *text)
{
  // A null text is written as "(null)" rather than passed on.
  if (output)
    output->add_text(text ? text : "(null)");
}

void main_output_side::begin_system_message()
{
  if (!output)
    return;
  // The scrollback is unlocked and the colours reset before the newline, so the message starts on
  // its own line in default colours.
  output->unlock_scrollback();
  output->reset_colors();
  output->add_text("\n");
}

void main_output_side::redraw()
{
  if (output)
    output->refresh_text();
}

void main_output_side::set_output_colors(int attribute, int color)
{
  if (output)
    output->set_color(attribute, color);
}

void main_output_side::reset_output_colors()
{
  if (output)
    output->reset_colors();
}

void main_output_side::clear_output()
{
  if (output)
    output->clear();
}

void main_output_side::fill_output()
{
  if (output)
    output->stress_test();
}

void main_output_side::unlock_scrollback()
{
  if (output)
    output->unlock_scrollback();
}

void main_output_side::begin_received_piece()
{
  // Drops any mark left from earlier, so only tags within this piece cause the redraw at
  // end_received_piece.
  if (output)
    output->text().clear_refresh_pending();
}

void main_output_side::end_received_piece()
{
  // At most one redraw per received piece, and none when no tag asked for one.
  if (output && output->text().refresh_pending())
    output->refresh_text();
}

int main_output_side::has_partial_line() { return output ? output->has_partial_line() : 0; }

void main_output_side::flush_line()
{
  if (output)
    output->flush_line();
}

// 0 without the main output; otherwise the saver's own result, always as HTML.
int main_output_side::save_log(const char *path) { return output ? save_log_file(output, path, SAVED_LOG_HTML) : 0; }

// ---- The panels' and the input line's ----

int main_output_side::output_is_following() { return output ? output->is_following() : 1; }

int main_output_side::output_has_selection()
{
  // 0 when either the output or its text control is missing.
  return output && output->textctrl() ? output->textctrl()->has_selection() : 0;
}

void main_output_side::output_clear_selection()
{
  if (output && output->textctrl())
    output->textctrl()->clear_selection();
}

void main_output_side::lock_scrollback()
{
  if (output)
    output->lock_scrollback();
}

// Scrolling from the keyboard or the wheel first leaves the newest text.
void main_output_side::scroll_up(int lines)
{
  if (!output)
    return;
  output->lock_scrollback();
  output->scroll_up(lines);
}

void main_output_side::scroll_down(int lines)
{
  if (!output)
    return;
  // Locked first, as in scroll_up.
  output->lock_scrollback();
  output->scroll_down(lines);
}

void main_output_side::page_up()
{
  if (!output)
    return;
  // The same lock as the line scrolls, before paging.
  output->lock_scrollback();
  output->page_up();
}

void main_output_side::page_down()
{
  if (!output)
    return;
  output->lock_scrollback();
  output->page_down();
}
