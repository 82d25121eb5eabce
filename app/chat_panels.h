#ifndef APP_CHAT_PANELS_H
#define APP_CHAT_PANELS_H

class zorv_mw;

// Creates the channel window, the function-key row and the hint-button
// column on the main window and sets its panel fields. The window's entry
// points to them are its members (tag_receivers.h).
void attach_chat_panels(zorv_mw &mw);

#endif
