#include "line_edit.h"

#include "debug_log.h"
#include "glyph_font.h"
#include "panel_peers.h"
#include "primary_selection_export.h"
#include "text_buffer.h"
#include "text_conversion.h"

#define HISTORY_PRINT_MAX 19

wxBEGIN_EVENT_TABLE(zorv_line_edit, wxTextCtrl)
  EVT_KEY_DOWN(zorv_line_edit::key_down_handler)
  EVT_KEY_UP(zorv_line_edit::key_up_handler)
  EVT_MOUSEWHEEL(zorv_line_edit::mouse_wheel_handler)
  EVT_MIDDLE_DOWN(zorv_line_edit::middle_click_handler)
  EVT_TEXT_PASTE(wxID_ANY, zorv_line_edit::pasteEvent)
  EVT_TEXT_COPY(wxID_ANY, zorv_line_edit::copy_event)
  EVT_TEXT_CUT(wxID_ANY, zorv_line_edit::copy_event)
wxEND_EVENT_TABLE()

zorv_line_edit::zorv_line_edit(panel_peers &peers, wxWindow *parent, const wxString &name)
    : wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxBORDER_NONE | wxTE_MULTILINE | wxTE_RICH | wxTE_PROCESS_ENTER | wxTE_NOHIDESEL,
                 wxDefaultValidator, name),
      peer_links(peers),
      password_mode(0),
      wheel_accumulator(0),
      primary_export_stopped(0)
{
  line_key_state_init(&keys);
}

// The toolkit drops the offer itself when the control goes away: it must
// find it where it put it.
zorv_line_edit::~zorv_line_edit()
{
  if (primary_export_stopped)
    restore_primary_selection_export(this);
}

static wxString to_wx(const char *text) { return wxString::FromUTF8(text ? text : ""); }

static void to_ascii(const wxString &text, zorv_text_buffer *out)
{
  out->clear();
  wx_string_to_ascii(text, out);
}

void zorv_line_edit::submit_line()
{
  zorv_text_buffer line;
  to_ascii(GetValue(), &line);
  if (line.length() > 0)
    store_history_line(line.text());
  // A password never stays in the line, whatever the setting says.
  kept_line.clear();
  int keep = peer_links.commands->game_state() == 2 && peer_links.settings->cmd_pushthrough() && !password_mode;
  wxString typed = GetValue();
  // The line leaves before the entry is cleared or selected: either one
  // makes the toolkit take or drop the X selection, several round trips to
  // the X server that the game need not wait for.
  peer_links.commands->send_typed_line(line.text(), 1);
  if (keep)
  {
    kept_line = typed;
    SetSelection(-1, -1);
  }
  else
    clear_line();
  apply_colors();
}

void zorv_line_edit::history_store(const char *line) { sent_lines.store(line); }

void zorv_line_edit::store_history_line(const char *line)
{
  if (!password_mode)
    history_store(line);
}

wxString zorv_line_edit::keepable_text() const { return password_mode ? wxString() : GetValue(); }

// The edited line waits in slot 1 as it stands (UTF-8, line breaks kept):
// only sent lines are reduced to 7 bits.
static void to_kept(const wxString &text, zorv_text_buffer *out)
{
  out->clear();
  wxScopedCharBuffer utf8 = text.utf8_str();
  out->append(utf8.data() ? utf8.data() : "");
}

void zorv_line_edit::show_history_text(const char *text)
{
  Clear();
  apply_colors();
  WriteText(to_wx(text));
  SetInsertionPointEnd();
  apply_colors();
}

void zorv_line_edit::history_up()
{
  long caret = GetInsertionPoint();
  if (caret != GetLastPosition())
  {
    SetInsertionPoint(caret_previous_line(GetValue(), caret));
    return;
  }
  zorv_text_buffer edited;
  to_kept(keepable_text(), &edited);
  const char *show = nullptr;
  if (sent_lines.up(edited.text(), &show))
    show_history_text(show);
}

void zorv_line_edit::history_down()
{
  long caret = GetInsertionPoint();
  if (caret != GetLastPosition())
  {
    SetInsertionPoint(caret_next_line(GetValue(), caret));
    return;
  }
  zorv_text_buffer edited;
  to_kept(keepable_text(), &edited);
  const char *show = nullptr;
  int result = sent_lines.down(edited.text(), &show);
  if (result == 2)
    clear_line();
  else if (result == 1)
    show_history_text(show);
}

void zorv_line_edit::select_history_set(int n) { sent_lines.select_set(n); }

void zorv_line_edit::print_history()
{
  peer_links.output->begin_system_message();
  peer_links.output->say("\nRecent Command History:");
  for (int i = HISTORY_PRINT_MAX; i >= 1; i--)
  {
    const char *entry = sent_lines.entry(i);
    if (!entry)
      continue;
    zorv_text_buffer line;
    line.append_format("\n%2d - ", i);
    line.append(entry);
    peer_links.output->say(line.text());
  }
  peer_links.output->say("\n");
}

void zorv_line_edit::enter_password_mode()
{
  // Hidden text must not reach a middle click through a mouse selection.
  if (!password_mode)
    primary_export_stopped = stop_primary_selection_export(this);
  // A sent line kept in the line (Select Last Command) waits to be typed
  // over, but its selection does not survive the switch: it goes now, or
  // the password would be typed in front of it.
  if (!password_mode && !kept_line.empty() && GetValue() == kept_line)
    clear_line();
  kept_line.clear();
  password_mode = 1;
  apply_colors();
}

// Black on black for everything in the line and everything that comes into
// it, typed, recalled or pasted, until the game turns echo back on.
void zorv_line_edit::set_password_colors()
{
  SetBackgroundColour(*wxBLACK);
  SetForegroundColour(*wxBLACK);
  wxTextAttr hidden(*wxBLACK, *wxBLACK);
  long last = GetLastPosition();
  if (last > 0)
    SetStyle(0, last, hidden);
  SetDefaultStyle(hidden);
}

void zorv_line_edit::apply_colors()
{
  if (password_mode)
    set_password_colors();
  else
    set_normal_colors();
}

void zorv_line_edit::leave_password_mode()
{
  set_normal_colors();
  if (primary_export_stopped)
    restore_primary_selection_export(this);
  primary_export_stopped = 0;
  password_mode = 0;
}

void zorv_line_edit::set_normal_colors()
{
  SetBackgroundColour(*wxBLACK);
  SetForegroundColour(*wxWHITE);
  if (text_font)
    SetDefaultStyle(wxTextAttr(*wxWHITE, *wxBLACK, *text_font));
  else
    SetDefaultStyle(wxTextAttr(*wxWHITE, *wxBLACK));
}

void zorv_line_edit::apply_font()
{
  apply_colors();
  if (text_font)
    SetFont(*text_font);
  apply_colors();
}

void zorv_line_edit::manual_clipboard_paste()
{
  if (zorv_get_log_level() > 1)
    zorv_client_debug_log("zorv_line_edit::manual_clipboard_paste()\n");
  wxString text;
  if (!peer_links.window->get_clipboard_data(&text))
    return;
  zorv_text_buffer ascii;
  to_ascii(text, &ascii);
  long from = 0, to = 0;
  GetSelection(&from, &to);
  if (from == to)
    WriteText(to_wx(ascii.text()));
  else
    Replace(from, to, to_wx(ascii.text()));
  if (password_mode)
    set_password_colors();
}

void zorv_line_edit::paste_at(long position)
{
  if (zorv_get_log_level() > 1)
    zorv_client_debug_log("zorv_line_edit::paste_at(%ld)\n", position);
  // Read before the caret moves: moving it drops a selection made in this
  // line, and with it the primary selection that holds the text.
  wxString text;
  if (!peer_links.window->get_clipboard_data(&text))
    return;
  zorv_text_buffer ascii;
  to_ascii(text, &ascii);
  long last = GetLastPosition();
  SetInsertionPoint(position >= 0 && position <= last ? position : last);
  WriteText(to_wx(ascii.text()));
  if (password_mode)
    set_password_colors();
}

void zorv_line_edit::clear_line() { Clear(); }

void zorv_line_edit::copy_selection()
{
  if (password_mode)
    return;
  peer_links.window->set_clipboard_data(GetStringSelection());
}

void zorv_line_edit::drop_selection(int caret)
{
  long position = caret == 0 ? 0 : caret > 0 ? GetLastPosition() : GetInsertionPoint();
  SetSelection(position, position);
  SetInsertionPoint(position);
}

void zorv_line_edit::key_down_handler(wxKeyEvent &event)
{
  long from = 0, to = 0;
  GetSelection(&from, &to);
  long last = GetLastPosition();
  line_key_input key;
  key.code = event.GetKeyCode();
  key.ctrl = event.ControlDown() ? 1 : 0;
  key.shift = event.ShiftDown() ? 1 : 0;
  key.alt = event.AltDown() ? 1 : 0;
  key.meta = event.MetaDown() ? 1 : 0;
  key.text_empty = last == 0;
  key.whole_line_selected = last > 0 && from == 0 && to == last;
  key.has_selection = from != to;
  key.password_mode = password_mode;
  if (!press_key(key))
    event.Skip();
}

void zorv_line_edit::key_up_handler(wxKeyEvent &event)
{
  release_keys();
  event.Skip();
}

void zorv_line_edit::mouse_wheel_handler(wxMouseEvent &event)
{
  if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
    return;
  line_edit_wheel(peer_links, &wheel_accumulator, event.GetWheelRotation(), event.GetWheelDelta());
}

// The desktop's middle click pastes the primary selection where the
// pointer is; the toolkit's own paste of it would keep the text as it
// came, so the click is taken here and goes the way of every paste.
void zorv_line_edit::middle_click_handler(wxMouseEvent &event)
{
  long position = -1;
  if (HitTest(event.GetPosition(), &position) == wxTE_HT_UNKNOWN)
    position = -1;
  SetFocus();
  paste_at(position);
}

void zorv_line_edit::pasteEvent(wxClipboardTextEvent &event)
{
  (void)event;
  if (zorv_get_log_level() > 1)
    zorv_client_debug_log("zorv_line_edit::pasteEvent()\n");
  manual_clipboard_paste();
}

void zorv_line_edit::copy_event(wxClipboardTextEvent &event)
{
  if (!password_mode)
    event.Skip();
}
