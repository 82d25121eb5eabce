// Building the main window's menu bar and keeping its marks in step with
// the settings.
#include "menu_bar.h"

#include <wx/menu.h>

#include "color_scheme.h"
#include "menu_ids.h"
#include "setting_menus.h"
#include "settings_view.h"

namespace
{
// Maps a row kind to the matching wxMenu call. MENU, SUBMENU and END rows land in default and add
// nothing, because build_menu_bar handles those kinds itself.
void add_row(wxMenu *menu, const menu_row &row)
{
  switch (row.kind)
  {
    case MENU_ROW_SEPARATOR: menu->AppendSeparator(); break;
    case MENU_ROW_PLAIN: menu->Append(row.id, row.label); break;
    case MENU_ROW_CHECK: menu->AppendCheckItem(row.id, row.label); break;
    case MENU_ROW_RADIO: menu->AppendRadioItem(row.id, row.label); break;
    case MENU_ROW_DISABLED:
      menu->Append(row.id, row.label);
      menu->Enable(row.id, false);
      break;
    default: break;
  }
}
}  // namespace

// A top menu is appended to the bar only when the next MENU row starts, so the last menu needs the
// append after the loop. Rows before the first MENU row are skipped. A submenu is attached to its
// menu only at its END row.
void build_menu_bar(wxMenuBar *bar)
{
  if (!bar)
    return;
  int count = 0;
  const menu_row *rows = menu_bar_rows(&count);
  wxMenu *top = nullptr;
  const char *top_label = nullptr;
  wxMenu *sub = nullptr;
  const char *sub_label = nullptr;
  for (int i = 0; i < count; i++)
  {
    const menu_row &row = rows[i];
    if (row.kind == MENU_ROW_MENU)
    {
      if (top)
        bar->Append(top, top_label);
      top = new wxMenu();
      top_label = row.label;
    }
    else if (row.kind == MENU_ROW_SUBMENU)
    {
      sub = new wxMenu();
      sub_label = row.label;
    }
    else if (row.kind == MENU_ROW_END)
    {
      if (top && sub)
        top->AppendSubMenu(sub, sub_label);
      // After END, the following rows go back into the top menu.
      sub = nullptr;
    }
    else if (sub || top)
      add_row(sub ? sub : top, row);
  }
  if (top)
    bar->Append(top, top_label);
}

void menu_bar_mark_item(wxMenuBar *bar, int id, int checked)
{
  if (!bar)
    return;
  wxMenuItem *item = bar->FindItem(id);
  if (!item)
    return;
  // An unchecked radio item is left alone: in wxWidgets, checking one radio item unchecks the
  // others of its group, so clearing is done by selecting the new item.
  if (item->IsCheck())
    item->Check(checked != 0);
  else if (item->IsRadio() && checked)
    item->Check(true);
}

void menu_bar_enable_map_size_items(wxMenuBar *bar, int enable)
{
  if (!bar)
    return;
  // Walks every id from BIG_MAP to DECREASE_MAP inclusive and skips ids the bar lacks, so a bar
  // missing some items is still handled.
  for (int id = MENU_ID_BIG_MAP; id <= MENU_ID_DECREASE_MAP; id++)
    if (bar->FindItem(id))
      bar->Enable(id, enable != 0);
}

namespace
{
// The menu bar as what the settings mark.
class bar_marks final : public menu_marks
{
 public:
  // Adapts this bar to the menu_marks interface that mark_setting_menus writes to. It keeps a
  // pointer to the bar but does not own it.
  explicit bar_marks(wxMenuBar *bar) : bar(bar) {}
  void mark_menu_item(int id, int checked) override { menu_bar_mark_item(bar, id, checked); }

 private:
  wxMenuBar *bar;
};
}  // namespace

// The order of the steps is: item marks first, then the colour scheme in force, then the map size
// items, which are enabled only while the automap is displayed.
void menu_bar_mark_from_settings(wxMenuBar *bar, const settings_view &settings)
{
  if (!settings.has_record())
    return;
  bar_marks marks(bar);
  mark_setting_menus(settings, marks);
  // The scheme its radio item shows is the one in force.
  ansi_select_scheme(settings.font_colors_setting());
  menu_bar_enable_map_size_items(bar, settings.automap_display());
}
