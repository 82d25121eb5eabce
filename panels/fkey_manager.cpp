/*
 * Builds the F1..F8 button row: the manager turns each "bf" tag into a button number and a
 * one-line caption, and that button stores the caption, splits it into two lines that fit its
 * width and marks its five look bitmaps stale. Stale looks are rebuilt on the next draw, not when
 * they are marked, so several changes between paints cost one rebuild. A click sends the button's
 * "fNN" command only while the game state is 2.
 */
#include "fkey_manager.h"

#include <stdlib.h>
#include <string.h>

#include <wx/event.h>

#include "debug_log.h"
#include "glyph_font.h"
#include "panel_peers.h"
#include "themes.h"

// A caption line from a tag is cut at this many characters before storing.
#define FKEY_TAG_LINE_SIZE 6000

namespace
{
// Space, tab and line feed count as blanks for word breaks; a carriage return does not.
int is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Appends count characters of text with tabs and line feeds as spaces.
void append_spaced(zorv_text_buffer *out, const char *text, int count)
{
  // The loop also stops at the terminator, so count may be larger than the text's length.
  for (int i = 0; i < count && text[i]; i++)
    out->append_char(text[i] == '\t' || text[i] == '\n' ? ' ' : text[i]);
}

void split_second_line(const char *rest, const zorv_label_fit &fit, zorv_text_buffer *line2)
{
  while (*rest && is_blank(*rest))
    rest++;
  if (!*rest)
    return;
  int fitted = fit.fitting_length(rest);
  int length = fitted < FKEY_LINE2_MAX ? fitted : FKEY_LINE2_MAX;
  int available = (int)strlen(rest);
  if (length > available)
    length = available;
  if (length < 1)
    length = 1;
  // FKEY_LINE2_MAX plus the terminator; length cannot exceed FKEY_LINE2_MAX here.
  char line[FKEY_LINE2_MAX + 1];
  for (int i = 0; i < length; i++)
    line[i] = is_blank(rest[i]) ? ' ' : rest[i];
  line[length] = 0;
  // A fragment of one or two characters after the last space is dropped.
  if (fitted != 1)
    for (int i = length - 1; i >= length - 3 && i >= 1; i--)
      if (line[i] == ' ')
        line[i] = 0;
  line2->append(line);
}

// The button font's fit for a width in pixels.
class font_fit : public zorv_label_fit
{
 public:
  explicit font_fit(int pixels) : width(pixels) {}
  int fitting_length(const char *text) const override
  {
    return button_font_large ? fit_text(*button_font_large, text, width) : (int)strlen(text);
  }

 private:
  int width;
};
}  // namespace

void fkey_split_label(const char *caption, const zorv_label_fit &fit, zorv_text_buffer *line1,
                      zorv_text_buffer *line2)
{
  line1->clear();
  line2->clear();
  if (!caption || !*caption)
    return;
  int length = (int)strlen(caption);
  int n = fit.fitting_length(caption);
  if (n > length)
    n = length;
  if (n < 1)
    n = 1;
  int first_word = 0;
  while (caption[first_word] && !is_blank(caption[first_word]))
    first_word++;
  const char *rest;
  if (first_word > n)
  {
    append_spaced(line1, caption, n);
    rest = caption + first_word;
  }
  else if (n == length)
  {
    append_spaced(line1, caption, n);
    return;
  }
  else
  {
    int p = n;
    if (!is_blank(caption[p]))
      while (p > 0 && !is_blank(caption[p - 1]))
        p--;
    while (p > 0 && is_blank(caption[p - 1]))
      p--;
    append_spaced(line1, caption, p);
    rest = caption + p;
  }
  split_second_line(rest, fit, line2);
}

// The number is read from the third character on; strtol stops at the first non-digit. A tag
// shorter than two characters, or one with no digits, gives 0, which is bogus. For example, "bf3"
// gives 3, "bf10" gives 0 and "bf0" gives -1.
int fkey_tag_button_number(const char *tag_name, long *bogus)
{
  long n = (tag_name && strlen(tag_name) >= 2) ? strtol(tag_name + 2, nullptr, 10) : 0;
  if (n >= 1 && n <= FKEY_BUTTON_COUNT)
    return (int)n;
  if (n >= 9 && n <= 12)
    return 0;
  if (bogus)
    *bogus = n;
  return -1;
}

// Every button event from this window goes to click_handler.
wxBEGIN_EVENT_TABLE(zorv_fkey_button, zorv_image_button)
  EVT_BUTTON(wxID_ANY, zorv_fkey_button::click_handler)
wxEND_EVENT_TABLE()

zorv_fkey_button::zorv_fkey_button(panel_peers &peers, wxWindow *parent, int button_number)
    : zorv_image_button(parent, button_number), peers(peers), is_active(0), label_set(0), number(button_number)
{
  label_text[0] = 0;
  command_text[0] = 0;
  key_name.clear();
  first_line.clear();
  second_line.clear();
  // A null caption leaves the button inactive and unlabelled, with its command and key name
  // already set from the number.
  setup(nullptr, 0, 0);
}

void zorv_fkey_button::mark_stale()
{
  // Only sets the flag and asks for a repaint; draw does the rebuilding.
  looks_stale = 1;
  invalidate();
}

void zorv_fkey_button::draw(zorv_bitmap &surface)
{
  if (looks_stale)
  {
    // The flag is cleared before regenerate, so one stale mark costs one rebuild.
    looks_stale = 0;
    regenerate();
  }
  zorv_image_button::draw(surface);
}

void zorv_fkey_button::setup(const char *caption, int active_flag, int label_set_flag)
{
  // snprintf cuts a caption longer than FKEY_LABEL_SIZE - 1 characters.
  snprintf(label_text, sizeof(label_text), "%s", caption ? caption : "");
  // For example, number 3 gives the command "f03" and the key name "F3".
  snprintf(command_text, sizeof(command_text), "f%02d", number);
  key_name.clear();
  key_name.append_format("F%d", number);
  first_line.clear();
  second_line.clear();
  is_active = active_flag;
  label_set = label_set_flag;
  // The split depends on the current width, which is why on_resize repeats it.
  if (label_text[0])
    split_label(label_text);
  mark_stale();
}

void zorv_fkey_button::set_active(int flag)
{
  // Every login sets it again: the bitmaps are redrawn only for a change.
  if (is_active == (flag & 0xff))
    return;
  // Only the low byte counts, so a flag of 0x100 means inactive.
  is_active = flag & 0xff;
  mark_stale();
}

void zorv_fkey_button::split_label(const char *caption)
{
  // Uses the back buffer's width when there is one and the window's otherwise, so a split made
  // before the first bitmap still has a width.
  int width = back_buffer() ? back_buffer()->GetWidth() : GetSize().x;
  fkey_split_label(caption, font_fit(width), &first_line, &second_line);
}

void zorv_fkey_button::on_resize(bool)
{
  // The stored caption is unchanged; only its two lines are split again for the new size.
  first_line.clear();
  second_line.clear();
  if (label_text[0])
    split_label(label_text);
  mark_stale();
}

namespace
{
// How one look is painted: the indexes into the theme's colors for the face, the optional frame
// and the caption text, plus the bevel style.
struct fkey_look
{
  int face;
  int bevel;  // 1 raised, 2 sunken
  int frame;  // theme entry, or -1 for none
  int caption;
};
}  // namespace

// Builds all five looks in turn on one scratch surface and hands each to set_look_bitmap. With no
// current theme nothing is built and the old looks stay. The key name is drawn in white at (2,2)
// whenever the small font exists, but the caption lines are drawn only while the button is active.
void zorv_fkey_button::regenerate()
{
  const button_theme *theme = current_button_theme;
  if (!theme)
    return;
  // The size is 20 x 20 until there is a back buffer.
  int w = back_buffer() ? back_buffer()->GetWidth() : 20, h = back_buffer() ? back_buffer()->GetHeight() : 20;
  const fkey_look looks[5] = {
      {15, 2, 14, 16},                                // active
      {15, 2, 14, 16},                                // active under the pointer
      {is_active ? 3 : 24, 1, -1, 4},                 // normal
      {is_active ? 6 : 9, 1, is_active ? 5 : 11, 7},  // normal under the pointer
      {24, 1, -1, 25},                          // disabled
  };
  zorv_bitmap surface(w, h);
  for (int i = 0; i < 5; i++)
  {
    const rgb_color &face = theme->colors[looks[i].face];
    surface.Clear(face);
    draw_bevel(surface, w, h, face, looks[i].bevel);
    if (looks[i].frame >= 0)
      draw_bevel_frame(surface, theme->colors[looks[i].frame], w, h);
    int key_height = 0;
    if (button_font_small)
    {
      button_font_small->GetTextExtent(key_name.text(), nullptr, &key_height);
      surface.DrawTextTransparent(*button_font_small, key_name.text(), 2, 2, rgb_white);
    }
    if (is_active && button_font_large)
    {
      int k = key_height + 1, t = 0;
      button_font_large->GetTextExtent(first_line.text(), nullptr, &t);
      surface.DrawTextTransparent(*button_font_large, first_line.text(), 2, k, theme->colors[looks[i].caption]);
      surface.DrawTextTransparent(*button_font_large, second_line.text(), 2, k + t - 1, theme->colors[looks[i].caption]);
    }
    set_look_bitmap(i, surface);
  }
}

void zorv_fkey_button::click_handler(wxCommandEvent &event)
{
  (void)event;
  // The command is sent only in game state 2; clicked_away runs in every case.
  if (peers.commands->game_state() == 2)
    peers.commands->send_client_line(command_text, 0);
  clicked_away(peers, this);
}

zorv_fkey_manager::zorv_fkey_manager(panel_peers &peers, wxWindow *parent) : zorv_panel_group(parent)
{
  // Buttons are numbered from 1 and are children of parent, not of the group.
  for (int i = 0; i < FKEY_BUTTON_COUNT; i++)
    buttons[i] = new zorv_fkey_button(peers, parent, i + 1);
}

// The buttons are children of the parent window, which destroys them.
zorv_fkey_manager::~zorv_fkey_manager() {}

void zorv_fkey_manager::setup_button(const char *tag_name, const char *text)
{
  long bogus = 0;
  int n = fkey_tag_button_number(tag_name, &bogus);
  if (n < 0)
  {
    if (zorv_get_log_level() > 1)
      zorv_client_debug_log(
          "Warning in zorv_fkey_manager::setup_button(), requested button number %ld is bogus.  Ignoring.\n", bogus);
    return;
  }
  // F9..F12 have no button and are ignored without a log line.
  if (n == 0)
    return;
  const char *payload = text ? text : "";
  // Leading line feeds are skipped, so the caption is the first line with text; nothing after it
  // is used.
  while (*payload == '\n')
    payload++;
  char line[FKEY_TAG_LINE_SIZE];
  size_t length = strcspn(payload, "\n");
  // The line is cut to FKEY_TAG_LINE_SIZE - 1 characters here, and setup cuts it again to the
  // label size.
  if (length > sizeof(line) - 1)
    length = sizeof(line) - 1;
  memcpy(line, payload, length);
  line[length] = 0;
  // An empty first line clears the button, which also makes it inactive.
  if (line[0])
    buttons[n - 1]->setup(line, 1, 1);
  else
    buttons[n - 1]->clear();
}

void zorv_fkey_manager::set_active(int flag)
{
  for (zorv_fkey_button *b : buttons)
    b->set_active(flag);
}

void zorv_fkey_manager::set_visible(bool flag)
{
  for (zorv_fkey_button *b : buttons)
    b->Show(flag);
}

void zorv_fkey_manager::layout()
{
  // Buttons are squares of side h - 5 (at least 1), 3 pixels apart and 3 pixels in from the
  // group's top and left. For example, h = 30 gives side 25 at x offsets 3, 31, 59 and so on.
  int side = h - 5 > 1 ? h - 5 : 1;
  for (int k = 0; k < FKEY_BUTTON_COUNT; k++)
    buttons[k]->set_position_and_size(x + 3 + k * (side + 3), y + 3, side, side);
}

// Rebuilds every button's looks now instead of at the next paint.
void zorv_fkey_manager::regenerate()
{
  for (zorv_fkey_button *b : buttons)
    b->regenerate();
}
