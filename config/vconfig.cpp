/*
 * Keeps one character record: sets it up from the fonts in use and the settings table's defaults,
 * copies it, checks its values into range, writes it as a single_config element, reads one back
 * and saves it as its own file. The table's settings are reached by index through member pointers,
 * so the defaults, the checks, the writer and the reader all walk the same table in the same
 * order. read_xml reads children tag by tag, hands popup lists and older tags to helpers, then
 * validates. save_char_file checks the name and the folder before it writes.
 */
#include "vconfig.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/font.h>

#include "config_dir.h"
#include "config_file.h"
#include "config_file_text.h"
#include "config_log.h"
#include "config_set_aside.h"
#include "config_xml.h"
#include "glyph_font.h"
#include "setting_table.h"
#include "text_buffer.h"
#include "word_parse.h"
#include "xml_reader.h"
#include "xml_writer.h"

// Size of the buffers the reads below use for a tag name and for a text value.
#define CONFIG_TAG_SIZE 10000

namespace {

// The font sizes sit before the table's settings in the file, with the
// button font's description between them; init sets them from the fonts in
// use, so they have no default of their own.
const setting_info font_size_row = {"font_size", "FontSize", SETTING_RANGE, 0, FONT_SIZE_MIN, FONT_SIZE_MAX, 10,
                                    0, 0, 0, nullptr, 0, 0};
// A damaged file must not ask for a button font no one can read.
const setting_info button_font_size_row = {"button_font_size", "ButtonFontSize", SETTING_CLAMP, 0, FONT_SIZE_MIN,
                                           FONT_SIZE_MAX, 0, 0, 0, 0, nullptr, 0, 0};

const setting_info *settings(int *count) { return setting_table(count); }

// On a missing or unusable font the description becomes empty and the size keeps its earlier
// value, which is why init sets the button size before the call.
void describe_font(const zorv_glyph_font *glyphs, zorv_owned_text *description, int *size)
{
  if (glyphs && glyphs->IsOk())
  {
    description->set(glyphs->GetNativeFontInfoDesc().mb_str());
    *size = glyphs->GetPointSize();
  }
  else
    description->set("");
}

// As above: a font that is not ok leaves *size as it was and empties the description.
void describe_font(const wxFont &font, zorv_owned_text *description, int *size)
{
  description->set(font.IsOk() ? (const char *)font.GetNativeFontInfoDesc().mb_str() : "");
  *size = font.IsOk() ? font.GetPointSize() : *size;
}

}  // namespace

// A tag with no row in the table returns 0 and leaves *value untouched.
int record_setting_default(const char *tag, int *value)
{
  const setting_info *row = setting_row_by_tag(tag);
  if (!row)
    return 0;
  *value = row->default_value;
  return 1;
}

VConfig::VConfig() {}

VConfig::~VConfig() { release(); }

void VConfig::init()
{
  // Clearing first lets init reuse a record without keeping its earlier name, fonts or popups.
  release();
  describe_font(text_font, &font_description, &font_points);
  // The text size comes from text_font_size, not from the font's own point size that describe_font
  // just stored.
  font_points = text_font_size;
  // The size kept when the small button font is missing or not ok, since describe_font leaves the
  // size alone then.
  button_font_points = 6;
  describe_font(button_font_small, &button_font_description, &button_font_points);
  set_defaults();
}

void VConfig::set_defaults()
{
  int count = 0;
  const setting_info *rows = settings(&count);
  // Index i of the table is the setting id, so rows[i] and setting_field(i) name the same setting.
  for (int i = 0; i < count; i++)
    this->*setting_field(i) = rows[i].default_value;
}

void VConfig::copy_from(const VConfig *other)
{
  // A null source or a copy onto itself changes nothing.
  if (!other || other == this)
    return;
  set_name(other->record_name);
  font_description.set(other->font_description);
  button_font_description.set(other->button_font_description);
  font_points = other->font_points;
  button_font_points = other->button_font_points;
  for (int i = 0; i < SETTING_COUNT; i++)
    this->*setting_field(i) = other->*setting_field(i);
  // In the same order: the list's end is where places are dropped from.
  size_t kept = other->popups.size() < POPUP_RECORD_LIMIT ? other->popups.size() : POPUP_RECORD_LIMIT;
  popups.assign(other->popups.begin(), other->popups.begin() + kept);
}

int VConfig::trim_popups()
{
  // For example 260 places give 4 dropped, and resize keeps the front 256.
  int dropped = popups.size() > POPUP_RECORD_LIMIT ? (int)popups.size() - POPUP_RECORD_LIMIT : 0;
  if (dropped)
    popups.resize(POPUP_RECORD_LIMIT);
  // A game opening popup after popup under new names fills no log: the
  // first drop of a record is logged, the later ones are counted.
  popups_dropped += dropped;
  if (dropped && !popups_drop_logged)
    config_log(1, "VConfig::trim_popups() - '%s' keeps %d popup places; the %d used least recently were dropped "
                  "(later drops are not logged).\n",
               record_name ? record_name : "", POPUP_RECORD_LIMIT, dropped);
  // Set after the first drop so later drops only add to popups_dropped.
  popups_drop_logged |= dropped > 0;
  return dropped;
}

void VConfig::release()
{
  record_name.clear();
  font_description.clear();
  button_font_description.clear();
  popups.clear();
}

void VConfig::set_name(const char *text)
{
  record_name.set(text);
}

int VConfig::has_name(const char *text) const
{
  // A null name and "" compare equal, so has_name(nullptr) is true for the unnamed record.
  return strcmp(record_name ? record_name : "", text ? text : "") == 0;
}

void VConfig::take_text_font(const wxFont &new_font) { describe_font(new_font, &font_description, &font_points); }

void VConfig::take_button_font(const wxFont &new_font)
{
  describe_font(new_font, &button_font_description, &button_font_points);
}

void VConfig::set_font(const char *description) { font_description.set(description); }

void VConfig::set_button_font(const char *description) { button_font_description.set(description); }

int VConfig::*VConfig::setting_field(int id)
{
#define VCONFIG_SETTING_POINTER(field, ...) &VConfig::field,
  // Built from the same macro that declares the fields in vconfig.h, so the array order is the id
  // order.
  static int VConfig::*const fields[] = {CHARACTER_SETTINGS(VCONFIG_SETTING_POINTER)};
#undef VCONFIG_SETTING_POINTER
  static_assert(sizeof(fields) / sizeof(fields[0]) == SETTING_COUNT, "one field per setting id");
  // An id outside 0..SETTING_COUNT-1 gives nullptr, which setting and set_setting check for.
  return id >= 0 && id < SETTING_COUNT ? fields[id] : nullptr;
}

int VConfig::setting(int id) const
{
  int VConfig::*field = setting_field(id);
  return field ? this->*field : 0;
}

void VConfig::set_setting(int id, int value)
{
  int VConfig::*field = setting_field(id);
  if (field)
    this->*field = value;
}

void VConfig::validate()
{
  // The two font sizes are not table rows, so they are checked against the local rows above.
  font_points = setting_checked_value(font_size_row, font_points);
  button_font_points = setting_checked_value(button_font_size_row, button_font_points);
  int count = 0;
  const setting_info *rows = settings(&count);
  for (int i = 0; i < count; i++)
    this->*setting_field(i) = setting_checked_value(rows[i], this->*setting_field(i));
}

void VConfig::write_xml(zorv_xml_writer *writer) const
{
  // Written in the order name, fonts, table settings, popups; read_xml dispatches by tag, so it
  // takes them in any order.
  writer->write_tag("single_config", 1);
  config_write_leaf(writer, "name", record_name);
  config_write_leaf(writer, "font", font_description);
  config_write_leaf(writer, "font_size", font_points);
  config_write_leaf(writer, "button_font", button_font_description);
  config_write_leaf(writer, "button_font_size", button_font_points);
  int count = 0;
  const setting_info *rows = settings(&count);
  for (int i = 0; i < count; i++)
    config_write_leaf(writer, rows[i].tag, this->*setting_field(i));
  writer->write_tag("popup_window_list", 1);
  for (const popup_geometry &p : popups)
  {
    writer->write_tag("single_popup_window", 1);
    config_write_leaf(writer, "name", p.name);
    config_write_leaf(writer, "x", p.x);
    config_write_leaf(writer, "y", p.y);
    config_write_leaf(writer, "width", p.width);
    config_write_leaf(writer, "height", p.height);
    writer->end_tag("single_popup_window", 1);
  }
  writer->end_tag("popup_window_list", 1);
  writer->end_tag("single_config", 1);
}

// The file keeps the order of use, most recent first; a file that holds
// more places than a record keeps (written by an older client) loses the
// ones at its end.
void VConfig::read_popup_list(zorv_xml_reader *reader)
{
  char tag[CONFIG_TAG_SIZE];
  while (config_next_tag(reader, tag, sizeof(tag)))
  {
    if (!same_word(tag, "single_popup_window"))
    {
      reader->skip_data();
      continue;
    }
    // A place missing a coordinate in the file gets 48, 48; width and height stay 0, meaning not
    // yet known.
    popup_geometry place = {};
    place.x = 48;
    place.y = 48;
    while (config_next_tag(reader, tag, sizeof(tag)))
    {
      if (same_word(tag, "name"))
      {
        // Room for the written form of a whole name, every character
        // escaped; the name itself is cut as a stored one is.
        char written[POPUP_NAME_SIZE * 5];
        // A name longer than the field keeps its first 99 characters: a 150-character name loses
        // its last 51.
        if (reader->read_data(written, sizeof(written)))
          snprintf(place.name, sizeof(place.name), "%.*s", POPUP_NAME_SIZE - 1, written);
      }
      else if (same_word(tag, "x"))
        reader->read_data(&place.x);
      else if (same_word(tag, "y"))
        reader->read_data(&place.y);
      else if (same_word(tag, "width"))
        reader->read_data(&place.width);
      else if (same_word(tag, "height"))
        reader->read_data(&place.height);
      else
        reader->skip_data();
    }
    // Every single_popup_window element adds a place, even one without a name.
    popups.push_back(place);
  }
  // Trimming after the whole list keeps the first 256 places of the file, the most recently used.
  trim_popups();
}

// One child of single_config: 1 when it was one of ours.
int VConfig::read_field(zorv_xml_reader *reader, const char *tag)
{
  static const struct
  {
    const char *tag;
    int scheme;
  } old_color_tags[] = {{"bright_color_display", 1}, {"zmud_color_display", 2}, {"gmud_color_display", 3}};
  int value = 0;
  if (same_word(tag, "use_new_layout"))
  {
    // Any nonzero value becomes 1.
    if (reader->read_data(&value))
      current_layout = value ? 1 : 0;
    return 1;
  }
  for (const auto &old : old_color_tags)
    if (same_word(tag, old.tag))
    {
      if (reader->read_data(&value) && value)
        font_colors_setting = old.scheme;
      return 1;
    }
  // The font sizes are matched first, then the table rows in order; the first row whose tag
  // matches is used.
  int *number = same_word(tag, "font_size")          ? &font_points
                : same_word(tag, "button_font_size") ? &button_font_points
                                                     : nullptr;
  int count = 0;
  const setting_info *rows = settings(&count);
  for (int i = 0; i < count && !number; i++)
    if (same_word(tag, rows[i].tag))
      number = &(this->*setting_field(i));
  if (!number)
    return 0;
  // A failed read leaves the number as it was; validate later puts it in range.
  reader->read_data(number);
  return 1;
}

void VConfig::read_xml(zorv_xml_reader *reader)
{
  char tag[CONFIG_TAG_SIZE];
  char text[CONFIG_TAG_SIZE];
  while (config_next_tag(reader, tag, sizeof(tag)))
  {
    zorv_owned_text *text_field = same_word(tag, "name")          ? &record_name
                                  : same_word(tag, "font")        ? &font_description
                                  : same_word(tag, "button_font") ? &button_font_description
                                                                  : nullptr;
    if (text_field)
    {
      // The text is taken only when read and config_text_reads_back accepts it; otherwise the
      // field keeps what init gave it.
      if (reader->read_data(text, sizeof(text)) && config_text_reads_back(text, sizeof(text)))
      {
        text_field->set(text);
      }
    }
    else if (same_word(tag, "popup_window_list"))
      read_popup_list(reader);
    else if (!read_field(reader, tag))
      reader->skip_data();
  }
  // Runs after every child, so numbers read out of range are corrected whichever order they came
  // in.
  validate();
}

namespace
{
// Why the folder of the character files cannot take a file.
const char *folder_problem(const char *folder)
{
  struct stat st;
  // For a folder that exists the reasons are tried in order: not a directory, no write or search
  // access (the errno text), another owner, write bits for group or others, then a general reason.
  if (stat(folder, &st) == 0)
  {
    if (!S_ISDIR(st.st_mode))
      return "its folder is not a folder";
    if (access(folder, W_OK | X_OK) != 0)
      return strerror(errno);
    if (st.st_uid != geteuid())
      return "its folder belongs to another user";
    if (st.st_mode & 022)
      return "others may write to its folder";
    return "its folder cannot be written";
  }
  // A folder that does not exist is explained by the configuration folder that would hold it.
  zorv_text_buffer parent;
  config_path(&parent, nullptr);
  return access(parent.text(), W_OK | X_OK) != 0 ? strerror(errno) : "its folder cannot be made";
}
}  // namespace

int VConfig::save_char_file() const
{
  // A name that cannot be a file name is never written and gives 0.
  if (!config_name_is_file_safe(record_name))
  {
    config_log(2, "VConfig::save_char_file() - '%s' is not usable as a file name, not saved.\n",
               record_name ? record_name : "");
    return 0;
  }
  zorv_text_buffer path, file;
  if (!config_path(&path, "/char_configs") || !character_record_path(&file, record_name))
    return 0;
  // A player who moved the folder elsewhere and left a link of their own
  // in its place keeps it there: the folder the link leads to must pass
  // the same checks as the configuration folder (theirs, and nobody
  // else's to write).
  if (!zorv_client_check_config_directory(path.text(), 1))
  {
    config_log(1, "Unable to create directory for config file '%s'.\n", path.text());
    config_tell_not_saved(file.text(), folder_problem(path.text()));
    return 0;
  }
  // From here path holds the record's file path, which the log lines report.
  path.set(file.text());
  config_file_text text;
  // The record is written into a config_file_text first and only then saved to the path.
  if (!text.open())
  {
    config_log(1, "Unable to save config file '%s'.\n", path.text());
    return 0;
  }
  zorv_xml_file_writer writer(text.file());
  write_xml(&writer);
  int written = 0;
  // save reports above 0 on success and below 0 on failure; a failed finish gives 0 without
  // calling save.
  int ok = text.finish(&writer) ? text.save(path.text(), &written) : 0;
  if (ok < 0)
    config_log(1, "Unable to save config file '%s'.\n", path.text());
  // Flushes every open stream only when save reports it wrote something.
  if (written)
    fflush(nullptr);
  return ok > 0;
}
