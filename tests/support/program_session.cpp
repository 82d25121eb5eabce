// The whole-program tests' session. Index, in file order:
//   Windows on the display   words, window_pid, top_window, collect_windows,
//                            top_windows, frame_extents, running_window_manager
//   Screenshots and waits    screen_shot (at, changed, ppm), wait_until,
//                            config_value, session_seconds, menu_keys
//   The session              the window manager, stop, the configuration
//                            files, start_server, wait_script_reaches and
//                            _handled, start_program
//   What the server got      sent_lines, count_sent(_starting),
//                            wait_sent_starting
//   Keys, clicks, closing    focused, sent, key, press, type,
//                            typed_line_seconds, click, close_request,
//                            quit_by_typing
//   Windows of the program   shot, wait_shot, find_window, window_place,
//                            wait_window, key_for_window, wait_window_gone,
//                            wait_exit, title, context
//   Status reports           status_field, status_field_names, status_reports
//   Asking the program       start_program_with_args, wait_idle,
//                            wait_idle_but_effects, screen_html,
//                            ask_whether_done, work_per_second,
//                            program_output, count_of, program_tag_table
#include "program_session.h"

#include <stdint.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <string.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <stdio.h>

#include <sstream>

#include "test_game_server.h"

namespace
{

std::vector<std::string> words(const std::string &text)
{
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;)
    out.push_back(w);
  return out;
}

long window_pid(Display *display, Window w)
{
  Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data && count == 1 && format == 32)
    pid = (long)*(unsigned long *)data;
  if (data)
    XFree(data);
  return pid;
}

// The viewable top-level windows of a process, with their titles and sizes.
struct top_window
{
  Window id;
  std::string title;
  int width, height;
  // The program names it as its main window (only when a test runs it).
  int main;
};

int ignore_x_error(Display *, XErrorEvent *);

// One connection to the test's X server for the whole test process: the
// waits ask about windows 25 times a second, and a connection made for each
// question cost the test, and the server beside it, more than the question.
// Nothing here selects events on it; every question that may meet a window
// already gone syncs before its error handler is put back.
// One connection a display: a test may show the program on a screen of
// its own for a while (sized_display.h), and a connection to a display
// whose server has ended is never touched again.
struct known_display
{
  std::string name;
  Display *display;
};
known_display known[8];

Display *test_display()
{
  const char *name = getenv("DISPLAY");
  std::string wanted = name ? name : "";
  for (auto &k : known)
    if (k.display && k.name == wanted)
      return k.display;
  for (auto &k : known)
    if (!k.display)
    {
      k.display = XOpenDisplay(nullptr);
      k.name = wanted;
      return k.display;
    }
  return nullptr;
}

int window_has_property(Display *display, Window w, const char *name)
{
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  int has = XGetWindowProperty(display, w, XInternAtom(display, name, False), 0, 1, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            data && count == 1;
  if (data)
    XFree(data);
  return has;
}

// A window manager puts each top-level window into a frame of its own: the
// program's windows are then the frames' children, not the root's.
void collect_windows(Display *display, Window parent, int depth, pid_t pid, std::vector<top_window> *out)
{
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count))
    return;
  for (unsigned i = 0; i < count; i++)
  {
    // A window listed may be gone before it is asked about.
    XErrorHandler earlier = XSetErrorHandler(ignore_x_error);
    XWindowAttributes a;
    int viewable = XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable;
    XSync(display, False);
    XSetErrorHandler(earlier);
    if (!viewable)
      continue;
    if (window_pid(display, children[i]) != (long)pid)
    {
      if (depth < 2)
        collect_windows(display, children[i], depth + 1, pid, out);
      continue;
    }
    char *name = nullptr;
    std::string title;
    if (XFetchName(display, children[i], &name) && name)
    {
      title = name;
      XFree(name);
    }
    out->push_back({children[i], title, a.width, a.height, window_has_property(display, children[i], "BRENMOOR_MAIN_WINDOW")});
  }
  if (children)
    XFree(children);
}

std::vector<top_window> top_windows(pid_t pid)
{
  std::vector<top_window> out;
  Display *display = test_display();
  if (!display)
    return out;
  collect_windows(display, DefaultRootWindow(display), 0, pid, &out);
  return out;
}

// The left, right, top and bottom of a window manager's frame around a
// window; 0 when it has none.
int frame_extents(Display *display, Window w, long extents[4])
{
  extents[0] = extents[1] = extents[2] = extents[3] = 0;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  int found = XGetWindowProperty(display, w, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                                 XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
              data && count == 4 && format == 32;
  if (found)
    for (int i = 0; i < 4; i++)
      extents[i] = ((unsigned long *)data)[i];
  if (data)
    XFree(data);
  return found;
}

int x_error_seen = 0;

int ignore_x_error(Display *, XErrorEvent *)
{
  x_error_seen = 1;
  return 0;
}

// The window that a window manager on the display names as itself; 0 when
// none runs.
Window running_window_manager(Display *display)
{
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  Window wm = 0;
  if (XGetWindowProperty(display, DefaultRootWindow(display),
                         XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) == Success &&
      data && count == 1 && format == 32)
    wm = (Window) * (unsigned long *)data;
  if (data)
    XFree(data);
  // A manager that was killed leaves its name behind on the root.
  if (wm)
  {
    XErrorHandler earlier = XSetErrorHandler(ignore_x_error);
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, wm, &a))
      wm = 0;
    XSync(display, False);
    XSetErrorHandler(earlier);
  }
  return wm;
}

int mask_shift(unsigned long mask)
{
  int shift = 0;
  while (mask && !(mask & 1))
  {
    mask >>= 1;
    shift++;
  }
  return shift;
}
}  // namespace

int window_frame_extents(unsigned long window, long out[4])
{
  Display *display = test_display();
  if (!display)
  {
    out[0] = out[1] = out[2] = out[3] = 0;
    return 0;
  }
  return frame_extents(display, window, out);
}

unsigned screen_shot::at(int x, int y) const
{
  if (x < 0 || y < 0 || x >= width || y >= height)
    return 0;
  const unsigned char *p = rgb.data() + ((size_t)y * width + x) * 3;
  return (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
}

long screen_shot::changed(const screen_shot &other, int x0, int y0, int x1, int y1) const
{
  // A row whose span lies inside both pictures and is alike in both is
  // passed over whole: most rows of most comparisons are.
  int whole_rows = width == other.width && x0 >= 0 && x1 <= width && x0 < x1;
  long n = 0;
  for (int y = y0; y < y1; y++)
  {
    if (whole_rows && y >= 0 && y < height && y < other.height &&
        memcmp(rgb.data() + ((size_t)y * width + x0) * 3, other.rgb.data() + ((size_t)y * width + x0) * 3,
               (size_t)(x1 - x0) * 3) == 0)
      continue;
    for (int x = x0; x < x1; x++)
      n += at(x, y) != other.at(x, y);
  }
  return n;
}

std::string screen_shot::ppm() const
{
  return "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" +
         std::string(rgb.begin(), rgb.end());
}

int wait_until(const std::function<int()> &cond, double seconds, const char *what)
{
  double allowed = test_wait_seconds(seconds);
  double end = monotonic_seconds() + allowed;
  for (;;)
  {
    if (cond())
      return 1;
    if (monotonic_seconds() > end)
    {
      test_wait_ran_out(what, seconds, allowed);
      return 0;
    }
    usleep(40000);
  }
}

std::string config_value(const std::string &xml, const std::string &name)
{
  std::string open = "<" + name + ">";
  size_t at = xml.find(open);
  if (at == std::string::npos)
    return "";
  at += open.size();
  return xml.substr(at, xml.find('<', at) - at);
}

double session_seconds(double plain)
{
#if defined(__SANITIZE_ADDRESS__)
  return plain * 4;
#else
  return plain;
#endif
}

std::string menu_keys(const std::string &open, int steps)
{
  std::string keys = open;
  for (int i = 0; i < steps; i++)
    keys += " Down";
  return keys + " Return";
}

program_session::program_session()
{
  mkdir(work.file("home").c_str(), 0700);
  // The program's windows come and go while a test lists and reads them:
  // a window gone between two requests makes the call fail, which every
  // caller handles, rather than the X library ending the test program.
  XSetErrorHandler(ignore_x_error);
}

program_session::~program_session()
{
  stop(&program);
  stop(&server);
  stop(&window_manager);
}

void forget_test_display(const std::string &name)
{
  // Its server has ended: the connection is left as it is, never used.
  for (auto &k : known)
    if (k.display && k.name == name)
    {
      k.display = nullptr;
      k.name.clear();
    }
}

int window_manager_running()
{
  Display *display = test_display();
  if (!display)
    return 0;
  int running = running_window_manager(display) != 0;
  return running;
}

int program_session::start_window_manager()
{
  if (window_manager_running())
    return 1;
  window_manager = spawn_child("/usr/bin/openbox", {"--sm-disable"}, {}, -1, work.file("wm.out"), dir());
  return window_manager > 0 && wait_until(window_manager_running, 10, "the window manager to manage the display");
}

void program_session::stop(pid_t *pid)
{
  if (*pid <= 0)
    return;
  kill(*pid, SIGKILL);
  waitpid(*pid, nullptr, 0);
  *pid = -1;
}

std::string program_session::config_file(const std::string &name) const
{
  return work.file("home/.Brenmoor/" + name);
}

void program_session::write_config_file(const std::string &name, const std::string &text)
{
  mkdir(work.file("home/.Brenmoor").c_str(), 0700);
  size_t slash = name.rfind('/');
  if (slash != std::string::npos)
    mkdir(config_file(name.substr(0, slash)).c_str(), 0700);
  write_file(config_file(name), text);
}

void program_session::give_sound_device()
{
  write_file(work.file("home/.asoundrc"), std::string("pcm_type.paced_sound {\n  lib \"") + PACED_SOUND_LIBRARY +
                                              "\"\n}\npcm.!default {\n  type paced_sound\n}\n");
}

int program_session::start_server(const std::string &script)
{
  test_certificate_dir &certs = test_certificates();
  if (!certs.made)
    return 0;
  // A second start is a new game session: the last server's record goes.
  stop(&server);
  unlink(work.file("rec.txt").c_str());
  write_file(work.file("script.txt"), script);
  unlink(work.file("port.txt").c_str());
  unlink(work.file("progress.txt").c_str());
  std::string error;
  script_steps.clear();
  test_parse_script(script, &script_steps, &error);
  server = spawn_child(BRENMOOR_TEST_GAME_SERVER,
                 {"--cert", certs.dir.file("server.pem"), "--key", certs.dir.file("server.key"), "--password",
                  "abcdefg", "--script", "script.txt", "--record", "rec.txt", "--ready", "port.txt", "--progress",
                  "progress.txt", "--timeout", std::to_string((int)session_seconds(120))},
                 {}, -1, work.file("srv.out"), dir());
  if (server < 0 ||
      !wait_until([&] { return read_file(work.file("port.txt")).find('\n') != std::string::npos; }, session_seconds(10),
                  "the test game server to listen"))
    return 0;
  std::string port = read_file(work.file("port.txt"));
  port.erase(port.find('\n'));
  write_config_file("client_settings.cfg", "<client_settings>\n<game_host>localhost</game_host>\n<game_port>" + port +
                                               "</game_port>\n<account_password>abcdefg</account_password>\n"
                                               "<tls_ca_file>" + certs.dir.file("ca.pem") +
                                               "</tls_ca_file>\n</client_settings>\n");
  return 1;
}

int program_session::wait_script_reaches(const std::string &wait_text, double seconds)
{
  size_t at = 0;
  while (at < script_steps.size() &&
         !(script_steps[at].kind == test_script_step::WAIT && script_steps[at].text == wait_text))
    at++;
  if (at == script_steps.size())
    return 0;
  return wait_until(
      [&] {
        std::string done = read_file(work.file("progress.txt"));
        return !done.empty() && strtoul(done.c_str(), nullptr, 10) >= at;
      },
      seconds, "the server's script to reach a wait step");
}

int program_session::wait_script_handled(const std::string &wait_text, double seconds)
{
  return wait_script_reaches(wait_text, seconds) && wait_idle(seconds);
}

int program_session::start_program(const std::vector<std::string> &env) { return start_program_with_args({}, env); }

std::vector<std::string> program_session::sent_lines() const
{
  std::vector<std::string> out;
  std::istringstream in(read_file(work.file("rec.txt")));
  for (std::string line; std::getline(in, line);)
    out.push_back(line);
  return out;
}

int program_session::count_sent(const std::string &line) const
{
  int n = 0;
  for (const std::string &l : sent_lines())
    n += l == line;
  return n;
}

int program_session::count_sent_starting(const std::string &prefix) const
{
  int n = 0;
  for (const std::string &l : sent_lines())
    n += l.rfind(prefix, 0) == 0;
  return n;
}

int program_session::wait_sent_starting(const std::string &prefix, int count, double seconds)
{
  std::string what = "the server to receive " + std::to_string(count) + " line(s) starting \"" + prefix + "\"";
  return wait_until([&] { return count_sent_starting(prefix) >= count; }, seconds, what.c_str());
}

// xdotool's pace: a press and its release, then the next key, 20 ms apart.
const int KEY_DELAY_MS = 20;

int program_session::focused(unsigned long to_window)
{
  if (input.focus(to_window ? to_window : main_window, 20))
    return 1;
  fprintf(stderr, "could not focus the window for keys: %s\n", input.error().c_str());
  return 0;
}

int program_session::sent(int done)
{
  if (!done)
    fprintf(stderr, "could not give the keys or the click: %s\n", input.error().c_str());
  return done;
}

int program_session::key(const std::string &keys, unsigned long to_window)
{
  return focused(to_window) && sent(input.keys(keys, KEY_DELAY_MS));
}

int program_session::press(const std::string &keys)
{
  return sent(input.keys(keys, KEY_DELAY_MS));
}

int program_session::type(const std::string &text, unsigned long to_window)
{
  return focused(to_window) && sent(input.type(text, KEY_DELAY_MS));
}

double program_session::typed_line_seconds(const std::string &line, double deadline)
{
  int before = count_sent(line);
  double t0 = monotonic_seconds();
  if (!type(line) || !key("Return"))
    return 1e9;
  std::string what = "the server to receive the typed line \"" + line + "\"";
  if (!wait_until([&] { return count_sent(line) > before; }, deadline, what.c_str()))
    return 1e9;
  return monotonic_seconds() - t0;
}

int program_session::click(int x, int y)
{
  return sent(input.click(main_window, x, y, 1));
}

int send_close_request(unsigned long window)
{
  Display *display = test_display();
  if (!display)
    return 0;
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  return sent != 0;
}

int program_session::close_request() { return send_close_request(main_window); }

int program_session::quit_by_typing(double seconds)
{
  if (!type("//quit") || !key("Return"))
    return -1;
  return wait_exit(seconds);
}

screen_shot program_session::shot(unsigned long of_window) const
{
  unsigned long window = of_window ? of_window : main_window;
  screen_shot s;
  Display *display = test_display();
  if (!display)
    return s;
  XWindowAttributes a;
  XImage *image = nullptr;
  // A dialog or popup may be gone by the time it is asked about: no shot
  // then, rather than the X library ending the test.
  XErrorHandler earlier = XSetErrorHandler(ignore_x_error);
  if (XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable)
  {
    // A window kept whole off the screen is read from what it drew there,
    // all of it, wherever it stands.
    Pixmap whole = kept_whole(window) ? XCompositeNameWindowPixmap(display, window) : 0;
    XSync(display, False);
    image = XGetImage(display, whole ? whole : window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (whole)
      XFreePixmap(display, whole);
    // An image of a pixmap has no visual: its colours are the window's.
    if (image && whole && a.visual)
    {
      image->red_mask = a.visual->red_mask;
      image->green_mask = a.visual->green_mask;
      image->blue_mask = a.visual->blue_mask;
    }
  }
  XSync(display, False);
  XSetErrorHandler(earlier);
  if (image)
  {
    s.width = image->width;
    s.height = image->height;
    s.rgb.resize((size_t)s.width * s.height * 3);
    int rs = mask_shift(image->red_mask), gs = mask_shift(image->green_mask), bs = mask_shift(image->blue_mask);
    unsigned char *out = s.rgb.data();
    // The usual 32-bit pixels are read as they lie; a pixel asked for one at
    // a time made a full-window shot cost more than the program drawing it.
    int direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                 __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    for (int y = 0; y < s.height; y++)
      for (int x = 0; x < s.width; x++)
      {
        unsigned long p = direct ? (unsigned long)((const uint32_t *)(image->data + (size_t)y * image->bytes_per_line))[x]
                                 : XGetPixel(image, x, y);
        *out++ = (unsigned char)((p & image->red_mask) >> rs);
        *out++ = (unsigned char)((p & image->green_mask) >> gs);
        *out++ = (unsigned char)((p & image->blue_mask) >> bs);
      }
    XDestroyImage(image);
  }
  return s;
}

int program_session::keep_whole(unsigned long window)
{
  Display *display = test_display();
  int event_base = 0, error_base = 0, major = 0, minor = 2;
  if (!display || !XCompositeQueryExtension(display, &event_base, &error_base) ||
      !XCompositeQueryVersion(display, &major, &minor) || (major == 0 && minor < 2))
    return 0;
  if (kept_whole(window))
    return 1;
  XErrorHandler earlier = XSetErrorHandler(ignore_x_error);
  x_error_seen = 0;
  XCompositeRedirectWindow(display, window, CompositeRedirectAutomatic);
  XSync(display, False);
  XSetErrorHandler(earlier);
  if (x_error_seen)
    return 0;
  whole_windows.push_back(window);
  return 1;
}

int program_session::kept_whole(unsigned long window) const
{
  for (unsigned long w : whole_windows)
    if (w == window)
      return 1;
  return 0;
}

int program_session::wait_shot(const std::function<int(const screen_shot &)> &cond, double seconds,
                               screen_shot *last)
{
  screen_shot s;
  int ok = wait_until(
      [&] {
        s = shot();
        return s.valid() && cond(s);
      },
      seconds, "a screenshot of the main window to show what the test looks for");
  if (last)
    *last = s;
  return ok;
}

unsigned long program_session::find_window(const std::string &title) const
{
  for (const top_window &w : top_windows(program))
    if (w.title == title)
      return w.id;
  return 0;
}

int program_session::window_place(unsigned long window, int *x, int *y, int *width, int *height) const
{
  Display *display = test_display();
  if (!display)
    return 0;
  XWindowAttributes a;
  Window child = 0;
  int ok = XGetWindowAttributes(display, window, &a) != 0 &&
           XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, x, y, &child);
  if (ok)
  {
    long extents[4];
    frame_extents(display, window, extents);
    *x -= (int)extents[0];
    *y -= (int)extents[2];
    *width = a.width;
    *height = a.height;
  }
  return ok;
}

unsigned long program_session::wait_window(const std::string &title, double seconds) const
{
  unsigned long window = 0;
  wait_until(
      [&] {
        window = find_window(title);
        return window != 0;
      },
      seconds, ("a window titled \"" + title + "\"").c_str());
  return window;
}

unsigned long program_session::key_for_window(const std::string &wait_text, const std::string &keys,
                                              const std::string &title, double seconds)
{
  if (!wait_script_handled(wait_text, seconds) || !key(keys))
    return 0;
  return wait_window(title, seconds);
}

int program_session::wait_window_gone(const std::string &title, double seconds) const
{
  return wait_until([&] { return find_window(title) == 0; }, seconds,
                    ("the window titled \"" + title + "\" to go").c_str());
}

int program_session::wait_exit(double seconds)
{
  if (program <= 0)
    return exit_status;
  int status = 0;
  if (!wait_until([&] { return waitpid(program, &status, WNOHANG) == program; }, seconds, "the program to end"))
  {
    stop(&program);
    return -1;
  }
  program = -1;
  exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return exit_status;
}

std::string program_session::title(unsigned long of_window) const
{
  std::string text;
  Display *display = test_display();
  if (!display)
    return text;
  char *name = nullptr;
  if (XFetchName(display, of_window ? of_window : main_window, &name) && name)
  {
    text = name;
    XFree(name);
  }
  return text;
}

std::string program_session::context() const
{
  return "--- waits that ran out:\n" + test_waits_ran_out() + "--- received by the server:\n" +
         read_file(work.file("rec.txt")) + "--- server:\n" +
         read_file(work.file("srv.out")) + "--- program:\n" + read_file(work.file("program.out"));
}

namespace
{
// The report's settings, one character each, in the order the program
// writes them; the three theme numbers follow as words.
const char *const status_flags[] = {
    "system_audio",       "cmd_separator",        "direction_button_enable", "hint_button_enable",
    "fkey_button_display", "status_bar",          "sky_bar",                 "exp_display",
    "hpbar_enable",       "enemy_hpbar_enable",   "popup_display",           "group_status_display",
    "current_layout",     "automap_display",      "automap_docked",          "channel_window_enable",
    "channel_window_dupe", "colorflash_enable",   "font_colors_setting",     "voting_reminders",
};
const char *const status_numbers[] = {"current_theme", "current_background_theme", "theme_bg_setting"};
const int status_flag_count = (int)(sizeof(status_flags) / sizeof(status_flags[0]));
}  // namespace

std::string last_report(const program_session &s)
{
  std::string report;
  for (const std::string &line : s.sent_lines())
    if (line.rfind("vclstatus ", 0) == 0)
      report = line;
  return report;
}

std::string status_field(const std::string &report, const std::string &name)
{
  std::vector<std::string> w = words(report);
  if (w.size() != 5 || w[0] != "vclstatus" || (int)w[1].size() != status_flag_count)
    return "";
  for (int i = 0; i < status_flag_count; i++)
    if (name == status_flags[i])
      return w[1].substr((size_t)i, 1);
  for (int i = 0; i < 3; i++)
    if (name == status_numbers[i])
      return w[2 + i];
  return "";
}

std::vector<std::string> status_field_names()
{
  std::vector<std::string> names(status_flags, status_flags + status_flag_count);
  names.insert(names.end(), status_numbers, status_numbers + 3);
  return names;
}

std::vector<std::string> status_reports(const std::vector<std::string> &lines)
{
  std::vector<std::string> out;
  for (const std::string &line : lines)
    if (line.rfind("vclstatus ", 0) == 0)
      out.push_back(line);
  return out;
}

int program_session::start_program_with_args(const std::vector<std::string> &args,
                                             const std::vector<std::string> &env)
{
  // A second start (after the first ended) keeps the HOME: a restart.
  stop(&program);
  main_window = 0;
  whole_windows.clear();
  exit_status = -1;
  // The toolkit keeps its dialogs' settings in memory: without a desktop
  // session every write to the settings daemon fails, and each failure is
  // undone later, at a moment of its own, under an open dialog.
  std::vector<std::string> all = {"HOME=" + work.file("home"), "BRENMOOR_QUIET_REPORT=" + work.file("quiet"),
                                   "GSETTINGS_BACKEND=memory"};
  all.insert(all.end(), env.begin(), env.end());
  program = spawn_child(BRENMOOR_BINARY, args, all, -1, work.file("program.out"), dir());
  if (program < 0)
    return 0;
  // The program marks its main window once its test probe runs (the map
  // window, undocked, has the same title and may be as large).
  return wait_until(
      [&] {
        for (const top_window &w : top_windows(program))
          if (w.main)
            main_window = w.id;
        return main_window != 0;
      },
      session_seconds(30), "the program's main window to be mapped");
}

// The request is a property of the main window: the X server hands the
// change to the program after every key and click sent before it.
int program_session::wait_idle(double seconds) { return ask_whether_done("BRENMOOR_QUIET_REQUEST", seconds); }

int program_session::wait_idle_but_effects(double seconds)
{
  return ask_whether_done("BRENMOOR_PLAYING_REQUEST", seconds);
}

std::string program_session::screen_html(double seconds)
{
  std::string path = work.file("quiet") + ".screen";
  unlink(path.c_str());
  if (!ask_whether_done("BRENMOOR_SCREEN_REQUEST", seconds))
    return "";
  return read_file(path);
}

int program_session::ask_whether_done(const char *property, double seconds)
{
  if (!main_window)
    return 0;
  Display *display = test_display();
  if (!display)
    return 0;
  unsigned long number = ++idle_requests;
  // A window gone already (the program ended) is no answer, not an error.
  XErrorHandler earlier = XSetErrorHandler(ignore_x_error);
  XChangeProperty(display, main_window, XInternAtom(display, property, False), XA_CARDINAL, 32,
                  PropModeReplace, (unsigned char *)&number, 1);
  XSync(display, False);
  XSetErrorHandler(earlier);
  // The answer: the request's number, then the ticks run and the frames
  // painted since the program started, at the answer and at the request,
  // then the longest tick since the answer before (kept
  // until take_longest_tick).
  std::string what = std::string("the program's answer to ") + property + " " + std::to_string(number) +
                     " (that it has done everything asked of it)";
  return wait_until(
      [&] {
        work_count now, asked;
        long long answered = -1, cpu_us = -1, own_us = -1;
        std::string answer = read_file(work.file("quiet"));
        if (sscanf(answer.c_str(), "%lld %lld %lld %lld %lld %lld %lld", &answered, &now.ticks, &now.frames,
                   &asked.ticks, &asked.frames, &cpu_us, &own_us) != 7 ||
            answered != (long long)number)
          return 0;
        // Then "menus" and the menu bar's items, to the end of the line.
        size_t from = answer.find(" menus");
        size_t end = answer.find('\n');
        from = from == std::string::npos ? end : from + 6;
        if (from < end && answer[from] == ' ')
          from++;
        menu_states = from < end && end != std::string::npos ? answer.substr(from, end - from) : std::string();
        counted = now;
        counted_at_request = asked;
        longest_tick.cpu = cpu_us / 1e6 > longest_tick.cpu ? cpu_us / 1e6 : longest_tick.cpu;
        longest_tick.own = own_us / 1e6 > longest_tick.own ? own_us / 1e6 : longest_tick.own;
        return 1;
      },
      seconds, what.c_str());
}

program_session::work_rate program_session::work_per_second(double seconds, int effects_may_play, double deadline)
{
  work_rate rate;
  auto ask = [&] { return effects_may_play ? wait_idle_but_effects(deadline) : wait_idle(deadline); };
  if (!ask())
    return rate;
  work_count from = counted;
  double t0 = monotonic_seconds();
  usleep((useconds_t)(seconds * 1e6));
  double t1 = monotonic_seconds();
  if (!ask())
    return rate;
  rate.ticks = (counted_at_request.ticks - from.ticks) / (t1 - t0);
  rate.frames = (counted_at_request.frames - from.frames) / (t1 - t0);
  return rate;
}

std::string program_session::program_output() const { return read_file(work.file("program.out")); }

size_t count_of(const std::string &text, const std::string &part)
{
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    n++;
  return n;
}

std::vector<std::string> program_tag_table()
{
  child_result r = run_child(BRENMOOR_BINARY, {"--list-tags"}, {}, 60);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = r.output.find('\n', start)) != std::string::npos; start = end + 1)
  {
    std::string line = r.output.substr(start, end - start);
    if (line.rfind("tag ", 0) == 0 || line.rfind("event ", 0) == 0)
      lines.push_back(line);
  }
  return lines;
}
