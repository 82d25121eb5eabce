// The main window's "&Popups" menu: the window as its popup manager's
// popup_owner, and the menu's commands.
#include "main_window.h"

#include <wx/menu.h>

#include <memory>

#include "ansi_display.h"
#include "debug_log.h"
#include "output_window.h"
#include "popup_manager.h"
#include "popup_window.h"

namespace
{
// Finds the "&Popups" menu by its title; null without a menu bar or that menu, and through index,
// when asked, its place on the bar.
wxMenu *popups_menu(zorv_mw &mw, int *index)
{
  wxMenuBar *bar = mw.GetMenuBar();
  if (!bar)
    return nullptr;
  int i = bar->FindMenu("&Popups");
  if (i == wxNOT_FOUND)
    return nullptr;
  if (index)
    *index = i;
  return bar->GetMenu(i);
}
}  // namespace

void zorv_mw::add_popup_menu_item(const char *name)
{
  wxMenu *menu = popups_menu(*this, nullptr);
  if (!menu)
    return;
  // The first popup's item removes the disabled "Not Connected" placeholder; the reset entry and
  // its separator are appended once, below all items.
  if (menu->FindItem(MENU_ID_NOT_CONNECTED))
    menu->Destroy(MENU_ID_NOT_CONNECTED);
  if (!menu->FindItem(MENU_ID_POPUP_RESET))
  {
    menu->AppendSeparator();
    menu->Append(MENU_ID_POPUP_RESET, "&Reset Window Positions");
  }
  int &count = popup_menu_item_count;
  // Ids run upward from MENU_ID_POPUP_FIRST; past POPUP_MENU_MAX_ITEMS a popup gets no entry.
  if (count >= POPUP_MENU_MAX_ITEMS)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("zorv_mw::add_popup_menu_item : too many popup windows!\n");
    return;
  }
  // Position 0: the newest popup is listed first.
  menu->InsertCheckItem(0, MENU_ID_POPUP_FIRST + count, wxString::FromAscii(name));
  count++;
}

void zorv_mw::reset_popups_menu()
{
  // Ids start again from MENU_ID_POPUP_FIRST.
  popup_menu_item_count = 0;
  int index = 0;
  wxMenu *old_menu = popups_menu(*this, &index);
  if (!old_menu)
    return;
  // A whole new menu replaces the old; the returned old menu is deleted when replaced leaves
  // scope.
  wxMenu *fresh = new wxMenu();
  fresh->Append(MENU_ID_NOT_CONNECTED, "Not Connected");
  fresh->Enable(MENU_ID_NOT_CONNECTED, false);
  // The menu bar hands the old menu back to whoever replaced it.
  std::unique_ptr<wxMenu> replaced(GetMenuBar()->Replace(index, fresh, "&Popups"));
}

void zorv_mw::check_popup_menu_item(const char *name, int flag)
{
  wxMenu *menu = popups_menu(*this, nullptr);
  if (!menu || !name)
    return;
  wxString text = wxString::FromAscii(name);
  // The first checkable item with that exact label; an unknown name changes nothing.
  for (wxMenuItem *item : menu->GetMenuItems())
    if (item->IsCheckable() && item->GetItemLabel() == text)
    {
      item->Check(flag != 0);
      return;
    }
}

void zorv_mw::release_output_target(zorv_ansi_display *display)
{
  // Output aimed at this display goes back to the main output.
  if (game.output_target() && game.output_target() == display)
    game.set_output_target(panel_parts.main_output());
}

void zorv_mw::popup_menu_command(int id)
{
  zorv_popup_manager *popups = panels().status().popup_manager();
  if (!popups)
    return;
  // The reset entry is answered before any label lookup.
  if (id == MENU_ID_POPUP_RESET)
  {
    popups->reset_window_positions();
    return;
  }
  wxMenu *menu = popups_menu(*this, nullptr);
  wxMenuItem *item = menu ? menu->FindItem(id) : nullptr;
  if (!item)
    return;
  // The item's label is the popup's name, used to find its window.
  zorv_popup_window *w = popups->find_window(item->GetItemLabel().ToAscii());
  if (w && w->button())
    w->button()->toggle_state();
}
