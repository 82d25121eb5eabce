// The status bar, vitals bar, group display and popup windows in the main
// window: creation, the tag receivers and the main window's hooks.
#include "status_panels.h"

#include <wx/menu.h>

#include "debug_log.h"
#include "group_display.h"
#include "output_window.h"
#include "main_window.h"
#include "popup_manager.h"
#include "status_bar.h"
#include "sky_view.h"
#include "vconfig.h"
#include "vitals_bar.h"

namespace
{
// Downcasts a stored panel to its concrete type; a null pointer, or a panel of another type, gives
// null, which every entry below checks before use.
template <typename T>
T *panel_of(zorv_embedded_window *w)
{
  return w ? dynamic_cast<T *>(w) : NULL;
}

}  // namespace

// These return null until attach_status_panels has set the field; the popup manager's field
// already has its own type and needs no cast.
zorv_status_bar *zorv_mw::the_status_bar() { return panel_of<zorv_status_bar>(status_bar); }
zorv_vitals_bar *zorv_mw::the_vitals_bar() { return panel_of<zorv_vitals_bar>(vitals_bar); }
zorv_group_display *zorv_mw::the_group_display() { return panel_of<zorv_group_display>(group_display); }
zorv_popup_manager *zorv_mw::the_popup_manager() { return popup_manager; }

void attach_status_panels(zorv_mw &mw)
{
  // Each panel is a child of the window's host and is given the main window; the vitals bar starts
  // with each part shown as its setting says.
  zorv_status_bar *status = new zorv_status_bar(mw.host, &mw, wxID_ANY, "status bar");
  zorv_vitals_bar *vitals = new zorv_vitals_bar(mw.host, &mw, wxID_ANY, "vitals bar");
  vitals->border_edges = STATUS_EDGE_TOP | STATUS_EDGE_RIGHT | STATUS_EDGE_BOTTOM | STATUS_EDGE_LEFT;
  vitals->hp_bars = VConfig::GetHpbarEnable() != 0;
  vitals->exp_shown = VConfig::GetExpDisplay() != 0;
  vitals->enemy_shown = VConfig::GetEnemyHpbarEnable() != 0;
  zorv_group_display *group = new zorv_group_display(mw.host, &mw, wxID_ANY, "group display");
  // Layout 0 starts the group display in mode 2, the mode group_display_dock gives it inside the
  // main output; any other layout starts it in mode 1.
  group->placement_mode = VConfig::GetCurrentLayout() == 0 ? 2 : 1;
  mw.status_bar = status;
  mw.vitals_bar = vitals;
  mw.group_display = group;
  mw.popup_manager = new zorv_popup_manager(mw, mw.host, &mw);
}

void zorv_mw::status_panels_set_vitals_flag(int zorv_vitals_bar::*flag, int value)
{
  // flag points at one of the bar's int members; value is reduced to 0 or 1 before the compare and
  // the store, so 5 on a flag already 1 is no change and costs no resize.
  zorv_vitals_bar *bar = the_vitals_bar();
  // Every login sets all three again: the bar measures itself only for a change.
  if (!bar || bar->*flag == (value != 0))
    return;
  bar->*flag = value != 0;
  bar->force_resize();
}

// ---- the tag receivers and connection flows ----

void zorv_mw::group_display_parse_update(const char *data)
{
  zorv_group_display *group = the_group_display();
  // The dock and the layout run only when parse_update reports a change.
  if (group && group->parse_update(data))
  {
    group_dock_soon();
    layout_panels();
  }
}

void zorv_mw::group_display_reset()
{
  if (the_group_display())
    the_group_display()->clear();
}

void zorv_mw::popup_manager_create_window(const char *data)
{
  if (the_popup_manager())
    the_popup_manager()->create_window(data);
}

zorv_ansi_display *zorv_mw::popup_manager_find_display(const char *name)
{
  return the_popup_manager() ? the_popup_manager()->find_window_display(name) : NULL;
}

void zorv_mw::popup_manager_toggle_window(int n)
{
  if (the_popup_manager())
    the_popup_manager()->toggle_window(n);
}

void zorv_mw::popup_manager_change_font(zorv_glyph_font *font)
{
  if (the_popup_manager())
    the_popup_manager()->change_font(font);
}

void zorv_mw::popup_manager_flash_buttons()
{
  if (the_popup_manager())
    the_popup_manager()->flash_buttons();
}

void zorv_mw::popup_manager_regenerate_buttons()
{
  if (the_popup_manager())
    the_popup_manager()->regenerate();
}

void zorv_mw::status_bar_update_sky_display(const char *data)
{
  if (the_status_bar())
    the_status_bar()->update_sky_display(data);
}

void zorv_mw::status_bar_set_status_icons(const char *data)
{
  if (the_status_bar())
    the_status_bar()->set_status_icons(data);
}

void zorv_mw::status_bar_reset()
{
  if (the_status_bar())
    the_status_bar()->reset();
}

void zorv_mw::vitals_bar_repaint()
{
  if (the_vitals_bar())
    the_vitals_bar()->invalidate();
}

void zorv_mw::vitals_bar_reset()
{
  if (the_vitals_bar())
    the_vitals_bar()->reset();
}

// Each panel that exists rebuilds its buttons for the new font; the popup manager regenerates its
// buttons too.
void zorv_mw::status_panels_button_font_changed()
{
  if (the_status_bar())
    the_status_bar()->button_font_changed();
  if (the_vitals_bar())
    the_vitals_bar()->button_font_changed();
  if (the_group_display())
    the_group_display()->button_font_changed();
  if (the_popup_manager())
    the_popup_manager()->regenerate();
}

// In the Embedded layout the group display lives inside the main output's
// text area, below the automap; in the others it is a panel of the main
// window at the left.
void zorv_mw::group_display_dock()
{
  zorv_group_display *group = the_group_display();
  if (!group)
    return;
  // main_output may be another kind of display; the cast then gives null and the group goes to the
  // main window like in any other layout.
  zorv_output_window *output = dynamic_cast<zorv_output_window *>(main_output);
  if (VConfig::GetCurrentLayout() == 0 && output)
  {
    group->placement_mode = 2;
    // Reparented only when the parent differs, so a second call in the same layout does no toolkit
    // work.
    if (group->GetParent() != output->textctrl)
      group->Reparent(output->textctrl);
    output->group_display = group;
    // Shown only while the group setting is on and the group has members; on_resize lets the text
    // area account for it.
    group->Show(VConfig::GetGroupStatusDisplay() != 0 && group->member_count() > 0);
    output->on_resize(false);
    return;
  }
  group->placement_mode = 1;
  if (group->GetParent() != this)
    group->Reparent(this);
  // The output's link is cleared only when it still points at this group.
  if (output && output->group_display == group)
    output->group_display = NULL;
}
