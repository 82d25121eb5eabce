#ifndef CLIENT_DISPLAY_WIRING_H
#define CLIENT_DISPLAY_WIRING_H

class zorv_mw;

// Gives the text displays the current character's settings and the main
// window's services: its game state, the browser launch on the next tick,
// the focus hand-back, the paste into the input line and the status bar's
// repaint.
void attach_display_services(zorv_mw *mw);

#endif
