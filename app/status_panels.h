#ifndef APP_STATUS_PANELS_H
#define APP_STATUS_PANELS_H

class zorv_mw;

// Creates the status bar, the vitals bar, the group display and the popup
// manager and sets the main window's fields for them. The window's entry
// points to them are its members (tag_receivers.h).
void attach_status_panels(zorv_mw &mw);

#endif
