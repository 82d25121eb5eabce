// The main window's menu bar as data: its menus in order, their items with
// fixed ids, kinds and labels.
#include "menu_bar.h"
#include "menu_ids.h"

namespace
{
// Structural rows (menu, submenu, end, separator) carry id 0, because the builder never uses an id
// for them. A greyed row has no macro and is written as a plain brace initialiser in the table.
#define MENU(label) {MENU_ROW_MENU, label, 0}
#define SUB(label) {MENU_ROW_SUBMENU, label, 0}
// END and SEP carry an empty label that the builder never reads. END closes the open submenu, and
// later rows fall back into the current top menu.
#define END {MENU_ROW_END, "", 0}
#define SEP {MENU_ROW_SEPARATOR, "", 0}
#define PLAIN(label, id) {MENU_ROW_PLAIN, label, id}
#define CHECK(label, id) {MENU_ROW_CHECK, label, id}
#define RADIO(label, id) {MENU_ROW_RADIO, label, id}

// Row order is the menu order. Each MENU row closes the previous top menu, and SUB to END nests
// only one level. Consecutive RADIO rows form one wxWidgets radio group, which a separator or
// another kind of item ends; Group Display puts its check item after its three radio items.
// MENU_ID_WEB_MAPS appears twice, once in Maps and once in Online Info, so both items run the same
// command and FindItem returns only one of them. A leading "&" marks the item's keyboard mnemonic.
// The Popups menu starts with only the greyed placeholder.
const menu_row rows[] = {
    MENU("&File"),
    PLAIN("&Connect", MENU_ID_CONNECT), PLAIN("&Disconnect", MENU_ID_DISCONNECT), SEP,
    PLAIN("&Save Logfile", MENU_ID_SAVE_LOGFILE), SEP,
    PLAIN("C&lear Scrollback", MENU_ID_CLEAR_SCROLLBACK), SEP,
    PLAIN("Save and &Quit", MENU_ID_SAVE_AND_QUIT),

    MENU("&Preferences"),
    SUB("Layout"), RADIO("Embedded", MENU_ID_LAYOUT_EMBEDDED), RADIO("Left Top", MENU_ID_LAYOUT_LEFT_TOP),
    RADIO("Left Bottom", MENU_ID_LAYOUT_LEFT_BOTTOM), END,
    SEP,
    SUB("Group Display"), RADIO("Off", MENU_ID_GROUP_OFF), RADIO("Vertical", MENU_ID_GROUP_VERTICAL),
    RADIO("Horizontal", MENU_ID_GROUP_HORIZONTAL),
    CHECK("Bar Invert", MENU_ID_BAR_INVERT), END,
    CHECK("&Status Bar", MENU_ID_STATUS_BAR), CHECK("S&ky Bar", MENU_ID_SKY_BAR), CHECK("HP Bar", MENU_ID_HP_BAR),
    CHECK("Enemy HP Bar", MENU_ID_ENEMY_BAR),
    CHECK("E&xp Bar", MENU_ID_EXP_BAR), CHECK("Show &Color Flash Events", MENU_ID_COLOR_FLASH), SEP,
    CHECK("Tabbed &Channel Window", MENU_ID_CHANNEL_WINDOW),
    CHECK("D&uplicate Channel Sends in Main Window", MENU_ID_CHANNEL_DUPE), SEP,
    CHECK("&Popup Buttons", MENU_ID_POPUP_BUTTONS), CHECK("&Function Key Buttons", MENU_ID_FKEY_BUTTONS),
    CHECK("&Direction Buttons", MENU_ID_DIRECTION_BUTTONS),
    CHECK("&Hint Buttons", MENU_ID_HINT_BUTTONS), SEP,
    CHECK("Select &Last Command", MENU_ID_SELECT_LAST_COMMAND), CHECK("&Enable Local Echo", MENU_ID_LOCAL_ECHO),
    CHECK("Command Separator", MENU_ID_COMMAND_SEPARATOR),
    CHECK("Move Using &Number Pad", MENU_ID_NUMBER_PAD), SEP,
    CHECK("Main Scrollbar", MENU_ID_MAIN_SCROLLBAR), CHECK("Locking Scrollback", MENU_ID_LOCKING_SCROLLBACK),
    CHECK("Enable URL Linking", MENU_ID_URL_LINKING), SEP,
    CHECK("Enable Sounds", MENU_ID_ENABLE_SOUNDS), SEP,
    PLAIN("Use Default Preferences", MENU_ID_DEFAULT_PREFERENCES),

    MENU("&Themes"),
    SUB("Button Colors"), RADIO("Red", MENU_ID_BUTTON_RED), RADIO("Brown", MENU_ID_BUTTON_BROWN),
    RADIO("Yellow", MENU_ID_BUTTON_YELLOW), RADIO("YGreen", MENU_ID_BUTTON_YGREEN),
    RADIO("Green", MENU_ID_BUTTON_GREEN), RADIO("Cyan", MENU_ID_BUTTON_CYAN), RADIO("Blue", MENU_ID_BUTTON_BLUE),
    RADIO("Purple", MENU_ID_BUTTON_PURPLE), RADIO("Grey", MENU_ID_BUTTON_GREY), END,
    SUB("Background Colors"), RADIO("Red", MENU_ID_BACKGROUND_RED), RADIO("Brown", MENU_ID_BACKGROUND_BROWN),
    RADIO("Yellow", MENU_ID_BACKGROUND_YELLOW), RADIO("YGreen", MENU_ID_BACKGROUND_YGREEN),
    RADIO("Green", MENU_ID_BACKGROUND_GREEN), RADIO("Cyan", MENU_ID_BACKGROUND_CYAN),
    RADIO("Blue", MENU_ID_BACKGROUND_BLUE), RADIO("Purple", MENU_ID_BACKGROUND_PURPLE),
    RADIO("Grey", MENU_ID_BACKGROUND_GREY), END,
    SUB("Background Styles"), RADIO("None", MENU_ID_STYLE_NONE), RADIO("Solid", MENU_ID_STYLE_SOLID),
    RADIO("Maze1", MENU_ID_STYLE_MAZE1), RADIO("Maze2", MENU_ID_STYLE_MAZE2),
    RADIO("Maze3", MENU_ID_STYLE_MAZE3), RADIO("Bubbles", MENU_ID_STYLE_BUBBLES), END,
    PLAIN("Default Color/Background", MENU_ID_DEFAULT_COLORS), SEP,
    SUB("Font Colors"), RADIO("Default", MENU_ID_FONT_COLORS_DEFAULT),
    RADIO("ZMud Font Colors", MENU_ID_FONT_COLORS_ZMUD), RADIO("GMud Font Colors", MENU_ID_FONT_COLORS_GMUD),
    RADIO("Bright Font Colors", MENU_ID_FONT_COLORS_BRIGHT), END,
    PLAIN("Bigger Font", MENU_ID_BIGGER_FONT), PLAIN("Smaller Font", MENU_ID_SMALLER_FONT),
    CHECK("Compact Font", MENU_ID_COMPACT_FONT), SEP,
    PLAIN("Change &Font", MENU_ID_CHANGE_FONT), PLAIN("Change &Button/UI Font", MENU_ID_CHANGE_BUTTON_FONT),

    MENU("&Popups"),
    {MENU_ROW_DISABLED, "Not Connected", MENU_ID_NOT_CONNECTED},

    MENU("&Maps"),
    PLAIN("&Online Maps", MENU_ID_WEB_MAPS), SEP,
    CHECK("&Automap", MENU_ID_AUTOMAP), CHECK("Docked Map", MENU_ID_DOCKED_MAP), SEP,
    PLAIN("Big Map", MENU_ID_BIG_MAP), PLAIN("Medium Map", MENU_ID_MEDIUM_MAP), PLAIN("Small Map", MENU_ID_SMALL_MAP),
    SEP,
    PLAIN("Increase Map Size", MENU_ID_INCREASE_MAP), PLAIN("Decrease Map Size", MENU_ID_DECREASE_MAP),

    MENU("Online &Info"),
    PLAIN("Brenmoor &Web Site", MENU_ID_WEB_SITE), PLAIN("Player &Forums", MENU_ID_WEB_FORUMS),
    PLAIN("&Help Search", MENU_ID_WEB_HELP_SEARCH), SEP,
    PLAIN("&Maps", MENU_ID_WEB_MAPS), PLAIN("&Quests", MENU_ID_WEB_QUESTS),
    PLAIN("S&pells and Skills", MENU_ID_WEB_SPELLS), PLAIN("&Shops and Stores", MENU_ID_WEB_SHOPS), SEP,
    PLAIN("Game &Rules", MENU_ID_WEB_RULES), PLAIN("All &Commands", MENU_ID_WEB_COMMANDS),
    PLAIN("S&ocials", MENU_ID_WEB_SOCIALS), PLAIN("F.A.&Q.", MENU_ID_WEB_FAQ), SEP,
    PLAIN("Recent &Changes", MENU_ID_WEB_CHANGES),

    MENU("&Help"),
    PLAIN("&Keyboard Shortcuts", MENU_ID_KEYBOARD_HELP), PLAIN("&Basic Commands", MENU_ID_BASIC_COMMANDS),
    PLAIN("&More Commands", MENU_ID_MORE_COMMANDS), SEP,
    PLAIN("&About", MENU_ID_ABOUT),
};
}  // namespace

// count may be null. The count comes from the array's size at compile time, so adding or removing
// rows needs no other change, and the builder reads exactly this many rows.
const menu_row *menu_bar_rows(int *count)
{
  if (count)
    *count = (int)(sizeof(rows) / sizeof(rows[0]));
  return rows;
}
