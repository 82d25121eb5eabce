#ifndef APP_AUTOMAP_ATTACH_H
#define APP_AUTOMAP_ATTACH_H

class zorv_mw;

// Creates the direction pad, the map frame and the automap panel in the
// main window and sets its pointer fields. The window's entry points to
// them are its members (tag_receivers.h).
void attach_automap_panels(zorv_mw &mw);

#endif
