// The channel window, function keys and hint buttons in the main window,
// and the tag receivers that drive them.
#include "chat_panels.h"

#include <memory>

#include <wx/window.h>

#include "ansi_display.h"
#include "channel_window.h"
#include "destroy_owned.h"
#include "fkey_manager.h"
#include "glyph_font.h"
#include "hint_buttons.h"
#include "main_layout.h"
#include "channel_divert.h"
#include "textctrl.h"

namespace
{
// The three panels are no windows of their own: they go with the main
// window that holds them, while their windows still exist. The main
// window's own part is already gone by then: only its base window is
// compared, none of its fields touched. Members go in the reverse order:
// the channel window first.
struct chat_panel_set
{
  std::unique_ptr<zorv_hint_buttons> hints;
  std::unique_ptr<zorv_fkey_manager> fkeys;
  std::unique_ptr<zorv_channel_window> channels;
};
}  // namespace

chat_panels::chat_panels(panel_peers &peers, wxWindow &parent, channel_divert &divert)
    : peers(peers),
      parent(parent),
      divert(divert),
      channel_window(nullptr),
      fkey_manager(nullptr),
      hint_buttons(nullptr)
{
}

void chat_panels::build()
{
  auto made = std::make_unique<chat_panel_set>();
  made->channels = std::make_unique<zorv_channel_window>(peers, &parent);
  made->fkeys = std::make_unique<zorv_fkey_manager>(peers, &parent);
  made->fkeys->set_width(zorv_fkey_manager::get_width(BOTTOM_ROW_HEIGHT));
  made->hints = std::make_unique<zorv_hint_buttons>(peers, &parent);
  made->hints->set_disconnected_defaults();
  channel_window = made->channels.get();
  fkey_manager = made->fkeys.get();
  hint_buttons = made->hints.get();
  keep_until_destroyed(parent, std::move(made));
}

// The text font in force, for the channel window's panes.
void chat_panels::chat_panels_apply_text_font()
{
  zorv_channel_window *channels = channel_window;
  if (channels && text_font)
    channels->change_font(text_font);
}

// New themes or a new button font: the buttons are drawn again.
void chat_panels::chat_panels_regenerate()
{
  zorv_channel_window *channels = channel_window;
  zorv_fkey_manager *fkeys = fkey_manager;
  zorv_hint_buttons *hints = hint_buttons;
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

namespace
{
// The tags that only hand their data to the buttons.
const panel_tag_row<chat_panels> chat_rows[] = {
    {"bclear", [](chat_panels &side, const char *, int) { side.clear_hint_buttons(); }},
};
}  // namespace

int chat_panels::panel_tag(const char *name, const char *data, int length)
{
  return run_panel_tag(chat_rows, *this, name, data, length);
}

int chat_panels::takes_tag(const char *name) { return find_panel_tag(chat_rows, name) != nullptr; }
void chat_panels::print_tags(FILE *out) { print_panel_tags(chat_rows, out); }

void chat_panels::hint_buttons_flash()
{
  zorv_hint_buttons *hints = hint_buttons;
  if (hints)
    hints->flash_buttons();
}

void chat_panels::clear_hint_buttons()
{
  zorv_hint_buttons *hints = hint_buttons;
  if (hints)
    hints->clear_buttons();
}

void chat_panels::hint_button(const char *name, const char *data)
{
  zorv_hint_buttons *hints = hint_buttons;
  if (hints)
    hints->setup_button(name, data);
}

void chat_panels::hint_buttons_set_disconnected_defaults()
{
  zorv_hint_buttons *hints = hint_buttons;
  if (hints)
    hints->set_disconnected_defaults();
}

void chat_panels::fkey_button(const char *name, const char *data)
{
  zorv_fkey_manager *fkeys = fkey_manager;
  if (fkeys)
    fkeys->setup_button(name, data);
}

void chat_panels::fkey_manager_set_active(int on)
{
  zorv_fkey_manager *fkeys = fkey_manager;
  if (fkeys)
    fkeys->set_active(on);
}

void chat_panels::start_channel_divert(const char *channel)
{
  zorv_channel_window *channels = channel_window;
  if (channels)
    channels->set_divert_channel(channel);
}

void chat_panels::stop_channel_divert()
{
  zorv_channel_window *channels = channel_window;
  if (channels)
    channels->clear_divert_channel();
}

void chat_panels::channel_text(const char *run, int length)
{
  zorv_channel_window *channels = channel_window;
  if (channels)
    channels->display_socket_data(run, length);
}

void chat_panels::channel_window_clear_changed_flags()
{
  zorv_channel_window *channels = channel_window;
  if (channels)
    channels->clear_changed_flags();
}

void chat_panels::channel_window_refresh_changed_panes()
{
  zorv_channel_window *channels = channel_window;
  if (channels)
    channels->refresh_changed_panes();
}

void chat_panels::channel_window_remove_all()
{
  zorv_channel_window *channels = channel_window;
  if (channels)
    channels->remove_all_channels();
  // With the channels gone there is nowhere to divert to: game text goes
  // back to the output until the next "chdiv".
  divert.set_channel_divert_active(0);
}

int chat_panels::channel_is_following() { return channel_window ? channel_window->is_following() : 1; }

void chat_panels::channel_set_following(int on)
{
  if (channel_window)
    channel_window->set_following(on);
}

void chat_panels::channel_clear_selection()
{
  if (channel_window)
    channel_window->clear_selection();
}
