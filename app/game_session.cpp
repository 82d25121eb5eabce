// The main window's side of the game connection: connect and disconnect
// flows, status reports, the per-tick flush, received text into the stream
// parser, and the hooks that join these to the main window.
#include "game_session.h"

#include <string.h>
#include <unistd.h>

#include <wx/utils.h>

#include "ansi_display.h"
#include "color_scheme.h"
#include "client_settings.h"
#include "config_dir.h"
#include "connect_failure.h"
#include "debug_log.h"
#include "main_loop.h"
#include "main_window.h"
#include "main_window_links.h"
#include "output_window.h"
#include "remote_server.h"
#include "stream_parser.h"
#include "system_config.h"
#include "tag_dispatcher.h"
#include "tag_receivers.h"

namespace
{
// The connection's reports, to the window that made it.
void rx_text_event(void *context, const char *bytes, int length)
{
  ((zorv_mw *)context)->socket_process_rx_text(bytes, length);
}

void status_event(void *context, int status, const char *reason)
{
  ((zorv_mw *)context)->socket_update_start_connection_status(status, reason);
}

void closed_event(void *context, const char *message) { ((zorv_mw *)context)->disconnect(message); }

void redraw_main_output(zorv_mw &mw)
{
  zorv_ansi_display *d = mw.main_display();
  if (d)
    d->refresh_text();
}

// Stream parser results for the main window.
void sink_text(void *context, const char *run, int length)
{
  ((zorv_mw *)context)->route_received_text(run, length);
}

void sink_tag(void *context, const char *name, const char *data, int length)
{
  ((zorv_mw *)context)->process_tagged_data(name, data, length);
}

void sink_bell(void *) { wxBell(); }

void sink_password_mode(void *context, int on)
{
  if (on)
    ((zorv_mw *)context)->enter_password_mode();
  else
    ((zorv_mw *)context)->leave_password_mode();
}

// The lines that follow a failed connect or login: where it went and why,
// and the file that holds the settings concerned. text gets them, one a
// line, each ending in a newline.
void failure_cause_lines(int status, const char *reason, const char *host, int port, zorv_text_buffer *text)
{
  zorv_text_buffer cause, line;
  connect_failure_cause(status, reason, &cause);
  connect_failure_line(host, port, cause.text, &line);
  text->append(line.text);
  text->append("\n");
  const char *folder = zorv_client_get_config_directory();
  zorv_text_buffer path;
  path.append_format("%.3000s/%s", folder && folder[0] ? folder : ".", CLIENT_SETTINGS_FILE_NAME);
  // The program runs in its configuration folder, so the bare name is the
  // file it read at start-up.
  if (access(CLIENT_SETTINGS_FILE_NAME, R_OK) != 0)
    text->append_format("No game server is configured: game_host and game_port are set in %s, which was not found.\n",
                        path.text);
  else if (connect_failure_is_refused_login(status, reason))
    text->append_format("The client account's password is account_password in %s.\n", path.text);
}

void say_colored(zorv_mw &mw, zorv_ansi_display *d, int bold_yellow, const char *text)
{
  if (d)
    d->set_color(bold_yellow ? 1 : 0, bold_yellow ? ANSI_CODE_YELLOW : ANSI_CODE_WHITE);
  mw.say(text);
}
}  // namespace

zorv_ansi_display *zorv_mw::main_display() { return dynamic_cast<zorv_ansi_display *>(main_output); }

// The input line decides once it exists: its password mode is the one the
// player sees.
int zorv_mw::game_password_mode() { return password_mode || !input_line_echo_allowed(); }

remote_server *remote_server_create(zorv_mw &mw)
{
  remote_server_events events = {&mw, rx_text_event, status_event, closed_event};
  remote_server *rs = new remote_server(events);
  rs->set_name("brenmoor");
  rs->port = 0;
  rs->flags &= ~REMOTE_SERVER_AUTO_RECONNECT;
  rs->flags |= REMOTE_SERVER_OUTGOING;
  return rs;
}

int zorv_mw::is_connected() { return game_connection && game_connection->is_connected(); }

// A line leaves at once, so a key press reaches the game without waiting
// for the tick. Lines made while the pass hands on received text (answers
// to tags, the identification line) wait for the next tick's flush with
// the rest of that pass's output, so a flood of tags is not a flood of
// packets.
void zorv_mw::send_line(const char *text)
{
  if (!game_connection)
    return;
  game_connection->write_line(text ? text : "");
  if (!zorv_server_main_in_pass())
    game_connection->send_now();
}

void zorv_mw::send_raw(const char *data, int length)
{
  if (game_connection)
    game_connection->write_raw_data(data, length);
}

void zorv_mw::connect_to_server(int port)
{
  hint_buttons_clear_all();
  begin_system_message();
  say("\n");
  say("Connecting to server...\n");
  if (!game_connection)
    return;
  int chosen = port > 0 ? port : client_settings.game_port;
  int result =
      game_connection->start_packet_connect(client_settings.game_host, chosen, client_settings.account_password);
  // A start that failed or was refused has had its status report; only a
  // failed lookup still needs telling.
  if (result == REMOTE_CONNECT_LOOKUP_FAILED)
  {
    zorv_text_buffer message;
    message.append("Unable to look up address for game server.\n");
    failure_cause_lines(CONNECTION_STATUS_FAILED, "no such host", client_settings.game_host, chosen, &message);
    // The disconnect message ends in a newline of its own.
    if (message.length > 0 && message.text[message.length - 1] == '\n')
      message.text[--message.length] = 0;
    disconnect(message.text);
    redraw_main_output(*this);
  }
}

// There is no connection without TLS; the word stays for the players who
// type it.
void zorv_mw::ssl_connect(int port) { connect_to_server(port); }

void zorv_mw::disconnect(const char *reason)
{
  if (game_connection && game_connection->connection && is_connected())
    game_connection->close_connection(reason);
  else
    on_disconnected(reason);
}

void zorv_mw::reset_connection_state()
{
  stream_parser_reset(&rx_state, 1);
  // A divert never outlives its connection: the next session's text, its
  // login prompt first, goes to the output.
  channel_divert_active = 0;
  channel_window_set_divert_channel(NULL);
  if (game_connection)
    game_connection->clear_outgoing();
}

void zorv_mw::on_disconnected(const char *message)
{
  reset_connection_state();
  input_line_select_history_set(0);
  game_state = GAME_STATE_NOT_LOGGED_IN;
  SetTitle("Brenmoor");
  show_automap();
  fkey_manager_set_active(0);
  status_bar_reset();
  vitals_values_reset(&vitals_values);
  vitals_bar_reset();
  vitals_bar_repaint();
  group_display_reset();
  zorv_ansi_display *d = main_display();
  say_colored(*this, d, 0, "\n");
  say("\n");
  say(message ? message : "");
  say("\n");
  say("\n");
  say("To log in again, type '");
  say_colored(*this, d, 1, "connect");
  say_colored(*this, d, 0, "' or use the ");
  say_colored(*this, d, 1, "File / Connect");
  say_colored(*this, d, 0, " menu option.\n");
  say("\n");
  redraw_main_output(*this);
  direction_buttons_enable_all(0);
  hint_buttons_clear_all();
  hint_buttons_set_disconnected_defaults();
  automap_clear();
  // No text may go on to a display that is about to be destroyed.
  output_target = d;
  parts.destroy_popup_windows(*this);
  layout_panels();
  Refresh(true);
}

void zorv_mw::socket_tick()
{
  if (!first_tick_done)
  {
    first_tick_done = 1;
    connect_to_server(0);
  }
  if (game_connection)
    game_connection->flush_outgoing();
}

void zorv_mw::socket_update_start_connection_status(int status, const char *reason)
{
  zorv_text_buffer cause;
  if ((status == CONNECTION_STATUS_FAILED || status == CONNECTION_STATUS_REJECTED) && game_connection)
    failure_cause_lines(status, reason, game_connection->verify_host, game_connection->port, &cause);
  if (zorv_log_verbose())
    zorv_client_debug_log("zorv_mw::socket_update_start_connection_status() got status %d.\n", status);
  switch (status)
  {
    case CONNECTION_STATUS_FAILED:
      if (zorv_log_verbose())
        zorv_client_debug_log("connect status failed\n");
      say("Unable to connect to remote server.\n");
      if (connect_failure_blames_network(reason))
        say("Please check your network connection.\n");
      say(cause.text);
      break;
    case CONNECTION_STATUS_AUTHORIZING:
      if (zorv_log_verbose())
        zorv_client_debug_log("connect status success\n");
      break;
    case CONNECTION_STATUS_REJECTED:
      if (zorv_log_verbose())
        zorv_client_debug_log("connect status auth failed\n");
      // A login turned down is the account's password, not a broken server.
      if (connect_failure_is_refused_login(status, reason))
        say("Unable to log in to the game server.\n");
      else
      {
        say("Sorry, remote server appears to be broken.\n");
        say("Please try again later.\n");
      }
      say(cause.text);
      break;
    case CONNECTION_STATUS_CONFIRMED:
    {
      if (zorv_log_verbose())
        zorv_client_debug_log("connect status auth success\n");
      reset_connection_state();
      zorv_text_buffer line;
      line.append_format("%s %s %s", GAME_ACCOUNT_NAME, get_client_uuid(), CLIENT_VERSION_TEXT);
      send_line(line.text);
      redraw_main_output(*this);
      input_line_select_history_set(1);
      break;
    }
    default:
      break;
  }
}

void zorv_mw::socket_process_rx_text(const char *bytes, int length)
{
  zorv_ansi_display *d = main_display();
  if (d)
    d->text.text_pending_refresh = 0;
  channel_window_clear_changed_flags();
  zorv_stream_sink sink = {this, sink_text, sink_tag, sink_bell, sink_password_mode};
  stream_parse(&rx_state, bytes, length, sink);
  d = main_display();
  if (d && d->text.text_pending_refresh)
    d->refresh_text();
  channel_window_refresh_changed_panes();
}

void zorv_mw::enter_password_mode()
{
  password_mode = 1;
  input_line_set_password_mode(1);
}

void zorv_mw::leave_password_mode()
{
  password_mode = 0;
  input_line_set_password_mode(0);
}

namespace
{
// The main window places the main output as a plain window; its back
// buffer follows the new size here.
void main_output_sized(wxSizeEvent &event)
{
  static int inside = 0;
  zorv_output_window *output = dynamic_cast<zorv_output_window *>((wxWindow *)event.GetEventObject());
  if (!output || inside)
    return;
  inside = 1;
  wxSize size = event.GetSize();
  output->set_size(size.GetWidth(), size.GetHeight());
  inside = 0;
}

void make_main_output(zorv_mw &mw)
{
  if (mw.main_output)
    return;
  zorv_output_window *output = new zorv_output_window(mw.host, &mw, wxID_ANY, "main output window");
  output->Bind(wxEVT_SIZE, main_output_sized);
  mw.main_output = output;
  mw.output_target = output;
}
}  // namespace

void game_session_attach(zorv_mw &mw)
{
  load_client_settings(CLIENT_SETTINGS_FILE_NAME, &client_settings);
  apply_client_settings(client_settings);
  make_main_output(mw);
  if (!mw.output_target)
    mw.output_target = mw.main_display();
  if (!mw.game_connection)
    mw.game_connection = remote_server_create(mw);
  mw.layout_panels();
  mw.Refresh(true);
}
