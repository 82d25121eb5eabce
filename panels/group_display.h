#ifndef PANELS_GROUP_DISPLAY_H
#define PANELS_GROUP_DISPLAY_H

#include <vector>

#include "embedded_window.h"
#include "rgb_color.h"
#include "text_buffer.h"

struct panel_peers;
class wxMouseEvent;
class zorv_bitmap;

#define GROUP_MEMBER_VALUES 6

// One member of the player's group as the "group" tag gives it.
struct zorv_group_member
{
  int values[GROUP_MEMBER_VALUES];  // health, its maximum, mana, its maximum, moves, its maximum
  int type;  // 0 full row, 1 short row, 2 short row that starts the second block
  zorv_text_buffer name;
};

// One member from one line: 1 and the member, or 0 with the offset
// (0..5) of the first missing or bad number in *bad_offset.
int parse_group_line(const char *line, zorv_group_member *out, int *bad_offset);
// The line after this one, or nullptr at the end of the text.
const char *next_group_line(const char *line);

// Everything draw_bar needs besides the surface.
struct group_bar
{
  rgb_color fill;
  rgb_color highlight;
  int value;
  int maximum;
  int x, y, width, height;
  int direction;
  int inverted;
  int middle_line;
};
// The filled length of a bar: value x width / max(maximum, 1), in 0..width.
int group_bar_fill(int value, int maximum, int width);

// The list of group members with their health, mana and moves bars.
class zorv_group_display : public zorv_embedded_window
{
 public:
  zorv_group_display(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name);
  ~zorv_group_display() override;

  void on_resize(bool bitmap_reallocated) override;
  void draw(zorv_bitmap &surface) override;
  virtual void clear();

  // The "group" tag; 1 when the display's height changed.
  int parse_update(const char *text);
  int get_needed_height() const;
  int fit_height();
  void button_font_changed();
  int member_count() const;
  // The member at index (from 0), or nullptr past the last.
  const zorv_group_member *member(int index) const;

  // One member's row; group_mode and inverted are the settings source's
  // group_display() and group_inverted_bars().
  static void draw_member(const zorv_group_member &member, zorv_bitmap &surface, int x, int y, int width, int height,
                          int layout, int group_mode, int inverted);
  static void draw_bar(zorv_bitmap &surface, const group_bar &bar);

  void focus_handler(wxFocusEvent &event);
  void mouse_event_handler(wxMouseEvent &event);
  // The member whose row holds the pointer's y, or nullptr.
  const zorv_group_member *member_at(int y) const;

  // 1 in the main window, 2 docked over the main output's corner.
  int placement_mode() const { return placement; }
  void set_placement_mode(int mode) { placement = mode; }
  // The heights of a full and of a short row, from the button font.
  int full_row_height() const { return full_row; }
  int short_row_height() const { return short_row; }
  const panel_peers &panels_peers() const { return peers; }

 private:
  panel_peers &peers;
  int placement;
  int full_row;
  int short_row;
  // One member from one line into out; 0 (logged) for a bad line.
  int parse_update_line(const char *line, zorv_group_member *out);

  std::vector<zorv_group_member> members;
  int has_tip;

  wxDECLARE_EVENT_TABLE();
};

#endif
