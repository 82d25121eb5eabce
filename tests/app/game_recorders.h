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
#include "command_game.h"
#include "command_screen.h"
#include "game_session.h"
#include "session_host.h"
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

struct recording_session_host final : session_host
{
  game_log &log;
  display_handles &displays;
  int echo_allowed = 1;
  recording_session_host(game_log &log, display_handles &displays) : log(log), displays(displays) {}

  void begin_system_message() override { log.add("system message"); }
  void say(const char *text) override { log.add(std::string("say ") + text); }
  void set_message_color(int bold_yellow) override { log.add(bold_yellow ? "color yellow" : "color white"); }
  void refresh_main_output() override { log.add("refresh main"); }
  zorv_ansi_display *main_output() override { return displays.main(); }
  void begin_received_piece() override { log.add("piece begins"); }
  void end_received_piece() override { log.add("piece ends"); }
  void bell() override { log.add("bell"); }
  int input_echo_allowed() override { return echo_allowed; }
  void set_input_password_mode(int on) override { log.add(on ? "password on" : "password off"); }
  void select_history_set(int set) override { log.add("history " + std::to_string(set)); }
  void clear_hint_buttons() override { log.add("clear hints"); }
  void end_channel_divert() override { log.add("end channel divert"); }
  void reset_game_panels() override { log.add("reset game panels"); }
  void show_disconnected_panels() override { log.add("disconnected panels"); }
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
  tag_receivers sides() { return tag_receivers{*this, *this, *this, *this, *this, *this, *this, *this, *this}; }

  zorv_ansi_display *main_output() override { return displays.main(); }
  void text_to(zorv_ansi_display *display, const char *run, int length) override
  {
    log.add("text " + d(display) + " " + std::string(run, length));
  }
  void channel_text(const char *run, int length) override { log.add("channel text " + std::string(run, length)); }
  void say(const char *text) override { log.add(std::string("say ") + text); }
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

struct recording_screen final : command_screen
{
  game_log &log;
  explicit recording_screen(game_log &log) : log(log) {}
  void begin_system_message() override { log.add("system message"); }
  void say(const char *text) override { log.add(std::string("say ") + text); }
  void redraw_output() override { log.add("redraw"); }
  void reset_colors() override { log.add("reset colors"); }
  void set_colors(int attribute, int color) override
  {
    log.add("colors " + std::to_string(attribute) + " " + std::to_string(color));
  }
  void clear_output() override { log.add("clear output"); }
  void fill_output() override { log.add("fill output"); }
  void unlock_scrollback() override { log.add("unlock scrollback"); }
  void clear_channel_windows() override { log.add("clear channels"); }
  void show_keyboard_help() override { log.add("keyboard help"); }
  void show_version() override { log.add("version"); }
  void print_history() override { log.add("history"); }
  void send_ping() override { log.add("ping"); }
  void shut_down() override { log.add("shut down"); }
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

// A fresh record in force for the test's life (the settings the tags and
// the command entry read), none after it.
struct fresh_record
{
  VConfig record;
  fresh_record()
  {
    reset_system_config();
    record.set_defaults();
    system_config.current_char_cfg = &record;
  }
  ~fresh_record()
  {
    system_config.current_char_cfg = nullptr;
    reset_system_config();
  }
};

// A game session without a window: every interface it is given records
// into one log, in order.
struct recorded_game
{
  fresh_record record;
  game_log log;
  display_handles displays;
  recording_session_host host{log, displays};
  recording_receivers receivers{log, displays};
  recording_screen screen{log};
  game_session session{host, dispatcher, screen};
  // Made after the session, whose routing state it is given.
  settings_view settings;
  tag_dispatcher dispatcher{receivers.sides(), session, settings};
};

#endif
