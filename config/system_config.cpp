#include "system_config.h"

#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "config_file.h"
#include "config_file_text.h"
#include "config_log.h"
#include "config_set_aside.h"
#include "config_xml.h"
#include "debug_log.h"
#include "exit_save_cut.h"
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
// Where a number's leaf goes in the file: with the identifier, before the
// current record's name, or after it.
enum system_number_place
{
  WITH_IDENTIFIER,
  AFTER_RECORD_NAME
};

// The numbers of the system file, with their defaults, in the order the
// file has them; a read takes them in any order.
struct system_number_row
{
  const char *tag;
  int zorv_system_config::*value;
  int default_value;
  int place;  // system_number_place
};

const system_number_row system_numbers[] = {
    {"uuid_create_time", &zorv_system_config::uuid_create_time, 0, WITH_IDENTIFIER},
    {"system_audio_enable", &zorv_system_config::system_audio_enable, 1, AFTER_RECORD_NAME},
    {"last_voting_time", &zorv_system_config::last_voting_time, 0, AFTER_RECORD_NAME},
    {"last_voting_reminder_time", &zorv_system_config::last_voting_reminder_time, 0, AFTER_RECORD_NAME},
    {"voting_reminders", &zorv_system_config::voting_reminders, 1, AFTER_RECORD_NAME},
};

}  // namespace

zorv_system_config fresh_system_config()
{
  zorv_system_config c = zorv_system_config{nullptr, nullptr, nullptr, 0, "", 0, 0, 0, 0, {}, 0, 0, 0, 0, 0, 0, 0};
  for (const system_number_row &row : system_numbers)
    c.*row.value = row.default_value;
  return c;
}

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

// ------------------------------------------------------------- the system file

namespace {

// Whether the record's file is written by this save: the current record
// at every save (every change goes to it), the others once after they were
// made, loaded from an older place or left. Records whose names cannot be
// file names live in memory only; a record made past a cap is written only
// once the player changed it, or when it is the one played at the exit.
int current_is_written()
{
  VConfig *record = system_config.current_char_cfg;
  return record && config_name_is_file_safe(record->name()) &&
         (!record->provisional() || !system_config.save_in_batches);
}

// The records besides the current one that wait for a save, those that
// began to wait first at the front.
std::vector<VConfig *> waiting_records()
{
  std::vector<VConfig *> waiting;
  for (VConfig *record = system_config.records.get(); record; record = record->next())
    if (record != system_config.current_char_cfg && record->unsaved() && !record->provisional() &&
        config_name_is_file_safe(record->name()))
      waiting.push_back(record);
  std::stable_sort(waiting.begin(), waiting.end(),
                   [](const VConfig *a, const VConfig *b) { return a->waiting_since() < b->waiting_since(); });
  return waiting;
}

int save_record(VConfig *record)
{
  int ok = record->save_char_file();
  if (ok)
  {
    record->mark_saved();
    record->player_changed();  // on disk now, as a loaded record is
  }
  config_cut_file_done();
  return ok;
}

// The waiting records, oldest first: while playing at most CHAR_SAVE_BATCH
// (the current record is not one of them); at an exit all of them, unless
// the grace of a termination signal runs out first, in which case the rest
// are told. 1 when every one written was written; *waiting counts those
// left for a later save.
int save_waiting_records(const std::vector<VConfig *> &records, int *waiting)
{
  int ok = 1;
  size_t budget = system_config.save_in_batches ? CHAR_SAVE_BATCH : records.size();
  size_t at = 0;
  for (; at < records.size() && at < budget; at++)
  {
    if (config_save_time_left() <= CONFIG_EXIT_SAVE_RESERVE_MS)
    {
      std::vector<const char *> names;
      for (size_t i = at; i < records.size() && names.size() < CONFIG_CUT_NOTE_NAMES; i++)
        names.push_back(records[i]->name());
      config_cut_note((int)(records.size() - at), names.data(), (int)names.size());
      break;
    }
    if (!save_record(records[at]))
      ok = 0;
  }
  *waiting += (int)(records.size() - at);
  return ok;
}

// The numbers of one place, by the table the read takes them by.
void write_system_numbers(zorv_xml_writer *writer, int place)
{
  for (const system_number_row &row : system_numbers)
    if (row.place == place)
      config_write_leaf(writer, row.tag, system_config.*row.value);
}

void write_system_values(zorv_xml_writer *writer)
{
  const zorv_system_config &c = system_config;
  config_write_leaf(writer, "uuid", c.uuid);
  write_system_numbers(writer, WITH_IDENTIFIER);
  // A record not written yet (made past a cap, unchanged while playing)
  // is not named: the next start could not find it.
  if (c.current_char_cfg && !c.current_char_cfg->has_name("") &&
      !(c.current_char_cfg->provisional() && c.save_in_batches))
    config_write_leaf(writer, "curr_config", c.current_char_cfg->name());
  write_system_numbers(writer, AFTER_RECORD_NAME);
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

// The slot text a vote_menu tag names, or nullptr.
zorv_owned_text *vote_menu_text(const char *tag)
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
  return nullptr;
}

int *system_number(const char *tag)
{
  for (const system_number_row &row : system_numbers)
    if (same_word(tag, row.tag))
      return &(system_config.*row.value);
  return nullptr;
}

void load_xml_system_config(zorv_xml_reader *reader, zorv_text_buffer *previous_name)
{
  char tag[CONFIG_TAG_SIZE];
  char text[SYSTEM_TEXT_SIZE];
  int dropped;
  while (config_next_tag(reader, tag, sizeof(tag)))
  {
    int *number = system_number(tag);
    zorv_owned_text *slot_text = vote_menu_text(tag);
    if (number)
      reader->read_data(number);
    else if (slot_text)
    {
      if (reader->read_data(text, sizeof(text)) && config_text_reads_back(text, sizeof(text)))
      {
        slot_text->set(text);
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
      VConfig::load_xml_single_system_config(reader, nullptr);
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
    unlink(path.text());
}

}  // namespace

int save_system_config()
{
  // The current record first, then the system file (which names it), then
  // the records waiting, the oldest first: an exit cut short by the grace
  // of a signal loses records that were not played last, never these two.
  zorv_text_buffer path;
  if (!config_path(&path, "/", zorv_opened_path_name(OPENED_SYSTEM_CONFIG)))
  {
    config_log(1, "Unable to save system config - no config file directory.\n");
    return 0;
  }
  std::vector<VConfig *> waiting_list = waiting_records();
  int write_current = current_is_written();
  config_cut_begin(write_current + 1 + (int)waiting_list.size());
  long failed_before = config_not_saved_count();
  int ok = 1;
  int waiting = 0;
  if (write_current && !save_record(system_config.current_char_cfg))
    ok = 0;
  config_file_text text;
  if (!text.open())
  {
    config_log(1, "Unable to save system config - cannot open config file '%s'.\n", path.text());
    config_cut_file_done();
    // The characters' own files do not depend on the system file.
    save_waiting_records(waiting_list, &waiting);
    config_cut_end();
    system_config.save_incomplete = 1;
    return 0;
  }
  zorv_xml_file_writer writer(text.file());
  writer.write_header();
  writer.write_tag("system_config_list", 1);
  write_system_values(&writer);
  writer.end_tag("system_config_list", 1);
  writer.write_newline();
  int written = 0;
  int saved = text.finish(&writer) ? text.save(path.text(), &written) : 0;
  config_cut_file_done();
  if (saved < 0)
    config_log(1, "Unable to save system config - cannot open config file '%s'.\n", path.text());
  if (saved <= 0)
    ok = 0;
  if (!save_waiting_records(waiting_list, &waiting))
    ok = 0;
  config_cut_end();
  if (written)
    fflush(nullptr);
  // A file left as it is (held) is not waiting: no later save writes it.
  system_config.save_incomplete = waiting > 0 || config_not_saved_count() != failed_before;
  return ok && !waiting;
}

int config_save_incomplete() { return system_config.save_incomplete; }

void config_save_in_batches(int batches) { system_config.save_in_batches = batches != 0; }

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
      lists += reader.depth() == 0;
    }
    else
    {
      config_log(1, "read_system_config_file() got unknown tag '%s'\n", tag);
      reader.skip_data();
    }
  }
  if (reader.depth() > 0 || !feof(file))
    problem->append("it ends in the middle of an element or holds a stray closing tag");
  else if (!lists)
    problem->append("it holds no system_config_list");
  return problem->length() == 0;
}

void load_system_config()
{
  zorv_text_buffer path;
  if (!config_path(&path, "/", zorv_opened_path_name(OPENED_SYSTEM_CONFIG)))
    config_log(1, "Unable to load system config - no config file directory.\n");
  else
  {
    // A cut save's note first: its temporary files go whatever their age.
    config_remove_stale_temporaries(config_tell_cut_save());
    delete_config_file("/sound_version.cfg");
    config_log(3, "load_system_config_file() - using core config file name '%s'.\n", path.text());
    zorv_text_buffer previous_name, problem;
    FILE *file = config_open_checked(path.text(), &problem);
    if (!file)
      config_log(1, "Unable to load system config - cannot open config file '%s'.\n", path.text());
    else
    {
      read_system_config_file(file, &previous_name, &problem);
      fclose(file);
    }
    // Whatever could be read is used; the file itself is kept for the
    // player before the next save writes a new one.
    if (problem.length())
      config_set_aside(path.text(), problem.text());
    if (!system_config.uuid[0])
    {
      create_default_uuid();
      config_log(3, "load_system_config_file() - created default uuid '%s'.\n", system_config.uuid);
    }
    VConfig::setup_default_config(previous_name.text());
    VConfig::apply_font();
  }
  config_log(3, "load_system_config() - finished\n");
  config_log(3, "\n");
  delete_config_file("/bootname.txt");
}

// ------------------------------------------------------------- login and uuid

void create_default_uuid()
{
  zorv_text_buffer drawn;
  if (!zorv_random_hex_string(&drawn, 32))
  {
    drawn.clear();
    for (int i = 0; i < 32; i++)
      drawn.append_char("0123456789abcdef"[zorv_random_u32() & 15]);
  }
  // "DFLT" takes the place of the first four digits.
  zorv_text_buffer text;
  text.set("DFLT");
  text.append(drawn.text() + 4);
  safe_strcpy(system_config.uuid, text.text(), CLIENT_UUID_SIZE);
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
// A game that sends bad identifiers over and over fills no log: each
// distinct text is written once a second and the repeats are counted at the
// end of the burst, as for the other warnings caused by what a game sends.
zorv_repeat_limiter *refused_uuids()
{
  static zorv_repeat_limiter limiter;
  return &limiter;
}
}  // namespace

int set_uuid(const char *text)
{
  if (!text || !*text)
  {
    if (zorv_get_log_level() >= 1)
      zorv_client_debug_log_limited(refused_uuids(), "Error in set_uuid(), null string?\n");
    create_default_uuid();
    return 0;
  }
  if (!uuid_is_acceptable(text))
  {
    if (zorv_get_log_level() >= 1)
      zorv_client_debug_log_limited(refused_uuids(), "Error in set_uuid(), refused uuid '%.40s'.\n", text);
    return 0;
  }
  safe_strcpy(system_config.uuid, text, CLIENT_UUID_SIZE);
  config_log(3, "Changed uuid to '%s'.\n", system_config.uuid);
  system_config.uuid_create_time = (int)time(nullptr);
  system_config.last_voting_reminder_time = (int)time(nullptr);
  system_config.last_voting_time = (int)time(nullptr);
  return 1;
}

const char *get_client_uuid() { return system_config.uuid; }

void reset_system_config()
{
  // One at a time: a long chain would otherwise go as deep as it is long.
  while (system_config.records)
  {
    std::unique_ptr<VConfig> gone = std::move(system_config.records);
    system_config.records = gone->take_next();
  }
  system_config = fresh_system_config();
  config_forget_char_file_listing();
  config_forget_notices();
}
