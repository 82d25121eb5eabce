#include "saved_screen_log.h"

#include <stdio.h>
#include <unistd.h>

#include "program_session.h"
#include "test_helpers.h"

std::string saved_log_text(const std::string &html)
{
  size_t start = html.find("<tt>");
  size_t end = html.rfind("</tt>");
  if (start == std::string::npos || end == std::string::npos || end < start)
    return "";
  std::string out;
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

namespace
{
// Keys sent while a window is still drawing itself may be lost: waits until
// two shots in a row show it the same, and drawn.
int settled(program_session &s, unsigned long window)
{
  screen_shot last;
  return wait_until(
      [&] {
        screen_shot now = s.shot(window);
        int same = now.valid() && last.valid() && now.width == last.width && now.height == last.height &&
                   now.rgb == last.rgb;
        int drawn = now.valid() && now.at(now.width / 2, now.height / 2) != now.at(2, 2);
        last = now;
        return same && drawn;
      },
      session_seconds(10));
}
}  // namespace

std::string save_screen_log(program_session &s, const std::string &name)
{
  const std::string title = "Save Logfile";
  const std::string path = s.config_file(name);
  unlink(path.c_str());
  // File is the first menu; Save Logfile its third item.
  if (!settled(s, s.window()) || !s.key(menu_keys("alt+f", 2)))
    return "";
  unsigned long dialog = s.wait_window(title, session_seconds(10));
  if (!dialog || !settled(s, dialog))
  {
    fprintf(stderr, "save_screen_log: no \"%s\" dialog\n", title.c_str());
    return "";
  }
  // The chooser opens in the configuration folder (the program's working
  // folder) with the keyboard in its name field. A bare name raises no
  // completion list that would take the Enter key.
  if (!s.key("ctrl+a", dialog) || !s.type(name, dialog) || !settled(s, dialog) || !s.key("Return", dialog))
    return "";
  std::string html;
  if (!wait_until(
          [&] {
            html = read_file(path);
            return html.find("</html>") != std::string::npos;
          },
          session_seconds(10)))
    fprintf(stderr, "save_screen_log: %s was not written\n", path.c_str());
  s.wait_window_gone(title, session_seconds(5));
  return saved_log_text(html);
}
