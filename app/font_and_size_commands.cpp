// Themes, ANSI colour schemes, fonts, the automap's display, docking and
// size, and the heights of the input and channel windows.
#include <wx/fontdlg.h>

#include "ansi_display.h"
#include "app.h"
#include "color_scheme.h"
#include "glyph_font.h"
#include "main_window.h"
#include "menu_bar.h"
#include "menu_ids.h"
#include "vconfig.h"

namespace
{
// Theme ids of the colour items, in menu order: Red, Brown, Yellow, YGreen,
// Green, Cyan, Blue, Purple, Grey.
const int theme_by_item[] = {2, 40, 0, 50, 60, 70, 1, 80, 90};
// Background style values of items 54..59: None, Solid, Maze1, Maze2, Maze3, Bubbles.
const int style_by_item[] = {0, 1, 2, 3, 5, 4};

// setting is the value stored in the record and given to ansi_select_scheme; name is the word the
// announcement shows, so the second entry stores 2 and reads ZMud-style.
struct scheme_item
{
  int setting;
  const char *name;
};
// Items 61..64.
const scheme_item scheme_by_item[] = {{0, "default"}, {2, "ZMud-style"}, {3, "GMud-style"}, {1, "bright"}};

#define ITEM_COUNT(table) ((int)(sizeof(table) / sizeof(table[0])))

// Offset of id from first when it lies in [first, first + count), else -1: with count 6, first + 5
// gives 5 and first + 6 gives -1.
int item_index(int id, int first, int count) { return id >= first && id < first + count ? id - first : -1; }

// The text font in force goes to every pane and into the record.
void use_text_font(zorv_mw &mw)
{
  // The panes are updated even without a text font; only the record's copy needs the font object,
  // so that step is skipped when there is none.
  mw.setting_effects_receiver().apply_text_font();
  if (text_font)
    mw.settings_store().SetFontFrom(*text_font);
}

void use_button_font(zorv_mw &mw)
{
  mw.setting_effects_receiver().apply_window_fonts();
  if (button_font_small)
    mw.settings_store().SetButtonFontFrom(*button_font_small);
}

void set_text_font_size(zorv_mw &mw, int size)
{
  // The size is kept even when no font exists, so font_bigger and font_smaller go on counting from
  // it.
  text_font_size = size;
  if (text_font)
  {
    text_font->SetPointSize(size);
    mw.setting_effects_receiver().glyph_font_changed(text_font);
  }
  if (mw.session().output_target())
    mw.session().output_target()->unlock_scrollback();
  use_text_font(mw);
}

// Shows the font dialog starting at current; 1, with *chosen set, when the
// player picked a usable font.
int ask_for_font(wxWindow *parent, const wxFont &current, wxFont *chosen)
{
  wxFontData data;
  data.SetInitialFont(current);
  wxFontDialog dialog(parent, data);
  // The dialog opens on the font in force; cancelling returns 0 before chosen is touched.
  if (dialog.ShowModal() != wxID_OK)
    return 0;
  *chosen = dialog.GetFontData().GetChosenFont();
  return chosen->IsOk() ? 1 : 0;
}
}  // namespace

// Shows or hides the automap: the setting, its check, the map size items,
// the panel and the layout.
void menu_set_automap_display(zorv_mw &mw, int on)
{
  // The setting goes first; the map size items are enabled only while the map shows, and one
  // layout follows the panel's change.
  mw.settings_store().SetAutomapDisplay(on);
  mw.setting_effects_receiver().mark_menu_item(MENU_ID_AUTOMAP, on);
  menu_bar_enable_map_size_items(mw.menu_bar, on);
  mw.setting_effects_receiver().show_automap(on);
  mw.setting_effects_receiver().layout_and_refresh();
}

namespace
{
// Cell sizes: zoom steps of 2, never below 5.
void set_map_cell_size(zorv_mw &mw, int size)
{
  // Only a lower bound: growing adds 2 with no cap, and shrinking 6 gives 4, raised to 5.
  if (size < 5)
    size = 5;
  mw.setting_effects_receiver().set_automap_size(size);
  mw.setting_effects_receiver().layout_and_refresh();
}
}  // namespace

void zorv_mw::menu_button_color(int id)
{
  // An id outside the table is ignored; the third colour item, for example, sets theme 0.
  int i = item_index(id, MENU_ID_BUTTON_FIRST, ITEM_COUNT(theme_by_item));
  if (i >= 0)
    config.SetCurrentTheme(theme_by_item[i]);
}

void zorv_mw::menu_background_color(int id)
{
  int i = item_index(id, MENU_ID_BACKGROUND_FIRST, ITEM_COUNT(theme_by_item));
  if (i >= 0)
    config.SetCurrentBackgroundTheme(theme_by_item[i]);
}

void zorv_mw::menu_background_style(int id)
{
  int i = item_index(id, MENU_ID_STYLE_FIRST, ITEM_COUNT(style_by_item));
  if (i >= 0)
    config.SetThemeBgSetting(style_by_item[i]);
}

void zorv_mw::menu_default_colors()
{
  config.SetCurrentTheme(1);
  config.SetCurrentBackgroundTheme(2);
  config.SetThemeBgSetting(3);
}

void zorv_mw::menu_font_colors(int id)
{
  int i = item_index(id, MENU_ID_FONT_COLORS_FIRST, ITEM_COUNT(scheme_by_item));
  if (i < 0)
    return;
  // Stored in the record, switched for the text still to come, then announced with the entry's
  // name.
  config.SetFontColorsSetting(scheme_by_item[i].setting);
  ansi_select_scheme(scheme_by_item[i].setting);
  announce_font_colors(scheme_by_item[i].name);
}

void zorv_mw::announce_font_colors(const char *name)
{
  begin_system_message();
  say("\n");
  say("\n");
  say("Future text will now use ");
  say(name);
  say(" ansi colors.\n");
  say("\n");
  redraw_output();
}

void zorv_mw::font_bigger() { set_text_font_size(*this, text_font_size + 1); }

void zorv_mw::font_smaller()
{
  // Shrinks only while the result stays above 2: 4 goes to 3 and is applied, but at 3 the request
  // only sets the count to 3 and leaves the font and panes as they are.
  if (text_font_size - 1 > 2)
    set_text_font_size(*this, text_font_size - 1);
  else
    text_font_size = 3;
}

void zorv_mw::menu_change_font()
{
  if (!text_font)
    return;
  wxFont chosen;
  if (!ask_for_font(this, *text_font, &chosen))
    return;
  // The size comes from the chosen font, so later steps go on from it.
  text_font_size = chosen.GetPointSize();
  text_font->SetFromFont(chosen);
  effects.glyph_font_changed(text_font);
  use_text_font(*this);
}

void zorv_mw::menu_change_button_font()
{
  if (!button_font_small)
    return;
  wxFont chosen;
  if (!ask_for_font(this, *button_font_small, &chosen))
    return;
  button_font_small->SetFromFont(chosen);
  effects.glyph_font_changed(button_font_small);
  if (button_font_large)
  {
    // The large button font is the chosen one two points bigger: a 10-point pick gives 12.
    chosen.SetPointSize(chosen.GetPointSize() + 2);
    button_font_large->SetFromFont(chosen);
    effects.glyph_font_changed(button_font_large);
  }
  use_button_font(*this);
}

void zorv_mw::toggle_automap() { menu_set_automap_display(*this, VConfig::GetAutomapDisplay() ? 0 : 1); }

void zorv_mw::menu_toggle_docked_map()
{
  // Changing the dock shows a hidden map first; the docked flag then flips from the stored value.
  if (!VConfig::GetAutomapDisplay())
    menu_set_automap_display(*this, 1);
  int docked = VConfig::GetAutomapDocked() ? 0 : 1;
  config.SetAutomapDocked(docked);
  effects.mark_menu_item(MENU_ID_DOCKED_MAP, docked);
  effects.apply_layout();
}

void zorv_mw::menu_map_size(int id)
{
  // Three items from MENU_ID_BIG_MAP on, in falling cell size.
  static const int sizes[] = {13, 9, 7};
  int i = item_index(id, MENU_ID_BIG_MAP, ITEM_COUNT(sizes));
  if (i >= 0)
    set_map_cell_size(*this, sizes[i]);
}

void zorv_mw::increase_map_size() { set_map_cell_size(*this, VConfig::GetAutomapSize() + 2); }
void zorv_mw::decrease_map_size() { set_map_cell_size(*this, VConfig::GetAutomapSize() - 2); }

void zorv_mw::input_height_smaller()
{
  // Steps of 12, never below 24: 40 gives 28, and 35 gives 23, raised to 24; growing has no cap.
  int height = VConfig::GetInputHeight() - 12;
  config.SetInputHeight(height <= 23 ? 24 : height);
  layout_panels();
  Refresh(true);
}

void zorv_mw::input_height_bigger()
{
  config.SetInputHeight(VConfig::GetInputHeight() + 12);
  layout_panels();
  Refresh(true);
}

void zorv_mw::channel_height_bigger()
{
  // Steps of 5 kept within 10 to 80: 78 grows to 80 and 13 shrinks to 10; only a layout follows,
  // with no full repaint as for the input.
  int height = VConfig::GetChannelWindowHeight() + 5;
  config.SetChannelWindowHeight(height > 80 ? 80 : height);
  layout_panels();
}

void zorv_mw::channel_height_smaller()
{
  int height = VConfig::GetChannelWindowHeight() - 5;
  config.SetChannelWindowHeight(height < 10 ? 10 : height);
  layout_panels();
}
