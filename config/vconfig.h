#ifndef CONFIG_VCONFIG_H
#define CONFIG_VCONFIG_H

#include <memory>
#include <utility>
#include <vector>

#include "character_settings.h"
#include "owned_text.h"

class wxFont;
class zorv_xml_reader;
class zorv_xml_writer;

#define POPUP_NAME_SIZE 100
// Popup places a record keeps. Past this the places used least recently
// go, so that a record never outgrows what a read takes back: an entry is
// at most about 720 bytes written (a 99-character name of characters the
// writer escapes), so the list stays under 190 KB and the whole record,
// with two font descriptions of the longest a read keeps (10000 bytes
// written each), under 210 KB, a fifth of the 1024 KB read limit. Games
// open a few dozen popups.
#define POPUP_RECORD_LIMIT 256

// The point sizes a text or button font may have, live and in a record:
// 3 is the smallest the size steps reach (below it nothing is drawn), and
// a size the steps or a font dialog may not pass is one a record keeps, so
// a restart shows the size the player last saw.
#define FONT_SIZE_MIN 3
#define FONT_SIZE_MAX 150

// The saved place of one popup window, kept by name.
struct popup_geometry
{
  char name[POPUP_NAME_SIZE];
  int x, y;        // window position (48, 48 until known)
  int cols, rows;  // the size in characters the game asked for; never saved
  int width, height;  // window size in pixels, 0 = not yet known
};

// The preferences of one game character. The system configuration owns
// every record and marks one of them current; the rest of the client reads
// the current record through the static getters below and changes it only
// through the configuration store (config_store.h), whose setters also
// carry each change to the screen.
class VConfig
{
 public:
  VConfig();
  ~VConfig();
  VConfig(const VConfig &) = delete;
  VConfig &operator=(const VConfig &) = delete;

  // ---- the record (vconfig.cpp) ----
  // A fresh record: no name, the fonts in use, no popups, default settings.
  void init();
  // Every flag and number to its default; name, fonts and popups stay.
  void set_defaults();
  void copy_from(const VConfig *other);
  void release();
  void set_name(const char *text);
  int has_name(const char *text) const;
  void take_text_font(const wxFont &font);
  void take_button_font(const wxFont &font);
  // A font's description as the file keeps it (the size stays).
  void set_font(const char *description);
  void set_button_font(const char *description);
  // Puts every value into its valid range.
  void validate();
  void write_xml(zorv_xml_writer *writer) const;
  // Reads the children of an opened single_config element, then validates.
  void read_xml(zorv_xml_reader *reader);
  // Writes "char_configs/<name>.cfg" in the configuration directory: 1 on
  // success. Names that cannot be file names are never written.
  int save_char_file() const;
  // Drops the popup places past POPUP_RECORD_LIMIT (the least recently
  // used, at the end of the list) and logs how many went; their number.
  int trim_popups();

  // nullptr or "" for the unnamed default record.
  const char *name() const { return record_name; }
  const char *font() const { return font_description; }
  int font_size() const { return font_points; }
  const char *button_font() const { return button_font_description; }
  int button_font_size() const { return button_font_points; }
  // The value of SETTING_<field> (0 for any other id), and a new one as
  // given (the configuration store checks it first).
  int setting(int id) const;
  void set_setting(int id, int value);
  // The popup places, most recently used first.
  const std::vector<popup_geometry> &popup_places() const { return popups; }
  // Keeps a popup's place at the front of the list, dropping the places
  // used least recently past POPUP_RECORD_LIMIT (setting_accessors.cpp).
  void keep_popup_place(const popup_geometry &value);
  // The next record of the system configuration's list.
  VConfig *next() const { return next_record.get(); }
  std::unique_ptr<VConfig> take_next() { return std::move(next_record); }
  // Whether the record may hold what its file does not: set when it is
  // added or stops being current, cleared when a save wrote it (the
  // current record is always saved, as every change goes to it).
  int unsaved() const { return unsaved_changes; }
  void mark_saved() { unsaved_changes = 0; }
  // Marks the record as waiting for a save; a record already waiting keeps
  // its place, so that the saves that cannot write every record (a batch
  // while playing, an exit the grace of a signal cuts short) take the
  // records that waited longest first.
  void mark_unsaved();
  // The order in which the waiting records began to wait (smaller: longer).
  long waiting_since() const { return waiting_order; }
  // A record made past a cap (system_config.h): kept in memory while it is
  // played, written only once the player changes one of its settings or
  // plays it at the exit, and dropped when a login leaves it unchanged.
  int provisional() const { return provisional_record; }
  // The player changed one of the record's settings: a provisional record
  // is kept and saved from now on like every other.
  void player_changed();

  // ---- the list of records (system_config.cpp) ----
  static VConfig *find(const char *name);
  static VConfig *find_or_load(const char *name);
  static VConfig *get_or_load(const char *name);
  static VConfig *add(const VConfig *record);
  static VConfig *create_new_config(const char *name, VConfig *current);
  // Takes a record out of the list and frees it; never the current one.
  static void drop(VConfig *record);
  // The record a login under this name uses: found, loaded, or made as
  // create_new_config makes it while this session made fewer than
  // CHAR_RECORD_LIMIT records and the disk holds fewer than CHAR_FILE_LIMIT
  // character files; beyond that the unnamed default record, which is
  // never saved, and the player is told once.
  static VConfig *login_record(const char *name, VConfig *current);
  static void setup_default_config(const char *name);
  static void load_xml_single_system_config(zorv_xml_reader *reader, const char *expected_name);

  // ---- the current record's fonts (setting_accessors.cpp) ----
  // Makes the live fonts follow the current record. Their users learn of
  // the change when the configuration store has the window apply its fonts.
  static void apply_font();

 private:
  zorv_owned_text record_name;
  zorv_owned_text font_description;
  int font_points = 0;
  zorv_owned_text button_font_description;
  int button_font_points = 0;
  // One int per setting of the table (character_settings.h), in its order.
#define VCONFIG_SETTING_FIELD(field, ...) int field = 0;
  CHARACTER_SETTINGS(VCONFIG_SETTING_FIELD)
#undef VCONFIG_SETTING_FIELD
  std::vector<popup_geometry> popups;  // most recently used first, at most POPUP_RECORD_LIMIT
  std::unique_ptr<VConfig> next_record;  // the system configuration's list: each owns the next
  int popups_dropped = 0;                // popup places dropped from this record so far
  int popups_drop_logged = 0;            // whether a drop was logged
  int unsaved_changes = 0;
  long waiting_order = 0;
  int provisional_record = 0;

  // The field of SETTING_<field>; nullptr for any other id.
  static int VConfig::*setting_field(int id);
  void read_popup_list(zorv_xml_reader *reader);
  int read_field(zorv_xml_reader *reader, const char *tag);
};

// The default of a number a record keeps, by its tag in the file
// ("hint_button_enable"): 1 and the value, or 0 for a tag without one (the
// font sizes follow the fonts in use, and texts have none).
int record_setting_default(const char *tag, int *value);

// Popup geometry of the current record, by name (names are cut to 99
// characters for both lookup and store).
popup_geometry get_popup_geometry(const char *name);
void set_popup_geometry(const popup_geometry &value);

#endif
