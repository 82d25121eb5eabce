/*
 * Moves a panel into a new parent and shows it there at once.
 */
#include "panel_reparent.h"

#include <wx/window.h>

void reparent_panel(wxWindow *panel, wxWindow *parent)
{
  if (!panel || !parent)
    return;
  panel->Reparent(parent);
  panel->GTKShowFromOnIdle();
}
