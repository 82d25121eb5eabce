#ifndef TESTS_SUPPORT_TYPING_RECORDER_H
#define TESTS_SUPPORT_TYPING_RECORDER_H

#include <string>
#include <vector>

#include "line_edit_services.h"
#include "panel_host_defaults.h"

// Stands in for the main window as the host a test passes to the panels it
// builds: records every call as one text ("send:north:1", "page_up",
// "action:8:3") and answers the queries from its public fields. The
// function keys' and hint buttons' lines go to panel_lines ("client:f05:0",
// "game:look:1") when it is set. Other stand-ins of a test record into the
// recorder alive (add), so their calls and the host's come out in order.
struct typing_recorder final : panel_host_defaults
{
  std::vector<std::string> calls;
  std::vector<std::string> *panel_lines = nullptr;
  int game_state_value = 0;
  int cmd_pushthrough_value = 0;
  int keypad_walking_value = 1;
  int locking_scrollback_value = 0;
  int url_hotlinking_value = 1;
  int compact_mode_value = 0;
  int output_following = 1;
  int output_selection = 0;
  int channel_following = 1;
  std::string clipboard;
  int clipboard_ok = 1;

  // The settings it does not answer itself read 0.
  typing_recorder() : panel_host_defaults(panel_settings{}) { current() = this; }
  ~typing_recorder() override { current() = nullptr; }
  typing_recorder(const typing_recorder &) = delete;
  typing_recorder &operator=(const typing_recorder &) = delete;

  std::vector<std::string> take()
  {
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }
  static typing_recorder *&current()
  {
    static typing_recorder *instance = nullptr;
    return instance;
  }
  static void add(const std::string &call)
  {
    if (current())
      current()->calls.push_back(call);
  }

  void send_typed_line(const char *line, int echo) override
  {
    add(std::string("send:") + line + ":" + std::to_string(echo));
  }
  void send_client_line(const char *line, int echo) override { panel_line("client", line, echo); }
  void send_game_line(const char *line, int echo) override { panel_line("game", line, echo); }
  int transfer_focus_main(wxWindow *) override
  {
    add("focus");
    return 1;
  }
  int game_state() const override { return game_state_value; }
  int url_hotlinking() override { return url_hotlinking_value; }
  int compact_mode() override { return compact_mode_value; }
  int cmd_pushthrough() override { return cmd_pushthrough_value; }
  int keypad_walking() override { return keypad_walking_value; }
  int locking_scrollback_enable() override { return locking_scrollback_value; }
  int output_is_following() override { return output_following; }
  int output_has_selection() override { return output_selection; }
  void output_clear_selection() override
  {
    add("output_clear_selection");
    output_selection = 0;
  }
  void lock_scrollback() override
  {
    add("lock");
    output_following = 0;
  }
  void unlock_scrollback() override
  {
    add("unlock");
    output_following = 1;
  }
  void scroll_up(int n) override { add("scroll_up:" + std::to_string(n)); }
  void scroll_down(int n) override { add("scroll_down:" + std::to_string(n)); }
  void page_up() override { add("page_up"); }
  void page_down() override { add("page_down"); }
  void begin_system_message() override { add("begin_system_message"); }
  void say(const char *text) override { add(std::string("say:") + text); }
  int channel_is_following() override { return channel_following; }
  void channel_set_following(int on) override
  {
    add("channel_following:" + std::to_string(on));
    channel_following = on;
  }
  void channel_clear_selection() override { add("channel_clear_selection"); }
  void send_break() override { add("break"); }
  void send_abort() override { add("abort"); }
  void run_key_action(int action, int argument) override
  {
    add("action:" + std::to_string(action) + ":" + std::to_string(argument));
  }
  int get_clipboard_data(wxString *out) override
  {
    if (!clipboard_ok)
      return 0;
    *out = wxString::FromUTF8(clipboard.c_str());
    return 1;
  }
  void set_clipboard_data(const wxString &text) override
  {
    add("copy:" + std::string(text.utf8_str()));
    clipboard = std::string(text.utf8_str());
  }

 private:
  void panel_line(const char *kind, const char *line, int echo)
  {
    std::string text = std::string(kind) + ":" + line + ":" + std::to_string(echo);
    if (panel_lines)
      panel_lines->push_back(text);
    else
      add(text);
  }
};

#endif
