// The program's own parts, acting on the pieces the window attached.
#include "client_parts.h"

#include "ansi_display.h"
#include "audio_output.h"
#include "file_commands.h"
#include "game_session.h"
#include "main_menus.h"
#include "output_window.h"
#include "panel_set.h"
#include "popup_manager.h"
#include "process_launch.h"
#include "saved_log.h"
#include "soundpack.h"
#include "status_bar.h"
#include "system_config.h"

// Until attach, every method needing these pointers does nothing or returns 0 or null.
void client_parts::attach(panel_set &window_panels, game_session &window_session, main_menus &window_menus)
{
  panels = &window_panels;
  session = &window_session;
  menus = &window_menus;
}

// detach returns to that state, so late calls after the window goes are ignored.
void client_parts::detach()
{
  panels = nullptr;
  session = nullptr;
  menus = nullptr;
}

// Both lookups give null before attach; each caller checks before use, calling the lookup again
// rather than keeping the result.
zorv_popup_manager *client_parts::popups() { return panels ? panels->status().popup_manager() : nullptr; }
zorv_status_bar *client_parts::status_bar() { return panels ? panels->status().status_bar() : nullptr; }

void client_parts::output_add_text(const char *text)
{
  zorv_ansi_display *d = panels ? panels->main_output() : nullptr;
  if (d)
    d->add_text(text);
}

void client_parts::output_begin_system_message()
{
  zorv_ansi_display *d = panels ? panels->main_output() : nullptr;
  if (!d)
    return;
  // Scrollback is released and colours reset, then a newline, so the message starts on a line of
  // its own.
  d->unlock_scrollback();
  d->reset_colors();
  d->add_text("\n");
}

void client_parts::output_redraw()
{
  zorv_ansi_display *d = panels ? panels->main_output() : nullptr;
  if (d)
    d->refresh_text();
}

int client_parts::output_has_partial_line()
{
  zorv_ansi_display *d = panels ? panels->main_output() : nullptr;
  // 0 when there is no display.
  return d ? d->has_partial_line() : 0;
}

void client_parts::output_flush_line()
{
  zorv_ansi_display *d = panels ? panels->main_output() : nullptr;
  if (d)
    d->flush_line();
}

int client_parts::output_save_log(const char *path)
{
  zorv_ansi_display *d = panels ? panels->main_output() : nullptr;
  // 0 without a display; otherwise save_log_file's result, writing HTML.
  return d ? save_log_file(d, path, SAVED_LOG_HTML) : 0;
}

// The argument is ignored; every tick goes to socket_tick.
void client_parts::connection_tick(int)
{
  if (session)
    session->socket_tick();
}

void client_parts::process_command_line(const char *line, int local_echo)
{
  // Lines from here are passed on marked as coming from the client.
  if (session)
    session->commands().process(line, local_echo, LINE_FROM_CLIENT);
}

void client_parts::verify_program_exit()
{
  if (menus)
    menus->file().verify_program_exit();
}

// The :: prefix is needed because an unqualified call inside the member would find the member of
// the same name.
int client_parts::save_system_config() { return ::save_system_config(); }
int client_parts::start_browser(const char *url) { return zorv_http_fork(url); }
int client_parts::start_audio() { return ::start_audio(); }
void client_parts::release_audio() { ::release_audio(); }
void client_parts::sound(const char *data) { soundpack_parse_audio_tag(data); }

void client_parts::save_popup_geometry()
{
  if (popups())
    popups()->save_window_geometry();
}

void client_parts::destroy_popup_windows()
{
  if (popups())
    popups()->destroy_all();
}

void client_parts::status_bar_ping_sample(int milliseconds)
{
  if (status_bar())
    status_bar()->add_ping_sample(milliseconds);
}

void client_parts::status_bar_refresh()
{
  if (status_bar())
    status_bar()->invalidate();
}
