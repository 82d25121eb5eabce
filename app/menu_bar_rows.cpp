// The main window's menu bar as data: its menus in order, their items with
// fixed ids, kinds and labels.
#include "menu_bar.h"
#include "menu_ids.h"

namespace
{
// Starts a top-level menu; its id is 0 because the menu title runs no command. Each MENU row is
// followed by that menu's items, up to the next MENU row.
#define MENU(label) {MENU_ROW_MENU, label, 0}
// Opens a submenu whose items run up to the next END row. In this table no submenu opens inside
// another, so each SUB pairs with the first END after it.
#define SUB(label) {MENU_ROW_SUBMENU, label, 0}
// END and SEP take an empty label and id 0, since neither can be chosen.
#define END {MENU_ROW_END, "", 0}
#define SEP {MENU_ROW_SEPARATOR, "", 0}
// PLAIN, CHECK and RADIO rows carry the menu id that run_menu_command dispatches on. For example,
// "&Connect" gives 1, which plain_commands maps to menu_connect.
#define PLAIN(label, id) {MENU_ROW_PLAIN, label, id}
// A CHECK id here matches the same number in ZORV_MW_TOGGLE_LIST or plain_commands. For example,
// 34 is menu_toggle_sounds and 69 is toggle_automap.
#define CHECK(label, id) {MENU_ROW_CHECK, label, id}
// RADIO rows in one submenu act as one choice. The ids need not follow the row order: under "Group
// Display", Off is 19, Vertical is 21 and Horizontal is 20.
#define RADIO(label, id) {MENU_ROW_RADIO, label, id}

// Rows are listed in display order, and "&" marks the keyboard mnemonic letter. Id 83 appears
// twice ("&Online Maps" and "&Maps" under Online Info), so both rows open the same web page.
// Colour submenus list nine consecutive ids, which matches the FIRST + 8 ranges in
// run_menu_command.
const menu_row rows[] = {
    MENU("&File"),
    PLAIN("&Connect", 1), PLAIN("&Disconnect", 2), SEP,
    PLAIN("&Save Logfile", 3), SEP,
    PLAIN("C&lear Scrollback", 6), SEP,
    PLAIN("Save and &Quit", 4),

    MENU("&Preferences"),
    SUB("Layout"), RADIO("Embedded", 7), RADIO("Left Top", 8), RADIO("Left Bottom", 9), END,
    SEP,
    SUB("Group Display"), RADIO("Off", 19), RADIO("Vertical", 21), RADIO("Horizontal", 20),
    CHECK("Bar Invert", 22), END,
    CHECK("&Status Bar", 14), CHECK("S&ky Bar", 15), CHECK("HP Bar", 16), CHECK("Enemy HP Bar", 18),
    CHECK("E&xp Bar", 17), CHECK("Show &Color Flash Events", 25), SEP,
    CHECK("Tabbed &Channel Window", 23), CHECK("D&uplicate Channel Sends in Main Window", 24), SEP,
    CHECK("&Popup Buttons", 10), CHECK("&Function Key Buttons", 13), CHECK("&Direction Buttons", 12),
    CHECK("&Hint Buttons", 11), SEP,
    CHECK("Select &Last Command", 26), CHECK("&Enable Local Echo", 28), CHECK("Command Separator", 27),
    CHECK("Move Using &Number Pad", 29), SEP,
    CHECK("Main Scrollbar", 30), CHECK("Locking Scrollback", 31), CHECK("Enable URL Linking", 32), SEP,
    CHECK("Enable Sounds", 34), SEP,
    PLAIN("Use Default Preferences", 35),

    MENU("&Themes"),
    SUB("Button Colors"), RADIO("Red", 45), RADIO("Brown", 46), RADIO("Yellow", 47), RADIO("YGreen", 48),
    RADIO("Green", 49), RADIO("Cyan", 50), RADIO("Blue", 51), RADIO("Purple", 52), RADIO("Grey", 53), END,
    SUB("Background Colors"), RADIO("Red", 36), RADIO("Brown", 37), RADIO("Yellow", 38), RADIO("YGreen", 39),
    RADIO("Green", 40), RADIO("Cyan", 41), RADIO("Blue", 42), RADIO("Purple", 43), RADIO("Grey", 44), END,
    SUB("Background Styles"), RADIO("None", 54), RADIO("Solid", 55), RADIO("Maze1", 56), RADIO("Maze2", 57),
    RADIO("Maze3", 58), RADIO("Bubbles", 59), END,
    PLAIN("Default Color/Background", 60), SEP,
    SUB("Font Colors"), RADIO("Default", 61), RADIO("ZMud Font Colors", 62), RADIO("GMud Font Colors", 63),
    RADIO("Bright Font Colors", 64), END,
    PLAIN("Bigger Font", 65), PLAIN("Smaller Font", 66), CHECK("Compact Font", 33), SEP,
    PLAIN("Change &Font", 67), PLAIN("Change &Button/UI Font", 68),

    MENU("&Popups"),
    {MENU_ROW_DISABLED, "Not Connected", 110},

    MENU("&Maps"),
    PLAIN("&Online Maps", 83), SEP,
    CHECK("&Automap", 69), CHECK("Docked Map", 70), SEP,
    PLAIN("Big Map", 71), PLAIN("Medium Map", 72), PLAIN("Small Map", 73), SEP,
    PLAIN("Increase Map Size", 74), PLAIN("Decrease Map Size", 75),

    MENU("Online &Info"),
    PLAIN("Brenmoor &Web Site", 79), PLAIN("Player &Forums", 80), PLAIN("&Help Search", 82), SEP,
    PLAIN("&Maps", 83), PLAIN("&Quests", 86), PLAIN("S&pells and Skills", 85), PLAIN("&Shops and Stores", 84), SEP,
    PLAIN("Game &Rules", 88), PLAIN("All &Commands", 89), PLAIN("S&ocials", 90), PLAIN("F.A.&Q.", 91), SEP,
    PLAIN("Recent &Changes", 92),

    MENU("&Help"),
    PLAIN("&Keyboard Shortcuts", 76), PLAIN("&Basic Commands", 77), PLAIN("&More Commands", 78), SEP,
    PLAIN("&About", 93),
};
}  // namespace

// Returns the same table on every call. The count is computed at compile time from the array size,
// so added rows are counted with no other change here.
const menu_row *menu_bar_rows(int *count)
{
  // A null count is allowed; the caller then gets only the pointer.
  if (count)
    *count = (int)(sizeof(rows) / sizeof(rows[0]));
  return rows;
}
