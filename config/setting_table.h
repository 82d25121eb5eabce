#ifndef CONFIG_SETTING_TABLE_H
#define CONFIG_SETTING_TABLE_H

#include "character_settings.h"

// One row of the character settings' table (character_settings.h) as data,
// for the code that walks every setting: the record's reading, writing,
// defaults and checks, the setters, the menu marks and the tests.
struct setting_info
{
  const char *tag;   // the field's name, and its leaf in the file
  const char *name;  // capitalised: config_store::Set<name>
  int check;  // setting_check
  int default_value;
  int low, high, fallback;
  int when;     // setting_when
  int menu;     // setting_menu
  int menu_id;  // 0 without a check item
  const char *command;  // the check item's toggle command, or nullptr
  int report;   // 1: carried by the status report
  int effect;   // setting_effect
};

// Every setting in the order of the file, row i for SETTING_<field> i;
// *count gets their number.
const setting_info *setting_table(int *count);
// The row of SETTING_<field>; nullptr for anything else.
const setting_info *setting_at(int id);
// The row of a leaf's name (exact); nullptr when no setting has it.
const setting_info *setting_row_by_tag(const char *tag);
// The value a read from a file keeps (the row's check).
int setting_checked_value(const setting_info &row, int value);
// The value a setter stores: one that a read of the saved record keeps as
// it is, so a restart shows what the live session showed. A flag is 1 for
// any value but 0; a value outside a range stops at the nearer end.
int setting_stored_value(const setting_info &row, int value);

#endif
