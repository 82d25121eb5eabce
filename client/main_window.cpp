/*
 * Constructs the main frame as a top-level window; delayed initialisation does nothing.
 */
#include "main_window.h"

zorv_mw::zorv_mw(const wxString &title, const wxPoint &position, const wxSize &size)
    : wxFrame(NULL, wxID_ANY, title, position, size)
{
}

void zorv_mw::delayed_init() {}
