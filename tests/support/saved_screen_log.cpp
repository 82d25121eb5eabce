/*
 * Turns the program's saved HTML log into plain text and waits on it. screen_text fetches the log
 * through the session's probe and strips it, and screen_holding polls that until a wanted string
 * appears. open_save_logfile_dialog drives the File menu to the save dialog.
 */
#include "saved_screen_log.h"

#include "program_session.h"
#include "test_helpers.h"

std::string saved_log_text(const std::string &html)
{
  size_t start = html.find("<tt>");
  size_t end = html.rfind("</tt>");
  if (start == std::string::npos || end == std::string::npos || end < start)
    return "";
  std::string out;
  // Starts just past the four characters of "<tt>"; e.g. "<tt>a&lt;<b>c</b></tt>" gives "a<c", the
  // tags dropped and the escape undone.
  for (size_t i = start + 4; i < end; i++)
  {
    if (html[i] == '<')
    {
      size_t close = html.find('>', i);
      if (close == std::string::npos || close > end)
        break;
      i = close;
      continue;
    }
    if (html.compare(i, 4, "&lt;") == 0)
      out += '<', i += 3;
    else if (html.compare(i, 4, "&gt;") == 0)
      out += '>', i += 3;
    else if (html.compare(i, 5, "&amp;") == 0)
      out += '&', i += 4;
    else
      out += html[i];
  }
  return out;
}

std::string screen_text(program_session &s) { return saved_log_text(s.screen_html(session_seconds(30))); }

std::string screen_holding(program_session &s, const std::string &wanted)
{
  std::string text;
  wait_until(
      [&] {
        text = screen_text(s);
        return text.find(wanted) != std::string::npos;
      },
      session_seconds(30));
  return text;
}

unsigned long open_save_logfile_dialog(program_session &s)
{
  if (!s.wait_idle(session_seconds(30)) || !s.key(menu_keys("alt+f", 2)))
    return 0;
  unsigned long dialog = s.wait_window("Save Logfile", session_seconds(10));
  // Zero unless the dialog appeared and the program went idle again after it showed.
  return dialog && s.wait_idle(session_seconds(30)) ? dialog : 0;
}
