/*
 * Drives the X display like a keyboard and mouse through the XTest extension, so tests can focus a
 * window, type text, press key chords in the manner of xdotool, and click. Each public call first
 * connects, reusing an open display, and every failure path stores its reason in failure through
 * fail and returns 0. Chords are split into held modifiers and one final key by press_chord. Typed
 * text is mapped per character by char_sym. Both end in press_keysym, which adds Shift for
 * second-level symbols and syncs so the events reach the server before the pauses.
 */
#include "x_input.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <sstream>

#include "socket_test_fixture.h"

namespace
{

// xdotool's short names of the modifier keys.
struct modifier_name
{
  const char *name;
  KeySym sym;
};
// Both "ctrl" and "control" name the left Control key; every modifier is pressed as its left-hand
// key.
const modifier_name modifiers[] = {{"ctrl", XK_Control_L}, {"control", XK_Control_L}, {"alt", XK_Alt_L},
                                   {"shift", XK_Shift_L},  {"super", XK_Super_L},     {"meta", XK_Meta_L}};

KeySym modifier_sym(const std::string &name)
{
  for (const modifier_name &m : modifiers)
    if (name == m.name)
      return m.sym;
  return NoSymbol;
}

KeySym named_sym(const std::string &name)
{
  KeySym sym = modifier_sym(name);
  // Modifier short names win over X keysym names, so "alt" gives Alt_L even though XStringToKeysym
  // would not know it.
  return sym != NoSymbol ? sym : XStringToKeysym(name.c_str());
}

KeySym char_sym(unsigned char c)
{
  if (c == '\n')
    return XK_Return;
  if (c == '\t')
    return XK_Tab;
  // Printable ASCII keysyms are the characters' own codes.
  return c >= 0x20 && c < 0x7f ? (KeySym)c : NoSymbol;
}

void sleep_ms(int ms)
{
  if (ms > 0)
    usleep((useconds_t)ms * 1000);
}

}  // namespace

x_input::~x_input()
{
  if (display)
    XCloseDisplay(display);
}

// Always returns 0, so callers can report and fail in one statement.
int x_input::fail(const std::string &why)
{
  failure = why;
  return 0;
}

int x_input::connect()
{
  if (display)
    return 1;
  display = XOpenDisplay(nullptr);
  if (!display)
    return fail("cannot open the display");
  int event_base, error_base, major, minor;
  if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor))
  {
    XCloseDisplay(display);
    // Cleared so the next connect tries again instead of reusing a display without XTest.
    display = 0;
    return fail("the display has no XTest extension");
  }
  return 1;
}

int x_input::focus(unsigned long window, double seconds)
{
  if (!connect())
    return 0;
  // A window gone makes the request fail; the test program's error
  // handler ignores that, and the wait below then runs out.
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  // Polls the focus every 2 ms until the window holds it or the given seconds pass.
  double end = monotonic_seconds() + seconds;
  for (;;)
  {
    Window now = 0;
    int revert = 0;
    XGetInputFocus(display, &now, &revert);
    if (now == window)
      return 1;
    if (monotonic_seconds() > end)
      return fail("window " + std::to_string(window) + " did not take the focus");
    sleep_ms(2);
  }
}

// The display must already be connected; callers run connect first. held holds modifier keycodes
// to press before the key.
int x_input::press_keysym(unsigned long sym, const unsigned char *held, int held_count, int delay_ms)
{
  KeyCode code = XKeysymToKeycode(display, sym);
  if (!code)
    return fail(std::string("no key on the keyboard gives ") + (XKeysymToString(sym) ? XKeysymToString(sym) : "?"));
  // A symbol on the key's second level needs Shift, as on a keyboard.
  int shifted = XkbKeycodeToKeysym(display, code, 0, 0) != sym && XkbKeycodeToKeysym(display, code, 0, 1) == sym;
  KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
  // Modifiers go down in order and, after the key, come up in reverse order, as a person's fingers
  // would.
  for (int i = 0; i < held_count; i++)
    XTestFakeKeyEvent(display, held[i], True, CurrentTime);
  if (shifted)
    XTestFakeKeyEvent(display, shift, True, CurrentTime);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XSync(display, False);
  // The delay is split around the release: 5 ms gives 2 ms held down and 3 ms after the release.
  sleep_ms(delay_ms / 2);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  if (shifted)
    XTestFakeKeyEvent(display, shift, False, CurrentTime);
  for (int i = held_count - 1; i >= 0; i--)
    XTestFakeKeyEvent(display, held[i], False, CurrentTime);
  XSync(display, False);
  sleep_ms(delay_ms - delay_ms / 2);
  return 1;
}

int x_input::press_chord(const std::string &chord, int delay_ms)
{
  unsigned char held[8];
  int held_count = 0;
  size_t start = 0;
  // Each '+' that is followed by more text ends a modifier name; a '+' in last place stays part of
  // the key name, so "ctrl+a" holds Control and presses a.
  for (size_t plus; (plus = chord.find('+', start)) != std::string::npos && plus + 1 < chord.size(); start = plus + 1)
  {
    KeySym sym = modifier_sym(chord.substr(start, plus - start));
    KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    // An unknown modifier and a ninth modifier both fail here, since held has room for eight
    // keycodes.
    if (!code || held_count == (int)sizeof held)
      return fail("no modifier key named \"" + chord.substr(start, plus - start) + "\" in \"" + chord + "\"");
    held[held_count++] = code;
  }
  KeySym sym = named_sym(chord.substr(start));
  if (sym == NoSymbol)
    return fail("no key named \"" + chord.substr(start) + "\"");
  return press_keysym(sym, held, held_count, delay_ms);
}

int x_input::keys(const std::string &chords, int delay_ms)
{
  if (!connect())
    return 0;
  std::istringstream in(chords);
  // Chords are separated by whitespace, and the first chord that fails stops the rest.
  for (std::string chord; in >> chord;)
    if (!press_chord(chord, delay_ms))
      return 0;
  return 1;
}

int x_input::type(const std::string &text, int delay_ms)
{
  if (!connect())
    return 0;
  for (unsigned char c : text)
  {
    KeySym sym = char_sym(c);
    // Only newline, tab and printable ASCII can be typed; any other byte fails at once.
    if (sym == NoSymbol)
      return fail("no key types the character " + std::to_string(c));
    if (!press_keysym(sym, nullptr, 0, delay_ms))
      return 0;
  }
  return 1;
}

int x_input::click(unsigned long window, int x, int y, int button)
{
  if (!connect())
    return 0;
  int root_x = 0, root_y = 0;
  Window child = 0;
  // XTest moves the pointer in root coordinates, so the window-relative point is translated first.
  if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &root_x, &root_y, &child))
    return fail("window " + std::to_string(window) + " is not on the screen");
  // A screen of -1 makes XTest use the current screen.
  XTestFakeMotionEvent(display, -1, root_x, root_y, CurrentTime);
  XSync(display, False);
  XTestFakeButtonEvent(display, (unsigned)button, True, CurrentTime);
  XSync(display, False);
  sleep_ms(6);
  XTestFakeButtonEvent(display, (unsigned)button, False, CurrentTime);
  XSync(display, False);
  return 1;
}
