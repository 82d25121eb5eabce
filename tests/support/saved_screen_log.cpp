#include "saved_screen_log.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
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

// Whether a popup window (a menu, or the name field's completion list) is
// on the screen: those are the only windows that bypass the window
// manager, and while one is up it holds the keyboard. The display is the
// test's own, so any such window is the program's, but for the one a
// window manager keeps mapped off screen to show that it runs.
int ignore_x_error(Display *, XErrorEvent *) { return 0; }

unsigned long window_manager_check_window(Display *display)
{
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = NULL;
  unsigned long w = 0;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False),
                         0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data && format == 32 && count == 1)
    w = ((Window *)data)[0];
  if (data)
    XFree(data);
  return w;
}

int popup_shown()
{
  Display *display = XOpenDisplay(NULL);
  if (!display)
    return 0;
  Window root_back, parent;
  Window *children = NULL;
  unsigned count = 0;
  int shown = 0;
  // A window listed may be gone before it is asked about.
  XErrorHandler earlier = XSetErrorHandler(ignore_x_error);
  if (XQueryTree(display, DefaultRootWindow(display), &root_back, &parent, &children, &count))
  {
    unsigned long manager = window_manager_check_window(display);
    for (unsigned i = 0; i < count && !shown; i++)
    {
      XWindowAttributes a;
      shown = children[i] != manager && XGetWindowAttributes(display, children[i], &a) && a.override_redirect &&
              a.map_state == IsViewable;
    }
    if (children)
      XFree(children);
  }
  XSync(display, False);
  XSetErrorHandler(earlier);
  XCloseDisplay(display);
  return shown;
}

// Makes text the clipboard's content; xclip serves it from the background
// until another program takes the clipboard or the display ends.
int set_clipboard(const std::string &text)
{
  return run_child("/bin/sh", {"-c", "printf %s \"$1\" | xclip -selection clipboard >/dev/null 2>&1", "sh", text}, {},
                   10)
             .exit_status == 0;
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
  // folder) with the keyboard in its name field. Typed key by key, a name
  // whose start matches something there (the sound pack folder, for a name
  // that starts with "s") raises the field's completion list, which holds
  // the keyboard while it is up and can swallow the Enter. Pasted, the name
  // arrives whole and, matching nothing, raises no list.
  screen_shot before = s.shot(dialog);
  if (!set_clipboard(name) || !s.key("ctrl+a ctrl+v", dialog))
    return "";
  // The paste is a round trip to the clipboard's owner: Enter waits until
  // the name is in the field and no popup holds the keyboard.
  // The field is the dialog's top strip; more than a text cursor's worth of
  // it changes when the name shows.
  if (!wait_until([&] { return s.shot(dialog).changed(before, 0, 0, before.width, 50) > 40; },
                  session_seconds(10)) ||
      !wait_until([&] { return !popup_shown(); }, session_seconds(10)) || !settled(s, dialog))
  {
    fprintf(stderr, "save_screen_log: the name did not reach the dialog\n");
    return "";
  }
  if (!s.key("Return", dialog))
    return "";
  std::string html;
  if (!wait_until(
          [&] {
            html = read_file(path);
            return html.find("</html>") != std::string::npos;
          },
          session_seconds(10)))
  {
    // What the dialog showed when the file did not come: the picture says
    // whether the name, a list or a question held the Enter.
    const char *tmp = getenv("TMPDIR");
    std::string picture = std::string(tmp ? tmp : "/tmp") + "/brenmoor-save-dialog-" + std::to_string(getpid()) + ".ppm";
    write_file(picture, s.shot(dialog).ppm());
    fprintf(stderr, "save_screen_log: %s was not written; the dialog in %s\n", path.c_str(), picture.c_str());
  }
  s.wait_window_gone(title, session_seconds(5));
  return saved_log_text(html);
}
