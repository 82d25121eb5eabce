// The real program under a window manager, against the loopback test game
// server with every panel filled: each setting a player changes through
// the menus looks, at once, exactly as a fresh start with the saved files
// shows it, menus too (every check and radio item of the menu bar, as the
// program's answer that it is done gives them). The rows come from the program's own menu table: every check
// item both ways, every radio item, the Themes and Maps items; then the
// named rows: Use Default Preferences, character switches, the window
// resized by the window manager. Each fresh start goes on as the live
// session of the next row.
//
// Index, in file order:
//   The session and its looks   demo_map, panels_script; the open menus
//                                (is_open_menu, open_menus, walk_menu); a steady
//                                shot (settled_shot, picture, look, bring_up);
//                                compare, compare_rows, keep_pictures
//   The rows, from the program's own menu table
//                                menu_entry, menu_openers, menu_entries,
//                                menu_differences, press, exception_of,
//                                blank_text_panes, same_look
//   The chain                    invariant_chain (each row live, then a fresh
//                                start), run_check_items, run_choice,
//                                run_radio_groups, record_font_size, choose_font,
//                                run_pair, begin_chain
//   Menu rows                    LiveChangeInvariantMenuRun (the check and radio
//                                items in slices), the font and map step items,
//                                the colour defaults and map sizes, Use Default
//                                Preferences
//   Generated records            table_setting, generated_fields and _records,
//                                saved_settings; Use Default Preferences from them
//   The window manager's sizes   edge_reservation, maximise_by_title_bar; sized,
//                                resized and maximised windows, twice the scale,
//                                the hover compass, popups at a start and moved
//   Character switches           switch_row, run_switches; switches between named
//                                and generated records; the cleared channel window
#include <gtest/gtest.h>

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "character_settings.h"
#include "dialog_table.h"
#include "menu_bar.h"
#include "menu_ids.h"
#include "program_session.h"
#include "screen_measure.h"

namespace
{
#define SCREEN_WIDTH 1280  // tests/support/own_display.sh's screen
#define SCREEN_HEIGHT 1024

// One "map" tag: eleven by eleven rooms around the player's, of which the
// three by three in the middle exist, lit by the slide letter, with the
// room north of the player in the given sector and the effect letter last.
std::string demo_map(char slide, char north_sector, char effect)
{
  std::string text(1, slide);
  for (int k = 0; k <= 11; k++)  // walls and doors between rooms above and below
  {
    for (int j = 0; j <= 10; j++)
      text += (j >= 4 && j <= 6 && (k == 4 || k == 7)) ? 'D' : (k == 5 && j == 5) ? 'B' : '@';
    text += "\\n";
  }
  for (int k = 0; k <= 10; k++)  // walls between rooms side by side
  {
    for (int j = 0; j <= 11; j++)
      text += (k >= 4 && k <= 6 && (j == 4 || j == 7)) ? 'D' : '@';
    text += "\\n";
  }
  for (int k = 0; k < 24; k++)  // corners: diagonals closed
    text += "DDDDDDDDDDDD\\n";
  const std::string sectors[9] = {"E@FA", std::string(1, north_sector) + "@GA", "S@HA", "A@IA", "BBJA",
                                  "C@KA", "D@LA", "DBMA", "T@NA"};
  for (int k = 0; k <= 10; k++)  // rooms: sector, flags, texture seed, spare
  {
    std::string row = "@";
    if (k >= 4 && k <= 6)
    {
      row = std::string(16, '@');
      for (int j = 0; j < 3; j++)
        row += sectors[(k - 4) * 3 + j];
    }
    text += row + "\\n";
  }
  return text + effect;
}

// The game's group: the player, a follower and a hired guard.
const char *const group_tag =
    ";sgroup;80 100 35 50 70 80 Tarn\\n60 100 20 40 75 80 .Mira\\n30 60 0 0 40 60 -a hired guard;egroup;";

// A player's usual screen: text, the direction pad, the vitals, a group of
// three, the sky, hint buttons, function keys, a popup, a channel tab and
// an area map. Logged in as that character; the lines of then follow.
// group: 0 leaves the group tag out; channel: 0 the channel text.
std::string panels_script(const std::string &character = "Tarn", const std::string &then = "", int group = 1,
                          int channel = 1)
{
  return "send \\e[1m\\e[33mWelcome to the Brenmoor test game.\\e[0m\\n;slogin;" + character +
         ";elogin;\n"
         "wait vclstatus\n"
         "send \\n\\e[1m\\e[36mThe Market Square\\e[0m\\n\n"
         "send \\e[37mStalls crowd the cobbles. A \\e[32mgreen door\\e[37m leads north;; the "
         "\\e[34mharbour\\e[37m lies east.\\e[0m\\n\n"
         "send ;smap;" +
         demo_map('@', 'A', 'A') +
         ";emap;;sdirs;on KV;edirs;;sareaname;Brenmoor Market;eareaname;\n"
         "send ;shp;80 100 35 50 70 80;ehp;;sxpp;1200 800 300;expp;\n" +
         (group ? "send " + std::string(group_tag) + "\n" : std::string()) +
         "send ;sskystate;110 1 720 Noon, the 3rd day of Harvest;eskystate;;sicons;10100;eicons;\n"
         "send ;sb1;Look\\nlook;eb1;;sb2;Go north\\nnorth;eb2;;sb3;Score\\nscore;eb3;\n"
         "send ;sbf1;Heal;ebf1;;sbf2;Fireball;ebf2;\n"
         "send ;swindow_create;who\\nWho is here\\n30 6\\nwho\\n\\n;ewindow_create;;sappend;who;eappend;"
         "Tarn\\nMira\\nOlen\\nBrisk\\nCora\\nDunmore\\nEsk\\nFallow\\nGarth\\nHale\\nIvo\\nJessa\\n;tunappend;\n" +
         std::string(channel ? "send ;schdiv;gossip;echdiv;\\e[35mMira gossips, 'Chestnuts are two coppers "
                               "today.'\\e[0m\\n;tchudiv;\n"
                             : "") +
         "send \\n\\e[32m<80hp 35m 70mv>\\e[0m \\n\n" + then + "wait never-sent\n";
}

// A viewable window typed as a menu (drop-down or pop-up): no window
// manager manages those; tooltips, also unmanaged, are not menus.
int is_open_menu(Display *display, Window w)
{
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable || !a.override_redirect)
    return 0;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  int menu = 0;
  if (XGetWindowProperty(display, w, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), 0, 8, False, XA_ATOM,
                         &type, &format, &count, &after, &data) == Success &&
      data && format == 32)
    for (unsigned long i = 0; i < count; i++)
    {
      Atom t = ((Atom *)data)[i];
      menu |= t == XInternAtom(display, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", False) ||
              t == XInternAtom(display, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
    }
  if (data)
    XFree(data);
  return menu;
}

std::vector<unsigned long> open_menus()
{
  std::vector<unsigned long> out;
  Display *display = XOpenDisplay(nullptr);
  if (!display)
    return out;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    for (unsigned i = 0; i < count; i++)
      if (is_open_menu(display, children[i]))
        out.push_back(children[i]);
  if (children)
    XFree(children);
  XCloseDisplay(display);
  return out;
}

// Waits until the open menus differ from these and stay so for a poll.
int menus_changed_from(const std::vector<unsigned long> &before)
{
  std::vector<unsigned long> last;
  return wait_until(
      [&] {
        std::vector<unsigned long> now = open_menus();
        int settled = now != before && now == last;
        last = now;
        return settled;
      },
      session_seconds(5));
}

// A menu walk as a player's keys: the menu's Alt key, then each key once
// the one before has taken effect (a key sent before a menu holds the
// keyboard goes to the window); Right opens the next menu or a submenu,
// Left the menu before.
// Done when every menu has closed.
int walk_menu(program_session &s, const std::string &keys)
{
  std::istringstream in(keys);
  std::string first;
  in >> first;
  std::vector<unsigned long> before = open_menus();
  if (!before.empty() || !s.key(first) || !menus_changed_from(before))
    return 0;
  for (std::string k; in >> k;)
  {
    before = open_menus();
    if (!s.press(k))
      return 0;
    if ((k == "Right" || k == "Left") && !menus_changed_from(before))
      return 0;
  }
  return wait_until([&] { return open_menus().empty(); }, session_seconds(5));
}

// The text caret would blink: the toolkit is told to keep it still.
void steady_caret(program_session &s)
{
  std::string dir = s.dir() + "/home/.config";
  mkdir(dir.c_str(), 0700);
  mkdir((dir + "/gtk-3.0").c_str(), 0700);
  write_file(dir + "/gtk-3.0/settings.ini", "[Settings]\ngtk-cursor-blink=false\n");
}

// The main window once the program says it has done all it was asked.
int settled_shot(program_session &s, screen_shot *out)
{
  if (!s.wait_idle(session_seconds(30)))
    return 0;
  *out = s.shot();
  return out->valid();
}

// What a player sees: the main window, and the popup where it stands.
struct picture
{
  screen_shot main, popup;
  int popup_x = 0, popup_y = 0, popup_width = 0, popup_height = 0;
  int keep_place = 0;  // the main window stays where it is (maximised)
  screen_shot map;  // the undocked map's frame, when it shows
  int map_x = 0, map_y = 0, map_width = 0, map_height = 0;
  // The menu bar's check and radio items, as the program's answer that it
  // was done gave them ("id:1" or "id:0" each).
  std::string menus;
  std::string popup_place() const
  {
    return std::to_string(popup_x) + "," + std::to_string(popup_y) + " " + std::to_string(popup_width) + "x" +
           std::to_string(popup_height);
  }
  // The map frame's size: where it stands is the window manager's choice
  // (it places the frame where the other windows leave room; the program
  // keeps no place for it).
  std::string map_size() const
  {
    if (!map.valid())
      return "none";
    return std::to_string(map_width) + "x" + std::to_string(map_height);
  }
};

// The main window once the program is done, then the popup.
// The main window and the undocked map's frame stand where the window
// manager found room, and a shot of a window shows what covers it: both
// are moved the same way every time first, the main window to the
// screen's top left corner and the frame to its top right one, clear of
// each other.

// Moves a top-level window (its frame's outer corner) until it stands
// there; 1 once it does.
int move_to(program_session &s, unsigned long window, int x, int y)
{
  return wait_until(
      [&] {
        int wx = 0, wy = 0, ww = 0, wh = 0;
        if (!s.window_place(window, &wx, &wy, &ww, &wh))
          return 0;
        if (wx == x && wy == y)
          return 1;
        run_child("/usr/bin/xdotool", {"windowmove", std::to_string(window), std::to_string(x), std::to_string(y)},
                  {}, 20);
        return 0;
      },
      session_seconds(10));
}

int look(program_session &s, picture *p)
{
  unsigned long frame = s.find_window("Brenmoor Map");
  int fx = 0, fy = 0, fw = 0, fh = 0;
  if (!p->keep_place && !move_to(s, s.window(), 0, 0))
    return 0;
  if (frame && (!s.window_place(frame, &fx, &fy, &fw, &fh) || !move_to(s, frame, SCREEN_WIDTH - fw - 8, 0)))
    return 0;
  unsigned long popup = s.find_window("Who is here");
  if (!settled_shot(s, &p->main) || !popup)
    return 0;
  p->menus = s.last_menu_states();
  p->popup = s.shot(popup);
  p->map = screen_shot();
  unsigned long map = s.find_window("Brenmoor Map");
  if (map)
  {
    p->map = s.shot(map);
    if (!p->map.valid() || !s.window_place(map, &p->map_x, &p->map_y, &p->map_width, &p->map_height))
      return 0;
  }
  return p->popup.valid() && s.window_place(popup, &p->popup_x, &p->popup_y, &p->popup_width, &p->popup_height);
}

// A start with the saved files: logged in, every panel filled, the popup
// opened, the keyboard in the main window.
// settle_at: the script's "wait" step the game stops at until the test
// goes on.
// env: the program's environment, as start_program takes it.
int bring_up(program_session &s, picture *shot, const std::string &script = panels_script(),
             const std::string &settle_at = "never-sent", const std::vector<std::string> &env = {})
{
  // The pointer rests in the screen's corner, over none of the program's
  // windows: what a test before left under it (the automap's compass, a
  // button's hover look) does not show.
  if (run_child("/usr/bin/xdotool", {"mousemove", std::to_string(SCREEN_WIDTH - 1), std::to_string(SCREEN_HEIGHT - 1)},
                {}, 20)
          .exit_status != 0)
    return 0;
  if (!s.start_server(script) || !s.start_program(env))
    return 0;
  if (!s.wait_sent_starting("vclstatus ", 1, session_seconds(15)))
    return 0;
  // Every panel filled: the whole script has reached the program. Ctrl+1
  // opens the popup the game made.
  if (!s.key_for_window(settle_at, "ctrl+1", "Who is here", session_seconds(15)) ||
      !s.wait_sent_starting("vclwindow open who", 1, session_seconds(15)))
    return 0;
  s.key("shift");  // the keyboard back in the main window
  return look(s, shot);
}

// Pixels that differ, and the box around them.
struct difference
{
  long count = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::string text() const
  {
    return std::to_string(count) + " pixels in " + std::to_string(x0) + "," + std::to_string(y0) + " - " +
           std::to_string(x1) + "," + std::to_string(y1);
  }
};

// Pixels that differ.
difference compare(const screen_shot &a, const screen_shot &b)
{
  difference d;
  d.x0 = a.width;
  d.y0 = a.height;
  for (int y = 0; y < a.height; y++)
  {
    // Rows alike in both (most of them) are passed over whole.
    if (a.width == b.width && y < b.height &&
        memcmp(a.rgb.data() + (size_t)y * a.width * 3, b.rgb.data() + (size_t)y * b.width * 3, (size_t)a.width * 3) == 0)
      continue;
    for (int x = 0; x < a.width; x++)
      if (a.at(x, y) != b.at(x, y))
      {
        d.count++;
        d.x0 = std::min(d.x0, x);
        d.y0 = std::min(d.y0, y);
        d.x1 = std::max(d.x1, x + 1);
        d.y1 = std::max(d.y1, y + 1);
      }
  }
  return d;
}

// Pixels that differ in the rows [y0, y1).
difference compare_rows(const screen_shot &a, const screen_shot &b, int y0, int y1)
{
  screen_shot top_a = a, top_b = b;
  int rows = std::max(0, std::min(y1, std::min(a.height, b.height)) - y0);
  top_a.height = top_b.height = rows;
  top_a.rgb.assign(a.rgb.begin() + (size_t)y0 * a.width * 3, a.rgb.begin() + (size_t)(y0 + rows) * a.width * 3);
  top_b.rgb.assign(b.rgb.begin() + (size_t)y0 * b.width * 3, b.rgb.begin() + (size_t)(y0 + rows) * b.width * 3);
  return compare(top_a, top_b);
}

// Both pictures, for a look by eye, where a failure leaves them.
std::string keep_pictures(const char *setting, const screen_shot &live, const screen_shot &fresh)
{
  const char *dir = getenv("TMPDIR");
  std::string base = std::string(dir ? dir : "/tmp") + "/brenmoor-invariant-" + std::to_string(getpid()) + "-";
  for (const char *c = setting; *c; c++)
    base += isalnum((unsigned char)*c) ? *c : '-';
  write_file(base + "-live.ppm", live.ppm());
  write_file(base + "-fresh.ppm", fresh.ppm());
  return base + "-{live,fresh}.ppm";
}


// ---- The rows, from the program's own menu table ----

// One item of the menu bar as the player reaches it with keys.
struct menu_entry
{
  int kind = 0;
  int id = 0;
  std::string label;  // "Preferences > Group Display > Off"
  std::string keys;
  int group = -1;  // radio items: the group (a submenu's run of radios)
};

// The mnemonic letter of a label ("&Maps" gives m), 0 when none.
char mnemonic(const char *label)
{
  const char *amp = strchr(label, '&');
  return amp && amp[1] ? (char)tolower((unsigned char)amp[1]) : 0;
}

std::string plain_label(const char *label)
{
  std::string out;
  for (const char *c = label; *c; c++)
    if (*c != '&')
      out += *c;
  return out;
}

// Keys that open each top-level menu: its Alt key when no other menu
// shares the letter, else the next menu that has one of its own and Left
// as often as needed.
std::vector<std::string> menu_openers(const menu_row *rows, int count)
{
  std::vector<char> letters;
  for (int i = 0; i < count; i++)
    if (rows[i].kind == MENU_ROW_MENU)
      letters.push_back(mnemonic(rows[i].label));
  std::vector<std::string> out(letters.size());
  for (size_t m = 0; m < letters.size(); m++)
    for (size_t n = m; n < letters.size(); n++)
      if (letters[n] && std::count(letters.begin(), letters.end(), letters[n]) == 1)
      {
        out[m] = std::string("alt+") + letters[n];
        for (size_t k = m; k < n; k++)
          out[m] += " Left";
        break;
      }
  return out;
}

// Every item of the menu bar, with the keys that choose it: the menu's
// opener, Down to the item (separators and greyed items are not stops),
// Right into a submenu and Down in it.
std::vector<menu_entry> menu_entries()
{
  int count = 0;
  const menu_row *rows = menu_bar_rows(&count);
  std::vector<std::string> openers = menu_openers(rows, count);
  std::vector<menu_entry> out;
  int menu = -1, position = 0, sub_position = -1, in_sub = 0, group = -1, last_radio_group_open = 0;
  std::string menu_label, sub_label;
  for (int i = 0; i < count; i++)
  {
    const menu_row &r = rows[i];
    switch (r.kind)
    {
      case MENU_ROW_MENU:
        menu++;
        position = 0;
        in_sub = 0;
        menu_label = plain_label(r.label);
        last_radio_group_open = 0;
        break;
      case MENU_ROW_SUBMENU:
        in_sub = 1;
        sub_position = 0;
        sub_label = plain_label(r.label);
        last_radio_group_open = 0;
        break;
      case MENU_ROW_END:
        in_sub = 0;
        position++;
        last_radio_group_open = 0;
        break;
      case MENU_ROW_SEPARATOR:
        last_radio_group_open = 0;
        break;
      case MENU_ROW_DISABLED:
        break;
      default:
      {
        menu_entry e;
        e.kind = r.kind;
        e.id = r.id;
        e.keys = openers[menu];
        for (int k = 0; k < position; k++)
          e.keys += " Down";
        e.label = menu_label + " > ";
        if (in_sub)
        {
          e.keys += " Right";
          for (int k = 0; k < sub_position; k++)
            e.keys += " Down";
          e.label += sub_label + " > ";
          sub_position++;
        }
        else
          position++;
        e.keys += " Return";
        e.label += plain_label(r.label);
        if (r.kind == MENU_ROW_RADIO)
        {
          if (!last_radio_group_open)
            group++;
          last_radio_group_open = 1;
          e.group = group;
        }
        else
          last_radio_group_open = 0;
        out.push_back(e);
      }
    }
  }
  return out;
}

const menu_entry *entry_of(const std::vector<menu_entry> &entries, int id)
{
  for (const menu_entry &e : entries)
    if (e.id == id)
      return &e;
  return nullptr;
}

// The check and radio items whose states differ between two answers of
// the program, named as the menu table names them ("" when they agree;
// "no menu items" when an answer held none).
std::string menu_differences(const std::string &live, const std::string &fresh)
{
  if (live.empty() || fresh.empty())
    return "no menu items (live: \"" + live + "\", at a start: \"" + fresh + "\")";
  std::vector<std::pair<int, int>> a, b;
  for (auto [text, into] : {std::make_pair(&live, &a), std::make_pair(&fresh, &b)})
  {
    std::istringstream in(*text);
    int id = 0, state = 0;
    char colon = 0;
    while (in >> id >> colon >> state)
      into->push_back({id, state});
  }
  if (a.size() != b.size())
    return "the menu bars differ: " + live + " | " + fresh;
  static const std::vector<menu_entry> entries = menu_entries();
  std::string out;
  for (size_t i = 0; i < a.size(); i++)
  {
    if (a[i] == b[i])
      continue;
    const menu_entry *e = entry_of(entries, a[i].first);
    out += (e ? e->label : "item " + std::to_string(a[i].first)) + ": " + (a[i].second ? "on" : "off") +
           " live, " + (b[i].second ? "on" : "off") + " at a start; ";
  }
  return out;
}

// A change as keys: a menu walk (its keys start with the Alt key) or a
// shortcut.
int press(program_session &s, const std::string &k)
{
  return k.rfind("alt+", 0) == 0 ? walk_menu(s, k) : s.key(k);
}

// Differences a Part gives on purpose, which a row compares around.
enum exception_kind
{
  EXCEPT_NONE = 0,
  // Font Colors and Duplicate Channel Sends change only the text that
  // arrives afterwards: the text already in the main output, the channel
  // window and the popup keeps its colours and copies, where a fresh start
  // shows it all anew.
  EXCEPT_OUTPUT_TEXT = 1,
  // A group display turned on stays hidden until the next group tag: the
  // fresh start it is compared with gets no group tag either.
  EXCEPT_GROUP_HIDDEN = 2,
};

int exception_of(int id)
{
  if (id >= MENU_ID_FONT_COLORS_FIRST && id <= MENU_ID_FONT_COLORS_LAST)
    return EXCEPT_OUTPUT_TEXT;
  if (id == MENU_ID_CHANNEL_DUPE)
    return EXCEPT_OUTPUT_TEXT;
  return EXCEPT_NONE;
}

// Every framed text pane (the main output, the channel window, the input
// line) blacked out inside its frame, in both pictures; the frames stay.
// foot: that many rows at the foot of the main output stay.
void blank_text_panes(screen_shot *a, screen_shot *b, int foot = 0)
{
  output_box main = find_output_box(*b, b->height / 2);
  for (int row = 0; row < b->height; row += 4)
  {
    output_box box = find_output_box(*b, row);
    if (!box.found() || row < box.top || row > box.bottom)
      continue;
    int last = box.bottom - 2;
    if (box.top == main.top && box.left == main.left)
      last -= foot;
    for (screen_shot *shot : {a, b})
      for (int y = box.top + 2; y < last && y < shot->height; y++)
        std::fill(shot->rgb.begin() + ((size_t)y * shot->width + box.left + 2) * 3,
                  shot->rgb.begin() + ((size_t)y * shot->width + box.right - 2) * 3, 0);
    row = box.bottom;
  }
}

int same_look(const picture &a, const picture &b)
{
  return a.main.rgb == b.main.rgb && a.popup.rgb == b.popup.rgb && a.popup_place() == b.popup_place() &&
         a.map.rgb == b.map.rgb && a.map_size() == b.map_size();
}

// The live session and the fresh starts that check it, one after another:
// each fresh start goes on as the live session of the next row.
class invariant_chain
{
 public:
  explicit invariant_chain(program_session &s) : s(s) {}

  program_session &s;
  std::vector<std::string> env;  // every start's environment
  int channel = 1;               // the game's script has channel text
  int keep_place = 0;            // the main window is not moved (maximised)
  picture fresh;  // a fresh start of the files as they are now
  picture live;   // the live session's latest picture
  int starts = 0;

  int begin(const std::string &tarn_record)
  {
    s.write_config_file("char_configs/Tarn.cfg", tarn_record);
    if (!bring_up(s, &fresh, panels_script("Tarn", "", 1, channel), "never-sent", env))
      return 0;
    starts++;
    // The player moves the popup out of the way, clear of the main window
    // and the map frame: every start after opens it there.
    // The bottom right corner of the screen, with room for its frame.
    unsigned long popup = s.find_window("Who is here");
    int px = 0, py = 0, pw = 0, ph = 0;
    if (!popup || !s.window_place(popup, &px, &py, &pw, &ph) ||
        !move_to(s, popup, SCREEN_WIDTH - pw - 60, SCREEN_HEIGHT - ph - 80) || !look(s, &fresh))
      return 0;
    live = fresh;
    return 1;
  }

  // Makes the change and waits until the program is done with it; 1 when
  // its picture differs from the one before.
  int change(const std::string &what, const std::function<int(program_session &)> &act, int *shown)
  {
    SCOPED_TRACE(what);
    if (!act(s))
    {
      ADD_FAILURE() << "the change could not be made: " << what << "\n" << s.context();
      return 0;
    }
    // Every menu and dialog of the change closed, and the program done.
    if (!wait_until(
            [&] {
              return open_menus().empty() && !s.find_window(dialog_row_of(DIALOG_CHANGE_FONT).title) &&
                     !s.find_window(dialog_row_of(DIALOG_CHANGE_BUTTON_FONT).title);
            },
            session_seconds(15)))
    {
      ADD_FAILURE() << "a menu or dialog stayed open: " << what;
      return 0;
    }
    picture now;
    now.keep_place = keep_place;
    if (!look(s, &now))
    {
      ADD_FAILURE() << "no answer from the program, or no popup: " << what;
      return 0;
    }
    *shown = !same_look(now, live);
    live = now;
    return 1;
  }

  // The live picture against a fresh start of the files as they are now.
  int check_fresh(const std::string &what, int exception)
  {
    if (s.quit_by_typing(session_seconds(20)) != 0)
    {
      ADD_FAILURE() << "quit failed after " << what << "\n" << s.context();
      return 0;
    }
    picture f;
    int up = bring_up(s, &f, panels_script("Tarn", "", exception == EXCEPT_GROUP_HIDDEN ? 0 : 1, channel),
                      "never-sent", env);
    starts++;
    if (!up)
    {
      ADD_FAILURE() << "no fresh start after " << what << "\n" << s.context();
      return 0;
    }
    compare_pictures(what, live, f, exception);
    fresh = f;
    if (exception == EXCEPT_GROUP_HIDDEN)
    {
      // The chain goes on from a start with every panel filled.
      if (s.quit_by_typing(session_seconds(20)) != 0 ||
          !bring_up(s, &fresh, panels_script("Tarn", "", 1, channel), "never-sent", env))
      {
        ADD_FAILURE() << "no start after " << what;
        return 0;
      }
      starts++;
    }
    live = fresh;
    return 1;
  }

  // The live picture against an earlier fresh start of the same files,
  // which stands for a fresh start from now on.
  void check_known(const std::string &what, const picture &known, int exception)
  {
    compare_pictures(what, live, known, exception);
    fresh = known;
  }

  void compare_pictures(const std::string &what, const picture &l, const picture &f, int exception)
  {
    if (exception & EXCEPT_OUTPUT_TEXT)
    {
      // The popup's text is text that came before too: its place counts.
      picture a = l, b = f;
      blank_text_panes(&a.main, &b.main);
      a.popup = b.popup = screen_shot();
      compare_seen(what, a, b);
    }
    else
      compare_seen(what, l, f);
  }

  // The pictures as they are to be compared, live (a) and at a start (b).
  void compare_seen(const std::string &what, const picture &a, const picture &b)
  {
    if (a.main.width != b.main.width || a.main.height != b.main.height)
    {
      ADD_FAILURE() << what << ": the main window is " << a.main.width << "x" << a.main.height << " live and "
                    << b.main.width << "x" << b.main.height << " at a start";
      return;
    }
    difference d = compare(a.main, b.main);
    EXPECT_EQ(0, d.count) << what << ": main window: " << d.text() << "; pictures in "
                          << keep_pictures(what.c_str(), a.main, b.main);
    EXPECT_EQ("", menu_differences(a.menus, b.menus)) << what << ": the menu items";
    EXPECT_EQ(a.popup_place(), b.popup_place()) << what << ": the popup's place";
    if (a.popup.width == b.popup.width && a.popup.height == b.popup.height)
    {
      d = compare(a.popup, b.popup);
      EXPECT_EQ(0, d.count) << what << ": popup: " << d.text() << "; pictures in "
                            << keep_pictures((what + " popup").c_str(), a.popup, b.popup);
    }
    EXPECT_EQ(a.map_size(), b.map_size()) << what << ": the map frame";
    if (a.map.valid() && a.map.width == b.map.width && a.map.height == b.map.height)
    {
      d = compare(a.map, b.map);
      EXPECT_EQ(0, d.count) << what << ": map frame: " << d.text() << "; pictures in "
                            << keep_pictures((what + " map").c_str(), a.map, b.map);
    }
  }

  int quit() { return s.quit_by_typing(session_seconds(20)) == 0; }

  // A fresh start of the files as they are, to go on from.
  int restart()
  {
    if (!quit() || !bring_up(s, &fresh, panels_script("Tarn", "", 1, channel), "never-sent", env))
      return 0;
    starts++;
    live = fresh;
    return 1;
  }
};

// Every check item of the menu bar, both ways: switched live and compared
// with a fresh start, then switched back and compared with the fresh start
// from before it. An item whose live change shows nothing is switched back
// at once and joins a batch: all of them switched together are compared
// with one fresh start (none draws anything, so none can hide another's
// fault), and switched back one by one against the start from before.
// The check items are taken in parts (part of parts, in menu order), so
// that each test stays well within its time.
void run_check_items(invariant_chain &c, const std::vector<menu_entry> &entries, int part, int parts)
{
  std::vector<const menu_entry *> checks;
  for (const menu_entry &e : entries)
    if (e.kind == MENU_ROW_CHECK)
      checks.push_back(&e);
  int n = (int)checks.size();
  std::vector<const menu_entry *> quiet;
  for (int i = n * part / parts; i < n * (part + 1) / parts; i++)
  {
    const menu_entry &e = *checks[i];
    picture before = c.fresh;
    int shown = 0;
    std::string what = e.label + " switched";
    if (!c.change(what, [&](program_session &s) { return press(s, e.keys); }, &shown))
      return;
    if (!shown)
    {
      quiet.push_back(&e);
      if (!c.change(e.label + " switched back", [&](program_session &s) { return press(s, e.keys); }, &shown))
        return;
      EXPECT_FALSE(shown) << e.label << " switched back changed the picture";
      continue;
    }
    if (!c.check_fresh(what, exception_of(e.id)))
      return;
    what = e.label + " switched back";
    if (!c.change(what, [&](program_session &s) { return press(s, e.keys); }, &shown))
      return;
    c.check_known(what, before, exception_of(e.id));
  }
  if (quiet.empty())
    return;
  picture before = c.fresh;
  std::string names;
  int exception = EXCEPT_NONE;
  for (const menu_entry *e : quiet)
  {
    int shown = 0;
    names += (names.empty() ? "" : ", ") + e->label;
    exception |= exception_of(e->id);
    if (!c.change(e->label + " switched (batch)", [&](program_session &s) { return press(s, e->keys); }, &shown))
      return;
  }
  if (!c.check_fresh("switched together: " + names, exception))
    return;
  for (const menu_entry *e : quiet)
  {
    int shown = 0;
    if (!c.change(e->label + " switched back (batch)", [&](program_session &s) { return press(s, e->keys); },
                  &shown))
      return;
  }
  c.check_known("switched back together: " + names, before, exception);
}

// A run of items of which one is in force (a radio group, or the map
// sizes): each chosen in turn, from the one before, is compared with a
// fresh start; the one in force at first shows no change when chosen, and
// is chosen again last, against the fresh start from before the run.
void run_choice(invariant_chain &c, const std::vector<const menu_entry *> &items)
{
  picture before = c.fresh;
  const menu_entry *first = nullptr;
  const menu_entry *previous = nullptr;
  for (const menu_entry *e : items)
  {
    int shown = 0;
    std::string what = e->label + " chosen";
    if (!c.change(what, [&](program_session &s) { return press(s, e->keys); }, &shown))
      return;
    // The group display turned on from off shows nothing yet (see above).
    int from_off = previous && previous->id == MENU_ID_GROUP_OFF && e->id != MENU_ID_GROUP_OFF;
    if (!shown && !from_off)
    {
      if (!first)
        first = e;
      previous = e;
      continue;
    }
    if (!c.check_fresh(what, exception_of(e->id) | (from_off ? EXCEPT_GROUP_HIDDEN : 0)))
      return;
    previous = e;
  }
  if (!first || previous == first)
    return;
  int shown = 0;
  std::string what = first->label + " chosen again";
  if (!c.change(what, [&](program_session &s) { return press(s, first->keys); }, &shown))
    return;
  if (previous->id == MENU_ID_GROUP_OFF)
    c.check_fresh(what, exception_of(first->id) | EXCEPT_GROUP_HIDDEN);
  else
    c.check_known(what, before, exception_of(first->id));
}

void run_radio_groups(invariant_chain &c, const std::vector<menu_entry> &entries, int first_id, int last_id)
{
  for (int group = 0;; group++)
  {
    std::vector<const menu_entry *> items;
    for (const menu_entry &e : entries)
      if (e.group == group)
        items.push_back(&e);
    if (items.empty())
      return;
    if (items.front()->id < first_id || items.front()->id > last_id)
      continue;
    run_choice(c, items);
    if (::testing::Test::HasFatalFailure())
      return;
  }
}

// The size of a font as the record keeps it.
std::string record_font_size(program_session &s, const char *field)
{
  return config_value(read_file(s.config_file("char_configs/Tarn.cfg")), field);
}

// The font chooser: Tab walks from its search field to the size field;
// Alt+S selects. The chooser fills its lists after it shows: each step
// waits until the program has done what the one before asked.
int choose_font(program_session &s, const std::string &menu_keys_, const std::string &size)
{
  if (!walk_menu(s, menu_keys_))
    return 0;
  // Either font dialog, by the titles of the program's dialog table.
  unsigned long dialog = 0;
  const char *title = nullptr;
  wait_until(
      [&] {
        for (int id : {DIALOG_CHANGE_FONT, DIALOG_CHANGE_BUTTON_FONT})
          if ((dialog = s.find_window(dialog_row_of(id).title)))
          {
            title = dialog_row_of(id).title;
            return 1;
          }
        return 0;
      },
      session_seconds(10), "a font dialog");
  return dialog && s.wait_idle(session_seconds(30)) && s.key("Tab Tab Tab Tab", dialog) &&
         s.wait_idle(session_seconds(30)) && s.type(size, dialog) && s.key("Return", dialog) &&
         s.wait_idle(session_seconds(30)) && s.key("alt+s", dialog) && s.wait_window_gone(title, session_seconds(10));
}

// An item and the one that undoes it: the first against a fresh start, the
// second against the start from before the first.
void run_pair(invariant_chain &c, const std::string &what, const std::function<int(program_session &)> &there,
              const std::string &back_what, const std::function<int(program_session &)> &back,
              int exception = EXCEPT_NONE)
{
  picture before = c.fresh;
  int shown = 0;
  if (!c.change(what, there, &shown))
    return;
  EXPECT_TRUE(shown) << what << " changed nothing";
  if (!c.check_fresh(what, exception))
    return;
  if (!c.change(back_what, back, &shown))
    return;
  c.check_known(back_what, before, exception);
}

// Lines in several colours, which the game sends after a change whose
// effect shows on the text that arrives afterwards; the foot of the main
// output, colour_foot rows high, holds nothing else at any text size.
const char *const colour_lines =
    "send \\e[31mRed \\e[1m\\e[33mbright yellow \\e[0m\\e[36mcyan \\e[1m\\e[35mmagenta\\e[0m\\n\n"
    "send \\e[32mgreen \\e[1m\\e[34mbright blue \\e[0m\\e[37mwhite\\e[0m\\n\n"
    "send \\e[1m\\e[31mbright red \\e[0m\\e[33myellow \\e[1m\\e[36mbright cyan \\e[0m\\e[35mmagenta\\e[0m\\n\n"
    "send \\e[1m\\e[32mbright green \\e[0m\\e[34mblue \\e[1m\\e[37mbright white\\e[0m\\n\n";
const int colour_foot = 30;

// The record every chain starts from: the channel window on (its tab
// shows) and the direction pad on, the rest as a new player has it.
const char *const tarn_record = "<single_config>\n<name>Tarn</name>\n<channel_window_enable>1</channel_window_enable>\n"
                                "<direction_button_enable>1</direction_button_enable>\n</single_config>\n";

// A chain's start: a window manager, a steady caret, the first start.
int begin_chain(program_session &s, invariant_chain &c)
{
  if (!s.start_window_manager())
    return 0;
  // A sound device, as a player's machine has: Enable Sounds then starts
  // the sound at once, where without one it says why in the main output,
  // which a fresh start does not show.
  s.give_sound_device();
  steady_caret(s);
  return c.begin(tarn_record);
}
}  // namespace

namespace
{
// The menu bar's items in runs, each of which stays well within a test's
// time: the check items both ways in two halves (part of parts, in menu
// order), then the radio groups whose first item lies in a range of ids.
enum menu_run_kind
{
  RUN_CHECK_ITEMS,
  RUN_RADIO_GROUPS
};

struct menu_run
{
  const char *name;
  int kind;         // menu_run_kind
  int first, last;  // check items: part, parts; radio groups: first and last id
};

const menu_run menu_runs[] = {
    {"CheckItemsBothWaysPart1", RUN_CHECK_ITEMS, 0, 5},
    {"CheckItemsBothWaysPart2", RUN_CHECK_ITEMS, 1, 5},
    {"CheckItemsBothWaysPart3", RUN_CHECK_ITEMS, 2, 5},
    {"CheckItemsBothWaysPart4", RUN_CHECK_ITEMS, 3, 5},
    {"CheckItemsBothWaysPart5", RUN_CHECK_ITEMS, 4, 5},
    {"PreferencesRadioItems", RUN_RADIO_GROUPS, MENU_ID_LAYOUT_EMBEDDED, MENU_ID_DEFAULT_PREFERENCES},
    {"BackgroundColourRadioItems", RUN_RADIO_GROUPS, MENU_ID_BACKGROUND_FIRST, MENU_ID_BACKGROUND_LAST},
    {"ButtonColourRadioItems", RUN_RADIO_GROUPS, MENU_ID_BUTTON_FIRST, MENU_ID_BUTTON_LAST},
    {"StyleAndFontColourRadioItems", RUN_RADIO_GROUPS, MENU_ID_STYLE_FIRST, MENU_ID_FONT_COLORS_LAST},
};

class LiveChangeInvariantMenuRun : public ::testing::TestWithParam<menu_run>
{
};
}  // namespace

// Every item of a run, chosen live, looks as a fresh start with the saved
// files.
TEST_P(LiveChangeInvariantMenuRun, LooksAsAFreshStart)
{
  const menu_run &run = GetParam();
  program_session s;
  invariant_chain c(s);
  ASSERT_TRUE(begin_chain(s, c)) << s.context();
  if (run.kind == RUN_CHECK_ITEMS)
    run_check_items(c, menu_entries(), run.first, run.last);
  else
    run_radio_groups(c, menu_entries(), run.first, run.last);
  printf("%s: %d starts\n", run.name, c.starts);
  EXPECT_TRUE(c.quit()) << s.context();
}

INSTANTIATE_TEST_SUITE_P(LiveChangeInvariantEndToEnd, LiveChangeInvariantMenuRun, ::testing::ValuesIn(menu_runs),
                         [](const ::testing::TestParamInfo<menu_run> &info) { return std::string(info.param.name); });

// A plain menu item: pressing its keys.
std::function<int(program_session &)> plain_item(const std::vector<menu_entry> &entries, int id)
{
  const menu_entry *e = entry_of(entries, id);
  std::string k = e ? e->keys : "";
  return [k](program_session &s) { return !k.empty() && press(s, k); };
}

// The Themes and Maps menus' stepping items, each with the item that
// undoes it: the font sizes, the map size steps, and the fonts chosen in
// the font dialogs.
TEST(LiveChangeInvariantEndToEnd, EveryFontAndMapStepItemLooksAsAFreshStart)
{
  program_session s;
  invariant_chain c(s);
  ASSERT_TRUE(begin_chain(s, c)) << s.context();
  std::vector<menu_entry> entries = menu_entries();
  auto item = [&](int id) { return plain_item(entries, id); };
  run_pair(c, "Themes > Bigger Font", item(MENU_ID_BIGGER_FONT), "Themes > Smaller Font", item(MENU_ID_SMALLER_FONT));
  run_pair(c, "Maps > Increase Map Size", item(MENU_ID_INCREASE_MAP), "Maps > Decrease Map Size",
           item(MENU_ID_DECREASE_MAP));
  std::string text_size = record_font_size(s, "font_size"), button_size = record_font_size(s, "button_font_size");
  ASSERT_FALSE(text_size.empty() || button_size.empty());
  const menu_entry *font = entry_of(entries, MENU_ID_CHANGE_FONT), *button = entry_of(entries, MENU_ID_CHANGE_BUTTON_FONT);
  ASSERT_TRUE(font && button);
  std::string other_text = text_size == "14" ? "12" : "14", other_button = button_size == "10" ? "8" : "10";
  run_pair(
      c, "Themes > Change Font " + other_text, [&](program_session &s) { return choose_font(s, font->keys, other_text); },
      "Themes > Change Font " + text_size, [&](program_session &s) { return choose_font(s, font->keys, text_size); });
  run_pair(
      c, "Themes > Change Button Font " + other_button,
      [&](program_session &s) { return choose_font(s, button->keys, other_button); },
      "Themes > Change Button Font " + button_size,
      [&](program_session &s) { return choose_font(s, button->keys, button_size); });
  printf("font and map step items: %d starts\n", c.starts);
  EXPECT_TRUE(c.quit()) << s.context();
}

// The Themes and Maps menus' other plain items: the default colours from
// other colours; the map sizes as a choice.
TEST(LiveChangeInvariantEndToEnd, EveryColourDefaultAndMapSizeItemLooksAsAFreshStart)
{
  program_session s;
  invariant_chain c(s);
  ASSERT_TRUE(begin_chain(s, c)) << s.context();
  std::vector<menu_entry> entries = menu_entries();
  auto item = [&](int id) { return plain_item(entries, id); };

  // The default colours, from other button and background colours and
  // another style.
  int shown = 0;
  for (int id : {MENU_ID_BUTTON_RED, MENU_ID_BACKGROUND_GREEN, MENU_ID_STYLE_BUBBLES})
    ASSERT_TRUE(c.change(entry_of(entries, id)->label, item(id), &shown));
  ASSERT_TRUE(c.check_fresh("other colours", EXCEPT_NONE));
  ASSERT_TRUE(c.change("Themes > Default Color/Background", item(MENU_ID_DEFAULT_COLORS), &shown));
  ASSERT_TRUE(c.check_fresh("Themes > Default Color/Background", EXCEPT_NONE));

  std::vector<const menu_entry *> sizes;
  for (int id = MENU_ID_BIG_MAP; id <= MENU_ID_SMALL_MAP; id++)
    sizes.push_back(entry_of(entries, id));
  run_choice(c, sizes);
  printf("colour default and map size items: %d starts\n", c.starts);
  EXPECT_TRUE(c.quit()) << s.context();
}

// Use Default Preferences from a record with every group of settings
// changed looks as a fresh start with the defaults: themes and style,
// layout, compact mode, heights, panels off, group display and its bars,
// scroll bar, map undocked and its size; then the same with another colour
// scheme too, which the game's text after the change shows. The text that
// came before keeps the scheme it came in (named exception above), so
// there the text panes are compared at the main output's foot only, where
// that text stands.
TEST(LiveChangeInvariantEndToEnd, UseDefaultPreferencesLooksAsAFreshStartWithTheDefaults)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  steady_caret(s);
  const std::string changed =
      "<channel_window_enable>1</channel_window_enable>\n<direction_button_enable>1</direction_button_enable>\n"
      "<current_theme>2</current_theme>\n<current_background_theme>50</current_background_theme>\n"
      "<theme_bg_setting>4</theme_bg_setting>\n<current_layout>1</current_layout>\n<compact_mode>1</compact_mode>\n"
      "<input_height>90</input_height>\n<channel_window_height>150</channel_window_height>\n"
      "<automap_size>21</automap_size>\n<status_bar>0</status_bar>\n<hint_button_enable>0</hint_button_enable>\n"
      "<fkey_button_display>0</fkey_button_display>\n<popup_display>0</popup_display>\n"
      "<group_status_display>2</group_status_display>\n<group_status_inverted_bars>0</group_status_inverted_bars>\n"
      "<mw_scrollbar_enable>0</mw_scrollbar_enable>\n<automap_docked>0</automap_docked>\n";
  const std::vector<menu_entry> entries = menu_entries();
  const menu_entry *defaults = entry_of(entries, MENU_ID_DEFAULT_PREFERENCES);
  ASSERT_TRUE(defaults);
  const std::string keys = defaults->keys;
  {
    SCOPED_TRACE("every group but the colour scheme");
    invariant_chain c(s);
    ASSERT_TRUE(c.begin("<single_config>\n<name>Tarn</name>\n" + changed + "</single_config>\n")) << s.context();
    int shown = 0;
    ASSERT_TRUE(c.change("Use Default Preferences", [&](program_session &p) { return press(p, keys); }, &shown));
    EXPECT_TRUE(shown);
    ASSERT_TRUE(c.check_fresh("Use Default Preferences", EXCEPT_NONE));
    ASSERT_TRUE(c.quit()) << s.context();
  }
  SCOPED_TRACE("every group and the colour scheme");
  const std::string after = std::string("send \\n\n") + colour_lines;
  s.write_config_file("char_configs/Tarn.cfg", "<single_config>\n<name>Tarn</name>\n" + changed +
                                                   "<font_colors_setting>3</font_colors_setting>\n</single_config>\n");
  picture live;
  ASSERT_TRUE(bring_up(s, &live, panels_script("Tarn", "wait more\n" + after), "more")) << s.context();
  ASSERT_TRUE(press(s, keys));
  ASSERT_TRUE(wait_until([&] { return open_menus().empty(); }, session_seconds(15)));
  ASSERT_TRUE(s.type("more") && s.key("Return"));
  ASSERT_TRUE(s.wait_script_reaches("never-sent", session_seconds(15))) << s.context();
  ASSERT_TRUE(look(s, &live));
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  picture fresh;
  ASSERT_TRUE(bring_up(s, &fresh, panels_script("Tarn", after))) << s.context();
  ASSERT_EQ(live.main.width, fresh.main.width);
  ASSERT_EQ(live.main.height, fresh.main.height);
  blank_text_panes(&live.main, &fresh.main, colour_foot);
  difference d = compare(live.main, fresh.main);
  EXPECT_EQ(0, d.count) << "main window: " << d.text() << "; pictures in "
                        << keep_pictures("default preferences and scheme", live.main, fresh.main);
  EXPECT_EQ("", menu_differences(live.menus, fresh.menus)) << "the menu items";
  EXPECT_EQ(fresh.popup_place(), live.popup_place());
  EXPECT_EQ(fresh.map_size(), live.map_size());
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}

namespace
{
// A setting of the program's own table, as the tests here need it.
struct table_setting
{
  const char *tag;
  int check, default_value, low, high;
};

#define INVARIANT_SETTING_ROW(field, Name, check, def, low, high, ...) {#field, check, def, low, high},
const table_setting table_settings[] = {CHARACTER_SETTINGS(INVARIANT_SETTING_ROW)};
#undef INVARIANT_SETTING_ROW

// A value a player could have chosen other than the default: a flag the
// other way, a number a step or so away inside its range.
int off_default(const table_setting &t)
{
  switch (t.check)
  {
    case SETTING_FLAG: return t.default_value ? 0 : 1;
    case SETTING_RANGE:
    case SETTING_CLAMP:
      return t.default_value < t.high ? std::min(t.high, t.default_value + (t.default_value - t.low) / 2 + 1) : t.low;
    default: return t.default_value + 1;
  }
}

// Starting records from the table: every setting off its default in one
// of them, each sent to a record by a seeded draw, so that the settings
// meet in mixtures that change from seed to seed.
// The records' fields; the setting named by leave_out (when given) stays
// at its default in every one.
std::vector<std::string> generated_fields(unsigned seed, int records, const char *leave_out = nullptr)
{
  std::vector<std::string> fields(records);
  for (const table_setting &t : table_settings)
  {
    seed = seed * 1103515245u + 12345u;
    if (leave_out && strcmp(leave_out, t.tag) == 0)
      continue;
    fields[(seed >> 16) % records] +=
        std::string("<") + t.tag + ">" + std::to_string(off_default(t)) + "</" + t.tag + ">\n";
  }
  return fields;
}

std::vector<std::string> generated_records(unsigned seed, int records)
{
  std::vector<std::string> out;
  for (const std::string &f : generated_fields(seed, records))
    out.push_back("<single_config>\n<name>Tarn</name>\n" + f + "</single_config>\n");
  return out;
}

// The differences a record's fields bring to a live change (named above).
int record_exception(const std::string &record)
{
  int exception = EXCEPT_NONE;
  if (record.find("<font_colors_setting>") != std::string::npos ||
      record.find("<channel_window_dupe>") != std::string::npos)
    exception |= EXCEPT_OUTPUT_TEXT;
  if (record.find("<group_status_display>0<") != std::string::npos)
    exception |= EXCEPT_GROUP_HIDDEN;
  return exception;
}

// The saved record without the popups' places, which the live session and
// a fresh start keep alike (compared by their pictures).
std::string saved_settings(program_session &s)
{
  std::string text = read_file(s.config_file("char_configs/Tarn.cfg"));
  size_t from = text.find("<popup_window_list>");
  size_t to = text.find("</popup_window_list>");
  if (from != std::string::npos && to != std::string::npos)
    text.erase(from, to - from);
  return text;
}
}  // namespace

// Use Default Preferences from records generated from the setting table,
// every setting off its default in one of them (the vitals bars, the sky
// view, the panels, the heights...), looks as a fresh start with the
// defaults, and saves the same file as that start does.
TEST(LiveChangeInvariantEndToEnd, UseDefaultPreferencesFromGeneratedRecordsLooksAsAFreshStart)
{
  const unsigned seed = 47011;
  const int records = 3;
  printf("seed %u, %d records\n", seed, records);
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  steady_caret(s);
  const std::vector<menu_entry> entries = menu_entries();
  const menu_entry *defaults = entry_of(entries, MENU_ID_DEFAULT_PREFERENCES);
  ASSERT_TRUE(defaults);
  const std::string keys = defaults->keys;
  int starts = 0;
  for (const std::string &record : generated_records(seed, records))
  {
    SCOPED_TRACE("from " + record);
    invariant_chain c(s);
    ASSERT_TRUE(c.begin(record)) << s.context();
    int shown = 0;
    ASSERT_TRUE(c.change("Use Default Preferences", [&](program_session &p) { return press(p, keys); }, &shown));
    EXPECT_TRUE(shown);
    ASSERT_TRUE(c.check_fresh("Use Default Preferences", record_exception(record)));
    std::string live_saved = saved_settings(s);
    ASSERT_TRUE(c.quit()) << s.context();
    EXPECT_EQ(live_saved, saved_settings(s)) << "the file a fresh start saves";
    starts += c.starts;
  }
  printf("Use Default Preferences from generated records: %d starts\n", starts);
}

namespace
{
// A window that reserves strips along the screen's right and bottom edges,
// as a desktop's panel does: the window manager's work area, where a new
// window is sized to fit and a maximised one fills, shrinks by as much.
class edge_reservation
{
 public:
  edge_reservation() : display(XOpenDisplay(nullptr)), window(0)
  {
    if (!display)
      return;
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace, (unsigned char *)&dock, 1);
    set_struts(0, 0);
    XMapWindow(display, window);
    XFlush(display);
  }
  ~edge_reservation()
  {
    if (!display)
      return;
    if (window)
      XDestroyWindow(display, window);
    XCloseDisplay(display);
  }
  edge_reservation(const edge_reservation &) = delete;
  edge_reservation &operator=(const edge_reservation &) = delete;

  // Leaves a work area of width by height at the screen's top left; 1 once
  // the window manager says so.
  int leave(int width, int height)
  {
    if (!display || !window ||
        !wait_until([&] { return managed(); }, session_seconds(10), "the window manager to map the edge's window"))
      return 0;
    std::string what = "the work area to become " + std::to_string(width) + "x" + std::to_string(height);
    // The reservation is stated again while the area is not yet right: a
    // window manager that took the window in while the change was on its
    // way may have read the reservation from before it.
    return wait_until(
        [&] {
          if (work_area_is(width, height))
            return 1;
          set_struts(SCREEN_WIDTH - width, SCREEN_HEIGHT - height);
          XFlush(display);
          return 0;
        },
        session_seconds(10), what.c_str());
  }

 private:
  Display *display;
  Window window;

  void set_struts(int right, int bottom)
  {
    // left, right, top, bottom, then the start and end of each strip.
    long partial[12] = {0, right, 0, bottom, 0, 0, 0, SCREEN_HEIGHT - 1, 0, 0, 0, SCREEN_WIDTH - 1};
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, (unsigned char *)partial, 12);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    (unsigned char *)partial, 4);
  }
  // The window manager maps the window once it manages it, and only from
  // then on does it see the reservation change. A window manager still
  // starting can drop the request to map it: the request is made again.
  int managed()
  {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
      return 1;
    XMapWindow(display, window);
    XFlush(display);
    return 0;
  }
  int work_area_is(int width, int height)
  {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    int is = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_WORKAREA", False), 0, 4,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 4)
    {
      long *area = (long *)data;
      is = area[0] == 0 && area[1] == 0 && area[2] == width && area[3] == height;
    }
    if (data)
      XFree(data);
    return is;
  }
};

// A start with every panel filled, then the popup closed: a shot of a
// window shows what covers it, and in a small work area the window
// manager may put the popup over the main window.
int start_without_popup(program_session &s, screen_shot *shot)
{
  picture p;
  p.keep_place = 1;
  return bring_up(s, &p, panels_script("Tarn", "", 1, 0)) && s.key("ctrl+1") &&
         s.wait_window_gone("Who is here", session_seconds(10)) && settled_shot(s, shot);
}

// The main window maximised by a double click on its title bar.
int maximise_by_title_bar(program_session &s)
{
  int x = 0, y = 0, w = 0, h = 0;
  // The title bar: the top of the window's frame.
  if (!s.window_place(s.window(), &x, &y, &w, &h))
    return 0;
  return run_child("/usr/bin/xdotool", {"mousemove", std::to_string(x + w / 2), std::to_string(y + 6), "click",
                                        "--repeat", "2", "--delay", "80", "1"},
                   {}, 20)
             .exit_status == 0;
}
}  // namespace

// The main window resized by the window manager, then maximised by a
// double click on its title bar, looks as a fresh start whose window
// starts at that size (a new window takes the work area's size, up to its
// default one; the work area is narrowed for the fresh starts).
TEST(LiveChangeInvariantEndToEnd, WindowSizedByTheWindowManagerLooksAsAFreshStartAtThatSize)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  steady_caret(s);
  edge_reservation edges;
  s.write_config_file("char_configs/Tarn.cfg", tarn_record);

  // A fresh start in a work area of about 700x500, and its frame's share.
  ASSERT_TRUE(edges.leave(700, 525));
  screen_shot small;
  ASSERT_TRUE(start_without_popup(s, &small)) << s.context();
  int frame_width = 700 - small.width, frame_height = 525 - small.height;
  ASSERT_GE(frame_width, 0);
  ASSERT_GE(frame_height, 0);
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();

  // A start at the default size, resized by the window manager to that.
  ASSERT_TRUE(edges.leave(SCREEN_WIDTH, SCREEN_HEIGHT));
  screen_shot live;
  ASSERT_TRUE(start_without_popup(s, &live)) << s.context();
  ASSERT_GT(live.width, small.width);
  ASSERT_EQ(0, run_child("/usr/bin/xdotool", {"windowsize", "--sync", std::to_string(s.window()),
                                              std::to_string(small.width), std::to_string(small.height)},
                         {}, 20)
                   .exit_status);
  ASSERT_TRUE(s.wait_shot([&](const screen_shot &shot) { return shot.width == small.width && shot.height == small.height; },
                          session_seconds(10), &live));
  ASSERT_TRUE(settled_shot(s, &live));
  difference d = compare(live, small);
  EXPECT_EQ(0, d.count) << "resized: " << d.text() << "; pictures in "
                        << keep_pictures("resized by the window manager", live, small);

  // Maximised in a work area a new window would not fill (smaller than
  // its default size), then a fresh start in a work area larger by the
  // frame's share, whose window starts at the maximised size.
  ASSERT_TRUE(edges.leave(960, 700));
  ASSERT_TRUE(maximise_by_title_bar(s));
  ASSERT_TRUE(s.wait_shot([&](const screen_shot &shot) { return shot.width > small.width; }, session_seconds(10),
                          &live));
  ASSERT_TRUE(settled_shot(s, &live));
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  ASSERT_TRUE(edges.leave(live.width + frame_width, live.height + frame_height));
  screen_shot fresh;
  ASSERT_TRUE(start_without_popup(s, &fresh)) << s.context();
  ASSERT_EQ(live.width, fresh.width);
  ASSERT_EQ(live.height, fresh.height);
  d = compare(live, fresh);
  EXPECT_EQ(0, d.count) << "maximised: " << d.text() << "; pictures in "
                        << keep_pictures("maximised by the window manager", live, fresh);
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}

// The main window resized by the window manager, then maximised by a
// double click on its title bar, as a player does: each looks as the same
// window laid out and painted afresh at that size (the program keeps no
// window size, so no start comes up at it: a layout change there and back
// stands for one).
TEST(LiveChangeInvariantEndToEnd, WindowResizedAndMaximisedByTheWindowManagerLooksLaidOutAfresh)
{
  program_session s;
  invariant_chain c(s);
  c.channel = 0;  // the channel window shows its help text, which wraps
  ASSERT_TRUE(begin_chain(s, c)) << s.context();
  const std::vector<menu_entry> entries = menu_entries();
  const menu_entry *status_bar = entry_of(entries, MENU_ID_STATUS_BAR);
  ASSERT_TRUE(status_bar);
  const std::string relayout = status_bar->keys;
  auto afresh = [&](const std::string &what) {
    picture live = c.live;
    int shown = 0;
    ASSERT_TRUE(c.change(what + ", laid out afresh",
                         [&](program_session &p) { return press(p, relayout) && press(p, relayout); }, &shown));
    c.compare_pictures(what, live, c.live, EXCEPT_NONE);
  };
  int shown = 0;
  ASSERT_TRUE(c.change("resized to 700x500", [](program_session &p) -> int {
    return run_child("/usr/bin/xdotool", {"windowsize", "--sync", std::to_string(p.window()), "700", "500"}, {}, 20)
               .exit_status == 0;
  }, &shown));
  ASSERT_EQ(700, c.live.main.width);
  afresh("resized to 700x500");
  c.keep_place = 1;
  ASSERT_TRUE(c.change("maximised", [](program_session &p) -> int {
    int x = 0, y = 0, w = 0, h = 0;
    // The title bar: just above the window's own top edge.
    if (!p.window_place(p.window(), &x, &y, &w, &h))
      return 0;
    return run_child("/usr/bin/xdotool", {"mousemove", std::to_string(x + w / 2), std::to_string(y + 6), "click",
                                          "--repeat", "2", "--delay", "80", "1"},
                     {}, 20)
               .exit_status == 0;
  }, &shown));
  ASSERT_GT(c.live.main.width, 700);
  afresh("maximised");
  EXPECT_TRUE(c.quit()) << s.context();
}

// At twice the scale (GDK_SCALE=2), as a high-density screen has it: the
// layout items and a panel switched both ways look as a fresh start at
// that scale.
TEST(LiveChangeInvariantEndToEnd, AtTwiceTheScaleLayoutAndPanelChangesLookAsAFreshStart)
{
  program_session s;
  invariant_chain c(s);
  c.env = {"GDK_SCALE=2"};
  ASSERT_TRUE(begin_chain(s, c)) << s.context();
  const std::vector<menu_entry> entries = menu_entries();
  run_radio_groups(c, entries, MENU_ID_LAYOUT_EMBEDDED, MENU_ID_LAYOUT_LEFT_BOTTOM);
  const menu_entry *status_bar = entry_of(entries, MENU_ID_STATUS_BAR);
  ASSERT_TRUE(status_bar);
  run_pair(c, status_bar->label + " switched", [&](program_session &p) { return press(p, status_bar->keys); },
           status_bar->label + " switched back", [&](program_session &p) { return press(p, status_bar->keys); });
  printf("at twice the scale: %d starts\n", c.starts);
  EXPECT_TRUE(c.quit()) << s.context();
}

// The pointer rests on the automap, which draws its compass; the Embedded
// layout, chosen from the keyboard, moves the map into the main output's
// corner, away from the still pointer: the compass goes, as a fresh start
// with that layout shows the map.
TEST(LiveChangeInvariantEndToEnd, HoverCompassGoesWhenALayoutMovesTheMapAway)
{
  program_session s;
  invariant_chain c(s);
  ASSERT_TRUE(begin_chain(s, c)) << s.context();
  const std::vector<menu_entry> entries = menu_entries();
  // The map stands in the bottom left corner in the record's layout; the
  // pointer goes a little above its centre, on the compass's north arrow.
  int shown = 0;
  ASSERT_TRUE(c.change("pointer on the map", [](program_session &p) -> int {
    int x = 0, y = 0, w = 0, h = 0;
    if (!p.window_place(p.window(), &x, &y, &w, &h))
      return 0;
    return run_child("/usr/bin/xdotool", {"mousemove", "--window", std::to_string(p.window()), "121",
                                          std::to_string(h - 100)},
                     {}, 20)
               .exit_status == 0;
  }, &shown));
  ASSERT_TRUE(shown) << "no compass under the pointer";
  const menu_entry *embedded = entry_of(entries, MENU_ID_LAYOUT_EMBEDDED);
  ASSERT_TRUE(embedded);
  ASSERT_TRUE(c.change(embedded->label, [&](program_session &p) { return press(p, embedded->keys); }, &shown));
  ASSERT_TRUE(c.check_fresh(embedded->label + " with the pointer where the map was", EXCEPT_NONE));
  EXPECT_TRUE(c.quit()) << s.context();
}

// A popup the game filled before the player opens it, opened at a start
// with the size and place it was left at (which a window manager frames
// at that size), looks as it did when the player left it, scroll bar and
// all.
TEST(LiveChangeInvariantEndToEnd, PopupOpenedAtAStartLooksAsThePlayerLeftIt)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  steady_caret(s);
  picture left;
  ASSERT_TRUE(bring_up(s, &left)) << s.context();
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  picture opened;
  ASSERT_TRUE(bring_up(s, &opened)) << s.context();
  EXPECT_EQ(left.popup_place(), opened.popup_place());
  ASSERT_EQ(left.popup.width, opened.popup.width);
  ASSERT_EQ(left.popup.height, opened.popup.height);
  difference d = compare(left.popup, opened.popup);
  EXPECT_EQ(0, d.count) << "popup: " << d.text() << "; pictures in "
                        << keep_pictures("popup reopened", left.popup, opened.popup);
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}

// A popup the player moved to a place no multiple of the scale away from
// the screen's corner (an odd pixel at twice the scale) comes back at the
// next start where it stood when the player left it. At twice the scale
// the toolkit places windows only on even pixels: there the popup steps
// onto the nearest even place the toolkit reads, and stays there.
TEST(LiveChangeInvariantEndToEnd, PopupMovedToAnOddPlaceComesBackThereAtEachScale)
{
  struct scale_row
  {
    const char *env;
    int scale, x, y;
  } rows[] = {{"GDK_SCALE=1", 1, 701, 503}, {"GDK_SCALE=2", 2, 701, 503}, {"GDK_SCALE=2", 2, 702, 505}};
  for (const scale_row &row : rows)
  {
    SCOPED_TRACE(std::string(row.env) + " at " + std::to_string(row.x) + "," + std::to_string(row.y));
    program_session s;
    ASSERT_TRUE(s.start_window_manager());
    steady_caret(s);
    picture left;
    ASSERT_TRUE(bring_up(s, &left, panels_script(), "never-sent", {row.env})) << s.context();
    unsigned long popup = s.find_window("Who is here");
    ASSERT_TRUE(popup);
    // Moved once, as a player drops it there: the program may step it.
    ASSERT_EQ(0, run_child("/usr/bin/xdotool",
                           {"windowmove", std::to_string(popup), std::to_string(row.x), std::to_string(row.y)}, {},
                           20)
                     .exit_status);
    ASSERT_TRUE(wait_until(
        [&] {
          int x = 0, y = 0, w = 0, h = 0;
          return s.window_place(popup, &x, &y, &w, &h) && abs(x - row.x) < row.scale && abs(y - row.y) < row.scale;
        },
        session_seconds(10)))
        << "the popup never came to " << row.x << "," << row.y;
    ASSERT_TRUE(look(s, &left));
    EXPECT_LT(abs(left.popup_x - row.x), row.scale) << left.popup_place();
    EXPECT_LT(abs(left.popup_y - row.y), row.scale) << left.popup_place();
    EXPECT_EQ(0, left.popup_x % row.scale) << left.popup_place();
    EXPECT_EQ(0, left.popup_y % row.scale) << left.popup_place();
    ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
    picture opened;
    ASSERT_TRUE(bring_up(s, &opened, panels_script(), "never-sent", {row.env})) << s.context();
    EXPECT_EQ(left.popup_place(), opened.popup_place());
    EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  }
}

namespace
{
// A character switch: the fields of the record switched to, and what
// they change.
struct switch_row
{
  std::string name;
  std::string fields;
};

// Logged in as Tarn (a record of these fields), the game switches to the
// character of each row in turn (Vesha, Veshb...), each from the one
// before, so every field is put in force and taken back: the window, the
// popup and the map frame look as a fresh start logged in as that
// character, from the files as they were before the session, shows them. The text the game sends after the login, in
// several colours, stands at the foot of the main output in both.
void run_switches(program_session &s, const std::string &tarn_fields, const std::vector<switch_row> &rows)
{
  const int count = (int)rows.size();
  // The fields of the record of character k (-1: Tarn's), and whether
  // they hold the text.
  auto fields_of = [&](int k) { return k < 0 ? tarn_fields : rows[k].fields; };
  auto holds = [&](int k, const char *text) { return fields_of(k).find(text) != std::string::npos; };
  // Every start is made from the files as they were before the first: a
  // start from the files a live session saved would show what that session
  // saved wrong (a popup's size in the font of the character before) as
  // if it were right.
  auto write_files = [&] {
    unlink(s.config_file("brenmoor.cfg").c_str());
    s.write_config_file("char_configs/Tarn.cfg",
                        "<single_config>\n<name>Tarn</name>\n" + tarn_fields + "</single_config>\n");
    for (int k = 0; k < count; k++)
    {
      std::string name = "Vesh" + std::string(1, (char)('a' + k));
      s.write_config_file("char_configs/" + name + ".cfg",
                          "<single_config>\n<name>" + name + "</name>\n" + rows[k].fields + "</single_config>\n");
    }
  };
  write_files();
  // What the game sends after a login: the exp bar asked for and lines in
  // several colours on lines of their own. After a switch from a record
  // with the group display off the group too, which a display turned on
  // shows only from its next tag (named exception above); after the others
  // none, so that a display turned off must hide by itself.
  auto after_login = [&](int with_group) {
    return std::string(";sconfig;exp_bar enable;econfig;") +
           (with_group ? group_tag : "") +
           "\nsend \\n\n" + colour_lines;
  };
  auto group_off = [&](int k) { return holds(k, "<group_status_display>0<"); };
  // k: the record of the character (-1 for Tarn's); its start gets what a
  // switch to it got after the login.
  auto script = [&](const std::string &character, int k, const std::string &next) {
    return panels_script(character, "send " + after_login(group_off(k - 1)) + "wait switch\nsend ;slogin;" + next +
                                        ";elogin;" + after_login(group_off(k)));
  };
  picture live;
  std::string current = "Tarn";
  ASSERT_TRUE(bring_up(s, &live, script(current, -1, "Veshza"), "switch")) << s.context();
  for (int k = 0; k < count; k++)
  {
    std::string name = "Vesh" + std::string(1, (char)('a' + k));
    std::string next = k + 1 < count ? "Vesh" + std::string(1, (char)('a' + k + 1)) : "Tarn";
    std::string what = current + " to " + name + " (" + rows[k].name + ")";
    SCOPED_TRACE(what);
    if (k == 0)
    {
      // The first start was made before the next name was known.
      ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
      write_files();
      ASSERT_TRUE(bring_up(s, &live, script(current, -1, name), "switch")) << s.context();
    }
    ASSERT_TRUE(s.type("switch") && s.key("Return"));
    ASSERT_TRUE(s.wait_script_reaches("never-sent", session_seconds(15))) << s.context();
    // With Select Last Command on where the line was typed, the line stays
    // in the input, selected: the player's text, which no start has. A
    // Backspace takes it away, leaving the input as a start leaves it.
    if (holds(k - 1, "<cmd_pushthrough>1<"))
    {
      ASSERT_TRUE(s.key("BackSpace"));
    }
    ASSERT_TRUE(look(s, &live)) << "no answer from the program, or no popup";
    ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
    write_files();
    picture fresh;
    ASSERT_TRUE(bring_up(s, &fresh, script(name, k, next), "switch")) << s.context();
    ASSERT_EQ(live.main.width, fresh.main.width);
    ASSERT_EQ(live.main.height, fresh.main.height);
    // Named exception: the main output's text above the lines the game
    // sent after the login. The line typed to make the game switch is
    // there only in the live session.
    int scheme_changed = holds(k, "font_colors") || holds(k - 1, "font_colors");
    output_box output = find_output_box(fresh.main, fresh.main.height / 2);
    ASSERT_TRUE(output.found()) << output.text();
    int keep = colour_foot;  // the foot: the last lines
    for (screen_shot *shot : {&live.main, &fresh.main})
      for (int y = output.top + 2; y < output.bottom - keep; y++)
        std::fill(shot->rgb.begin() + ((size_t)y * shot->width + output.left + 2) * 3,
                  shot->rgb.begin() + ((size_t)y * shot->width + output.right - 2) * 3, 0);
    // Another colour scheme: the text that came before keeps its colours
    // in every pane (named exception above).
    if (scheme_changed)
    {
      blank_text_panes(&live.main, &fresh.main, keep);
      // The channel window docked above the main output has no frame of
      // its own to find it by: what stands above the output, over its width.
      for (screen_shot *shot : {&live.main, &fresh.main})
        for (int y = 0; y < output.top; y++)
          std::fill(shot->rgb.begin() + ((size_t)y * shot->width + output.left + 2) * 3,
                    shot->rgb.begin() + ((size_t)y * shot->width + output.right - 2) * 3, 0);
    }
    // The same exception reaches the main output's scroll bar: its thumb
    // tells how much text there is, and the live session holds the text
    // from before the switch as well. While all of it fits, both thumbs
    // fill the bar; a larger text font (or the compact mode's) leaves it
    // too long to fit in the live session only.
    int font_changed = holds(k, "<font_size>") || holds(k - 1, "<font_size>") || holds(k, "<compact_mode>") ||
                       holds(k - 1, "<compact_mode>");
    if (font_changed)
      for (screen_shot *shot : {&live.main, &fresh.main})
        for (int y = output.top; y <= output.bottom; y++)
          std::fill(shot->rgb.begin() + ((size_t)y * shot->width + output.right) * 3,
                    shot->rgb.begin() + ((size_t)y * shot->width + std::min(output.right + 20, shot->width)) * 3, 0);
    difference d = compare(live.main, fresh.main);
    EXPECT_EQ(0, d.count) << "main window: " << d.text() << "; pictures in "
                          << keep_pictures(what.c_str(), live.main, fresh.main);
    EXPECT_EQ("", menu_differences(live.menus, fresh.menus)) << "the menu items";
    EXPECT_EQ(fresh.popup_place(), live.popup_place()) << "the popup's place";
    // The record's own place, kept through the live session before this
    // start: the popup was never saved into it from another record.
    if (holds(k, "<x>300</x>\n<y>300</y>"))
    {
      EXPECT_EQ(300, fresh.popup_x);
      EXPECT_EQ(300, fresh.popup_y);
    }
    // The popup's text came before the switch: with another colour scheme
    // it keeps the colours it came in (named exception above).
    if (!scheme_changed && live.popup.width == fresh.popup.width && live.popup.height == fresh.popup.height)
    {
      d = compare(live.popup, fresh.popup);
      EXPECT_EQ(0, d.count) << "popup: " << d.text() << "; pictures in "
                            << keep_pictures((what + " popup").c_str(), live.popup, fresh.popup);
    }
    EXPECT_EQ(fresh.map_size(), live.map_size()) << "the map frame";
    if (live.map.valid() && live.map.width == fresh.map.width && live.map.height == fresh.map.height)
    {
      d = compare(live.map, fresh.map);
      EXPECT_EQ(0, d.count) << "map frame: " << d.text() << "; pictures in "
                            << keep_pictures((what + " map").c_str(), live.map, fresh.map);
    }
    current = name;
    live = fresh;
  }
  printf("%d switches\n", count);
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}

}  // namespace

// A character switch in the middle of a session: the game logs in as
// another character, whose record differs from the one before in one group
// of fields. (The map undocked is left to the Docked Map rows and to the
// undocked map's own test: after a switch the window manager stacks its
// frame and the popup where it finds room, which no start reproduces.)
TEST(LiveChangeInvariantEndToEnd, CharacterSwitchesLookAsAFreshStartAsThatCharacter)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  steady_caret(s);
  // A record that names no font size takes the one in use when it is
  // loaded, as a new record does: each record here names its sizes, so
  // that a start from the same files shows what the switch shows (a row's
  // own sizes come after these and win).
  const std::string panels = "<font_size>8</font_size>\n<button_font_size>6</button_font_size>\n"
                             "<channel_window_enable>1</channel_window_enable>\n"
                             "<direction_button_enable>1</direction_button_enable>\n";
  struct group
  {
    const char *name;
    const char *fields;
  } groups[] = {
      {"button and background colours",
       "<current_theme>2</current_theme>\n<current_background_theme>50</current_background_theme>\n"},
      {"layout", "<current_layout>0</current_layout>\n"},
      {"fonts and compact mode", "<font_size>12</font_size>\n<compact_mode>1</compact_mode>\n"
                                 "<button_font_size>9</button_font_size>\n"},
      {"text font smaller", "<font_size>6</font_size>\n"},
      {"heights", "<input_height>90</input_height>\n<channel_window_height>150</channel_window_height>\n"
                  "<automap_size>21</automap_size>\n"},
      {"panels off", "<status_bar>0</status_bar>\n<hint_button_enable>0</hint_button_enable>\n"
                     "<fkey_button_display>0</fkey_button_display>\n<popup_display>0</popup_display>\n"
                     "<hpbar_enable>0</hpbar_enable>\n<enemy_hpbar_enable>0</enemy_hpbar_enable>\n"},
      // A channel made while the channel window is off, shown by the
      // switch to the record after it: its tab as well as its text.
      {"channel window and direction pad off",
       "<channel_window_enable>0</channel_window_enable>\n<direction_button_enable>0</direction_button_enable>\n"},
      {"group display off", "<group_status_display>0</group_status_display>\n"},
      {"group display horizontal, bars not inverted",
       "<group_status_display>2</group_status_display>\n<group_status_inverted_bars>0</group_status_inverted_bars>\n"},
      {"colour scheme", "<font_colors_setting>2</font_colors_setting>\n"},
      {"popup place", "<popup_window_list>\n<single_popup_window>\n<name>who</name>\n<x>300</x>\n<y>300</y>\n"
                      "<width>300</width>\n<height>200</height>\n</single_popup_window>\n</popup_window_list>\n"},
  };
  std::vector<switch_row> rows;
  for (const group &g : groups)
    rows.push_back({g.name, panels + g.fields});
  run_switches(s, panels, rows);
}

// Character switches between records generated from the setting table
// (the generator of the Use Default Preferences rows): every field off its
// default in one of them (the channel window and the direction pad on, the
// vitals bars, the sky view, the panels, the heights...), each sent to a
// record by a seeded draw, so that the fields meet in mixtures. From Tarn
// at the defaults, each switch puts one record's fields in force and takes
// the one before's back; the last switch, to a record at the defaults,
// takes the last one's back. The map undocked is left out, as above.
TEST(LiveChangeInvariantEndToEnd, CharacterSwitchesBetweenGeneratedRecordsLookAsAFreshStart)
{
  const unsigned seed = 47013;
  const int records = 4;
  printf("seed %u, %d records\n", seed, records);
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  steady_caret(s);
  std::vector<std::string> fields = generated_fields(seed, records, "automap_docked");
  std::vector<switch_row> rows;
  for (int k = 0; k < records; k++)
    rows.push_back({"generated record " + std::to_string(k + 1), fields[k]});
  rows.push_back({"the defaults", ""});
  run_switches(s, "", rows);
}

// The channel window with no channel shows its help text; once a channel
// came and the player cleared them all ("//cclear"), it looks as it did at
// the start, help text and all, with no resize needed.
TEST(LiveChangeInvariantEndToEnd, ClearedChannelWindowLooksAsBeforeAnyChannel)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  steady_caret(s);
  ASSERT_TRUE(s.start_server("send ;slogin;Tarn;elogin;\\n\n"
                             "wait vclstatus\n"
                             "wait chatter\n"
                             "send ;schdiv;gossip;echdiv;\\e[35mMira gossips, 'Hello.'\\e[0m\\n;tchudiv;\n"
                             "wait never-sent\n"));
  s.write_config_file("char_configs/Tarn.cfg", "<single_config>\n<name>Tarn</name>\n"
                                               "<channel_window_enable>1</channel_window_enable>\n"
                                               "</single_config>\n");
  ASSERT_TRUE(s.start_program()) << s.context();
  ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
  screen_shot empty;
  ASSERT_TRUE(settled_shot(s, &empty));
  output_box output = find_output_box(empty, empty.height / 2);
  ASSERT_TRUE(output.found()) << output.text();

  ASSERT_TRUE(s.type("chatter") && s.key("Return"));
  ASSERT_TRUE(s.wait_script_reaches("never-sent", session_seconds(15))) << s.context();
  screen_shot with_channel;
  ASSERT_TRUE(settled_shot(s, &with_channel));
  ASSERT_GT(compare_rows(empty, with_channel, 0, output.top - 1).count, 0) << "the channel never showed";

  ASSERT_TRUE(s.type("//cclear") && s.key("Return"));
  screen_shot cleared;
  ASSERT_TRUE(settled_shot(s, &cleared));
  EXPECT_EQ(0, compare_rows(empty, cleared, 0, output.top - 1).count)
      << compare_rows(empty, cleared, 0, output.top - 1).text() << "; pictures in "
      << keep_pictures("cleared channel window", empty, cleared);
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
}
