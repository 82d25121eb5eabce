#ifndef DISPLAY_TOOLKIT_PANEL_WINDOW_H
#define DISPLAY_TOOLKIT_PANEL_WINDOW_H

#include <wx/string.h>

class wxWindow;

// What only the window holding the panels can do for them: the keyboard
// focus, the window's key commands, the clipboard, a web address opened
// and the map's cell size kept.
class panel_window
{
 public:
  virtual ~panel_window() = default;
  // A checked web address, for the window to open outside the mouse handler.
  virtual void open_url(const char *address) = 0;
  virtual int transfer_focus_main(wxWindow *from) = 0;  // 0 when declined
  // A key of the input line that runs one of the window's commands
  // (typing_action in line_edit_services.h; argument used where noted).
  virtual void run_key_action(int action, int argument) = 0;
  // Reads the primary selection (1 and the text, or 0); puts text on the clipboard.
  virtual int get_clipboard_data(wxString *out) = 0;
  virtual void set_clipboard_data(const wxString &text) = 0;
  // The automap's cell size the player chose, kept with the character.
  virtual void store_automap_cell_size(int size) = 0;

  // Opens a clicked web address: only http://, https:// and ftp://
  // addresses; a bare "www." or host name gets "http://" in front; nothing
  // that starts with '-'. 1 when it went to open_url.
  int open_checked_url(const char *url);
};

#endif
