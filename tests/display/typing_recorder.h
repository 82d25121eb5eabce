/*
 * Construction makes the recorder the current one and fills every typing_links entry with a lambda
 * that captures nothing: each lambda logs through add() or reads the recorder's fields through
 * current(). Tests drain the log with take(). Destruction empties the links and uninstalls the
 * recorder. Some calls change the fields that later queries read, so scroll locking, selection
 * clearing, channel following and the clipboard behave consistently within one test.
 */
#ifndef TESTS_DISPLAY_TYPING_RECORDER_H
#define TESTS_DISPLAY_TYPING_RECORDER_H

#include <string>
#include <vector>

#include "line_edit_services.h"

// Stands in for the main window behind the typing services: records every
// call as one text ("send:north:1", "page_up", "action:8:3") and answers
// the queries from its public fields. One recorder is installed at a time.
struct typing_recorder
{
  // Appended in call order by add(); take() hands the list over and empties it.
  std::vector<std::string> calls;
  int game_state = 0;
  int cmd_pushthrough = 0;
  // Queries start with keypad walking, output following and channel following on, and with no game
  // state, pushthrough, locking or selection.
  int keypad_walking = 1;
  int locking_scrollback_enable = 0;
  int output_following = 1;
  int output_selection = 0;
  int channel_following = 1;
  std::string clipboard;
  // When 0, get_clipboard_data reports failure and leaves its output untouched.
  int clipboard_ok = 1;

  typing_recorder()
  {
    // The newest recorder replaces any earlier one as the target of every lambda below.
    current() = this;
    // Resetting first leaves any entry not assigned below at its default value.
    typing_links = zorv_typing_links{};
    typing_links.process_command_line = [](const char *line, int echo) {
      add(std::string("send:") + line + ":" + std::to_string(echo));
    };
    typing_links.transfer_focus_main = [](wxWindow *) {
      add("focus");
      return 1;
    };
    typing_links.game_state = [] { return current()->game_state; };
    typing_links.cmd_pushthrough = [] { return current()->cmd_pushthrough; };
    typing_links.keypad_walking = [] { return current()->keypad_walking; };
    typing_links.locking_scrollback_enable = [] { return current()->locking_scrollback_enable; };
    typing_links.output_is_following = [] { return current()->output_following; };
    typing_links.output_has_selection = [] { return current()->output_selection; };
    typing_links.output_clear_selection = [] {
      add("output_clear_selection");
      // The selection is gone after clearing, so a later output_has_selection query answers 0.
      current()->output_selection = 0;
    };
    typing_links.lock_scrollback = [] {
      add("lock");
      // Locking and unlocking flip output_following, so output_is_following reflects the last
      // call.
      current()->output_following = 0;
    };
    typing_links.unlock_scrollback = [] {
      add("unlock");
      current()->output_following = 1;
    };
    typing_links.scroll_up = [](int n) { add("scroll_up:" + std::to_string(n)); };
    typing_links.scroll_down = [](int n) { add("scroll_down:" + std::to_string(n)); };
    typing_links.page_up = [] { add("page_up"); };
    typing_links.page_down = [] { add("page_down"); };
    typing_links.begin_system_message = [] { add("begin_system_message"); };
    typing_links.say = [](const char *text) { add(std::string("say:") + text); };
    typing_links.channel_is_following = [] { return current()->channel_following; };
    typing_links.channel_set_following = [](int on) {
      add("channel_following:" + std::to_string(on));
      current()->channel_following = on;
    };
    typing_links.channel_clear_selection = [] { add("channel_clear_selection"); };
    typing_links.send_break = [] { add("break"); };
    typing_links.send_abort = [] { add("abort"); };
    typing_links.run_action = [](int action, int argument) {
      add("action:" + std::to_string(action) + ":" + std::to_string(argument));
    };
    typing_links.get_clipboard_data = [](wxString *out) {
      if (!current()->clipboard_ok)
        return 0;
      *out = wxString::FromUTF8(current()->clipboard.c_str());
      // The text comes from the clipboard field, which set_clipboard_data fills, so a copy
      // followed by a paste gives back the same UTF-8 text.
      return 1;
    };
    typing_links.set_clipboard_data = [](const wxString &text) {
      add("copy:" + std::string(text.utf8_str()));
      current()->clipboard = std::string(text.utf8_str());
    };
  }
  ~typing_recorder()
  {
    // The links are emptied before current() is cleared, so no installed lambda can reach the null
    // instance through current().
    typing_links = zorv_typing_links{};
    current() = nullptr;
  }
  // Copying is deleted because the destructor empties the global links and current(). A copy going
  // away would uninstall the recorder that is still in use.
  typing_recorder(const typing_recorder &) = delete;
  typing_recorder &operator=(const typing_recorder &) = delete;

  std::vector<std::string> take()
  {
    std::vector<std::string> out;
    // Swapping returns everything recorded so far and leaves calls empty, so the next take() sees
    // only newer calls.
    out.swap(calls);
    return out;
  }
  static typing_recorder *&current()
  {
    // One function-local static holds the installed recorder; the lambdas can only reach it here
    // because they capture nothing.
    static typing_recorder *instance = nullptr;
    return instance;
  }
  static void add(const std::string &call)
  {
    // With no recorder installed, calls are dropped rather than recorded.
    if (current())
      current()->calls.push_back(call);
  }
};

#endif
