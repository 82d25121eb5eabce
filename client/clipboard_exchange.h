#ifndef CLIENT_CLIPBOARD_EXCHANGE_H
#define CLIENT_CLIPBOARD_EXCHANGE_H

#include <wx/string.h>

// Text between the client and the desktop, through the X11 primary
// selection, always reduced to printable 7-bit characters.

// 1 and the selection's text in out, or 0 with out unchanged (no clipboard,
// or nothing offered as text).
int get_clipboard_data(wxString *out);
void set_clipboard_data(const wxString &text);

#endif
