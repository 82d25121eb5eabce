#ifndef CONFIG_SYSTEM_CONFIG_H
#define CONFIG_SYSTEM_CONFIG_H

#include <stdio.h>

#include "vconfig.h"

struct zorv_text_buffer;
class zorv_xml_reader;

#define VOTE_MENU_SLOTS 16
// Character records on disk (and made in memory this session) beyond which
// a login under a new name gets no record of its own.
#define CHAR_RECORD_LIMIT 200
#define CLIENT_UUID_SIZE 34

struct vote_menu_entry
{
  char *name;
  char *url;
};

// The process-wide preferences: every character record with the current
// one, the sound switch, the client identifier and the voting values.
struct zorv_system_config
{
  VConfig *records;  // in the order they were added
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
};

extern zorv_system_config system_config;

// Start-up: reads "brenmoor.cfg" and chooses the current record.
void load_system_config();
// Writes "brenmoor.cfg" and every named record's file; 1 when all were
// written. The main window calls it every 300 s and at exit.
int save_system_config();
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
int read_system_config_file(FILE *file, zorv_text_buffer *previous_name, zorv_text_buffer *problem = NULL);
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
