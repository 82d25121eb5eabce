#ifndef APP_GAME_SESSION_H
#define APP_GAME_SESSION_H

#include <memory>

#include "clock_game.h"
#include "command_game.h"
#include "menu_game.h"
#include "panel_commands.h"
#include "routing_state.h"
#include "status_report_flag.h"
#include "command_line.h"
#include "remote_server_listener.h"
#include "session_peers.h"
#include "stream_parser.h"
#include "tag_dispatcher.h"

class remote_server;
class zorv_ansi_display;

// Game states.
#define GAME_STATE_NOT_LOGGED_IN 0
#define GAME_STATE_CREATING 1
#define GAME_STATE_PLAYING 2
#define GAME_STATE_LOGGING_OFF 3

// The main window's side of the game: the connection (its only owner), the
// stream parser's state, the game state, password mode, where received text
// goes, and the command entry. It listens to the connection it makes and to
// the stream parser; what it shows goes to the part that does it (its
// session_peers: the main output, the input line, the chat side, the
// window), the tags and text it finds to the tag dispatcher it is given.
// Owned by the main window; built without one by a test.
class game_session : public remote_server_listener,
                     public zorv_stream_sink,
                     public command_game,
                     public routing_state,
                     public status_report_flag,
                     public clock_game,
                     public menu_game,
                     public panel_commands
{
 public:
  // vitals: the figures the tags write and the vitals bar draws (the
  // assembly's, so the panels are made before the session). divert: whether
  // a channel diverts received text (also the assembly's, for the same
  // reason); a new connection clears it.
  // settings: the view the command entry reads.
  game_session(const session_peers &peers, zorv_vitals_values &vitals, channel_divert &divert,
               const settings_view &settings);
  // The dispatcher of what the parser finds. It is given the session as
  // its routing state and the parts that answer the tags, which are made
  // after the session and use it: so it comes last, and is given here
  // before the session starts (no text arrives before).
  void attach_tags(tag_dispatcher &tags) { dispatcher = &tags; }
  ~game_session() override;
  game_session(const game_session &) = delete;
  game_session &operator=(const game_session &) = delete;

  // ---- Start-up -------------------------------------------------------
  // Reads the program settings and makes the connection (named
  // "brenmoor", outgoing, no reconnect). Once, after the window's delayed
  // initialization.
  void start();

  // ---- The connection -------------------------------------------------
  // nullptr before start.
  remote_server *connection() { return link.get(); }
  int is_connected() override;
  void send_line(const char *text) override;
  void connect_to_server(int port) override;
  void disconnect(const char *reason) override;
  // A tag as if the game had sent it.
  void dispatch_tag(const char *name, const char *data, int length) override;
  // The program is ending: the connection closes in order (the TLS close
  // alert), without the messages and panel resets of a disconnect.
  void close_for_exit() override;
  void on_disconnected(const char *message);
  // The tick's step: the first connects, every one flushes what waits.
  void socket_tick() override;
  // The entry of a line the client makes itself (the clock's status report,
  // a panel's command): the command entry, as from the client.
  int client_line(const char *line, int local_echo) override;
  void reset_connection_state();
  void report_status(int status, const char *reason);
  // The bytes taken (stream_parse).
  int process_rx_text(const char *bytes, int length);

  // What the connection reports.
  int received_text(const char *bytes, int length) override;
  void connection_status(int status, const char *reason) override;
  void connection_closed(const char *reason) override;

  // What the stream parser finds in the received text.
  void stream_text(const char *run, int length) override;
  void stream_tag(const char *name, const char *data, int length) override;
  void stream_bell() override;
  void stream_password_mode(int on) override;
  // The main loop's pass has used its time.
  int stream_pause() override;

  // ---- Password mode --------------------------------------------------
  void enter_password_mode();
  void leave_password_mode() override;
  // 1 while the input line is in password mode (the game turned echo off).
  int game_password_mode() override;

  // ---- Game state and routing -----------------------------------------
  int game_state() const override { return state; }
  void set_game_state(int value) override { state = value; }
  int playing() const { return state == GAME_STATE_PLAYING; }
  int is_playing() override { return playing(); }
  int is_creating() override { return state == GAME_STATE_CREATING; }
  // The health, experience and enemy figures as the game last sent them:
  // the tag dispatcher writes them, the vitals bar draws them.
  zorv_vitals_values &vitals() override { return vitals_figures; }
  // The status report waits for the tick while playing.
  int status_report_pending() const override { return report_pending; }
  void set_status_report_pending(int value) override { report_pending = value; }
  // Received text goes to the channel window while a channel divert runs.
  int channel_divert_active() const override { return divert.channel_divert_active(); }
  void set_channel_divert_active(int value) override { divert.set_channel_divert_active(value); }
  // Where received text goes when no divert runs (a popup or the main
  // output); nullptr: the main output.
  zorv_ansi_display *output_target() const override { return target; }
  void set_output_target(zorv_ansi_display *display) override { target = display; }
  const zorv_rx_state &parser_state() const { return rx_state; }
  // 1 while a received piece is parsed: the main output's redraw waits for
  // the end of the piece (once, however many tags asked for it).
  int parsing() const override { return in_parse; }

  tag_dispatcher &tags() { return *dispatcher; }
  command_line &commands() { return entry; }

  // ---- The panels' command entry (panel_commands) ---------------------
  // The input line's typed line, a panel's own line (function keys, the
  // direction pad) and a line whose text came from the game (hint buttons).
  void send_typed_line(const char *line, int local_echo) override;
  void send_client_line(const char *line, int local_echo) override;
  void send_game_line(const char *line, int local_echo) override;
  void send_break() override { entry.send_break(); }
  void send_abort() override { entry.send_abort(); }
  // A line of the client's own (a menu's, a dialog's) through the command entry.

 private:
  session_peers peers;
  std::unique_ptr<remote_server> link;
  zorv_rx_state rx_state;
  int state;
  int report_pending;
  channel_divert &divert;
  int password_mode;
  int first_tick_done;
  int in_parse = 0;
  int settings_fresh;  // start-up read the settings file and no connect has used it yet
  zorv_vitals_values &vitals_figures;
  zorv_ansi_display *target;
  tag_dispatcher *dispatcher = nullptr;
  command_line entry;

  void say_colored(int bold_yellow, const char *text);
};

#endif
