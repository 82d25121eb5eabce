#ifndef CLIENT_CHAT_PANELS_H
#define CLIENT_CHAT_PANELS_H

class zorv_mw;

// Creates the channel window, the function-key row and the hint-button
// column on the main window and sets its panel fields.
void attach_chat_panels(zorv_mw *mw);

// The "flash" action of the hint buttons' panel command.
void hint_buttons_flash();
// The text font in force, for the channel window's panes.
void chat_panels_apply_text_font();
// New themes or a new button font: the channel tabs, function keys and hint
// buttons are drawn again.
void chat_panels_regenerate();
// The channel window's current pane (1 following, when there is none).
int channel_window_is_following();
void channel_window_set_following(int on);
void channel_window_clear_selection();

#endif
