#ifndef CONFIG_SYSTEM_CONFIG_H
#define CONFIG_SYSTEM_CONFIG_H

#include <stdio.h>

#include "vconfig.h"

struct zorv_text_buffer;
class zorv_xml_reader;

#define VOTE_MENU_SLOTS 16
// New character records a session makes: a login under a new name past
// these gets a record that is not saved on its own (VConfig::provisional):
// it is written once the player changes one of its settings or plays it at
// the exit, and dropped when a login leaves it unchanged; the player is
// told once. Counting what this session made rather than what the disk
// holds keeps a game that sent many names once from costing every later
// character its record.
#define CHAR_RECORD_LIMIT 200
// Character files on disk (with those made this session) past which new
// records are not saved on their own either, so that session after
// session of new names cannot fill the disk.
#define CHAR_FILE_LIMIT 1000
// Records a save writes besides the current one while the client plays;
// the rest wait for the next save, so that a save after a flood of logins
// costs a bounded time. Saves at the exit write every record, the current
// one and the system file first, then those that waited longest, as long
// as the grace of a termination signal lasts (exit_save_cut.h).
#define CHAR_SAVE_BATCH 32
#define CLIENT_UUID_SIZE 34

// A slot without a name is not written; a named slot may have an empty url.
struct vote_menu_entry
{
  zorv_owned_text name;
  zorv_owned_text url;
};

// The process-wide preferences: every character record with the current
// one, the sound switch, the client identifier and the voting values.
struct zorv_system_config
{
  std::unique_ptr<VConfig> records;  // in the order they were added; each owns the next
  VConfig *last_record;
  VConfig *current_char_cfg;
  int system_audio_enable;
  char uuid[CLIENT_UUID_SIZE];
  int uuid_create_time;
  int last_voting_time;
  int last_voting_reminder_time;
  int voting_reminders;
  vote_menu_entry vote_menu[VOTE_MENU_SLOTS];
  // Character files found at the first count, records made since, and
  // whether running into the limit was logged.
  int char_files_counted;
  int char_files_found;
  int records_made;
  int record_limit_logged;
  // Whether the last save left something unwritten that a later save may
  // write (a failed write, records waiting for the next batch), and
  // whether saves go in batches (while playing) or whole (the default).
  int save_incomplete;
  int save_in_batches;
  // Records that began to wait for a save so far (their order).
  long records_waiting_begun;
};

extern zorv_system_config system_config;
// A store of settings with no records, no identifier and every number at
// its default: the program's at its start, or a test's own.
zorv_system_config fresh_system_config();

// Start-up: reads "brenmoor.cfg" and chooses the current record.
void load_system_config();
// Writes "brenmoor.cfg" and the named records' files that may have changed
// (the current one, and those not saved since they were made, loaded or
// left); 1 when all were written. The main window calls it every 300 s,
// after the game's identifier changed, to retry a save that was
// incomplete, and at exit.
int save_system_config();
// 1 when the last save left something unwritten that a later save may
// write: the main window tries again soon, and the exit tells it.
int config_save_incomplete();
// While playing, a save writes at most CHAR_SAVE_BATCH records besides the
// current one (1); at the exit every record (0, the default).
void config_save_in_batches(int batches);
// The "uuid" tag: 1 when the identifier changed and the system file should
// be saved (the caller decides when).
int set_uuid(const char *text);
void create_default_uuid();
// The client identifier for the identification line.
const char *get_client_uuid();

// Reads an opened system file (declaration line first) into the
// configuration; the current record's name from the file goes to
// previous_name. 1 when the whole file was read; 0, with the reason in
// problem (when given), when its declaration is bad, it ends inside an
// element or it holds no system_config_list. What could be read is kept.
int read_system_config_file(FILE *file, zorv_text_buffer *previous_name, zorv_text_buffer *problem = nullptr);
// Character files looked for on disk so far (each a try of both places).
long config_char_file_lookups();
// The listing of the character files on disk is taken again when next needed.
void config_forget_char_file_listing();
// Forgets every record and value, as at program start.
void reset_system_config();
// The default of a number the system file keeps, by its tag
// ("system_audio_enable", "voting_reminders"): 1 and the value, or 0 for
// no such number.
int system_setting_default(const char *tag, int *value);

#endif
