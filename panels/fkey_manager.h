#ifndef PANELS_FKEY_MANAGER_H
#define PANELS_FKEY_MANAGER_H

#include "buttons.h"
#include "label_fit.h"
#include "panel_group.h"
#include "text_buffer.h"

#define FKEY_BUTTON_COUNT 8
#define FKEY_LABEL_SIZE 401  // 400 characters and the NUL
#define FKEY_LINE2_MAX 98

// Splits a caption into the two lines that fit the button.
void fkey_split_label(const char *caption, const zorv_label_fit &fit, zorv_text_buffer *line1,
                      zorv_text_buffer *line2);

// The number a "bf" tag addresses (1..8), 0 for the keys without a button
// (9..12), -1 (with the number in *bogus) for any other number.
int fkey_tag_button_number(const char *tag_name, long *bogus);

// One square button of the function-key row, F1..F8.
class zorv_fkey_button : public zorv_image_button
{
 public:
  zorv_fkey_button(panel_peers &peers, wxWindow *parent, int number);

  void setup(const char *caption, int active_flag, int label_set_flag);
  void clear() { setup(nullptr, 0, 0); }
  void set_active(int flag);
  void split_label(const char *caption);
  // Draws the looks again at once; a setup, an activation or a resize only
  // marks them stale, and the next paint draws them (once, however many
  // changes the game made in between).
  void regenerate();
  void on_resize(bool bitmap_reallocated) override;
  void draw(zorv_bitmap &surface) override;
  void click_handler(wxCommandEvent &event);

  // The caption the game gave, the command the button sends ("f03"), 1
  // while it is active, its key's name ("F3") and the caption's two lines.
  const char *label() const { return label_text; }
  const char *command() const { return command_text; }
  int active() const { return is_active; }
  const zorv_text_buffer &key_label() const { return key_name; }
  const zorv_text_buffer &line1() const { return first_line; }
  const zorv_text_buffer &line2() const { return second_line; }
  const panel_peers &panels_peers() const { return peers; }

 private:
  panel_peers &peers;
  char label_text[FKEY_LABEL_SIZE];
  char command_text[FKEY_LABEL_SIZE];
  int is_active;
  int label_set;
  int number;
  zorv_text_buffer key_name;
  zorv_text_buffer first_line;
  zorv_text_buffer second_line;
  int looks_stale = 1;

  void mark_stale();
  wxDECLARE_EVENT_TABLE();
};

// The row of eight function-key buttons below the text area.
class zorv_fkey_manager : public zorv_panel_group
{
 public:
  zorv_fkey_manager(panel_peers &peers, wxWindow *parent);
  ~zorv_fkey_manager() override;

  // A "bf<number>" tag: the payload's first line is the caption.
  void setup_button(const char *tag_name, const char *text);
  void set_active(int flag);
  static int get_width(int row_height) { return 8 * row_height - 10; }

  void set_visible(bool visible) override;
  void layout() override;
  void regenerate() override;
  // Button index (from 0: F1), or nullptr past the last.
  zorv_fkey_button *button(int index) const
  {
    return index >= 0 && index < FKEY_BUTTON_COUNT ? buttons[index] : nullptr;
  }

 private:
  zorv_fkey_button *buttons[FKEY_BUTTON_COUNT];
};

#endif
