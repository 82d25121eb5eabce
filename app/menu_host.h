#ifndef APP_MENU_HOST_H
#define APP_MENU_HOST_H

class wxWindow;
class zorv_ansi_display;

// What the menu commands, the "config" tag commands and the confirmation
// dialogs ask of the main window, and nothing more. The window's side is
// window_menu_host; a setting's change goes through the configuration
// store instead.
class menu_host
{
 public:
  virtual ~menu_host() = default;

  // ---- the main output ----
  virtual void begin_system_message() = 0;
  virtual void say(const char *text) = 0;
  virtual void redraw_output() = 0;
  // Where the client's messages go (nullptr before it exists).
  virtual zorv_ansi_display *output_target() = 0;
  // The main output itself (nullptr before it exists).
  virtual zorv_ansi_display *main_display() = 0;
  virtual void clear_channel_window() = 0;

  // ---- the game ----
  virtual int is_connected() = 0;
  // The game state is 2 (playing) or 1 (creating a character).
  virtual int is_playing() = 0;
  virtual int is_creating() = 0;
  virtual void send_line(const char *text) = 0;
  // A line of the client's own through the command entry.
  virtual void client_line(const char *line, int echo) = 0;
  virtual void system_shutdown_handler() = 0;
  // 1 when the browser was started.
  virtual int launch_pending_url(const char *url) = 0;
  // The "&Popups" menu's items (the popup manager's).
  virtual void popup_menu_command(int id) = 0;

  // ---- the window and its panels ----
  // The parent of the dialogs.
  virtual wxWindow &window() = 0;
  // Lays the panels out; refresh: and repaints the whole window.
  virtual void layout_panels(int refresh) = 0;
  virtual void flash_automap() = 0;
  virtual void flash_vitals_bar() = 0;
  virtual void flash_main_output() = 0;
  virtual void flash_input_window() = 0;
};

#endif
