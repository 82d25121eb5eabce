#ifndef DISPLAY_DISPLAY_SERVICES_H
#define DISPLAY_DISPLAY_SERVICES_H

class wxWindow;
class zorv_embedded_window;

// What the text displays need from the window that holds them, through
// its panel_host (panel_host.h).

// Settings of the current character.
int display_setting_url_hotlinking();      // links in game text can be clicked (1)
int display_setting_compact_mode();        // text lines one pixel closer (0)
int display_setting_mw_scrollbar();        // the main output's scroll bar (1)
int display_setting_automap_display();     // the automap is shown (1)
int display_setting_group_display();       // group display 0 off, 1 vertical, 2 horizontal (1)
int display_setting_color_scheme();        // ANSI colour scheme 0 to 3 (0)
// The main window's game state: 0 not logged in, 1 creating, 2 playing, 3 logging off.
int display_game_state();

// Opens a clicked web address in the browser: only http://, https:// and
// ftp:// addresses; a bare "www." or host name gets "http://" in front;
// nothing that starts with '-'. 1 when the main window took it for its
// next tick (or, for a panel on its own, when the browser was started).
int display_open_url(const char *url);
// Gives the keyboard focus back to the input line; 0 when declined.
int display_transfer_focus_main(wxWindow *from);
// Pastes the clipboard into the input line.
void display_paste_into_input();
// Puts text on the clipboard and the primary selection.
void display_set_clipboard_text(const char *text);
// Redraws the status bar (its scroll-lock icon).
void display_redraw_status_bar();

// The two panels that can float over the main output.
int display_automap_cell_size(zorv_embedded_window *automap);
int display_group_member_count(zorv_embedded_window *group);
int display_group_needed_height(zorv_embedded_window *group);

#endif
