#ifndef TESTS_APP_GAME_RECORDERS_H
#define TESTS_APP_GAME_RECORDERS_H

// Recording stand-ins for what the game session, its tag dispatcher and its
// command entry ask of the window: every call is one line of a log the
// three share, so a test sees the order across them. The displays are
// handles the game side only compares and passes back: two slots here.
#include <string>
#include <vector>

#include "automap_panels.h"
#include "chat_panels.h"
#include "client_output.h"
#include "command_clock.h"
#include "command_game.h"
#include "channel_divert_flag.h"
#include "game_session.h"
#include "help_commands.h"
#include "session_peers.h"
#include "status_panels.h"
#include "system_config.h"
#include "tag_dispatcher.h"
#include "tag_receivers.h"
#include "vconfig.h"

struct game_log
{
  std::vector<std::string> lines;
  void add(const std::string &line) { lines.push_back(line); }
  // The lines since the last take, then forgotten.
  std::vector<std::string> take()
  {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }
};

// Two distinct display handles: the main output and a popup.
struct display_handles
{
  char main_slot = 0, popup_slot = 0;
  zorv_ansi_display *main() { return reinterpret_cast<zorv_ansi_display *>(&main_slot); }
  zorv_ansi_display *popup() { return reinterpret_cast<zorv_ansi_display *>(&popup_slot); }
  std::string name(zorv_ansi_display *d) { return d == main() ? "main" : d == popup() ? "popup" : "?"; }
};

// Every peer of the session and its command entry as one recorder: the
// main output, the input line, the chat side, the window, the Help menu
// and the clock. The chat side's part of a received piece (its panes'
// redraw) is counted, not logged: the main output's "piece begins" and
// "piece ends" mark the piece.
struct recording_peers final : client_output,
                                input_line_modes,
                                session_chat,
                                session_window,
                                command_help,
                                command_clock
{
  game_log &log;
  display_handles &displays;
  int echo_allowed = 1;
  int chat_pieces_begun = 0, chat_pieces_ended = 0;
  recording_peers(game_log &log, display_handles &displays) : log(log), displays(displays) {}
  // The peers as the session is given them.
  session_peers sides() { return session_peers{*this, *this, *this, *this}; }

  zorv_ansi_display *main_output() override { return displays.main(); }
  void say(const char *text) override { log.add(std::string("say ") + text); }
  void begin_system_message() override { log.add("system message"); }
  void redraw() override { log.add("redraw"); }
  void set_output_colors(int attribute, int color) override
  {
    log.add("colors " + std::to_string(attribute) + " " + std::to_string(color));
  }
  void reset_output_colors() override { log.add("reset colors"); }
  void clear_output() override { log.add("clear output"); }
  void fill_output() override { log.add("fill output"); }
  void unlock_scrollback() override { log.add("unlock scrollback"); }
  void begin_received_piece() override { log.add("piece begins"); }
  void end_received_piece() override { log.add("piece ends"); }
  int has_partial_line() override { return 0; }
  void flush_line() override { log.add("flush line"); }
  int save_log(const char *) override { return 0; }

  int input_line_echo_allowed() override { return echo_allowed; }
  void input_line_set_password_mode(int on) override { log.add(on ? "password on" : "password off"); }
  void input_line_select_history_set(int set) override { log.add("history " + std::to_string(set)); }
  void input_line_print_history() override { log.add("history"); }

  void clear_hint_buttons() override { log.add("clear hints"); }
  void start_channel_divert(const char *channel) override
  {
    log.add(channel ? std::string("channel divert ") + channel : std::string("end channel divert"));
  }
  void channel_window_clear_changed_flags() override { chat_pieces_begun++; }
  void channel_window_refresh_changed_panes() override { chat_pieces_ended++; }
  void channel_window_remove_all() override { log.add("clear channels"); }

  void bell() override { log.add("bell"); }
  void reset_game_panels() override { log.add("reset game panels"); }
  void show_disconnected_panels() override { log.add("disconnected panels"); }
  void show_keyboard_help() override { log.add("keyboard help"); }
  void show_version() override { log.add("version"); }
  void send_ping() override { log.add("ping"); }
  void system_shutdown_handler() override { log.add("shut down"); }
};

// Every side of the tags' receivers as one recorder.
struct recording_receivers final : display_tags,
                                   map_tags,
                                   status_tags,
                                   chat_tags,
                                   window_tags,
                                   sound_tags,
                                   ping_tags,
                                   config_tags,
                                   config_save_request
{
  game_log &log;
  display_handles &displays;
  // The popups find_popup knows, and whether the popup is held.
  std::string popup_name = "chat";
  int popup_held = 0;
  recording_receivers(game_log &log, display_handles &displays) : log(log), displays(displays) {}

  std::string d(zorv_ansi_display *display) { return displays.name(display); }
  // The sides as the dispatcher is given them.
  // output: the main output, where the dispatcher's own messages go.
  tag_receivers sides(client_output &output)
  {
    return tag_receivers{*this, output, *this, *this, *this, *this, *this, *this, *this, *this};
  }

  zorv_ansi_display *main_output() override { return displays.main(); }
  void text_to(zorv_ansi_display *display, const char *run, int length) override
  {
    log.add("text " + d(display) + " " + std::string(run, length));
  }
  void channel_text(const char *run, int length) override { log.add("channel text " + std::string(run, length)); }
  void reset_colors(zorv_ansi_display *display) override { log.add("reset colors " + d(display)); }
  void refresh(zorv_ansi_display *display) override { log.add("refresh " + d(display)); }
  void refresh_after_piece(zorv_ansi_display *display) override { log.add("refresh after piece " + d(display)); }
  zorv_ansi_display *find_popup(const char *name) override
  {
    return popup_name == name ? displays.popup() : nullptr;
  }
  void create_popup(const char *data) override { log.add(std::string("create popup ") + data); }
  void hold_and_clear(zorv_ansi_display *display) override
  {
    log.add("hold and clear " + d(display));
    popup_held = 1;
  }
  int is_held(zorv_ansi_display *) override { return popup_held; }
  void release_in_place(zorv_ansi_display *display) override
  {
    log.add("release in place " + d(display));
    popup_held = 0;
  }
  void release(zorv_ansi_display *display) override { log.add("release " + d(display)); }
  void follow_end(zorv_ansi_display *display) override { log.add("follow end " + d(display)); }
  void colorflash(zorv_ansi_display *display, const char *data) override
  {
    log.add("colorflash " + d(display) + " " + data);
  }
  void start_channel_divert(const char *channel) override { log.add(std::string("channel divert ") + channel); }
  void stop_channel_divert() override { log.add("channel undivert"); }
  void character_named(const char *name) override { log.add(std::string("character ") + name); }
  void show_playing_panels() override { log.add("playing panels"); }
  // A panel side's own row, named by the side whose table holds it.
  int panel_tag(const char *name, const char *data, int length) override
  {
    const char *side = automap_panels::takes_tag(name)  ? "map"
                       : status_panels::takes_tag(name) ? "status"
                       : chat_panels::takes_tag(name)   ? "chat"
                                                        : nullptr;
    if (!side)
      return 0;
    log.add(std::string(side) + " " + name + " " + std::string(data, length));
    return 1;
  }
  void combat(int on) override { log.add("combat " + std::to_string(on)); }
  void direction_buttons_enable(int on) override { log.add("direction buttons " + std::to_string(on)); }
  void exits(int mask) override { log.add("exits " + std::to_string(mask)); }
  void vitals_changed() override { log.add("vitals changed"); }
  void show_vitals_bar(int on) override { log.add("vitals bar " + std::to_string(on)); }
  void show_vitals_enemy(int on) override { log.add("vitals enemy " + std::to_string(on)); }
  void group_update(const char *data) override { log.add(std::string("group ") + data); }
  void hint_button(const char *name, const char *data) override
  {
    log.add(std::string("hint ") + name + " " + data);
  }
  void fkey_button(const char *name, const char *data) override
  {
    log.add(std::string("fkey ") + name + " " + data);
  }
  void sound(const char *data) override { log.add(std::string("sound ") + data); }
  void ping_reply() override { log.add("ping reply"); }
  void config_cmd_process(const char *data) override { log.add(std::string("config ") + data); }
  void request_config_save() override { log.add("identity changed"); }
};

// The game as the command entry sees it.
struct recording_game final : command_game
{
  game_log &log;
  int connected = 1, playing = 1, password = 0;
  explicit recording_game(game_log &log) : log(log) {}
  int is_connected() override { return connected; }
  int is_playing() override { return playing; }
  int game_password_mode() override { return password; }
  void send_line(const char *text) override { log.add(std::string("send ") + text); }
  void connect_to_server(int port) override { log.add("connect " + std::to_string(port)); }
  void disconnect(const char *reason) override { log.add(std::string("disconnect ") + reason); }
  void dispatch_tag(const char *name, const char *data, int length) override
  {
    log.add(std::string("tag ") + name + "=" + std::string(data, length));
  }
};

// A store of settings of the test's own with a fresh record in force (the
// settings the tags and the command entry read).
struct fresh_record
{
  zorv_system_config settings = fresh_system_config();
  VConfig record;
  fresh_record()
  {
    record.set_defaults();
    settings.current_char_cfg = &record;
  }
  settings_view view() const { return settings_view(settings); }
};

// A game session without a window: every interface it is given records
// into one log, in order.
struct recorded_game
{
  fresh_record record;
  game_log log;
  display_handles displays;
  recording_peers peers{log, displays};
  recording_receivers receivers{log, displays};
  zorv_vitals_values vitals{};
  channel_divert_flag divert;
  game_session session{peers.sides(), vitals, divert, record.view()};
  // Made after the session, whose routing state it is given, and given to it.
  settings_view settings = record.view();
  tag_dispatcher dispatcher{receivers.sides(peers), session, settings};
  recorded_game()
  {
    session.attach_tags(dispatcher);
    session.commands().attach(peers, peers);
  }
};

#endif
