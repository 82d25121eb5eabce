// File, Save Logfile as a player uses it, under a window manager: the name
// typed into the toolkit's chooser, then Enter or the Save button, and the
// file holds what the main output shows.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <string>

#include "program_session.h"
#include "saved_screen_log.h"

namespace
{
const std::string title = "Save Logfile";

int ignore_x_error(Display *, XErrorEvent *) { return 0; }

// The window a window manager keeps mapped off screen to show that it runs.
unsigned long window_manager_check_window(Display *display)
{
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  unsigned long w = 0;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False),
                         0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data && format == 32 && count == 1)
    w = ((Window *)data)[0];
  if (data)
    XFree(data);
  return w;
}

// Whether a popup window (the name field's completion list) is up: the only
// windows that bypass the window manager, and while one is up it holds the
// keyboard.
int popup_shown()
{
  Display *display = XOpenDisplay(nullptr);
  if (!display)
    return 0;
  Window root_back, parent;
  Window *children = nullptr;
  unsigned count = 0;
  int shown = 0;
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

// Opens the dialog and types the name into its name field, where the
// keyboard starts; the dialog's window, or 0 when a step failed (said on
// the standard error). at_once: nothing is waited for after the last key,
// as a quick player presses Enter.
unsigned long dialog_with_name(program_session &s, const std::string &name, int at_once)
{
  unsigned long dialog = open_save_logfile_dialog(s);
  if (!dialog)
    return 0;
  screen_shot before = s.shot(dialog);
  if (!s.key("ctrl+a BackSpace", dialog) || !s.type(name, dialog))
    return 0;
  if (at_once)
    return dialog;
  // The field is the dialog's top strip: more than a text cursor's worth
  // of it changes when the name shows; a completion list may come and go.
  if (!wait_until([&] { return s.shot(dialog).changed(before, 0, 0, before.width, 50) > 40; }, session_seconds(10),
                  "the typed name to show in the dialog") ||
      !wait_until([&] { return !popup_shown(); }, session_seconds(10), "the name field's completion list to close") ||
      !s.wait_idle(session_seconds(30)))
    return 0;
  return dialog;
}

struct saved_case
{
  const char *how;
  const char *keys;
  int at_once;
};
}  // namespace

TEST(SaveLogfileDialogEndToEnd, ANameTypedThenEnterOrSaveWritesWhatTheScreenShows)
{
  // The chooser takes a typed name in on a timer of its own and ignores an
  // Enter before then: the program holds such an Enter until it has.
  const saved_case cases[] = {
      {"Enter once the name shows", "Return", 0},
      {"the Save button", "alt+s", 0},
      {"Enter right after the last letter", "Return", 1},
  };
  for (const saved_case &c : cases)
  {
    SCOPED_TRACE(c.how);
    program_session s;
    ASSERT_TRUE(s.start_window_manager());
    ASSERT_TRUE(s.start_server("send \\e[33mThe market is busy.\\e[0m\\n;slogin;Tarn;elogin;\\n"
                               "A <small> & loud crowd.\\n\nwait never-sent\n"))
        << s.context();
    ASSERT_TRUE(s.start_program()) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(30))) << s.context();
    std::string path = s.config_file("market.html");
    unsigned long dialog = dialog_with_name(s, "market.html", c.at_once);
    ASSERT_NE(0u, dialog) << s.context();
    ASSERT_TRUE(s.key(c.keys, dialog));
    std::string html;
    ASSERT_TRUE(wait_until(
        [&] {
          html = read_file(path);
          return html.find("</html>") != std::string::npos;
        },
        session_seconds(10), "the saved log to be written"))
        << s.context();
    ASSERT_TRUE(s.wait_window_gone(title, session_seconds(10)));
    std::string saved = saved_log_text(html);
    EXPECT_NE(std::string::npos, saved.find("The market is busy.\n")) << saved;
    EXPECT_NE(std::string::npos, saved.find("A <small> & loud crowd.\n")) << saved;
    // What the screen showed when it was saved, then the word that it was.
    std::string shown = screen_text(s);
    EXPECT_EQ(0u, shown.find(saved)) << shown;
    EXPECT_NE(std::string::npos, shown.find("HTML log saved to file '" + path + "'.", saved.size())) << shown;
    EXPECT_EQ(0, s.quit_by_typing(session_seconds(30))) << s.context();
  }
}
