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
// The three panels are no windows of their own: they go with the main
// window that holds them, while their windows still exist. The main
// window's own part is already gone by then: only its base window is
// compared, none of its fields touched.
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
    delete channels;
    delete fkeys;
    delete hints;
  }
};
}  // namespace

zorv_channel_window *zorv_mw::the_channel_window() { return dynamic_cast<zorv_channel_window *>(channel_window); }
zorv_fkey_manager *zorv_mw::the_fkey_manager() { return dynamic_cast<zorv_fkey_manager *>(fkey_manager); }
zorv_hint_buttons *zorv_mw::the_hint_buttons() { return dynamic_cast<zorv_hint_buttons *>(hint_buttons); }

void attach_chat_panels(zorv_mw &mw)
{
  zorv_channel_window *channels = new zorv_channel_window(mw.host, &mw);
  zorv_fkey_manager *fkeys = new zorv_fkey_manager(mw.host, &mw);
  fkeys->w = zorv_fkey_manager::get_width(BOTTOM_ROW_HEIGHT);
  zorv_hint_buttons *hints = new zorv_hint_buttons(mw.host, &mw);
  hints->set_disconnected_defaults();
  mw.channel_window = channels;
  mw.fkey_manager = fkeys;
  mw.hint_buttons = hints;
  mw.Bind(wxEVT_DESTROY, chat_panel_set{&mw, channels, fkeys, hints});
}

// The text font in force, for the channel window's panes.
void zorv_mw::chat_panels_apply_text_font()
{
  zorv_channel_window *channels = the_channel_window();
  if (channels && text_font)
    channels->change_font(text_font);
}

// New themes or a new button font: the buttons are drawn again.
void zorv_mw::chat_panels_regenerate()
{
  zorv_channel_window *channels = the_channel_window();
  zorv_fkey_manager *fkeys = the_fkey_manager();
  zorv_hint_buttons *hints = the_hint_buttons();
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

void zorv_mw::hint_buttons_flash()
{
  zorv_hint_buttons *hints = the_hint_buttons();
  if (hints)
    hints->flash_buttons();
}

void zorv_mw::hint_buttons_clear_all()
{
  zorv_hint_buttons *hints = the_hint_buttons();
  if (hints)
    hints->clear_buttons();
}

void zorv_mw::hint_buttons_setup_button(const char *name, const char *data)
{
  zorv_hint_buttons *hints = the_hint_buttons();
  if (hints)
    hints->setup_button(name, data);
}

void zorv_mw::hint_buttons_set_disconnected_defaults()
{
  zorv_hint_buttons *hints = the_hint_buttons();
  if (hints)
    hints->set_disconnected_defaults();
}

void zorv_mw::fkey_manager_setup_button(const char *name, const char *data)
{
  zorv_fkey_manager *fkeys = the_fkey_manager();
  if (fkeys)
    fkeys->setup_button(name, data);
}

void zorv_mw::fkey_manager_set_active(int on)
{
  zorv_fkey_manager *fkeys = the_fkey_manager();
  if (fkeys)
    fkeys->set_active(on);
}

void zorv_mw::channel_window_set_divert_channel(const char *name)
{
  zorv_channel_window *channels = the_channel_window();
  if (channels)
    channels->set_divert_channel(name);
}

void zorv_mw::channel_window_stop_divert()
{
  zorv_channel_window *channels = the_channel_window();
  if (channels)
    channels->clear_divert_channel();
}

void zorv_mw::channel_window_process_text(const char *run, int length)
{
  zorv_channel_window *channels = the_channel_window();
  if (channels)
    channels->display_socket_data(run, length);
}

void zorv_mw::channel_window_clear_changed_flags()
{
  zorv_channel_window *channels = the_channel_window();
  if (channels)
    channels->clear_changed_flags();
}

void zorv_mw::channel_window_refresh_changed_panes()
{
  zorv_channel_window *channels = the_channel_window();
  if (channels)
    channels->refresh_changed_panes();
}

void zorv_mw::channel_window_remove_all()
{
  zorv_channel_window *channels = the_channel_window();
  if (channels)
    channels->remove_all_channels();
  // With the channels gone there is nowhere to divert to: game text goes
  // back to the output until the next "chdiv".
  game.set_channel_divert_active(0);
}

void textctrl_parse_colorflash(zorv_ansi_display *display, const char *data)
{
  if (display)
    display->textctrl->parse_colorflash(data);
}
