// Moving a panel into another window.
#ifndef APP_PANEL_REPARENT_H
#define APP_PANEL_REPARENT_H

class wxWindow;

// Reparents the panel and, when it is shown, shows it in its new window at
// once. The toolkit hides a reparented panel and shows it again only when
// the program is next idle: on a busy machine the window could be read (or
// say it was done) before that, without the panel.
void reparent_panel(wxWindow *panel, wxWindow *parent);

#endif
