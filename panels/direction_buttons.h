#ifndef PANELS_DIRECTION_BUTTONS_H
#define PANELS_DIRECTION_BUTTONS_H

#include "automap_model.h"
#include "buttons.h"
#include "panel_group.h"

#define DIRECTION_BUTTON_COUNT 11
#define DIRECTION_PAD_PREFERRED_WIDTH 97
#define DIRECTION_PAD_PREFERRED_HEIGHT 130

// A direction button: its click sends its walking word through the
// command entry as a client line, hands the focus back and ends the scroll lock.
class zorv_direction_button : public zorv_command_button
{
 public:
  zorv_direction_button(panel_peers &peers, wxWindow *parent) : zorv_command_button(peers, parent) {}
  void direction_click_handler(wxCommandEvent &event);

 private:
  wxDECLARE_EVENT_TABLE();
};

// The eleven walking buttons: eight compass directions, "out", up and down.
// The game enables the pad and lights the exits of the room ("dirs" tag).
class zorv_direction_buttons : public zorv_panel_group
{
 public:
  zorv_direction_buttons(panel_peers &peers, wxWindow *parent);
  ~zorv_direction_buttons() override;

  void init_buttons();
  void enable_all();
  void disable_all();
  void set_exits(automap_exit_mask mask);
  int get_width(int = 0, int = 0) const { return DIRECTION_PAD_PREFERRED_WIDTH; }
  int get_height(int = 0, int = 0) const { return DIRECTION_PAD_PREFERRED_HEIGHT; }

  void set_visible(bool visible) override;
  void layout() override;
  void regenerate() override;
  // Button index (from 0) in the order of direction_button_specs, or
  // nullptr past the last.
  zorv_direction_button *button(int index) const
  {
    return index >= 0 && index < DIRECTION_BUTTON_COUNT ? buttons[index] : nullptr;
  }

 private:
  zorv_direction_button *buttons[DIRECTION_BUTTON_COUNT];
};

// The table row of button i: label, command, exit bit (0: "Out"), and its
// rectangle relative to the pad.
struct direction_button_spec
{
  const char *label;
  const char *command;
  int exit_bit;
  int x, y, w, h;
};
extern const direction_button_spec direction_button_specs[DIRECTION_BUTTON_COUNT];

#endif
