#include "system_config.h"

#include <dirent.h>
#include <algorithm>
#include <string>
#include <vector>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "config_file.h"
#include "config_file_text.h"
#include "config_log.h"
#include "config_set_aside.h"
#include "config_xml.h"
#include "debug_log.h"
#include "opened_paths.h"
#include "random.h"
#include "string_helpers.h"
#include "text_buffer.h"
#include "word_parse.h"
#include "xml_reader.h"
#include "xml_writer.h"

#define CONFIG_TAG_SIZE 10000
#define SYSTEM_TEXT_SIZE 1000

namespace
{
// The numbers of the system file, with their defaults.
struct system_number_row
{
  const char *tag;
  int zorv_system_config::*value;
  int default_value;
};

const system_number_row system_numbers[] = {
    {"system_audio_enable", &zorv_system_config::system_audio_enable, 1},
    {"uuid_create_time", &zorv_system_config::uuid_create_time, 0},
    {"last_voting_time", &zorv_system_config::last_voting_time, 0},
    {"last_voting_reminder_time", &zorv_system_config::last_voting_reminder_time, 0},
    {"voting_reminders", &zorv_system_config::voting_reminders, 1},
};

// No records, no identifier, every number at its default.
zorv_system_config fresh_system_config()
{
  zorv_system_config c = zorv_system_config{NULL, NULL, NULL, 0, "", 0, 0, 0, 0, {}, 0, 0, 0, 0};
  for (const system_number_row &row : system_numbers)
    c.*row.value = row.default_value;
  return c;
}
}  // namespace

zorv_system_config system_config = fresh_system_config();

int system_setting_default(const char *tag, int *value)
{
  for (const system_number_row &row : system_numbers)
    if (tag && strcmp(tag, row.tag) == 0)
    {
      *value = row.default_value;
      return 1;
    }
  return 0;
}

// ---------------------------------------------------------------- the list

VConfig *VConfig::find(const char *name)
{
  for (VConfig *record = system_config.records; record; record = record->next)
    if (record->has_name(name))
      return record;
  return NULL;
}

VConfig *VConfig::add(const VConfig *record)
{
  VConfig *existing = find(record->name);
  if (existing)
  {
    config_log(3, "VConfig::add(), replacing config for %s.\n", record->name ? record->name : "");
    existing->copy_from(record);
    return existing;
  }
  VConfig *fresh = new VConfig();
  fresh->init();
  fresh->copy_from(record);
  if (system_config.last_record)
    system_config.last_record->next = fresh;
  else
    system_config.records = fresh;
  system_config.last_record = fresh;
  return fresh;
}

void VConfig::load_xml_single_system_config(zorv_xml_reader *reader, const char *expected_name)
{
  VConfig scratch;
  scratch.init();
  scratch.read_xml(reader);
  if (scratch.has_name(""))
    config_log(1, "Error in VConfig::load_xml_single_system_config(), missing name for loaded config.  Ignoring.\n");
  else if (expected_name && strcmp(scratch.name, expected_name) != 0)
    config_log(1, "Error in VConfig::load_xml_single_system_config(), got bad name '%s' for loaded config '%s'.\n",
               scratch.name, expected_name);
  else
  {
    VConfig *added = add(&scratch);
    config_log(3, "VConfig::load_xml_single_system_config() - Font size %d, '%s'.\n", added->font_size,
               added->font ? added->font : "");
    config_log(3, "VConfig::load_xml_single_system_config() - Button font size %d, '%s'.\n", added->button_font_size,
               added->button_font ? added->button_font : "");
  }
}

namespace {

// Reads the records of one character file; 1 when the named record was in
// it and the file ended where it should, else 0 with the reason in problem
// (the file could not be read and must not be written over).
int read_char_file(FILE *file, const char *name, zorv_text_buffer *problem)
{
  zorv_xml_file_reader reader(file);
  char tag[CONFIG_TAG_SIZE];
  int records = 0;
  while (config_next_tag(&reader, tag, sizeof(tag)))
  {
    if (same_word(tag, "single_config"))
    {
      records++;
      VConfig::load_xml_single_system_config(&reader, name);
    }
    else
      reader.skip_data();
  }
  problem->clear();
  if (reader.depth > 0 || !feof(file))
    problem->append("it ends in the middle of an element or holds a stray closing tag");
  else if (!VConfig::find(name))
    problem->append(records ? "it holds no record named like its file" : "it holds no character record");
  return problem->length == 0;
}

// Opens and reads one character file: 1 when the file is there (read or
// set aside), 0 when there is no such file.
// The names of the client's own ".cfg" files in the configuration folder.
int is_own_file_name(const char *name)
{
  static const char *const own[] = {"brenmoor", "client_settings", "sound_version"};
  for (const char *file : own)
    if (name && strcmp(name, file) == 0)
      return 1;
  return 0;
}

int load_char_file(const char *path, const char *name)
{
  zorv_text_buffer problem;
  FILE *file = config_open_checked(path, &problem);
  if (file)
  {
    read_char_file(file, name, &problem);
    fclose(file);
  }
  if (problem.length)
    config_set_aside(path, problem.text);
  return file != NULL || problem.length;
}

// A file of the character's name in the configuration folder itself, where
// older clients kept the records: the folder holds the player's other files
// too, and a login name comes from the game. The file counts (and later
// moves) only when it is that character's record, read whole; anything
// else stays where and as it is. 1 when it was the record.
int load_old_style_char_file(const char *path, const char *name)
{
  zorv_text_buffer problem;
  FILE *file = config_open_checked(path, &problem);
  if (!file)
  {
    if (problem.length)
      config_log(2, "VConfig::get_or_load() - '%s' left alone: %s.\n", path, problem.text);
    return 0;
  }
  int record = read_char_file(file, name, &problem);
  fclose(file);
  if (!record)
    config_log(2, "VConfig::get_or_load() - '%s' left alone: %s.\n", path, problem.text);
  return record;
}

}  // namespace

namespace
{
long char_file_lookups = 0;
}  // namespace

long config_char_file_lookups() { return char_file_lookups; }

VConfig *VConfig::get_or_load(const char *name)
{
  char_file_lookups++;
  config_log(2, "VConfig::get_or_load() - trying load of config '%s'.\n", name);
  zorv_text_buffer old_path, path;
  if (!config_path(&old_path, "/", name, ".cfg") || !character_record_path(&path, name))
  {
    config_log(2, "VConfig::get_or_load() - no config file for '%s'.\n", name);
    return NULL;
  }
  // The older place first: when both files exist the older one wins. The
  // client's own files sit there too and are never a character's (a game
  // logging in under their names must not have them read, or set aside).
  int older = 0;
  if (!is_own_file_name(name) && load_old_style_char_file(old_path.text, name))
  {
    // Names the game sends can match other files of the folder again and
    // again: one line a second at most.
    static zorv_repeat_limiter older_files;
    int held_back = 0;
    if (zorv_get_log_level() >= 1 && zorv_repeat_limiter_allow(&older_files, &held_back))
      config_log(1, "VConfig::get_or_load() - got old style per-char config file '%s'.\n", old_path.text);
    older = 1;
  }
  if (!older && !load_char_file(path.text, name))
  {
    config_log(2, "VConfig::get_or_load() - no config file for '%s'.\n", name);
    return NULL;
  }
  VConfig *record = find(name);
  // The older file goes only once its record is safe in the new place.
  if (record && older && record->save_char_file())
    unlink(old_path.text);
  config_log(2, "VConfig::get_or_load() - load of config '%s' success.\n", name);
  return record;
}

VConfig *VConfig::find_or_load(const char *name)
{
  VConfig *record = find(name);
  if (record)
    return record;
  if (!config_name_is_file_safe(name))
  {
    config_log(2, "VConfig::find_or_load() - '%s' is not usable as a file name, kept in memory only.\n",
               name ? name : "");
    return NULL;
  }
  return get_or_load(name);
}

VConfig *VConfig::create_new_config(const char *name, VConfig *current)
{
  if (!current)
  {
    config_log(1, "Error in VConfig::create_new_config(), NULL old config?  Creating new.\n");
    VConfig fresh;
    fresh.init();
    return add(&fresh);
  }
  if (current->has_name(""))
  {
    config_log(3, "VConfig::create_new_config() - attaching name '%s' to current blank config.\n", name);
    current->set_name(name);
    return current;
  }
  config_log(3, "VConfig::create_new_config() - making a copy of current config '%s' to create config '%s'.\n",
             current->name, name);
  VConfig copy;
  copy.init();
  copy.copy_from(current);
  copy.set_name(name);
  return add(&copy);
}

namespace
{
// The character files already on disk, counted once per session.
int count_char_files()
{
  zorv_text_buffer path;
  DIR *dir = config_path(&path, "/char_configs") ? opendir(path.text) : NULL;
  if (!dir)
    return 0;
  int count = 0;
  while (struct dirent *entry = readdir(dir))
  {
    size_t length = strlen(entry->d_name);
    count += length > 4 && strcmp(entry->d_name + length - 4, ".cfg") == 0;
  }
  closedir(dir);
  return count;
}

// Past the record limit a login under a new name makes no record, and a
// game may send name after name: the names of the files on disk (in
// "char_configs" and in the folder itself, where older clients kept them)
// are listed once, and only a listed name is looked for on disk. Bounded:
// a folder with more files than this is not listed, and every name is
// looked for as before.
#define CHAR_FILE_LISTING_LIMIT 4096
std::vector<std::string> listed_names;  // sorted
int listing_taken = 0;
int listing_complete = 0;

int list_stems(const char *folder)
{
  zorv_text_buffer path;
  DIR *dir = config_path(&path, folder) ? opendir(path.text) : NULL;
  if (!dir)
    return 1;
  int complete = 1;
  while (struct dirent *entry = readdir(dir))
  {
    size_t length = strlen(entry->d_name);
    if (length <= 4 || strcmp(entry->d_name + length - 4, ".cfg") != 0)
      continue;
    std::string stem(entry->d_name, length - 4);
    if (!config_name_is_file_safe(stem.c_str()))
      continue;
    if (listed_names.size() >= CHAR_FILE_LISTING_LIMIT)
    {
      complete = 0;
      break;
    }
    listed_names.push_back(stem);
  }
  closedir(dir);
  return complete;
}

// 1 when a file for the name may be on disk.
int may_be_on_disk(const char *name)
{
  if (!listing_taken)
  {
    listed_names.clear();
    listing_complete = list_stems("/char_configs") && list_stems(NULL);
    std::sort(listed_names.begin(), listed_names.end());
    listing_taken = 1;
  }
  return !listing_complete || std::binary_search(listed_names.begin(), listed_names.end(), std::string(name));
}

// A listed name whose file gave no record (it was set aside, or holds
// another character) is not looked for again.
void forget_listed(const char *name)
{
  auto at = std::lower_bound(listed_names.begin(), listed_names.end(), std::string(name));
  if (at != listed_names.end() && *at == name)
    listed_names.erase(at);
}

void forget_listing()
{
  listed_names.clear();
  listing_taken = 0;
  listing_complete = 0;
}

int may_make_record()
{
  zorv_system_config &c = system_config;
  if (!c.char_files_counted)
  {
    c.char_files_found = count_char_files();
    c.char_files_counted = 1;
  }
  return c.char_files_found + c.records_made < CHAR_RECORD_LIMIT;
}
}  // namespace

VConfig *VConfig::login_record(const char *name, VConfig *current)
{
  if (!name)
    name = "";
  VConfig *record = find(name);
  if (record)
    return record;
  int room = may_make_record();
  if (room || may_be_on_disk(name))
  {
    record = find_or_load(name);
    if (record)
      return record;
    if (!room)
      forget_listed(name);
  }
  if (room)
  {
    system_config.records_made++;
    return create_new_config(name, current);
  }
  if (!system_config.record_limit_logged)
  {
    config_log(1, "VConfig::login_record() - %d character records already; '%s' and every later new name play "
                  "with the default settings, not saved.\n",
               CHAR_RECORD_LIMIT, name ? name : "");
    system_config.record_limit_logged = 1;
  }
  record = find("");
  if (record)
    return record;
  VConfig fresh;
  fresh.init();
  return add(&fresh);
}

void VConfig::setup_default_config(const char *name)
{
  if (name && *name)
  {
    config_log(3, "VConfig::setup_default_config() - trying to use previous config '%s'.\n", name);
    system_config.current_char_cfg = find_or_load(name);
    if (system_config.current_char_cfg)
      return;
    config_log(3, "VConfig::setup_default_config() - unable to load or find previous config, using default.\n");
  }
  else
    config_log(3, "VConfig::setup_default_config() - no previous config specified, using default.\n");
  VConfig fresh;
  fresh.init();
  system_config.current_char_cfg = add(&fresh);
}

// ------------------------------------------------------------- the system file

namespace {

// Every named record to its own file: 1 when all of them were written.
// Records whose names cannot be file names live in memory only.
int save_char_files()
{
  int ok = 1;
  for (VConfig *record = system_config.records; record; record = record->next)
    if (config_name_is_file_safe(record->name) && !record->save_char_file())
      ok = 0;
  return ok;
}

void write_system_values(zorv_xml_writer *writer)
{
  const zorv_system_config &c = system_config;
  config_write_leaf(writer, "uuid", c.uuid);
  config_write_leaf(writer, "uuid_create_time", c.uuid_create_time);
  if (c.current_char_cfg && !c.current_char_cfg->has_name(""))
    config_write_leaf(writer, "curr_config", c.current_char_cfg->name);
  config_write_leaf(writer, "system_audio_enable", c.system_audio_enable);
  config_write_leaf(writer, "last_voting_time", c.last_voting_time);
  config_write_leaf(writer, "last_voting_reminder_time", c.last_voting_reminder_time);
  config_write_leaf(writer, "voting_reminders", c.voting_reminders);
  for (int n = 0; n < VOTE_MENU_SLOTS; n++)
  {
    if (!c.vote_menu[n].name)
      continue;
    char tag[32];
    snprintf(tag, sizeof(tag), "vote_menu%d_name", n);
    config_write_leaf(writer, tag, c.vote_menu[n].name);
    snprintf(tag, sizeof(tag), "vote_menu%d_url", n);
    config_write_leaf(writer, tag, c.vote_menu[n].url);
  }
}

// The slot text a vote_menu tag names, or NULL.
char **vote_menu_text(const char *tag)
{
  for (int n = 0; n < VOTE_MENU_SLOTS; n++)
  {
    char name[32];
    snprintf(name, sizeof(name), "vote_menu%d_name", n);
    if (same_word(tag, name))
      return &system_config.vote_menu[n].name;
    snprintf(name, sizeof(name), "vote_menu%d_url", n);
    if (same_word(tag, name))
      return &system_config.vote_menu[n].url;
  }
  return NULL;
}

int *system_number(const char *tag)
{
  for (const system_number_row &row : system_numbers)
    if (same_word(tag, row.tag))
      return &(system_config.*row.value);
  return NULL;
}

void load_xml_system_config(zorv_xml_reader *reader, zorv_text_buffer *previous_name)
{
  char tag[CONFIG_TAG_SIZE];
  char text[SYSTEM_TEXT_SIZE];
  int dropped;
  while (config_next_tag(reader, tag, sizeof(tag)))
  {
    int *number = system_number(tag);
    char **slot_text = vote_menu_text(tag);
    if (number)
      reader->read_data(number);
    else if (slot_text)
    {
      if (reader->read_data(text, sizeof(text)) && config_text_reads_back(text, sizeof(text)))
      {
        free_string(slot_text);
        *slot_text = safe_strdup(text);
      }
    }
    else if (same_word(tag, "curr_config"))
    {
      if (reader->read_data(text, sizeof(text)))
        previous_name->set(text);
    }
    else if (same_word(tag, "uuid"))
    {
      if (reader->read_data(text, sizeof(text)))
      {
        snprintf(system_config.uuid, sizeof(system_config.uuid), "%.32s", text);
        config_log(3, "load_xml_system_config() - loaded uuid '%s'.\n", system_config.uuid);
      }
    }
    else if (same_word(tag, "single_config"))
      VConfig::load_xml_single_system_config(reader, NULL);
    else if (same_word(tag, "bootloader_version"))
      reader->read_data(text, sizeof(text));
    else if (same_word(tag, "autoupdate_executable1_state") || same_word(tag, "autoupdate_executable2_state"))
      reader->read_data(&dropped);
    else
      reader->skip_data();
  }
}

void delete_config_file(const char *name)
{
  zorv_text_buffer path;
  if (config_path(&path, name))
    unlink(path.text);
}

}  // namespace

int VConfig::save_system_config_file()
{
  zorv_text_buffer path;
  if (!config_path(&path, "/", zorv_opened_path_name(OPENED_SYSTEM_CONFIG)))
  {
    config_log(1, "Unable to save system config - no config file directory.\n");
    return 0;
  }
  config_file_text text;
  if (!text.open())
  {
    config_log(1, "Unable to save system config - cannot open config file '%s'.\n", path.text);
    // The characters' own files do not depend on the system file.
    save_char_files();
    return 0;
  }
  zorv_xml_file_writer writer(text.file);
  writer.write_header();
  writer.write_tag("system_config_list", 1);
  write_system_values(&writer);
  int ok = save_char_files();
  writer.end_tag("system_config_list", 1);
  writer.write_newline();
  int written = 0;
  int saved = text.finish(&writer) ? text.save(path.text, &written) : 0;
  if (saved < 0)
    config_log(1, "Unable to save system config - cannot open config file '%s'.\n", path.text);
  if (saved <= 0)
    ok = 0;
  if (written)
    fflush(NULL);
  return ok;
}

int save_system_config() { return VConfig::save_system_config_file(); }

int read_system_config_file(FILE *file, zorv_text_buffer *previous_name, zorv_text_buffer *problem)
{
  char line[10000];
  zorv_text_buffer ignored;
  if (!problem)
    problem = &ignored;
  problem->clear();
  zorv_xml_file_reader reader(file);
  if (!fgets(line, sizeof(line), file) || !reader.check_xml_header_string(line))
  {
    config_log(1, "Warning in load_system_config_file() - bad XML header, bailing.\n");
    problem->append("its first line is not an XML declaration");
    return 0;
  }
  char tag[CONFIG_TAG_SIZE];
  int lists = 0;
  while (config_next_tag(&reader, tag, sizeof(tag)))
  {
    if (same_word(tag, "system_config_list"))
    {
      load_xml_system_config(&reader, previous_name);
      lists += reader.depth == 0;
    }
    else
    {
      config_log(1, "VConfig::load_system_config_file() got unknown tag '%s'\n", tag);
      reader.skip_data();
    }
  }
  if (reader.depth > 0 || !feof(file))
    problem->append("it ends in the middle of an element or holds a stray closing tag");
  else if (!lists)
    problem->append("it holds no system_config_list");
  return problem->length == 0;
}

void load_system_config()
{
  zorv_text_buffer path;
  if (!config_path(&path, "/", zorv_opened_path_name(OPENED_SYSTEM_CONFIG)))
    config_log(1, "Unable to load system config - no config file directory.\n");
  else
  {
    config_remove_stale_temporaries();
    delete_config_file("/sound_version.cfg");
    config_log(3, "load_system_config_file() - using core config file name '%s'.\n", path.text);
    zorv_text_buffer previous_name, problem;
    FILE *file = config_open_checked(path.text, &problem);
    if (!file)
      config_log(1, "Unable to load system config - cannot open config file '%s'.\n", path.text);
    else
    {
      read_system_config_file(file, &previous_name, &problem);
      fclose(file);
    }
    // Whatever could be read is used; the file itself is kept for the
    // player before the next save writes a new one.
    if (problem.length)
      config_set_aside(path.text, problem.text);
    if (!system_config.uuid[0])
    {
      create_default_uuid();
      config_log(3, "load_system_config_file() - created default uuid '%s'.\n", system_config.uuid);
    }
    VConfig::setup_default_config(previous_name.text);
    VConfig::apply_font();
  }
  config_log(3, "load_system_config() - finished\n");
  config_log(3, "\n");
  delete_config_file("/bootname.txt");
}

// ------------------------------------------------------------- login and uuid

void create_default_uuid()
{
  zorv_text_buffer text;
  if (!zorv_random_hex_string(&text, 32))
  {
    text.clear();
    for (int i = 0; i < 32; i++)
      text.append_char("0123456789abcdef"[zorv_random_u32() & 15]);
  }
  memcpy(text.text, "DFLT", 4);
  safe_strcpy(system_config.uuid, text.text, CLIENT_UUID_SIZE);
  config_log(3, "create_default_uuid() - created default uuid '%s'.\n", system_config.uuid);
}

// The game's identifier goes into the identification line as it stands, so
// only a plain word of letters, digits and '-' is taken.
static int uuid_is_acceptable(const char *text)
{
  int length = 0;
  for (const char *p = text; *p; p++, length++)
  {
    char c = *p;
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
      return 0;
  }
  return length >= 1 && length <= CLIENT_UUID_SIZE - 1;
}

namespace
{
// A game that sends bad identifiers over and over fills no log: one line a
// second at most, and the next one written says how many were left out.
int may_log_refused_uuid()
{
  static zorv_repeat_limiter limiter;
  int held_back = 0;
  if (zorv_get_log_level() < 1 || !zorv_repeat_limiter_allow(&limiter, &held_back))
    return 0;
  if (held_back)
    config_log(1, "set_uuid() - %d refused uuids before this one were not logged.\n", held_back);
  return 1;
}
}  // namespace

int set_uuid(const char *text)
{
  if (!text || !*text)
  {
    if (may_log_refused_uuid())
      config_log(1, "Error in set_uuid(), null string?\n");
    create_default_uuid();
    return 0;
  }
  if (!uuid_is_acceptable(text))
  {
    if (may_log_refused_uuid())
      config_log(1, "Error in set_uuid(), refused uuid '%.40s'.\n", text);
    return 0;
  }
  safe_strcpy(system_config.uuid, text, CLIENT_UUID_SIZE);
  config_log(3, "Changed uuid to '%s'.\n", system_config.uuid);
  system_config.uuid_create_time = (int)time(NULL);
  system_config.last_voting_reminder_time = (int)time(NULL);
  system_config.last_voting_time = (int)time(NULL);
  return 1;
}

const char *get_client_uuid() { return system_config.uuid; }

void reset_system_config()
{
  while (system_config.records)
  {
    VConfig *next = system_config.records->next;
    delete system_config.records;
    system_config.records = next;
  }
  for (vote_menu_entry &slot : system_config.vote_menu)
  {
    free_string(&slot.name);
    free_string(&slot.url);
  }
  system_config = fresh_system_config();
  forget_listing();
  config_forget_notices();
}
