#ifndef CLIENT_AUTOMAP_ATTACH_H
#define CLIENT_AUTOMAP_ATTACH_H

class zorv_mw;
class zorv_automap_window;
class zorv_direction_buttons;

// Creates the direction pad, the map frame and the automap panel in the
// main window and sets its pointer fields.
void attach_automap_panels(zorv_mw *mw);

// The panels once attached (NULL before).
zorv_automap_window *automap_window();
zorv_direction_buttons *direction_buttons();

// Switches the automap option, marks menu item 69 and the map size items,
// shows or hides the map, and lays the window out again.
void automap_set_display(int on);
// Makes the panel a child of the main window, of the main output's text
// area (layout 0) or of the map frame, as the settings say.
void automap_dock();
// Cell size changes from the menus and keys, with layout and repaint.
void automap_set_zoom(int z);
void automap_zoom_in();
void automap_zoom_out();
// New themes: the pad's buttons and the panel's frame are drawn again.
void automap_panels_apply_themes();
// New text or button font: the panel measures its texts again.
void automap_panels_fonts_changed();
// The panel's cell size, without layout.
void automap_set_cell_size(int z);
// The panel command's border flash.
void automap_start_flash();

#endif
