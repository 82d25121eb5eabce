// Themes, ANSI colour schemes, fonts, the automap's display, docking and
// size, and the heights of the input and channel windows.
#include "view_commands.h"

#include <wx/fontdlg.h>

#include "ansi_display.h"
#include "color_scheme.h"
#include "glyph_font.h"
#include "config_store.h"
#include "dialog_table.h"
#include "escape_closes_dialog.h"
#include "menu_peers.h"
#include "menu_ids.h"
#include "vconfig.h"

namespace
{
// The colour schemes' names, by value.
const char *const scheme_names[] = {"default", "bright", "ZMud-style", "GMud-style"};

// Counts the entries of a real array only; applied to a pointer, it would give a wrong count.
#define ITEM_COUNT(table) ((int)(sizeof(table) / sizeof(table[0])))

// Turns an id in a run of consecutive ids into its offset, or -1. With first = MENU_ID_BIG_MAP and
// count 3, MENU_ID_BIG_MAP+1 gives 1 and MENU_ID_BIG_MAP+3 gives -1.
int item_index(int id, int first, int count) { return id >= first && id < first + count ? id - first : -1; }

}  // namespace

// ---- helpers ----

void view_commands::use_text_font()
{
  // The panes take the font first. With no text_font, the record is left as it was.
  screen.apply_text_font();
  if (text_font)
    config.SetFontFrom(*text_font);
}

void view_commands::use_button_font()
{
  // The text font is applied again before the button font. The record takes only the small button
  // font.
  screen.apply_text_font();
  screen.apply_button_font();
  if (button_font_small)
    config.SetButtonFontFrom(*button_font_small);
}

void view_commands::set_text_font_size(int size)
{
  text_font_size = size;
  if (text_font)
    text_font->SetPointSize(size);
  // With no main output yet, the scrollback step is skipped and the new size is still applied.
  zorv_ansi_display *output = panels.main_display();
  if (output)
    output->unlock_scrollback();
  use_text_font();
}

int view_commands::ask_for_font(int id, const wxFont &current, wxFont *chosen)
{
  wxFontData data;
  data.SetInitialFont(current);
  wxFontDialog dialog(&parent, data);
  dialog.SetTitle(dialog_row_of(id).title);
  escape_closes_dialog escape_cancels(dialog);
  if (dialog.ShowModal() != wxID_OK)
    return 0;
  *chosen = dialog.GetFontData().GetChosenFont();
  // A dialog closed with OK can still give 0 here. *chosen has been written by then, and callers
  // ignore it.
  return font_is_choice(*chosen);
}

// The font chooser may hand back a font it never showed: Return in its
// search field with no face selected gives a face-less or 0-point font.
// Such an answer is no choice, as Cancel is, and the player's font stays.
int view_commands::font_is_choice(const wxFont &font)
{
  if (!font.IsOk() || font.GetFaceName().empty())
    return 0;
  int size = font.GetPointSize();
  return size >= FONT_SIZE_MIN && size <= FONT_SIZE_MAX;
}

void view_commands::set_map_cell_size(int size)
{
  // Only a lower bound applies: decreasing from 6 gives 4, which is raised to 5.
  if (size < 5)
    size = 5;
  map.automap_set_cell_size(size);
  screen.layout_and_refresh();
}

// ---- themes and colour schemes ----

void view_commands::menu_default_colors()
{
  config.SetCurrentTheme(1);
  config.SetCurrentBackgroundTheme(2);
  config.SetThemeBgSetting(3);
}

void view_commands::menu_font_colors(int scheme)
{
  // An out-of-range scheme is dropped before anything is stored, which keeps the scheme_names
  // lookup below in bounds.
  if (scheme < 0 || scheme >= ITEM_COUNT(scheme_names))
    return;
  config.SetFontColorsSetting(scheme);
  ansi_select_scheme(scheme);
  announce_font_colors(scheme_names[scheme]);
}

void view_commands::announce_font_colors(const char *name)
{
  messages.begin_system_message();
  messages.say("\n");
  messages.say("\n");
  messages.say("Future text will now use ");
  messages.say(name);
  messages.say(" ansi colors.\n");
  messages.say("\n");
  // The announcement is drawn at once rather than waiting for the next output.
  messages.redraw_output();
}

// ---- fonts ----

// The sizes stay within what a record keeps: a size reached here is the
// one a restart shows.
void view_commands::font_bigger()
{
  if (text_font_size + 1 <= FONT_SIZE_MAX)
    set_text_font_size(text_font_size + 1);
}

void view_commands::font_smaller()
{
  // At the minimum, text_font_size is only reset to FONT_SIZE_MIN; the font and panes are not
  // touched.
  if (text_font_size - 1 >= FONT_SIZE_MIN)
    set_text_font_size(text_font_size - 1);
  else
    text_font_size = FONT_SIZE_MIN;
}

void view_commands::menu_change_font()
{
  if (!text_font)
    return;
  wxFont chosen;
  if (!ask_for_font(DIALOG_CHANGE_FONT, *text_font, &chosen))
    return;
  // The size is taken from the choice, so font_bigger and font_smaller step from the new font.
  text_font_size = chosen.GetPointSize();
  text_font->SetFromFont(chosen);
  use_text_font();
}

void view_commands::menu_change_button_font()
{
  if (!button_font_small)
    return;
  wxFont chosen;
  if (!ask_for_font(DIALOG_CHANGE_BUTTON_FONT, *button_font_small, &chosen))
    return;
  button_font_small->SetFromFont(chosen);
  if (button_font_large)
  {
    // The large button font is the chosen font two points bigger, so 10 gives 12. The small font
    // has already copied chosen before this change.
    chosen.SetPointSize(chosen.GetPointSize() + 2);
    button_font_large->SetFromFont(chosen);
  }
  use_button_font();
}

// ---- the automap ----

void view_commands::set_automap_display(int on)
{
  // The setting is stored before the menus and the map are updated.
  config.SetAutomapDisplay(on);
  menus.mark_menu_item(MENU_ID_AUTOMAP, on);
  menus.enable_map_size_items(on);
  map.show_automap();
  screen.layout_and_refresh();
}

void view_commands::toggle_automap() { set_automap_display(config.view().automap_display() ? 0 : 1); }

void view_commands::menu_toggle_docked_map()
{
  // Toggling docking on a hidden map shows it first, so the map is displayed after either toggle.
  if (!config.view().automap_display())
    set_automap_display(1);
  int docked = config.view().automap_docked() ? 0 : 1;
  config.SetAutomapDocked(docked);
  menus.mark_menu_item(MENU_ID_DOCKED_MAP, docked);
  screen.apply_layout();
}

void view_commands::menu_map_size(int id)
{
  // The sizes for the three consecutive ids starting at MENU_ID_BIG_MAP: 13, 9 and 7. Any other id
  // does nothing.
  static const int sizes[] = {13, 9, 7};
  int i = item_index(id, MENU_ID_BIG_MAP, ITEM_COUNT(sizes));
  if (i >= 0)
    set_map_cell_size(sizes[i]);
}

// Steps of 2 from the stored size. There is no upper bound.
void view_commands::increase_map_size() { set_map_cell_size(config.view().automap_size() + 2); }
void view_commands::decrease_map_size() { set_map_cell_size(config.view().automap_size() - 2); }

// ---- heights ----

void view_commands::input_height_smaller()
{
  int height = config.view().input_height() - 12;
  // Steps of 12 with a floor of 24: 40 becomes 28, and 30 (which would be 18) becomes 24. Growth
  // has no cap.
  config.SetInputHeight(height <= 23 ? 24 : height);
  screen.layout_and_refresh();
}

void view_commands::input_height_bigger()
{
  config.SetInputHeight(config.view().input_height() + 12);
  screen.layout_and_refresh();
}

void view_commands::channel_height_bigger()
{
  int height = config.view().channel_window_height() + 5;
  // Steps of 5 held between 10 and 80: 78 grows to 80, and 12 shrinks to 10.
  config.SetChannelWindowHeight(height > 80 ? 80 : height);
  screen.layout_panels();
}

void view_commands::channel_height_smaller()
{
  int height = config.view().channel_window_height() - 5;
  config.SetChannelWindowHeight(height < 10 ? 10 : height);
  screen.layout_panels();
}
