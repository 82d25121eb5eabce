#ifndef APP_MENU_WINDOW_H
#define APP_MENU_WINDOW_H

class wxWindow;

// What the menu commands ask of the main window itself: the parent of their
// dialogs, its layout, and its "&Popups" menu's items. The window does it.
class menu_window
{
 public:
  virtual ~menu_window() = default;
  virtual wxWindow &dialog_parent() = 0;
  // Lays the panels out (or once the tick's reading is over), without
  // repainting the whole window.
  virtual void layout_panels() = 0;
  // A "&Popups" menu item (the popup manager's).
  virtual void popup_menu_command(int id) = 0;
};

#endif
