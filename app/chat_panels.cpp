// The channel window, function keys and hint buttons in the main window,
// and the tag receivers that drive them.
#include "chat_panels.h"

#include <wx/window.h>

#include "ansi_display.h"
#include "channel_window.h"
#include "fkey_buttons.h"
#include "glyph_font.h"
#include "hint_buttons.h"
#include "main_layout.h"
#include "main_window.h"
#include "tag_receivers.h"
#include "textctrl.h"

namespace
{
zorv_channel_window *channels = NULL;
zorv_fkey_manager *fkeys = NULL;
zorv_hint_buttons *hints = NULL;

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
    }
    delete channels;
    delete fkeys;
    delete hints;
  }
};
}  // namespace

int channel_window_is_following() { return channels ? channels->is_following() : 1; }

void channel_window_set_following(int on)
{
  if (channels)
    channels->set_following(on);
}

void channel_window_clear_selection()
{
  if (channels)
    channels->clear_selection();
}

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
  mw->Bind(wxEVT_DESTROY, chat_panel_set{mw, channels, fkeys, hints});
}

// The text font in force, for the channel window's panes.
void chat_panels_apply_text_font()
{
  if (channels && text_font)
    channels->change_font(text_font);
}

// New themes or a new button font: the buttons are drawn again.
void chat_panels_regenerate()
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
