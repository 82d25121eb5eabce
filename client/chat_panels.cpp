// The channel window, function keys and hint buttons in the main window,
// and the tag receivers that drive them.
#include "chat_panels.h"

#include <wx/window.h>

#include "ansi_display.h"
#include "channel_window.h"
#include "config_hooks.h"
#include "fkey_buttons.h"
#include "glyph_font.h"
#include "hint_buttons.h"
#include "line_edit_services.h"
#include "main_layout.h"
#include "main_window.h"
#include "panel_button_links.h"
#include "tag_receivers.h"
#include "textctrl.h"

namespace
{
zorv_channel_window *channels = NULL;
zorv_fkey_manager *fkeys = NULL;
zorv_hint_buttons *hints = NULL;
void (*previous_panel_action)(int action, int value) = NULL;

void send_client_line(const char *line, int echo)
{
  if (main_window)
    main_window->process_command_line(line, echo, LINE_FROM_CLIENT);
}

// Commands from the game's hint buttons never run a "//" client command.
void send_game_line(const char *line, int echo)
{
  if (main_window)
    main_window->process_command_line(line, echo, LINE_FROM_GAME);
}

int game_state() { return main_window ? main_window->game_state : 0; }

int channel_is_following() { return channels ? channels->is_following() : 1; }

void channel_set_following(int on)
{
  if (channels)
    channels->set_following(on);
}

void channel_clear_selection()
{
  if (channels)
    channels->clear_selection();
}

// The settings' requests that concern these panels; the rest go on to the
// handler that was in place before.
void chat_panel_action(int action, int value)
{
  if (previous_panel_action)
    previous_panel_action(action, value);
  if (action == CONFIG_APPLY_TEXT_FONT && channels && text_font)
    channels->change_font(text_font);
  else if (action == CONFIG_APPLY_THEMES || action == CONFIG_APPLY_WINDOW_FONTS)
  {
    if (channels)
    {
      channels->regenerate();
      channels->button_font_changed();
    }
    if (fkeys)
      fkeys->regenerate();
    if (hints)
      hints->regenerate();
  }
  else if (action == CONFIG_SHOW_CHANNEL_WINDOW && main_window)
  {
    main_window->layout_panels();
    main_window->Refresh(true);
  }
}
// The panels go with the main window that holds them, while their windows
// still exist. The main window's own part is already gone by then: only
// its base window is compared, none of its fields touched.
struct chat_panel_set
{
  wxWindow *window;
  zorv_channel_window *channels;
  zorv_fkey_manager *fkeys;
  zorv_hint_buttons *hints;
  void operator()(wxWindowDestroyEvent &event) const
  {
    event.Skip();
    if (event.GetWindow() != window)
      return;
    if (::channels == channels)
    {
      ::channels = NULL;
      ::fkeys = NULL;
      ::hints = NULL;
      panel_button_links = zorv_panel_button_links{};
    }
    delete channels;
    delete fkeys;
    delete hints;
  }
};
}  // namespace

void attach_chat_panels(zorv_mw *mw)
{
  channels = new zorv_channel_window(mw);
  fkeys = new zorv_fkey_manager(mw);
  fkeys->w = zorv_fkey_manager::get_width(BOTTOM_ROW_HEIGHT);
  hints = new zorv_hint_buttons(mw);
  hints->set_disconnected_defaults();
  mw->channel_window = channels;
  mw->fkey_manager = fkeys;
  mw->hint_buttons = hints;
  panel_button_links.send_client_line = send_client_line;
  panel_button_links.send_game_line = send_game_line;
  panel_button_links.game_state = game_state;
  typing_links.channel_is_following = channel_is_following;
  typing_links.channel_set_following = channel_set_following;
  typing_links.channel_clear_selection = channel_clear_selection;
  mw->Bind(wxEVT_DESTROY, chat_panel_set{mw, channels, fkeys, hints});
  if (config_hooks.panel_action != chat_panel_action)
  {
    previous_panel_action = config_hooks.panel_action;
    config_hooks.panel_action = chat_panel_action;
  }
}

void hint_buttons_flash()
{
  if (hints)
    hints->flash_buttons();
}

void hint_buttons_clear_all()
{
  if (hints)
    hints->clear_buttons();
}

void hint_buttons_setup_button(const char *name, const char *data)
{
  if (hints)
    hints->setup_button(name, data);
}

void hint_buttons_set_disconnected_defaults()
{
  if (hints)
    hints->set_disconnected_defaults();
}

void fkey_manager_setup_button(const char *name, const char *data)
{
  if (fkeys)
    fkeys->setup_button(name, data);
}

void fkey_manager_set_active(int on)
{
  if (fkeys)
    fkeys->set_active(on);
}

void channel_window_set_divert_channel(const char *name)
{
  if (channels)
    channels->set_divert_channel(name);
}

void channel_window_stop_divert()
{
  if (channels)
    channels->clear_divert_channel();
}

void channel_window_process_text(const char *run, int length)
{
  if (channels)
    channels->display_socket_data(run, length);
}

void channel_window_clear_changed_flags()
{
  if (channels)
    channels->clear_changed_flags();
}

void channel_window_refresh_changed_panes()
{
  if (channels)
    channels->refresh_changed_panes();
}

void channel_window_remove_all()
{
  if (channels)
    channels->remove_all_channels();
  // With the channels gone there is nowhere to divert to: game text goes
  // back to the output until the next "chdiv".
  if (main_window)
    main_window->channel_divert_active = 0;
}

void textctrl_parse_colorflash(zorv_ansi_display *display, const char *data)
{
  if (display)
    display->textctrl->parse_colorflash(data);
}
