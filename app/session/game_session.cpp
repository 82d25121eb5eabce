// The main window's side of the game connection: the session that owns the
// connection, connect and disconnect flows, status reports, the per-tick
// flush and received text into the stream parser.
#include "game_session.h"

#include <string.h>
#include <unistd.h>

#include "client_output.h"
#include "client_settings.h"
#include "config_dir.h"
#include "color_scheme.h"
#include "connect_failure.h"
#include "debug_log.h"
#include "main_loop.h"
#include "pass_budget.h"
#include "remote_server.h"
#include "stream_parser.h"
#include "system_config.h"
#include "tag_dispatcher.h"
#include "tag_receivers.h"

namespace
{
// The lines that follow a failed connect or login: where it went and why,
// and the file that holds the settings concerned. text gets them, one a
// line, each ending in a newline.
void failure_cause_lines(int status, const char *reason, const char *host, int port, zorv_text_buffer *text)
{
  zorv_text_buffer cause, line;
  connect_failure_cause(status, reason, &cause);
  connect_failure_line(host, port, cause.text(), &line);
  text->append(line.text());
  text->append("\n");
  const char *folder = zorv_client_get_config_directory();
  zorv_text_buffer path;
  path.append_format("%.3000s/%s", folder && folder[0] ? folder : ".", CLIENT_SETTINGS_FILE_NAME);
  // The program runs in its configuration folder, so the bare name is the
  // file it reads at start-up and before every later connect.
  if (access(CLIENT_SETTINGS_FILE_NAME, R_OK) != 0)
    text->append_format("No game server is configured: game_host and game_port are set in %s, which was not found.\n",
                        path.text());
  else if (connect_failure_is_refused_login(status, reason))
    text->append_format("The client account's password is account_password in %s.\n", path.text());
  if (connect_failure_is_untrusted_certificate(reason))
    text->append_format("To trust the server's certificate, name the file (PEM) of the authority that signed it "
                        "as tls_ca_file in %s.\n",
                        path.text());
}

}  // namespace

game_session::game_session(const session_peers &peers, zorv_vitals_values &vitals, channel_divert &divert,
                           const settings_view &settings)
    : peers(peers),
      state(GAME_STATE_NOT_LOGGED_IN),
      report_pending(0),
      divert(divert),
      password_mode(0),
      first_tick_done(0),
      settings_fresh(0),
      vitals_figures(vitals),
      target(nullptr),
      entry(*this, peers, settings)
{
  memset(&rx_state, 0, sizeof(rx_state));
  rx_state.state = RX_STATE_TEXT;
}

game_session::~game_session() = default;

void game_session::start()
{
  load_client_settings(CLIENT_SETTINGS_FILE_NAME, &client_settings);
  apply_client_settings(client_settings);
  settings_fresh = 1;
  if (link)
    return;
  link = std::make_unique<remote_server>(*this);
  link->set_name("brenmoor");
  link->set_port(0);
  link->set_outgoing(0);
}

int game_session::received_text(const char *bytes, int length) { return process_rx_text(bytes, length); }

void game_session::connection_status(int status, const char *reason) { report_status(status, reason); }

void game_session::connection_closed(const char *reason) { disconnect(reason); }

void game_session::stream_text(const char *run, int length) { tags().route_received_text(run, length); }

void game_session::stream_tag(const char *name, const char *data, int length)
{
  tags().process_tagged_data(name, data, length);
}

void game_session::dispatch_tag(const char *name, const char *data, int length)
{
  tags().process_tagged_data(name, data, length);
}

void game_session::stream_bell() { peers.window.bell(); }

int game_session::stream_pause() { return pass_budget_spent(); }

void game_session::stream_password_mode(int on)
{
  if (on)
    enter_password_mode();
  else
    leave_password_mode();
}

// The input line decides once it exists: its password mode is the one the
// player sees.
int game_session::game_password_mode() { return password_mode || !peers.input.input_line_echo_allowed(); }

void game_session::say_colored(int bold_yellow, const char *text)
{
  peers.output.set_output_colors(bold_yellow ? 1 : 0, bold_yellow ? ANSI_CODE_YELLOW : ANSI_CODE_WHITE);
  peers.output.say(text);
}

int game_session::is_connected() { return link && link->is_connected(); }

// A line leaves at once, so a key press reaches the game without waiting
// for the tick. Lines made while the pass hands on received text (answers
// to tags, the identification line) wait for the next tick's flush with
// the rest of that pass's output, so a flood of tags is not a flood of
// packets.
void game_session::send_line(const char *text)
{
  if (!link)
    return;
  link->write_line(text ? text : "");
  if (!zorv_server_main_in_pass())
    link->send_now();
}

void game_session::connect_to_server(int port)
{
  peers.chat.clear_hint_buttons();
  peers.output.begin_system_message();
  peers.output.say("\n");
  peers.output.say("Connecting to server...\n");
  if (!link)
    return;
  // A player who wrote or mended the settings file after start-up need not
  // restart: every connect but the first (which start-up has just read
  // for) reads it again.
  if (!settings_fresh)
  {
    load_client_settings(CLIENT_SETTINGS_FILE_NAME, &client_settings);
    apply_connection_settings(client_settings);
  }
  settings_fresh = 0;
  int chosen = port > 0 ? port : client_settings.game_port;
  int result =
      link->start_packet_connect(client_settings.game_host, chosen, client_settings.account_password);
  // A start that failed or was refused has had its status report; only a
  // failed lookup still needs telling.
  if (result == REMOTE_CONNECT_LOOKUP_FAILED)
  {
    zorv_text_buffer message;
    message.append("Unable to look up address for game server.\n");
    failure_cause_lines(CONNECTION_STATUS_FAILED, "no such host", client_settings.game_host, chosen, &message);
    // The disconnect message ends in a newline of its own.
    if (message.length() > 0 && message.text()[message.length() - 1] == '\n')
      message.truncate(message.length() - 1);
    disconnect(message.text());
    peers.output.redraw();
  }
}


void game_session::disconnect(const char *reason)
{
  if (link && link->connection() && is_connected())
    link->close_connection(reason);
  else
    on_disconnected(reason);
}

void game_session::close_for_exit()
{
  if (link)
    link->close_at_exit();
}

void game_session::reset_connection_state()
{
  stream_parser_reset(&rx_state, 1);
  // A divert never outlives its connection: the next session's text, its
  // login prompt first, goes to the output.
  divert.set_channel_divert_active(0);
  peers.chat.start_channel_divert(nullptr);
  if (link)
    link->clear_outgoing();
}

void game_session::on_disconnected(const char *message)
{
  reset_connection_state();
  peers.input.input_line_select_history_set(0);
  state = GAME_STATE_NOT_LOGGED_IN;
  vitals_values_reset(&vitals_figures);
  peers.window.reset_game_panels();
  say_colored(0, "\n");
  peers.output.say("\n");
  peers.output.say(message ? message : "");
  peers.output.say("\n");
  peers.output.say("\n");
  peers.output.say("To log in again, type '");
  say_colored(1, "connect");
  say_colored(0, "' or use the ");
  say_colored(1, "File / Connect");
  say_colored(0, " menu option.\n");
  peers.output.say("\n");
  peers.output.redraw();
  // No text may go on to a display that is about to be destroyed.
  target = peers.output.main_output();
  peers.window.show_disconnected_panels();
}

void game_session::socket_tick()
{
  if (!first_tick_done)
  {
    first_tick_done = 1;
    connect_to_server(0);
  }
  if (link)
    link->flush_outgoing();
}

int game_session::client_line(const char *line, int local_echo)
{
  return entry.process(line, local_echo, LINE_FROM_CLIENT);
}

void game_session::send_typed_line(const char *line, int local_echo)
{
  entry.process(line, local_echo, LINE_FROM_PLAYER);
}

void game_session::send_client_line(const char *line, int local_echo) { client_line(line, local_echo); }

void game_session::send_game_line(const char *line, int local_echo)
{
  entry.process(line, local_echo, LINE_FROM_GAME);
}

void game_session::report_status(int status, const char *reason)
{
  zorv_text_buffer cause;
  if ((status == CONNECTION_STATUS_FAILED || status == CONNECTION_STATUS_REJECTED) && link)
    failure_cause_lines(status, reason, link->verify_host(), link->port(), &cause);
  if (zorv_log_verbose())
    zorv_client_debug_log("game_session::report_status() got status %d.\n", status);
  switch (status)
  {
    case CONNECTION_STATUS_FAILED:
      if (zorv_log_verbose())
        zorv_client_debug_log("connect status failed\n");
      peers.output.say("Unable to connect to remote server.\n");
      if (connect_failure_blames_network(reason))
        peers.output.say("Please check your network connection.\n");
      peers.output.say(cause.text());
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
        peers.output.say("Unable to log in to the game server.\n");
      else
      {
        peers.output.say("Sorry, remote server appears to be broken.\n");
        peers.output.say("Please try again later.\n");
      }
      peers.output.say(cause.text());
      break;
    case CONNECTION_STATUS_CONFIRMED:
    {
      if (zorv_log_verbose())
        zorv_client_debug_log("connect status auth success\n");
      reset_connection_state();
      zorv_text_buffer line;
      line.append_format("%s %s %s", GAME_ACCOUNT_NAME, get_client_uuid(), CLIENT_VERSION_TEXT);
      send_line(line.text());
      peers.output.redraw();
      peers.input.input_line_select_history_set(1);
      break;
    }
    default:
      break;
  }
}

int game_session::process_rx_text(const char *bytes, int length)
{
  peers.output.begin_received_piece();
  peers.chat.channel_window_clear_changed_flags();
  in_parse = 1;
  int taken = stream_parse(&rx_state, bytes, length, *this);
  in_parse = 0;
  peers.output.end_received_piece();
  peers.chat.channel_window_refresh_changed_panes();
  return taken;
}

void game_session::enter_password_mode()
{
  password_mode = 1;
  peers.input.input_line_set_password_mode(1);
}

void game_session::leave_password_mode()
{
  password_mode = 0;
  peers.input.input_line_set_password_mode(0);
}

