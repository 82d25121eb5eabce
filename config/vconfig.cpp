#include "vconfig.h"

#include <stdio.h>
#include <string.h>

#include <wx/font.h>

#include "config_dir.h"
#include "config_file.h"
#include "config_file_text.h"
#include "config_log.h"
#include "config_xml.h"
#include "glyph_font.h"
#include "string_helpers.h"
#include "text_buffer.h"
#include "word_parse.h"
#include "xml_reader.h"
#include "xml_writer.h"

#define CONFIG_TAG_SIZE 10000
#define FONT_SIZE_MIN 2
#define FONT_SIZE_MAX 150

namespace {

enum field_check
{
  CHECK_NONE,
  CHECK_FLAG,   // bit 0 only
  CHECK_RANGE,  // low..high (as an unsigned difference), else the fallback
  CHECK_CLAMP   // below low becomes low, above high becomes high
};

struct vconfig_field
{
  const char *tag;
  int VConfig::*field;
  char *VConfig::*text;  // the text fields sit between the numbers in the file
  int default_value;
  int check;
  int low, high, fallback;
  int keeps_value;  // font sizes: set by init, not by set_defaults
};

#define FLAG(name, def) {#name, &VConfig::name, NULL, def, CHECK_FLAG, 0, 1, 0, 0}
#define RANGE(name, def, lo, hi, fb) {#name, &VConfig::name, NULL, def, CHECK_RANGE, lo, hi, fb, 0}

// The defaults table of every character setting, in the order the leaves
// are written. Whatever needs a fresh record's value reads it from here.
const vconfig_field fields[] = {
    {"font_size", &VConfig::font_size, NULL, 0, CHECK_RANGE, FONT_SIZE_MIN, FONT_SIZE_MAX, 10, 1},
    {"button_font", NULL, &VConfig::button_font, 0, CHECK_NONE, 0, 0, 0, 1},
    // A damaged file must not ask for a button font no one can read.
    {"button_font_size", &VConfig::button_font_size, NULL, 0, CHECK_CLAMP, FONT_SIZE_MIN, FONT_SIZE_MAX, 0, 1},
    FLAG(keypad_walking, 1),
    FLAG(url_hotlinking, 1),
    FLAG(compact_mode, 0),
    FLAG(local_echo, 1),
    FLAG(cmd_separator, 1),
    FLAG(cmd_pushthrough, 0),
    FLAG(hint_button_enable, 1),
    FLAG(direction_button_enable, 0),
    FLAG(fkey_button_display, 1),
    FLAG(button_tooltips, 0),
    FLAG(status_bar, 1),
    FLAG(sky_bar, 1),
    FLAG(exp_display, 1),
    FLAG(hpbar_enable, 1),
    FLAG(hp_display, 0),
    FLAG(enemy_hpbar_enable, 1),
    FLAG(enemy_hp_display, 1),
    RANGE(group_status_display, 1, 0, 2, 0),
    FLAG(group_status_inverted_bars, 1),
    FLAG(popup_display, 1),
    FLAG(locking_scrollback_enable, 0),
    FLAG(mw_scrollbar_enable, 1),
    {"current_layout", &VConfig::current_layout, NULL, 2, CHECK_CLAMP, 0, 2, 0, 0},
    {"current_theme", &VConfig::current_theme, NULL, 1, CHECK_NONE, 0, 0, 0, 0},
    {"current_background_theme", &VConfig::current_background_theme, NULL, 2, CHECK_NONE, 0, 0, 0, 0},
    RANGE(font_colors_setting, 0, 0, 3, 0),
    RANGE(theme_bg_setting, 3, 0, 5, 3),
    FLAG(automap_docked, 1),
    FLAG(automap_display, 1),
    RANGE(automap_size, 9, 1, 400, 9),
    RANGE(input_height, 48, 24, 800, 48),
    FLAG(channel_window_enable, 0),
    RANGE(channel_window_height, 25, 10, 80, 25),
    FLAG(channel_window_dupe, 1),
    FLAG(colorflash_enable, 1),
};

int check_value(const vconfig_field &f, int value)
{
  switch (f.check)
  {
    case CHECK_FLAG:
      return value & 1;
    case CHECK_RANGE:
      return (unsigned)value - (unsigned)f.low <= (unsigned)(f.high - f.low) ? value : f.fallback;
    case CHECK_CLAMP:
      return value < f.low ? f.low : value > f.high ? f.high : value;
    default:
      return value;
  }
}

void describe_font(const zorv_glyph_font *glyphs, char **description, int *size)
{
  free_string(description);
  if (glyphs && glyphs->IsOk())
  {
    *description = safe_strdup(glyphs->GetNativeFontInfoDesc().mb_str());
    *size = glyphs->GetPointSize();
  }
  else
    *description = safe_strdup("");
}

void describe_font(const wxFont &font, char **description, int *size)
{
  free_string(description);
  *description = safe_strdup(font.IsOk() ? (const char *)font.GetNativeFontInfoDesc().mb_str() : "");
  *size = font.IsOk() ? font.GetPointSize() : *size;
}

}  // namespace

int record_setting_default(const char *tag, int *value)
{
  for (const vconfig_field &f : fields)
    if (f.field && !f.keeps_value && tag && strcmp(tag, f.tag) == 0)
    {
      *value = f.default_value;
      return 1;
    }
  return 0;
}

VConfig::VConfig()
{
  memset(static_cast<void *>(this), 0, sizeof(*this));
}

VConfig::~VConfig() { release(); }

void VConfig::init()
{
  release();
  describe_font(text_font, &font, &font_size);
  font_size = text_font_size;
  button_font_size = 6;
  describe_font(button_font_small, &button_font, &button_font_size);
  set_defaults();
}

void VConfig::set_defaults()
{
  for (const vconfig_field &f : fields)
    if (f.field && !f.keeps_value)
      this->*f.field = f.default_value;
}

void VConfig::clear_popups()
{
  while (popups)
  {
    popup_geometry *next_popup = popups->next;
    delete popups;
    popups = next_popup;
  }
}

void VConfig::copy_from(const VConfig *other)
{
  if (!other || other == this)
    return;
  set_name(other->name);
  free_string(&font);
  font = safe_strdup(other->font);
  free_string(&button_font);
  button_font = safe_strdup(other->button_font);
  for (const vconfig_field &f : fields)
    if (f.field)
      this->*f.field = other->*f.field;
  clear_popups();
  for (const popup_geometry *p = other->popups; p; p = p->next)
  {
    popup_geometry *copy = new popup_geometry(*p);
    copy->next = popups;
    popups = copy;
  }
}

void VConfig::release()
{
  free_string(&name);
  free_string(&font);
  free_string(&button_font);
  clear_popups();
}

void VConfig::set_name(const char *text)
{
  char *copy = safe_strdup(text);
  free_string(&name);
  name = copy;
}

int VConfig::has_name(const char *text) const
{
  return strcmp(name ? name : "", text ? text : "") == 0;
}

void VConfig::take_text_font(const wxFont &new_font) { describe_font(new_font, &font, &font_size); }

void VConfig::take_button_font(const wxFont &new_font) { describe_font(new_font, &button_font, &button_font_size); }

void VConfig::validate()
{
  for (const vconfig_field &f : fields)
    if (f.field)
      this->*f.field = check_value(f, this->*f.field);
}

void VConfig::write_xml(zorv_xml_writer *writer) const
{
  writer->write_tag("single_config", 1);
  config_write_leaf(writer, "name", name);
  config_write_leaf(writer, "font", font);
  for (const vconfig_field &f : fields)
  {
    if (f.field)
      config_write_leaf(writer, f.tag, this->*f.field);
    else
      config_write_leaf(writer, f.tag, this->*f.text);
  }
  writer->write_tag("popup_window_list", 1);
  for (const popup_geometry *p = popups; p; p = p->next)
  {
    writer->write_tag("single_popup_window", 1);
    config_write_leaf(writer, "name", p->name);
    config_write_leaf(writer, "x", p->x);
    config_write_leaf(writer, "y", p->y);
    config_write_leaf(writer, "width", p->width);
    config_write_leaf(writer, "height", p->height);
    writer->end_tag("single_popup_window", 1);
  }
  writer->end_tag("popup_window_list", 1);
  writer->end_tag("single_config", 1);
}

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
    popup_geometry *p = new popup_geometry();
    p->x = 48;
    p->y = 48;
    while (config_next_tag(reader, tag, sizeof(tag)))
    {
      if (same_word(tag, "name"))
        reader->read_data(p->name, POPUP_NAME_SIZE);
      else if (same_word(tag, "x"))
        reader->read_data(&p->x);
      else if (same_word(tag, "y"))
        reader->read_data(&p->y);
      else if (same_word(tag, "width"))
        reader->read_data(&p->width);
      else if (same_word(tag, "height"))
        reader->read_data(&p->height);
      else
        reader->skip_data();
    }
    p->next = popups;
    popups = p;
  }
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
  for (const vconfig_field &f : fields)
  {
    if (!same_word(tag, f.tag))
      continue;
    if (f.field)
      reader->read_data(&(this->*f.field));
    return 1;
  }
  return 0;
}

void VConfig::read_xml(zorv_xml_reader *reader)
{
  char tag[CONFIG_TAG_SIZE];
  char text[CONFIG_TAG_SIZE];
  while (config_next_tag(reader, tag, sizeof(tag)))
  {
    char **text_field = same_word(tag, "name")          ? &name
                        : same_word(tag, "font")        ? &font
                        : same_word(tag, "button_font") ? &button_font
                                                        : NULL;
    if (text_field)
    {
      if (reader->read_data(text, sizeof(text)))
      {
        free_string(text_field);
        *text_field = safe_strdup(text);
      }
    }
    else if (same_word(tag, "popup_window_list"))
      read_popup_list(reader);
    else if (!read_field(reader, tag))
      reader->skip_data();
  }
  validate();
}

int VConfig::save_char_file() const
{
  if (!config_name_is_file_safe(name))
  {
    config_log(2, "VConfig::save_char_file() - '%s' is not usable as a file name, not saved.\n", name ? name : "");
    return 0;
  }
  zorv_text_buffer path;
  if (!config_path(&path, "/char_configs") || !zorv_client_check_config_directory(path.text))
  {
    config_log(2, "Unable to create directory for config file '%s'.\n", path.text);
    return 0;
  }
  path.append_format("/%s.cfg", name);
  config_file_text text;
  if (!text.open())
  {
    config_log(1, "Unable to save config file '%s'.\n", path.text);
    return 0;
  }
  zorv_xml_file_writer writer(text.file);
  write_xml(&writer);
  int written = 0;
  int ok = text.finish(&writer) ? text.save(path.text, &written) : 0;
  if (ok < 0)
    config_log(1, "Unable to save config file '%s'.\n", path.text);
  if (written)
    fflush(NULL);
  return ok > 0;
}
