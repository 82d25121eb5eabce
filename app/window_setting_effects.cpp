/*
 * Carries out each setting's effect on the main window, mostly by one direct call into the frame,
 * its menus or its panels. The status report flag and the playing query go to the
 * status_report_flag given at construction, and audio goes to the global start and stop functions.
 * The status bar, group display and popup manager are checked for existence before use; the vitals
 * calls are passed on without a check.
 */
#include "window_setting_effects.h"

#include "audio_output.h"
#include "group_display.h"
#include "main_window.h"
#include "popup_manager.h"
#include "status_report_flag.h"
#include "sky_display.h"
#include "status_bar.h"
#include "vitals_bar.h"

void window_setting_effects::mark_menu_item(int id, int checked) { mw.the_menus().mark_item(id, checked); }

// A change that the status report carries waits for the next tick.
void window_setting_effects::raise_status_report() { report.set_status_report_pending(1); }
int window_setting_effects::is_playing() { return report.is_playing(); }
int window_setting_effects::start_audio() { return ::start_audio(); }
void window_setting_effects::stop_audio() { ::stop_audio(); }

// The glyphs are drawn again by the font itself; the panels that use it
// learn of it through the text-font and button-font effects that follow.
void window_setting_effects::glyph_font_changed(zorv_glyph_font *) {}

// The panels are laid out first, then the whole frame is repainted with its background erased.
void window_setting_effects::layout_and_refresh()
{
  mw.layout_panels();
  mw.Refresh(true);
}

void window_setting_effects::apply_text_font() { mw.apply_text_font(); }

// Text font and then button font; apply_text_font alone leaves the buttons' font unchanged.
void window_setting_effects::apply_window_fonts()
{
  mw.apply_text_font();
  mw.apply_button_font();
}

void window_setting_effects::show_status_bar(int on)
{
  if (mw.panels().status().status_bar())
    mw.panels().status().status_bar()->Show(on != 0);
}

void window_setting_effects::show_sky_view(int on)
{
  // The sky view is reached through the status bar, so nothing happens while there is no status
  // bar.
  if (mw.panels().status().status_bar())
    mw.panels().status().status_bar()->sky_view->Show(on != 0);
}

// Each vitals flag is named by a pointer to a zorv_vitals_bar member, so one status panel method
// sets whichever flag is passed.
void window_setting_effects::set_vitals_exp(int on) { mw.panels().status().status_panels_set_vitals_flag(&zorv_vitals_bar::exp_shown, on); }
void window_setting_effects::set_vitals_hp(int on) { mw.panels().status().status_panels_set_vitals_flag(&zorv_vitals_bar::hp_bars, on); }

void window_setting_effects::set_vitals_enemy(int on)
{
  mw.panels().status().status_panels_set_vitals_flag(&zorv_vitals_bar::enemy_shown, on);
}

void window_setting_effects::show_vitals_bar(int on) { mw.panels().status().show_vitals_bar(on); }

// Only hides; nothing among these effects shows the group display again.
void window_setting_effects::hide_group_display()
{
  if (mw.panels().status().group_display())
    mw.panels().status().group_display()->Hide();
}

void window_setting_effects::apply_scrollbar() { mw.apply_scrollbar_setting(); }
void window_setting_effects::repaint() { mw.Refresh(true); }
void window_setting_effects::apply_layout() { mw.apply_layout(); }

void window_setting_effects::apply_themes(int rebuild_background) { mw.apply_themes(rebuild_background); }

// The flag is ignored: the channel window changes only through a new layout and repaint.
void window_setting_effects::show_channel_window(int) { layout_and_refresh(); }
void window_setting_effects::set_automap_size(int cell_size) { mw.panels().automap().automap_set_cell_size(cell_size); }
void window_setting_effects::enable_map_size_items(int on) { mw.the_menus().enable_map_size_items(on); }
// The flag is not passed on, since the frame's show_automap takes no argument.
void window_setting_effects::show_automap(int) { mw.show_automap(); }
void window_setting_effects::flash_hint_buttons() { mw.panels().chat().hint_buttons_flash(); }
void window_setting_effects::flash_popup_buttons() { mw.panels().status().popup_manager_flash_buttons(); }

void window_setting_effects::save_popup_places() { mw.panels().status().save_popup_places(); }

// Without a popup manager there is nothing to place.
void window_setting_effects::place_popups_from_record()
{
  if (mw.panels().status().popup_manager())
    mw.panels().status().popup_manager()->place_all_from_record();
}
