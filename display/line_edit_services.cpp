/*
 * Wraps the function pointers in typing_links: each wrapper calls its hook when set and otherwise
 * returns a fixed default or does nothing. CALL_OR and CALL_VOID cover the no-argument hooks, and
 * the rest test their pointer directly. The clipboard pair falls back on wxTheClipboard, reading
 * the primary selection and writing the normal clipboard.
 */
#include "line_edit_services.h"

#include <wx/clipbrd.h>
#include <wx/log.h>

zorv_typing_links typing_links = {};

// Evaluates to the hook's result, or to fallback when the hook is NULL; fallback is parenthesised
// so an expression argument keeps its meaning.
#define CALL_OR(hook, fallback) (typing_links.hook ? typing_links.hook() : (fallback))
// The do/while(0) wrapper makes the macro a single statement, so it can sit after an if that has
// an else.
#define CALL_VOID(hook) \
  do                    \
  {                     \
    if (typing_links.hook) \
      typing_links.hook(); \
  } while (0)

void typing_send_line(const char *line, int local_echo)
{
  // A NULL line is sent as an empty string; with no hook nothing is sent at all.
  if (typing_links.process_command_line)
    typing_links.process_command_line(line ? line : "", local_echo);
}

int typing_transfer_focus_main(wxWindow *from)
{
  return typing_links.transfer_focus_main ? typing_links.transfer_focus_main(from) : 0;
}

int typing_game_state() { return CALL_OR(game_state, 0); }
int typing_cmd_pushthrough() { return CALL_OR(cmd_pushthrough, 0); }
int typing_keypad_walking() { return CALL_OR(keypad_walking, 1); }
int typing_locking_scrollback_enable() { return CALL_OR(locking_scrollback_enable, 0); }
int typing_output_is_following() { return CALL_OR(output_is_following, 1); }
int typing_output_has_selection() { return CALL_OR(output_has_selection, 0); }
void typing_output_clear_selection() { CALL_VOID(output_clear_selection); }
void typing_lock_scrollback() { CALL_VOID(lock_scrollback); }
void typing_unlock_scrollback() { CALL_VOID(unlock_scrollback); }

void typing_unlock_if_locked()
{
  // Following output means no lock is held. With no hooks, following defaults to 1, so this does
  // nothing.
  if (!typing_output_is_following())
    typing_unlock_scrollback();
}

void typing_scroll_up(int lines)
{
  if (typing_links.scroll_up)
    typing_links.scroll_up(lines);
}

void typing_scroll_down(int lines)
{
  if (typing_links.scroll_down)
    typing_links.scroll_down(lines);
}

void typing_page_up() { CALL_VOID(page_up); }
void typing_page_down() { CALL_VOID(page_down); }
void typing_begin_system_message() { CALL_VOID(begin_system_message); }

void typing_say(const char *text)
{
  // NULL text is passed on as an empty string.
  if (typing_links.say)
    typing_links.say(text ? text : "");
}

int typing_channel_is_following() { return CALL_OR(channel_is_following, 1); }

void typing_channel_set_following(int on)
{
  if (typing_links.channel_set_following)
    typing_links.channel_set_following(on);
}

void typing_channel_clear_selection() { CALL_VOID(channel_clear_selection); }
void typing_send_break() { CALL_VOID(send_break); }
void typing_send_abort() { CALL_VOID(send_abort); }

void typing_run_action(int action, int argument)
{
  if (typing_links.run_action)
    typing_links.run_action(action, argument);
}

// Until the client's clipboard exchange is wired: the toolkit's clipboard,
// reading the primary selection.
int typing_get_clipboard_data(wxString *out)
{
  if (typing_links.get_clipboard_data)
    return typing_links.get_clipboard_data(out);
  // Returns 0 when out is NULL or the clipboard cannot be opened; *out is written only when data
  // was actually read.
  if (!out || !wxTheClipboard->Open())
    return 0;
  wxTheClipboard->UsePrimarySelection(true);
  wxTextDataObject data;
  int got = wxTheClipboard->GetData(data) ? 1 : 0;
  // The primary-selection flag is reset before Close, so later clipboard use reads the normal
  // clipboard again.
  wxTheClipboard->UsePrimarySelection(false);
  wxTheClipboard->Close();
  if (got)
    *out = data.GetText();
  return got;
}

void typing_set_clipboard_data(const wxString &text)
{
  if (typing_links.set_clipboard_data)
  {
    typing_links.set_clipboard_data(text);
    return;
  }
  // wxLogNull suppresses toolkit log messages from a failed Open or SetData for the rest of this
  // function.
  wxLogNull quiet;
  if (!wxTheClipboard->Open())
    return;
  // The clipboard takes ownership of the new data object.
  wxTheClipboard->SetData(new wxTextDataObject(text));
  wxTheClipboard->Close();
}
