// Every dialog the program opens, as data.
#include "dialog_table.h"

#include "menu_ids.h"

namespace
{
// dialog_row_of indexes this array by position, not by searching the id field, so the rows must
// stay in dialog_id order with each id equal to its place. Only the DIALOG_CONFIRM rows fill in a
// message and buttons; the file and font rows give just a title.
const dialog_row rows[DIALOG_COUNT] = {
    {DIALOG_NEWBIE_QUIT, DIALOG_CONFIRM, "Quit Brenmoor?",
     "Your new character is not yet fully created.\nIf you quit now, your work may be lost.\n\nAre you sure?",
     "Save and &Quit", nullptr, 0, MENU_ID_SAVE_AND_QUIT, 1},
    {DIALOG_SAVE_QUIT, DIALOG_CONFIRM, "Save and Leave Brenmoor?", "Log off and save your character?",
     "&Save and Quit", nullptr, 10, MENU_ID_SAVE_AND_QUIT, 2},
    {DIALOG_PGM_EXIT, DIALOG_CONFIRM, "Logoff Warning",
     "You are currently connected to the game.\n\nLog off and save your character?", "&Logoff", "&Exit Program", 10,
     DIALOG_BY_CLOSE_REQUEST, 2},
    {DIALOG_NEWBIE_DISCONNECT, DIALOG_CONFIRM, "Disconnect Warning",
     "If you disconnect now, your new character may be lost!\n\nAre you sure?", "&Disconnect", nullptr, 0,
     MENU_ID_DISCONNECT, 1},
    {DIALOG_DISCONNECT, DIALOG_CONFIRM, "Disconnect Warning",
     "You are currently connected to the game.\n\nIf possible, you should 'recall' and 'quit'\nto log off your "
     "character instead of disconnecting.\nOtherwise, your character may be stranded in\nthe game world without you "
     "controlling it.\n\nTo try to log off the game, click the 'Logoff' button.\nIf you really just want to "
     "disconnect, click 'Disconnect'.",
     "&Logoff", "&Disconnect", 0, MENU_ID_DISCONNECT, 2},
    {DIALOG_SAVE_LOGFILE, DIALOG_FILE, "Save Logfile", nullptr, nullptr, nullptr, 0, MENU_ID_SAVE_LOGFILE, 0},
    {DIALOG_CHANGE_FONT, DIALOG_FONT, "Change Font", nullptr, nullptr, nullptr, 0, MENU_ID_CHANGE_FONT, 0},
    {DIALOG_CHANGE_BUTTON_FONT, DIALOG_FONT, "Change Button/UI Font", nullptr, nullptr, nullptr, 0,
     MENU_ID_CHANGE_BUTTON_FONT, 0},
};
}  // namespace

// Always writes DIALOG_COUNT (8) to count.
const dialog_row *dialog_rows(int *count)
{
  *count = DIALOG_COUNT;
  return rows;
}

const dialog_row &dialog_row_of(int id)
{
  int count = 0;
  const dialog_row *all = dialog_rows(&count);
  // An id out of range, such as -1 or 8, yields row 0 (DIALOG_NEWBIE_QUIT) instead of reading
  // outside the table.
  return all[id >= 0 && id < count ? id : 0];
}
