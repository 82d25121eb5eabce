#ifndef APP_DIALOG_TABLE_H
#define APP_DIALOG_TABLE_H

// Every dialog the program opens, as data: the program names and builds
// its dialogs from these rows, and a test that covers every dialog walks
// them.
enum dialog_kind
{
  DIALOG_CONFIRM,  // a confirmation dialog of its own (confirm_dialogs.h)
  DIALOG_FILE,     // the toolkit's file chooser, saving
  DIALOG_FONT      // the toolkit's font chooser
};

// The window's close request, where no menu item opens the dialog.
#define DIALOG_BY_CLOSE_REQUEST 0

enum dialog_id
{
  DIALOG_NEWBIE_QUIT,
  DIALOG_SAVE_QUIT,
  DIALOG_PGM_EXIT,
  DIALOG_NEWBIE_DISCONNECT,
  DIALOG_DISCONNECT,
  DIALOG_SAVE_LOGFILE,
  DIALOG_CHANGE_FONT,
  DIALOG_CHANGE_BUTTON_FONT,
  DIALOG_COUNT
};

struct dialog_row
{
  int id;  // dialog_id, the row's place in the table
  int kind;
  const char *title;
  // A confirmation dialog's message and buttons: the OK button's label
  // (the default, which Return presses), the No button's (nullptr for
  // none); Cancel is "&Cancel" in every one. row_border: the button row's
  // border, 10 or 0 pixels.
  const char *message;
  const char *ok_label;
  const char *no_label;
  int row_border;
  // How the player opens it: the menu item (config/menu_ids.h) or
  // DIALOG_BY_CLOSE_REQUEST, and the game state it needs then (0 any, 1
  // creating a character, 2 playing; a confirmation needs a connection).
  int opened_by;
  int game_state;
};

// The whole table, DIALOG_COUNT rows in dialog_id order; count rows.
const dialog_row *dialog_rows(int *count);
// One row by its id (a valid dialog_id).
const dialog_row &dialog_row_of(int id);

#endif
