// The real program on screens of several sizes and scales: every window it
// places (the popups, the undocked map, the main window) stands wholly on
// the screen it is on, at the place a fresh start with the same files gives
// it, whatever route led there (a start, a character switch, Docked Map, a
// layout change), and the record keeps the place shown. Without a window
// manager the program alone decides where and how large its windows are.
#include <gtest/gtest.h>

#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu_bar.h"
#include "menu_ids.h"
#include "program_session.h"
#include "sized_display.h"
#include "test_helpers.h"

namespace
{
// A screen to run on: its size, the program's scale, and whether a window
// manager runs there.
struct screen_row
{
  int width, height, scale, managed;
  std::string text() const
  {
    return std::to_string(width) + "x" + std::to_string(height) + " at scale " + std::to_string(scale) +
           (managed ? "" : ", no window manager");
  }
  std::vector<std::string> env() const { return {"GDK_SCALE=" + std::to_string(scale)}; }
};

// A window as a player sees it: its frame's outer box on the screen.
struct box
{
  int x = 0, y = 0, width = 0, height = 0;
  std::string text() const
  {
    return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height);
  }
  bool operator==(const box &o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
  int inside(int screen_width, int screen_height) const
  {
    return x >= 0 && y >= 0 && x + width <= screen_width && y + height <= screen_height;
  }
};

// The outer box of the window with that title once the program is done
// with everything asked of it; 0 when there is none.
int outer_box(program_session &s, const std::string &title, box *out)
{
  // Done first: a window the program shows from hidden is mapped by the
  // window manager in its own time, which a busy machine stretches.
  if (!s.wait_idle(session_seconds(30)))
    return 0;
  unsigned long window = s.wait_window(title, session_seconds(30));
  if (!window || !s.wait_idle(session_seconds(30)))
    return 0;
  long e[4];
  window_frame_extents(window, e);
  if (!s.window_place(window, &out->x, &out->y, &out->width, &out->height))
    return 0;
  out->width += (int)(e[0] + e[1]);
  out->height += (int)(e[2] + e[3]);
  return 1;
}

// A popup's entry in a character's record, "x,y WxH" ("none" without one).
std::string saved_popup(program_session &s, const std::string &character, const std::string &name)
{
  std::string xml = read_file(s.config_file("char_configs/" + character + ".cfg"));
  size_t at = xml.find("<name>" + name + "</name>");
  if (at == std::string::npos)
    return "none";
  xml = xml.substr(at);
  return config_value(xml, "x") + "," + config_value(xml, "y") + " " + config_value(xml, "width") + "x" +
         config_value(xml, "height");
}

std::string record(const std::string &name, const std::string &fields)
{
  return "<single_config>\n<name>" + name + "</name>\n" + fields + "</single_config>\n";
}

// Logged in as the character; the game makes the popup "who" (a row
// button) and "notes" (reached only through the menu and Ctrl with a
// digit) and fills them; at the "switch" step it logs in as Vesh.
std::string popups_script(const std::string &character)
{
  return "send ;slogin;" + character +
         ";elogin;\\n\n"
         "wait vclstatus\n"
         "send ;swindow_create;who\\nWho is here\\n30 6\\nwho\\n\\n;ewindow_create;;sappend;who;eappend;"
         "Tarn\\nMira\\nOlen\\n;tunappend;\n"
         "send ;swindow_create;notes\\nNotes\\n24 4\\n\\nmenuonly\\n;ewindow_create;;sappend;notes;eappend;"
         "Buy rope\\nSee the smith\\n;tunappend;\n"
         "wait switch\n"
         "send ;slogin;Vesh;elogin;\\n\n"
         "wait never-sent\n";
}

// What the popups show: each one's outer box and picture.
struct popups_seen
{
  box who, notes;
  screen_shot who_shot, notes_shot;
};

// Both popups opened (Ctrl+1 the row's, Ctrl+2 the menu's), the keyboard
// back in the main window.
int open_popups(program_session &s, const std::string &wait_text)
{
  return s.key_for_window(wait_text, "ctrl+1", "Who is here", session_seconds(15)) &&
         s.wait_sent_starting("vclwindow open who", 1, session_seconds(15)) && s.key("ctrl+2") &&
         s.wait_window("Notes", session_seconds(15)) &&
         s.wait_sent_starting("vclwindow open notes", 1, session_seconds(15));
}

int see_popups(program_session &s, popups_seen *seen)
{
  if (!outer_box(s, "Who is here", &seen->who) || !outer_box(s, "Notes", &seen->notes))
    return 0;
  seen->who_shot = s.shot(s.find_window("Who is here"));
  seen->notes_shot = s.shot(s.find_window("Notes"));
  return seen->who_shot.valid() && seen->notes_shot.valid();
}

// How many menus are open: viewable windows typed as menus, which no
// window manager manages.
int open_menu_count()
{
  Display *display = XOpenDisplay(nullptr);
  if (!display)
    return -1;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  int menus = 0;
  Atom type_atom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  Atom dropdown = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", False);
  Atom popup = XInternAtom(display, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    for (unsigned i = 0; i < count; i++)
    {
      XWindowAttributes a;
      if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable || !a.override_redirect)
        continue;
      Atom type = None;
      int format = 0;
      unsigned long n = 0, after = 0;
      unsigned char *data = nullptr;
      if (XGetWindowProperty(display, children[i], type_atom, 0, 8, False, XA_ATOM, &type, &format, &n, &after,
                             &data) == Success &&
          data && format == 32)
        for (unsigned long k = 0; k < n; k++)
          menus += ((Atom *)data)[k] == dropdown || ((Atom *)data)[k] == popup;
      if (data)
        XFree(data);
    }
  if (children)
    XFree(children);
  XCloseDisplay(display);
  return menus;
}

// A menu walk as a player's keys, each once the one before has opened what
// it opens: the menu's Alt key, Right into a submenu, then the keys that
// choose the item. Done when every menu has closed.
int walk_menu(program_session &s, const std::string &open, const std::string &then)
{
  if (open_menu_count() != 0 || !s.key(open) ||
      !wait_until([] { return open_menu_count() == 1; }, session_seconds(5), "the menu to open") ||
      !s.press("Right") ||
      !wait_until([] { return open_menu_count() == 2; }, session_seconds(5), "the submenu to open"))
    return 0;
  return s.press(then) && wait_until([] { return open_menu_count() == 0; }, session_seconds(5), "the menus to close");
}

// An item of a menu without submenus, steps down from its first.
int choose_item(program_session &s, const std::string &open, int steps)
{
  if (open_menu_count() != 0 || !s.key(open) ||
      !wait_until([] { return open_menu_count() == 1; }, session_seconds(5), "the menu to open"))
    return 0;
  std::string keys = menu_keys("", steps).substr(1);
  return s.press(keys) && wait_until([] { return open_menu_count() == 0; }, session_seconds(5), "the menu to close");
}

// The keys that choose a plain or radio item of the menu bar, from the
// program's own table: the menu's Alt key, Down to the item (a submenu is
// a stop, separators and greyed items are not), Right into a submenu and
// Down in it, then Return. Empty when the table has no such item.
struct menu_walk
{
  std::string open, in_menu;  // walk_menu's or choose_item's halves
  int steps = 0;              // in the menu, for choose_item
  int in_submenu = 0;
};

char mnemonic(const menu_row &r)
{
  const char *amp = strchr(r.label, '&');
  return amp && amp[1] ? (char)tolower((unsigned char)amp[1]) : 0;
}

// The keys that open the menu row menu of the table: its Alt key when no
// other menu shares the letter (the toolkit takes turns between those),
// else the next menu's that has a letter of its own, and Left back.
std::string menu_opener(const menu_row *rows, int count, int menu)
{
  std::string lefts;
  for (int i = menu; i < count; i++)
  {
    if (rows[i].kind != MENU_ROW_MENU)
      continue;
    if (i > menu)
      lefts += " Left";
    int shared = 0;
    for (int k = 0; k < count; k++)
      shared += k != i && rows[k].kind == MENU_ROW_MENU && mnemonic(rows[k]) == mnemonic(rows[i]);
    if (mnemonic(rows[i]) && !shared)
      return std::string("alt+") + mnemonic(rows[i]) + lefts;
  }
  return "";
}

menu_walk walk_to(int id)
{
  int count = 0;
  const menu_row *rows = menu_bar_rows(&count);
  menu_walk w;
  int position = 0, sub_position = 0, in_sub = 0;
  for (int i = 0; i < count; i++)
  {
    const menu_row &r = rows[i];
    if (r.kind == MENU_ROW_MENU)
    {
      w.open = menu_opener(rows, count, i);
      position = 0;
      in_sub = 0;
    }
    else if (r.kind == MENU_ROW_SUBMENU)
    {
      in_sub = 1;
      sub_position = 0;
    }
    else if (r.kind == MENU_ROW_END)
    {
      in_sub = 0;
      position++;
    }
    else if (r.kind != MENU_ROW_SEPARATOR && r.kind != MENU_ROW_DISABLED)
    {
      if (r.id == id)
      {
        w.steps = position;
        w.in_submenu = in_sub;
        w.in_menu = in_sub ? menu_keys("", sub_position).substr(1) : "";
        return w;
      }
      if (in_sub)
        sub_position++;
      else
        position++;
    }
  }
  return menu_walk();
}

// The item of the menu bar with that id, chosen as a player does. Home
// first: a menu taller than the screen opens with no item chosen.
int choose(program_session &s, int id)
{
  menu_walk w = walk_to(id);
  if (w.open.empty())
    return 0;
  size_t space = w.open.find(' ');
  if (open_menu_count() != 0 || !s.key(w.open.substr(0, space)) ||
      !wait_until([] { return open_menu_count() == 1; }, session_seconds(5), "the menu to open") ||
      (space != std::string::npos && !s.press(w.open.substr(space + 1))))
    return 0;
  std::string keys = "Home " + menu_keys("", w.steps).substr(1);
  if (w.in_submenu)
  {
    keys = keys.substr(0, keys.size() - strlen(" Return"));
    if (!s.press(keys) || !s.press("Right") ||
        !wait_until([] { return open_menu_count() == 2; }, session_seconds(5), "the submenu to open"))
      return 0;
    keys = "Home " + w.in_menu;
  }
  return s.press(keys) && wait_until([] { return open_menu_count() == 0; }, session_seconds(5), "the menus to close");
}

const screen_row screens[] = {{1280, 1024, 1, 1}, {800, 600, 1, 1}, {800, 600, 2, 1}};
}  // namespace

// Vesh's record keeps the "who" popup at 1500,1200, saved on a larger
// screen, and has another text font than Tarn's. Logged in as Tarn with
// both popups open, the game logs in as Vesh: each popup stands where a
// fresh start as Vesh opens it, wholly on the screen, at the size Vesh's
// font gives the one sized for its text, and the quit saves the place
// shown, as that start saves it.
TEST(WindowPlacesEndToEnd, PopupsOpenAcrossACharacterSwitchStandAsAFreshStartPutsThem)
{
  for (const screen_row &row : screens)
  {
    SCOPED_TRACE(row.text());
    sized_display screen(row.width, row.height, row.managed);
    ASSERT_TRUE(screen.ready());
    program_session s;
    auto write_files = [&] {
      unlink(s.config_file("brenmoor.cfg").c_str());
      s.write_config_file("char_configs/Tarn.cfg", record("Tarn", "<font_size>8</font_size>\n"));
      s.write_config_file("char_configs/Vesh.cfg",
                          record("Vesh", "<font_size>12</font_size>\n<popup_window_list>\n<single_popup_window>\n"
                                         "<name>who</name>\n<x>1500</x>\n<y>1200</y>\n<width>300</width>\n"
                                         "<height>200</height>\n</single_popup_window>\n</popup_window_list>\n"));
    };

    write_files();
    ASSERT_TRUE(s.start_server(popups_script("Vesh")) && s.start_program(row.env())) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
    ASSERT_TRUE(open_popups(s, "switch")) << s.context();
    popups_seen fresh;
    ASSERT_TRUE(see_popups(s, &fresh)) << s.context();
    ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
    std::string fresh_who = saved_popup(s, "Vesh", "who"), fresh_notes = saved_popup(s, "Vesh", "notes");

    write_files();
    ASSERT_TRUE(s.start_server(popups_script("Tarn")) && s.start_program(row.env())) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
    ASSERT_TRUE(open_popups(s, "switch")) << s.context();
    ASSERT_TRUE(s.type("switch") && s.key("Return"));
    ASSERT_TRUE(s.wait_script_handled("never-sent", session_seconds(15))) << s.context();
    popups_seen live;
    ASSERT_TRUE(see_popups(s, &live)) << s.context();
    ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();

    EXPECT_TRUE(fresh.who.inside(row.width, row.height)) << "at a start: " << fresh.who.text();
    EXPECT_TRUE(live.who.inside(row.width, row.height)) << "after the switch: " << live.who.text();
    EXPECT_TRUE(live.notes.inside(row.width, row.height)) << "after the switch: " << live.notes.text();
    EXPECT_EQ(fresh.who.text(), live.who.text()) << "who";
    EXPECT_EQ(fresh.notes.text(), live.notes.text()) << "notes";
    if (fresh.who == live.who)
    {
      EXPECT_EQ(0, fresh.who_shot.changed(live.who_shot, 0, 0, fresh.who_shot.width, fresh.who_shot.height));
    }
    if (fresh.notes == live.notes)
    {
      EXPECT_EQ(0, fresh.notes_shot.changed(live.notes_shot, 0, 0, fresh.notes_shot.width, fresh.notes_shot.height));
    }
    EXPECT_EQ(fresh_who, saved_popup(s, "Vesh", "who")) << "the saved place";
    EXPECT_EQ(fresh_notes, saved_popup(s, "Vesh", "notes")) << "the saved place";
    // Saved where shown: the record's place, in the program's own pixels,
    // is the frame's corner on the screen.
    EXPECT_EQ(std::to_string(live.who.x / row.scale) + "," + std::to_string(live.who.y / row.scale),
              fresh_who.substr(0, fresh_who.find(' ')));
  }
}

// A 200-pixel-wide popup kept near the bottom of a 1024-pixel-high screen,
// or taller than the screen, opens wholly on it, cut to the screen's height
// where it is taller, and the record keeps the place and size shown. A start
// that never opens it saves the same place: the record keeps where it will
// open.
TEST(WindowPlacesEndToEnd, PopupNearTheBottomOpensWhollyOnTheScreen)
{
  struct
  {
    int y, height, shown_height;
  } rows[] = {{1000, 90, 90}, {1003, 90, 90}, {1004, 90, 90}, {0, 1023, 1023}, {0, 1024, 1024}, {0, 1025, 1024}};
  for (const auto &row : rows)
  {
    SCOPED_TRACE("saved at y " + std::to_string(row.y) + ", " + std::to_string(row.height) + " high");
    program_session s;
    ASSERT_TRUE(s.start_window_manager());
    int width = 0, height = 0;
    ASSERT_TRUE(screen_size(&width, &height));
    ASSERT_EQ(1024, height);
    auto write_record = [&] {
      s.write_config_file("char_configs/Tarn.cfg",
                          record("Tarn", "<popup_window_list>\n<single_popup_window>\n<name>who</name>\n<x>500</x>\n"
                                         "<y>" + std::to_string(row.y) + "</y>\n<width>200</width>\n<height>" +
                                             std::to_string(row.height) +
                                             "</height>\n</single_popup_window>\n</popup_window_list>\n"));
    };
    write_record();
    ASSERT_TRUE(s.start_server(popups_script("Tarn")) && s.start_program()) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
    ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
    ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
    std::string never_opened = saved_popup(s, "Tarn", "who");

    write_record();
    ASSERT_TRUE(s.start_server(popups_script("Tarn")) && s.start_program()) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
    ASSERT_TRUE(s.key_for_window("switch", "ctrl+1", "Who is here", session_seconds(15))) << s.context();
    box shown;
    ASSERT_TRUE(outer_box(s, "Who is here", &shown));
    EXPECT_TRUE(shown.inside(width, height)) << shown.text();
    EXPECT_EQ(200, shown.width);
    EXPECT_EQ(row.shown_height, shown.height);
    ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
    std::string saved = std::to_string(shown.x) + "," + std::to_string(shown.y) + " 200x" + std::to_string(shown.height);
    EXPECT_EQ(saved, saved_popup(s, "Tarn", "who"));
    EXPECT_EQ(saved.substr(0, saved.find(' ')), never_opened.substr(0, never_opened.find(' ')))
        << "the place saved by a start that never opened it";
  }
}

namespace
{
// Logged in as the character; at the "switch" step the game logs in as
// Vesh, at "undock" it waits for the player.
std::string map_script(const std::string &character)
{
  return "send ;slogin;" + character +
         ";elogin;\\n\n"
         "wait vclstatus\n"
         "wait switch\n"
         "send ;slogin;Vesh;elogin;\\n\n"
         "wait never-sent\n";
}
}  // namespace

// Vesh keeps the map undocked; Tarn keeps it docked, at the same map size.
// A fresh start as Vesh, a switch from Tarn to Vesh, Docked Map unticked
// as Tarn, then a layout and a bigger font chosen: the map frame stands at
// one place and one size, wholly on the screen, on every screen; on a bare
// screen too, where the program alone decides both; a map taller than the
// screen is cut to it the same way on each route. Moved by the player
// against the screen's bottom edge, then its right one, and grown there
// (Increase Map Size), it is brought back onto the screen. Use Default
// Preferences docks it at the default size; undocked again, it stands as
// a fresh start with that size puts it.
TEST(WindowPlacesEndToEnd, UndockedMapStandsAtOnePlaceWhateverTheRoute)
{
  struct map_row
  {
    screen_row screen;
    int map_size;
  };
  std::vector<map_row> rows;
  for (const screen_row &row : screens)
    rows.push_back({row, 9});
  rows.push_back({{800, 600, 2, 1}, 21});
  rows.push_back({{1280, 1024, 1, 0}, 9});
  rows.push_back({{800, 600, 1, 0}, 9});
  for (const map_row &r : rows)
  {
    const screen_row &row = r.screen;
    SCOPED_TRACE(row.text() + ", map size " + std::to_string(r.map_size));
    sized_display screen(row.width, row.height, row.managed);
    ASSERT_TRUE(screen.ready());
    program_session s;
    const std::string size = "<automap_size>" + std::to_string(r.map_size) + "</automap_size>\n";
    s.write_config_file("char_configs/Tarn.cfg", record("Tarn", size));
    s.write_config_file("char_configs/Vesh.cfg", record("Vesh", size + "<automap_docked>0</automap_docked>\n"));

    ASSERT_TRUE(s.start_server(map_script("Vesh")) && s.start_program(row.env())) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
    box fresh;
    ASSERT_TRUE(outer_box(s, "Brenmoor Map", &fresh)) << s.context();
    EXPECT_TRUE(fresh.inside(row.width, row.height)) << "at a start: " << fresh.text();
    // Shown from hidden, it stands as a new popup does: 48 of the
    // program's pixels in from the corner of the screen's client area, on
    // each axis where it fits there (a frame nearly the screen's size is
    // moved back only as far as it must to stand on it).
    if (48 * row.scale + fresh.width <= row.width)
    {
      EXPECT_EQ(48 * row.scale, fresh.x) << fresh.text();
    }
    if (48 * row.scale + fresh.height <= row.height)
    {
      EXPECT_EQ(48 * row.scale, fresh.y) << fresh.text();
    }
    ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();

    ASSERT_TRUE(s.start_server(map_script("Tarn")) && s.start_program(row.env())) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
    ASSERT_TRUE(s.wait_idle(session_seconds(30)));
    ASSERT_FALSE(s.find_window("Brenmoor Map"));
    ASSERT_TRUE(s.type("switch") && s.key("Return"));
    ASSERT_TRUE(s.wait_script_handled("never-sent", session_seconds(15))) << s.context();
    box switched;
    ASSERT_TRUE(outer_box(s, "Brenmoor Map", &switched)) << s.context();
    EXPECT_EQ(fresh.text(), switched.text()) << "after a switch";
    ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();

    ASSERT_TRUE(s.start_server(map_script("Tarn")) && s.start_program(row.env())) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
    ASSERT_TRUE(s.wait_idle(session_seconds(30)));
    // Maps, Docked Map: its third item.
    ASSERT_TRUE(choose_item(s, "alt+m", 2));
    box unticked;
    ASSERT_TRUE(outer_box(s, "Brenmoor Map", &unticked)) << s.context();
    EXPECT_EQ(fresh.text(), unticked.text()) << "Docked Map unticked";
    // Preferences, Layout, Left Top: the frame stays where it stands.
    ASSERT_TRUE(walk_menu(s, "alt+p", "Down Return"));
    box laid_out;
    ASSERT_TRUE(outer_box(s, "Brenmoor Map", &laid_out)) << s.context();
    EXPECT_EQ(fresh.text(), laid_out.text()) << "another layout";
    EXPECT_NE(std::string::npos, (" " + s.last_menu_states() + " ").find(" " + std::to_string(MENU_ID_LAYOUT_LEFT_TOP) + ":1 "))
        << s.last_menu_states();
    ASSERT_TRUE(choose(s, MENU_ID_BIGGER_FONT));
    box bigger_font;
    ASSERT_TRUE(outer_box(s, "Brenmoor Map", &bigger_font)) << s.context();
    EXPECT_EQ(fresh.text(), bigger_font.text()) << "a bigger font";
    // The player puts the frame against the screen's bottom edge, then its
    // right edge; a larger map grows it there each time: it is brought back
    // onto the screen on the axis it reaches past.
    unsigned long map = s.find_window("Brenmoor Map");
    ASSERT_TRUE(map);
    box before = laid_out;
    for (int edge = 0; edge < 2; edge++)
    {
      SCOPED_TRACE(edge ? "against the right edge" : "against the bottom edge");
      int to_x = edge ? row.width - before.width : 0, to_y = edge ? 0 : row.height - before.height;
      ASSERT_TRUE(wait_until(
          [&] {
            box now;
            if (outer_box(s, "Brenmoor Map", &now) && now.x == to_x && now.y == to_y)
              return 1;
            run_child("/usr/bin/xdotool", {"windowmove", std::to_string(map), std::to_string(to_x), std::to_string(to_y)},
                      {}, 20);
            return 0;
          },
          session_seconds(15), "the map frame to stand against the edge"));
      // Maps, Increase Map Size.
      ASSERT_TRUE(choose_item(s, "alt+m", 6));
      box grown;
      ASSERT_TRUE(outer_box(s, "Brenmoor Map", &grown)) << s.context();
      // A frame already cut to the screen's height stays that high.
      if (before.height < row.height - 2 * row.scale)
      {
        EXPECT_GT(grown.height, before.height) << grown.text();
      }
      else
      {
        EXPECT_EQ(before.height, grown.height) << grown.text();
      }
      EXPECT_TRUE(grown.inside(row.width, row.height)) << "grown: " << grown.text();
      before = grown;
    }
    ASSERT_TRUE(choose(s, MENU_ID_DEFAULT_PREFERENCES));
    ASSERT_TRUE(s.wait_idle(session_seconds(30)));
    EXPECT_FALSE(s.find_window("Brenmoor Map")) << "docked by the defaults";
    ASSERT_TRUE(choose(s, MENU_ID_DOCKED_MAP));
    box defaults;
    ASSERT_TRUE(outer_box(s, "Brenmoor Map", &defaults)) << s.context();
    EXPECT_TRUE(defaults.inside(row.width, row.height)) << "after the defaults: " << defaults.text();
    // The rows whose map has the default size started as the defaults do.
    if (r.map_size == 9)
    {
      EXPECT_EQ(fresh.text(), defaults.text()) << "after the defaults";
    }
    ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
    std::string tarn = read_file(s.config_file("char_configs/Tarn.cfg"));
    EXPECT_EQ("9", config_value(tarn, "automap_size"));
    EXPECT_EQ("0", config_value(tarn, "automap_docked"));
  }
}

// A first start, with no files at all: the main window, frame and all,
// stands wholly on every screen, also where the screen is smaller than
// the window's first size, and on a bare screen where the program alone
// decides its size. (At twice the scale an 800x600 screen is narrower than
// the window's least width.)
TEST(WindowPlacesEndToEnd, MainWindowAtAFirstStartStandsWhollyOnTheScreen)
{
  const screen_row rows[] = {{1280, 1024, 1, 1}, {800, 600, 1, 1}, {800, 600, 1, 0}, {640, 480, 1, 1}};
  for (const screen_row &row : rows)
  {
    SCOPED_TRACE(row.text());
    sized_display screen(row.width, row.height, row.managed);
    ASSERT_TRUE(screen.ready());
    program_session s;
    ASSERT_TRUE(s.start_server(map_script("Tarn")) && s.start_program(row.env())) << s.context();
    ASSERT_TRUE(s.wait_sent_starting("vclstatus ", 1, session_seconds(15))) << s.context();
    ASSERT_TRUE(s.wait_idle(session_seconds(30))) << s.context();
    box shown;
    long e[4];
    window_frame_extents(s.window(), e);
    ASSERT_TRUE(s.window_place(s.window(), &shown.x, &shown.y, &shown.width, &shown.height));
    shown.width += (int)(e[0] + e[1]);
    shown.height += (int)(e[2] + e[3]);
    EXPECT_TRUE(shown.inside(row.width, row.height)) << shown.text();
    ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  }
}

namespace
{
// A player's screen with hint and function key buttons, the vitals and an
// area name, logged in as Tarn.
std::string buttons_script()
{
  return "send \\e[1m\\e[33mWelcome to the Brenmoor test game.\\e[0m\\n;slogin;Tarn;elogin;\n"
         "wait vclstatus\n"
         "send \\n\\e[1m\\e[36mThe Market Square\\e[0m\\n;sareaname;Brenmoor Market;eareaname;\n"
         "send ;shp;80 100 35 50 70 80;ehp;;sxpp;1200 800 300;expp;\n"
         "send ;sb1;Look\\nlook;eb1;;sb2;Go north\\nnorth;eb2;;sb3;Score\\nscore;eb3;\n"
         "send ;sbf1;Heal;ebf1;;sbf2;Fireball;ebf2;\n"
         "send \\n\\e[32m<80hp 35m 70mv>\\e[0m \\n\n"
         "wait never-sent\n";
}

// The main window as the program drew it, whole, however much of it the
// screen shows, and where it stands; the menus' states.
struct main_seen
{
  screen_shot shot;
  box place;
  std::string menus;
};

int see_main(program_session &s, main_seen *seen)
{
  if (!s.keep_whole(s.window()) || !s.wait_idle(session_seconds(30)))
    return 0;
  seen->menus = s.last_menu_states();
  seen->shot = s.shot();
  return seen->shot.valid() &&
         s.window_place(s.window(), &seen->place.x, &seen->place.y, &seen->place.width, &seen->place.height);
}

// The box around the pixels that differ between two pictures of one size,
// with their count; empty when none does.
std::string differing_box(const screen_shot &a, const screen_shot &b)
{
  long count = 0;
  int x0 = a.width, y0 = a.height, x1 = 0, y1 = 0;
  for (int y = 0; y < a.height; y++)
    for (int x = 0; x < a.width; x++)
      if (a.at(x, y) != b.at(x, y))
      {
        count++;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x + 1);
        y1 = std::max(y1, y + 1);
      }
  if (!count)
    return "";
  return std::to_string(count) + " pixels in " + std::to_string(x0) + "," + std::to_string(y0) + " - " +
         std::to_string(x1) + "," + std::to_string(y1);
}

// The files a quit leaves in the configuration folder.
std::string saved_files(program_session &s)
{
  return read_file(s.config_file("brenmoor.cfg")) + read_file(s.config_file("char_configs/Tarn.cfg"));
}
}  // namespace

// At twice the scale on an 800x600 screen, where the main window is larger
// than the screen: Bigger Font, then the layouts Left Top and Left Bottom,
// chosen live, leave the window as a fresh start with the saved files
// draws it, pixel for pixel, the hint buttons whole, and the files a quit
// saves are the same.
TEST(WindowPlacesEndToEnd, FontAndLayoutChainAtTwiceTheScaleOnASmallScreenLooksAsAFreshStart)
{
  sized_display screen(800, 600, 1);
  ASSERT_TRUE(screen.ready());
  program_session s;
  // The caret does not blink: two pictures of the input line are alike.
  std::string dir = s.dir() + "/home/.config";
  mkdir(dir.c_str(), 0700);
  mkdir((dir + "/gtk-3.0").c_str(), 0700);
  write_file(dir + "/gtk-3.0/settings.ini", "[Settings]\ngtk-cursor-blink=false\n");
  const std::vector<std::string> env = {"GDK_SCALE=2"};
  auto bring_up = [&]() {
    return s.start_server(buttons_script()) && s.start_program(env) &&
           s.wait_sent_starting("vclstatus ", 1, session_seconds(15)) &&
           s.wait_script_handled("never-sent", session_seconds(15));
  };
  s.write_config_file("char_configs/Tarn.cfg", record("Tarn", "<font_size>8</font_size>\n"));
  ASSERT_TRUE(bring_up()) << s.context();
  for (int id : {MENU_ID_BIGGER_FONT, MENU_ID_LAYOUT_LEFT_TOP, MENU_ID_LAYOUT_LEFT_BOTTOM})
    ASSERT_TRUE(choose(s, id)) << "menu item " << id << "\n" << s.context();
  main_seen live;
  ASSERT_TRUE(see_main(s, &live)) << s.context();
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  std::string live_files = saved_files(s);
  std::string tarn = read_file(s.config_file("char_configs/Tarn.cfg"));
  ASSERT_EQ("2", config_value(tarn, "current_layout"));
  ASSERT_EQ("9", config_value(tarn, "font_size"));

  ASSERT_TRUE(bring_up()) << s.context();
  main_seen fresh;
  ASSERT_TRUE(see_main(s, &fresh)) << s.context();
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();

  EXPECT_EQ(fresh.place.text(), live.place.text());
  EXPECT_EQ(fresh.menus, live.menus);
  ASSERT_EQ(fresh.shot.width, live.shot.width);
  ASSERT_EQ(fresh.shot.height, live.shot.height);
  EXPECT_EQ("", differing_box(fresh.shot, live.shot)) << "pixels differ";
  EXPECT_EQ(live_files, saved_files(s));
}
