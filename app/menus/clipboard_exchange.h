#ifndef APP_CLIPBOARD_EXCHANGE_H
#define APP_CLIPBOARD_EXCHANGE_H

#include <wx/string.h>

class wxWindow;
class wxSizeEvent;

#define CLIPBOARD_TEXT_SIZE 500000

// Text between the client and the desktop, over the X11 primary selection,
// reduced to printable 7-bit characters (at most 500000 of them).
// 1 and the selection's text in out, or 0 with out unchanged.
int get_clipboard_data(wxString *out);
void set_clipboard_data(const wxString &text);

// A diagnostic trace of nested window sizes on standard output: start
// lines indent the lines that follow by 3, end lines take it back.
void resize_debug_function(const char *label, int end, int a, int b);
// The current depth (0 at start).
int resize_debug_depth();

#endif
