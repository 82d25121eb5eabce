#ifndef APP_TAG_RECEIVERS_H
#define APP_TAG_RECEIVERS_H

class zorv_ansi_display;

// The receivers of the tags that act on no panel of the main window's own
// (the panels' entry points are in panel_set.h and its groups).

// Colour flash of a display's text.
void textctrl_parse_colorflash(zorv_ansi_display *display, const char *data);
// Soundpack.
void soundpack_parse_audio_tag(const char *data);

#endif
