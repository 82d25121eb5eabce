// Reading the current character's settings, the live fonts it names, and
// the popup geometry it keeps.
#include <stdio.h>
#include <string.h>

#include <wx/font.h>

#include "config_log.h"
#include "glyph_font.h"
#include "system_config.h"
#include "vconfig.h"

namespace {

VConfig *current() { return system_config.current_char_cfg; }

// Gives a live font the record's face (when its description reads) and size.
void apply_description(zorv_glyph_font *glyphs, const char *description, int size)
{
  if (!glyphs)
    return;
  wxFont parsed;
  if (description && *description && parsed.SetNativeFontInfo(wxString(description)) && parsed.IsOk())
  {
    parsed.SetPointSize(size);
    glyphs->SetFromFont(parsed);
  }
  else
    glyphs->SetPointSize(size);
}

}  // namespace

void VConfig::apply_font()
{
  VConfig *record = current();
  if (!record)
  {
    config_log(1, "Error in VConfig::apply_font(), null current_char_cfg.\n");
    return;
  }
  text_font_size = record->font_size();
  apply_description(text_font, record->font(), text_font_size);
  apply_description(button_font_small, record->button_font(), record->button_font_size());
  apply_description(button_font_large, record->button_font(), record->button_font_size() + 2);
}

// Names are cut to the record's size before they are compared or stored, so
// a long name finds the record it made.
popup_geometry get_popup_geometry(const char *name)
{
  popup_geometry result;
  memset(&result, 0, sizeof(result));
  snprintf(result.name, sizeof(result.name), "%s", name ? name : "");
  result.x = 48;
  result.y = 48;
  VConfig *record = current();
  if (!record)
    return result;
  for (const popup_geometry &p : record->popup_places())
    if (strcmp(p.name, result.name) == 0)
    {
      result.x = p.x;
      result.y = p.y;
      result.cols = p.cols;
      result.rows = p.rows;
      result.width = p.width;
      result.height = p.height;
      break;
    }
  return result;
}

void set_popup_geometry(const popup_geometry &value)
{
  VConfig *record = current();
  if (record)
    record->keep_popup_place(value);
}

void VConfig::keep_popup_place(const popup_geometry &value)
{
  char name[POPUP_NAME_SIZE];
  snprintf(name, sizeof(name), "%.*s", POPUP_NAME_SIZE - 1, value.name);
  // The place set goes to the front: the list's end holds the places used
  // least recently, which go first when the list is full.
  std::vector<popup_geometry> &places = popups;
  auto found = places.begin();
  while (found != places.end() && strcmp(found->name, name) != 0)
    ++found;
  popup_geometry moved = {};
  if (found != places.end())
  {
    moved = *found;
    places.erase(found);
  }
  else
    memcpy(moved.name, name, sizeof(name));
  places.insert(places.begin(), moved);
  popup_geometry *p = &places.front();
  p->x = value.x;
  p->y = value.y;
  p->cols = value.cols;
  p->rows = value.rows;
  p->width = value.width;
  p->height = value.height;
  trim_popups();
}
