#ifndef CLIENT_STATUS_PANELS_H
#define CLIENT_STATUS_PANELS_H

class zorv_mw;
class zorv_group_display;
class zorv_popup_manager;
class zorv_status_bar;
class zorv_vitals_bar;
class zorv_glyph_font;

// Creates the status bar, the vitals bar, the group display and the popup
// manager, sets the main window's fields for them, and plugs their
// services into the main window's links and the configuration's panel
// actions.
void attach_status_panels(zorv_mw *mw);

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
// A button-font change: the panels measure their texts again.
void status_panels_button_font_changed();

#endif
