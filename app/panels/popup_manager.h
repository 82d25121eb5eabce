#ifndef APP_POPUP_MANAGER_H
#define APP_POPUP_MANAGER_H

#include "menu_ids.h"
#include "panel_group.h"
#include "text_buffer.h"

struct panel_peers;
class zorv_ansi_display;
class zorv_glyph_font;
class zorv_popup_button;
class zorv_popup_window;

// The "&Popups" menu's items: its ids are MENU_ID_POPUP_FIRST to
// MENU_ID_POPUP_LAST, MENU_ID_NOT_CONNECTED and MENU_ID_POPUP_RESET.
#define POPUP_MENU_MAX_ITEMS (MENU_ID_POPUP_LAST - MENU_ID_POPUP_FIRST + 1)
// Popups of one connection. Those past the menu's items have their
// buttons only; the bound keeps a flood of "window_create" tags from
// making windows without end (a hidden popup holds no pixels, but each is
// a top-level window of the toolkit).
#define POPUP_MAX_WINDOWS 64

// A "window_create" tag taken apart.
struct popup_create_request
{
  zorv_text_buffer name;
  zorv_text_buffer title;
  zorv_text_buffer command;
  int columns;
  int rows;
  int noscroll;
  int nowrap;
  int menuonly;
};
#define POPUP_CREATE_OK 0
#define POPUP_CREATE_NO_NAME 1
#define POPUP_CREATE_NO_TITLE 2
#define POPUP_CREATE_NO_SIZE 3
#define POPUP_CREATE_NO_COMMAND 4
// POPUP_CREATE_OK, or the line that was not ended by a line feed.
int parse_window_create(const char *data, popup_create_request *out);
// The error line logged for a parse result.
const char *popup_create_error_text(int result);

// What the popups need of the main window that holds them: its "&Popups"
// menu, an item per popup (checked while it shows), and its output target,
// which must leave a popup's display before that display goes.
class popup_owner
{
 public:
  virtual ~popup_owner() = default;
  virtual void add_popup_menu_item(const char *name) = 0;
  // The menu holds only the disabled "Not Connected" item again.
  virtual void reset_popups_menu() = 0;
  virtual void check_popup_menu_item(const char *name, int flag) = 0;
  // Text aimed at the display goes to the main output instead.
  virtual void release_output_target(zorv_ansi_display *display) = 0;
};

// The row of popup buttons and the popups they control. Buttons and popups
// are windows of parent (the main window) and go with it.
class zorv_popup_manager : public zorv_panel_group
{
 public:
  zorv_popup_manager(popup_owner &owner, panel_peers &peers, wxWindow *parent);

  void set_visible(bool visible) override;
  void layout() override;
  void regenerate() override;

  void create_window(const char *data);
  zorv_popup_window *find_window(const char *name) const;
  zorv_ansi_display *find_window_display(const char *name) const;
  void toggle_window(int n);
  void save_window_geometry();
  // After a character switch: every popup takes the new record's place and
  // size for it, as one the game made now would.
  void place_all_from_record();
  // Once the record's font is in force: every popup the record keeps no
  // size for takes the size of its text in that font.
  void size_all_for_text();
  void reset_window_positions();
  void change_font(zorv_glyph_font *font);
  void flash_buttons();
  void destroy_all();
  // 1 while the button belongs to a live popup.
  int has_button(const zorv_popup_button *button) const;

  // The window whose "&Popups" menu lists the popups, and the popups' host.
  popup_owner &menu_owner() { return owner; }
  panel_peers &panels_peers() { return peers; }
  // The buttons in the row and those of menu-only popups, newest first.
  zorv_popup_button *shown_buttons() const { return shown_list; }
  zorv_popup_button *menu_only_buttons() const { return menu_only_list; }

 private:
  popup_owner &owner;
  panel_peers &peers;
  void place_from_record(zorv_popup_window *window, const char *name);

  zorv_popup_button *shown_list;
  zorv_popup_button *menu_only_list;
  int refusal_logged;  // the popup cap's refusal was logged this connection
};

#endif
