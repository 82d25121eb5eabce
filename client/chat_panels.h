#ifndef CLIENT_CHAT_PANELS_H
#define CLIENT_CHAT_PANELS_H

class zorv_mw;

// Creates the channel window, the function-key row and the hint-button
// column on the main window, sets its panel fields, and links the panels'
// buttons and settings to it.
void attach_chat_panels(zorv_mw *mw);

// The "flash" action of the hint buttons' panel command.
void hint_buttons_flash();

#endif
