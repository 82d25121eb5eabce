// The list of character records: finding, loading, making and choosing the
// record of a login, and the listing of the character files on disk.
#include "vconfig.h"

#include <dirent.h>
#include <algorithm>
#include <string>
#include <vector>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "config_file.h"
#include "config_log.h"
#include "config_set_aside.h"
#include "config_xml.h"
#include "debug_log.h"
#include "string_helpers.h"
#include "system_config.h"
#include "text_buffer.h"
#include "word_parse.h"
#include "xml_reader.h"

#define CONFIG_TAG_SIZE 10000

VConfig *VConfig::find(const char *name)
{
  for (VConfig *record = system_config.records.get(); record; record = record->next())
    if (record->has_name(name))
      return record;
  return nullptr;
}

VConfig *VConfig::add(const VConfig *record)
{
  VConfig *existing = find(record->name());
  if (existing)
  {
    config_log(3, "VConfig::add(), replacing config for %s.\n", record->name() ? record->name() : "");
    existing->copy_from(record);
    existing->mark_unsaved();
    return existing;
  }
  auto made = std::make_unique<VConfig>();
  VConfig *fresh = made.get();
  fresh->init();
  fresh->copy_from(record);
  fresh->mark_unsaved();
  if (system_config.last_record)
    system_config.last_record->next_record = std::move(made);
  else
    system_config.records = std::move(made);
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
  else if (expected_name && strcmp(scratch.record_name, expected_name) != 0)
    config_log(1, "Error in VConfig::load_xml_single_system_config(), got bad name '%s' for loaded config '%s'.\n",
               scratch.record_name.get(), expected_name);
  else
  {
    VConfig *added = add(&scratch);
    config_log(3, "VConfig::load_xml_single_system_config() - Font size %d, '%s'.\n", added->font_points,
               added->font_description ? added->font_description : "");
    config_log(3, "VConfig::load_xml_single_system_config() - Button font size %d, '%s'.\n", added->button_font_points,
               added->button_font_description ? added->button_font_description : "");
  }
}

void VConfig::drop(VConfig *record)
{
  if (!record || record == system_config.current_char_cfg)
    return;
  VConfig *before = nullptr;
  std::unique_ptr<VConfig> *link = &system_config.records;
  while (*link && link->get() != record)
  {
    before = link->get();
    link = &(*link)->next_record;
  }
  if (!*link)
    return;
  std::unique_ptr<VConfig> gone = std::move(*link);
  *link = std::move(gone->next_record);
  if (system_config.last_record == record)
    system_config.last_record = before;
}

namespace {

// Reads the records of one character file; 1 when the named record was in
// it and the file ended where it should, else 0 with the reason in problem
// (the file could not be read and must not be written over). What a file
// that could not be read whole held is dropped: the character starts as a
// new one does, never from half a record.
int read_char_file(FILE *file, const char *name, zorv_text_buffer *problem)
{
  VConfig *had = VConfig::find(name);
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
  if (reader.depth() > 0 || !feof(file))
    problem->append("it ends in the middle of an element or holds a stray closing tag");
  else if (!VConfig::find(name))
    problem->append(records ? "it holds no record named like its file" : "it holds no character record");
  if (problem->length() && !had)
    VConfig::drop(VConfig::find(name));
  return problem->length() == 0;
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
  // Without its record the character starts as a new one does: from the
  // settings in use when it logs in (the defaults before any login).
  if (problem.length())
    config_set_aside(path, problem.text(), "the character starts again from the settings in use at its login");
  return file != nullptr || problem.length();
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
    if (problem.length())
      config_log(2, "VConfig::get_or_load() - '%s' left alone: %s.\n", path, problem.text());
    return 0;
  }
  int record = read_char_file(file, name, &problem);
  fclose(file);
  if (!record)
    config_log(2, "VConfig::get_or_load() - '%s' left alone: %s.\n", path, problem.text());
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
    return nullptr;
  }
  // The older place first: when both files exist the older one wins. The
  // client's own files sit there too and are never a character's (a game
  // logging in under their names must not have them read, or set aside).
  int older = 0;
  if (!is_own_file_name(name) && load_old_style_char_file(old_path.text(), name))
  {
    // Every migration is told: each moves a file the player has, and the
    // file goes once its record is saved, so there are never more of these
    // lines than older files.
    config_log(1, "VConfig::get_or_load() - got old style per-char config file '%s'.\n", old_path.text());
    older = 1;
  }
  if (!older && !load_char_file(path.text(), name))
  {
    config_log(2, "VConfig::get_or_load() - no config file for '%s'.\n", name);
    return nullptr;
  }
  VConfig *record = find(name);
  // The older file goes only once its record is safe in the new place.
  if (record && older && record->save_char_file())
  {
    unlink(old_path.text());
    record->mark_saved();
  }
  else if (record && !older)
    record->mark_saved();  // it holds what its file does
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
    return nullptr;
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
             current->record_name.get(), name);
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
  DIR *dir = config_path(&path, "/char_configs") ? opendir(path.text()) : nullptr;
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
  DIR *dir = config_path(&path, folder) ? opendir(path.text()) : nullptr;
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
    listing_complete = list_stems("/char_configs") && list_stems(nullptr);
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

int may_make_record()
{
  zorv_system_config &c = system_config;
  if (!c.char_files_counted)
  {
    c.char_files_found = count_char_files();
    c.char_files_counted = 1;
  }
  return c.records_made < CHAR_RECORD_LIMIT && c.char_files_found + c.records_made < CHAR_FILE_LIMIT;
}

// Told once a session, in the log and in the main output: the name that
// first found no room, why, the folder with how many records it holds, and
// what the player can do.
void tell_no_room(const char *name)
{
  zorv_system_config &c = system_config;
  if (c.record_limit_logged)
    return;
  c.record_limit_logged = 1;
  zorv_text_buffer folder;
  if (!config_path(&folder, "/char_configs"))
    folder.set("char_configs");
  // What the folder holds once this session's records are written.
  int held = c.char_files_found + c.records_made;
  int session_cap = c.records_made >= CHAR_RECORD_LIMIT;
  char why[200];
  if (session_cap)
    snprintf(why, sizeof(why), "%d new character records were made since the client started, the most one session makes",
             CHAR_RECORD_LIMIT);
  else
    snprintf(why, sizeof(why), "the folder holds %d character records, the most the client keeps", held);
  config_log(1, "VConfig::login_record() - %s ('%s' holds %d); '%.63s' and later new names are saved only once the "
                "player changes a setting or plays them at the exit.\n",
             why, folder.text(), held, name);
  zorv_text_buffer notice;
  notice.append_format("\nNew characters are no longer saved on their own: %s. The folder '%s' holds %d character "
                       "records, this session's new ones with them.\n",
                       why, folder.text(), held);
  notice.append_format("'%.63s' and the new characters after it are saved only when you change one of their "
                       "settings, or play one of them as you quit.\n",
                       name);
  if (session_cap)
    notice.append("To have every new character saved again, restart the client.\n");
  else
    notice.append("To have every new character saved again, remove from that folder the records of characters you "
                  "no longer play (each file is named after its character), then restart the client.\n");
  config_add_notice(notice.text());
}
}  // namespace

void config_forget_char_file_listing()
{
  listed_names.clear();
  listing_taken = 0;
  listing_complete = 0;
}

VConfig *VConfig::login_record(const char *name, VConfig *current)
{
  if (!name)
    name = "";
  VConfig *record = find(name);
  if (!record)
  {
    int room = may_make_record();
    if (room || may_be_on_disk(name))
    {
      record = find_or_load(name);
      if (!record && !room)
        forget_listed(name);
    }
    if (!record)
    {
      // Past a cap the character still plays with a record of its own; it
      // is written only once the player changes it or plays it at the exit.
      if (room)
        system_config.records_made++;
      else
        tell_no_room(name);
      if (!room && current && current->provisional_record)
      {
        // The one record a flood of new names plays with takes each name in
        // turn: it was made as a copy of the record before it, as a new one
        // would be, and nothing the player did has changed it since. Kept
        // as it is, a name after name costs no switch of record.
        current->set_name(name);
        record = current;
      }
      else
        record = create_new_config(name, current);
      if (!room && record)
        record->provisional_record = 1;
    }
  }
  if (current && record != current)
  {
    // A record made past a cap and left unchanged goes, so that a game
    // sending name after name holds at most one of them in memory.
    if (current->provisional_record)
    {
      if (system_config.current_char_cfg == current)
        system_config.current_char_cfg = record;
      drop(current);
    }
    else
      current->mark_unsaved();  // it may have changed while it was current
  }
  return record;
}

void VConfig::mark_unsaved()
{
  if (unsaved_changes)
    return;
  unsaved_changes = 1;
  waiting_order = ++system_config.records_waiting_begun;
}

void VConfig::player_changed()
{
  if (!provisional_record)
    return;
  provisional_record = 0;
  system_config.records_made++;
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
