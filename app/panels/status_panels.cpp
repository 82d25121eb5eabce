// The status bar, vitals bar, group display and popup windows in the main
// window: creation, the tag receivers and the main window's hooks.
#include "status_panels.h"

#include <wx/menu.h>

#include "debug_log.h"
#include "panel_peers.h"
#include "panel_reparent.h"
#include "group_display.h"
#include "output_window.h"
#include "popup_manager.h"
#include "status_bar.h"
#include "sky_display.h"
#include "vitals_bar.h"

// The output window is held as a reference to a pointer, so each later read sees whichever output
// window is current, or null; the panels stay null until build() runs.
status_panels::status_panels(panel_peers &peers, wxWindow &parent, zorv_output_window *const &output,
                             zorv_vitals_values &vitals)
    : peers(peers),
      parent(parent),
      output(output),
      figures(vitals),
      status(nullptr),
      vitals(nullptr),
      group(nullptr)
{
}

status_panels::~status_panels() = default;

void status_panels::redraw_status_bar()
{
  if (status)
    status->invalidate();
}

// Each panel is made a child of the main window. The group display starts in placement mode 2
// under layout 0 and mode 1 otherwise, the same choice group_display_dock() makes.
void status_panels::build(popup_owner &popups)
{
  status = new zorv_status_bar(peers, &parent, wxID_ANY, "status bar");
  vitals = new zorv_vitals_bar(peers, &parent, wxID_ANY, "vitals bar", figures);
  vitals->set_border_edges(STATUS_EDGE_TOP | STATUS_EDGE_RIGHT | STATUS_EDGE_BOTTOM | STATUS_EDGE_LEFT);
  vitals->set_shown_parts(peers.settings->hp_bars(), peers.settings->exp_shown(), peers.settings->enemy_bar());
  group = new zorv_group_display(peers, &parent, wxID_ANY, "group display");
  group->set_placement_mode(peers.settings->current_layout() == 0 ? 2 : 1);
  // The popup manager is owned here; popups is the main window side that keeps the "&Popups" menu
  // and the output target.
  popups_made = std::make_unique<zorv_popup_manager>(popups, peers, &parent);
}

// Once reset, every popup hook below finds popups_made empty and does nothing.
void status_panels::destroy_popup_manager()
{
  popups_made.reset();
}

// ---- the tag receivers and connection flows ----

namespace
{
// The tags that only hand their data to the status bar.
const panel_tag_row<status_panels> status_rows[] = {
    {"skystate", [](status_panels &side, const char *data, int) { side.sky_state(data); }},
    {"icons", [](status_panels &side, const char *data, int) { side.status_icons(data); }},
};
}  // namespace

// The status_rows table holds only "skystate" and "icons"; the result is whatever run_panel_tag()
// returns for that table.
int status_panels::panel_tag(const char *name, const char *data, int length)
{
  return run_panel_tag(status_rows, *this, name, data, length);
}

int status_panels::takes_tag(const char *name) { return find_panel_tag(status_rows, name) != nullptr; }
void status_panels::print_tags(FILE *out) { print_panel_tags(status_rows, out); }

// 1 only when a group display exists and its parse_update() returns nonzero; before build() this
// is 0.
int status_panels::group_display_parse_update(const char *data)
{
  return group && group->parse_update(data) ? 1 : 0;
}

void status_panels::group_display_reset()
{
  if (group)
    group->clear();
}

// Parse errors, duplicate names and the POPUP_MAX_WINDOWS cap are all handled inside
// create_window().
void status_panels::create_popup(const char *data)
{
  if (popups_made)
    popups_made->create_window(data);
}

zorv_ansi_display *status_panels::find_popup(const char *name)
{
  return popups_made ? popups_made->find_window_display(name) : nullptr;
}

// n counts from 1, first over the buttons in the row and then the menu-only ones, newest first; 0,
// a negative n or one past the last popup toggles nothing.
void status_panels::popup_manager_toggle_window(int n)
{
  if (popups_made)
    popups_made->toggle_window(n);
}

void status_panels::popup_manager_change_font(zorv_glyph_font *font)
{
  if (popups_made)
    popups_made->change_font(font);
}

void status_panels::popup_manager_flash_buttons()
{
  if (popups_made)
    popups_made->flash_buttons();
}

void status_panels::popup_manager_regenerate_buttons()
{
  if (popups_made)
    popups_made->regenerate();
}

void status_panels::sky_state(const char *data)
{
  if (status)
    status->update_sky_display(data);
}

void status_panels::status_icons(const char *data)
{
  if (status)
    status->set_status_icons(data);
}

void status_panels::status_bar_reset()
{
  if (status)
    status->reset();
}

void status_panels::vitals_changed()
{
  if (vitals)
    vitals->invalidate();
}

void status_panels::show_vitals_bar(int on)
{
  if (vitals)
    vitals->Show(on != 0);
}

void status_panels::show_vitals_exp(int on)
{
  if (vitals)
    vitals->show_exp(on);
}

void status_panels::show_vitals_hp(int on)
{
  if (vitals)
    vitals->show_hp_bars(on);
}

void status_panels::show_vitals_enemy(int on)
{
  if (vitals)
    vitals->show_enemy(on);
}

void status_panels::show_status_bar(int on)
{
  if (status)
    status->Show(on != 0);
}

void status_panels::show_sky_view(int on)
{
  if (status)
    status->sky_view()->Show(on != 0);
}

void status_panels::vitals_bar_reset()
{
  if (vitals)
    vitals->reset();
}

void status_panels::status_panels_button_font_changed()
{
  if (status)
    status->button_font_changed();
  if (vitals)
    vitals->button_font_changed();
  if (group)
    group->button_font_changed();
  // The popup buttons are regenerated along with the other panels, so they pick up the new button
  // font too.
  if (popups_made)
    popups_made->regenerate();
}

// In the Embedded layout the group display lives inside the main output's
// text area, below the automap; in the others it is a panel of the main
// window at the left.
void status_panels::hide_group_display()
{
  if (group)
    group->Hide();
}

void status_panels::group_display_dock()
{
  if (!group)
    return;
  // Layout 0 docks the group display only while an output window exists; without one it goes to
  // the main window's panel instead.
  if (peers.settings->current_layout() == 0 && output)
  {
    group->set_placement_mode(2);
    // Reparenting happens only when the parent differs, so calling this again in the same layout
    // leaves the display where it is.
    if (group->GetParent() != output->textctrl())
      reparent_panel(group, output->textctrl());
    output->dock_group_display(group);
    // Docked, it shows only when its setting is on and it has at least one member, so an empty
    // group takes no room under the automap.
    group->Show(peers.settings->group_display() != 0 && group->member_count() > 0);
    // The output lays out its text area again now that the group display is docked in it.
    output->on_resize(false);
    return;
  }
  group->set_placement_mode(1);
  if (group->GetParent() != &parent)
    reparent_panel(group, &parent);
  if (output)
    output->undock_group_display(group);
}

// ---- The clock's ----

void status_panels::save_popup_places()
{
  if (popups_made)
    popups_made->save_window_geometry();
}

void status_panels::place_popups_from_record()
{
  if (popups_made)
    popups_made->place_all_from_record();
}

void status_panels::destroy_popup_windows()
{
  // destroy_all() first saves each popup's place, then points output away from their displays,
  // before any popup goes.
  if (popups_made)
    popups_made->destroy_all();
}

void status_panels::add_ping_sample(int milliseconds)
{
  if (!status)
    return;
  status->add_ping_sample(milliseconds);
  // The status bar is invalidated so that it redraws with the new sample.
  status->invalidate();
}
