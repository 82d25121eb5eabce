#ifndef APP_MENU_WINDOW_H
#define APP_MENU_WINDOW_H

// What the menus ask of the main window's "&Popups" menu, whose items the
// popup manager adds: the window sides do it. (The dialogs' parent is the
// frame itself, the layout the settings' window_settings: the menus are
// given both.)
class menu_window
{
 public:
  virtual ~menu_window() = default;
  // A "&Popups" menu item (the popup manager's).
  virtual void popup_menu_command(int id) = 0;
};

#endif
