#ifndef CLIENT_STATUS_PANELS_H
#define CLIENT_STATUS_PANELS_H

class zorv_mw;
class zorv_group_display;
class zorv_popup_manager;
class zorv_status_bar;
class zorv_vitals_bar;
class zorv_glyph_font;

// Creates the status bar, the vitals bar, the group display and the popup
// manager and sets the main window's fields for them.
void attach_status_panels(zorv_mw *mw);
// One of the vitals bar's flags (exp_shown, hp_bars, enemy_shown), resized.
void status_panels_set_vitals_flag(int zorv_vitals_bar::*flag, int value);
// A Popups menu item: the n-th window shown or hidden, or every window's
// position reset.
void popup_menu_command(int id);

// The panels of the main window, or NULL before they exist.
zorv_status_bar *the_status_bar();
zorv_vitals_bar *the_vitals_bar();
zorv_group_display *the_group_display();
zorv_popup_manager *the_popup_manager();

// Ctrl with a digit in the input line: toggles the n-th popup.
void popup_manager_toggle_window(int n);
// A new text font for every popup.
void popup_manager_change_font(zorv_glyph_font *font);
// The popup-buttons command's flash word.
void popup_manager_flash_buttons();
// The status_bar command's flash word (it flashes the vitals bar).
void vitals_bar_start_flash();
// Docks the group display into the main output (Embedded layout) or
// gives it back to the main window.
void group_display_dock();
// A button-font change: the panels measure their texts again.
void status_panels_button_font_changed();

#endif
