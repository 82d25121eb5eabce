#ifndef PANELS_HINT_BUTTONS_H
#define PANELS_HINT_BUTTONS_H

#include "buttons.h"
#include "panel_group.h"

#define HINT_BUTTON_COUNT 12
#define HINT_BUTTON_WIDTH 97
#define HINT_BUTTON_HEIGHT 26
#define HINT_BUTTON_STEP 33
#define HINT_BUTTON_GAP 16

// A hint button: its command came from the game (never a "//" client
// command) unless the client set it itself ("Connect" and "Quit").
class zorv_hint_button : public zorv_command_button
{
 public:
  zorv_hint_button(panel_peers &peers, wxWindow *parent);
  // Sets the label and command, enabled and lit or neither; game 1 when
  // the game sent the command, 0 for the client's own.
  void show_command(const char *new_label, const char *new_command, int enabled, int game);
  void hint_click_handler(wxCommandEvent &event);

 private:
  int from_game;
  wxDECLARE_EVENT_TABLE();
};

// The column of up to twelve buttons with the likely next commands, set by
// the game's "b1".."b12" tags and cleared by "bclear".
class zorv_hint_buttons : public zorv_panel_group
{
 public:
  zorv_hint_buttons(panel_peers &peers, wxWindow *parent);
  ~zorv_hint_buttons() override;

  // A "b<number>" tag: the label in the first line, the command after it.
  void setup_button(const char *tag_name, const char *text);
  void clear_buttons();
  void set_disconnected_defaults();
  void flash_buttons();
  void layout_buttons();
  void relayout_if_visible();
  int get_preferred_width() const { return HINT_BUTTON_WIDTH; }
  // Button index (from 0), or nullptr past the last.
  zorv_hint_button *button(int index) const
  {
    return index >= 0 && index < HINT_BUTTON_COUNT ? buttons[index] : nullptr;
  }

  void set_visible(bool visible) override;
  void layout() override;
  void regenerate() override;

 private:
  zorv_hint_button *buttons[HINT_BUTTON_COUNT];
};

// The button number a "b" tag addresses (1..12), 0 for a tag to ignore
// silently ("b2t"), -1 (with the number in *bogus) for a bogus number.
int hint_tag_button_number(const char *tag_name, long *bogus);

#endif
