// The real program under a window manager, against the loopback test game
// server with every panel filled: each setting a player changes through
// the menus or a shortcut looks, at once, exactly as a fresh start with the
// saved files shows it. The rows run in one chain: each start is the fresh
// start that checks one row and the live session that changes the next.
#include <gtest/gtest.h>

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "program_session.h"
#include "screen_measure.h"

namespace
{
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

// A player's usual screen: text, the direction pad, the vitals, a group of
// three, the sky, hint buttons, function keys, a popup, a channel tab and
// an area map. Logged in as that character; the lines of then follow.
std::string panels_script(const std::string &character = "Tarn", const std::string &then = "")
{
  return "send \\e[1m\\e[33mWelcome to the Brenmoor test game.\\e[0m\\n;slogin;" + character +
         ";elogin;\n"
         "wait vclstatus\n"
         "send ;sconfig;exp_bar enable;econfig;\n"
         "send \\n\\e[1m\\e[36mThe Market Square\\e[0m\\n\n"
         "send \\e[37mStalls crowd the cobbles. A \\e[32mgreen door\\e[37m leads north;; the "
         "\\e[34mharbour\\e[37m lies east.\\e[0m\\n\n"
         "send ;smap;" +
         demo_map('@', 'A', 'A') +
         ";emap;;sdirs;on KV;edirs;;sareaname;Brenmoor Market;eareaname;\n"
         "send ;shp;80 100 35 50 70 80;ehp;;sxpp;1200 800 300;expp;\n"
         "send ;sgroup;80 100 35 50 70 80 Tarn\\n60 100 20 40 75 80 .Mira\\n30 60 0 0 40 60 -a hired "
         "guard;egroup;\n"
         "send ;sskystate;110 1 720 Noon, the 3rd day of Harvest;eskystate;;sicons;10100;eicons;\n"
         "send ;sb1;Look\\nlook;eb1;;sb2;Go north\\nnorth;eb2;;sb3;Score\\nscore;eb3;\n"
         "send ;sbf1;Heal;ebf1;;sbf2;Fireball;ebf2;\n"
         "send ;swindow_create;who\\nWho is here\\n30 6\\nwho\\n\\n;ewindow_create;;sappend;who;eappend;"
         "Tarn\\nMira\\nOlen\\nBrisk\\nCora\\nDunmore\\nEsk\\nFallow\\nGarth\\nHale\\nIvo\\nJessa\\n;tunappend;\n"
         "send ;schdiv;gossip;echdiv;\\e[35mMira gossips, 'Chestnuts are two coppers today.'\\e[0m\\n;tchudiv;\n"
         "send \\n\\e[32m<80hp 35m 70mv>\\e[0m \\n\n" +
         then + "wait never-sent\n";
}

// A menu item as keys: the menu opened by its keys, the item that many
// steps down from its first (separators are skipped), and in a submenu the
// item that many steps down in it.
std::string menu(const std::string &open, int item, int sub_item = -1)
{
  std::string keys = open;
  for (int i = 0; i < item; i++)
    keys += " Down";
  if (sub_item >= 0)
  {
    keys += " Right";
    for (int i = 0; i < sub_item; i++)
      keys += " Down";
  }
  return keys + " Return";
}

// Preferences is reached from File: its Alt key is the Popups menu's too.
std::string preferences(int item, int sub_item = -1) { return menu("alt+f Right", item, sub_item); }
std::string themes(int item, int sub_item = -1) { return menu("alt+t", item, sub_item); }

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
  unsigned char *data = NULL;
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
  Display *display = XOpenDisplay(NULL);
  if (!display)
    return out;
  Window root = 0, parent = 0, *children = NULL;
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
// keyboard goes to the window); Right opens the next menu or a submenu.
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
    if (run_child("/usr/bin/xdotool", {"key", k}, {}, 20).exit_status != 0)
      return 0;
    if (k == "Right" && !menus_changed_from(before))
      return 0;
  }
  return wait_until([&] { return open_menus().empty(); }, session_seconds(5));
}

// The font chooser of Change Button/UI Font: Tab walks from its search
// field to the size field; Alt+S selects.
int choose_button_font(program_session &s, const std::string &size)
{
  if (!walk_menu(s, themes(9)))
    return 0;
  unsigned long dialog = s.wait_window("Choose font", session_seconds(10));
  return dialog && s.key("Tab Tab Tab Tab", dialog) && s.type(size, dialog) && s.key("Return", dialog) &&
         s.key("alt+s", dialog) && s.wait_window_gone("Choose font", session_seconds(10));
}

struct setting_row
{
  const char *setting;
  std::function<int(program_session &)> change;
};

// A menu walk or a shortcut.
std::function<int(program_session &)> keys(const std::string &k)
{
  return [k](program_session &s) { return k.rfind("alt+", 0) == 0 ? walk_menu(s, k) : s.key(k); };
}

// In order, each from the state the one before left. The record starts
// with the channel window on, so that its tab shows.
const setting_row rows[] = {
    {"button colours Red", keys(themes(0, 0))},
    {"button colours Brown", keys(themes(0, 1))},
    {"background colours Green", keys(themes(1, 4))},
    {"background style Bubbles", keys(themes(2, 5))},
    {"bigger text font", keys("ctrl+equal")},
    {"compact text font", keys(themes(7))},
    {"smaller text font", keys("ctrl+minus")},
    {"button font 10 points", [](program_session &s) { return choose_button_font(s, "10"); }},
    {"layout Left Top", keys(preferences(0, 1))},
    {"layout Embedded", keys(preferences(0, 0))},
    {"automap off, Embedded", keys("ctrl+m")},
    {"automap on, Embedded", keys("ctrl+m")},
    {"automap larger", keys("ctrl+bracketright")},
    {"layout Left Bottom", keys(preferences(0, 2))},
    {"main scrollbar off", keys(preferences(18))},
    {"channel window off", keys(preferences(8))},
    {"group display horizontal", keys(preferences(1, 2))},
    {"popup buttons off", keys(preferences(10))},
    {"status bar off", keys(preferences(2))},
    {"hint buttons off", keys(preferences(13))},
    {"function keys off", keys(preferences(11))},
    {"direction pad off", keys(preferences(12))},
};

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
  std::string popup_place() const
  {
    return std::to_string(popup_x) + "," + std::to_string(popup_y) + " " + std::to_string(popup_width) + "x" +
           std::to_string(popup_height);
  }
};

// The main window once the program is done, then the popup.
int look(program_session &s, picture *p)
{
  unsigned long popup = s.find_window("Who is here");
  if (!settled_shot(s, &p->main) || !popup)
    return 0;
  p->popup = s.shot(popup);
  return p->popup.valid() && s.window_place(popup, &p->popup_x, &p->popup_y, &p->popup_width, &p->popup_height);
}

// A start with the saved files: logged in, every panel filled, the popup
// opened, the keyboard in the main window.
// settle_at: the script's "wait" step the game stops at until the test
// goes on.
int bring_up(program_session &s, picture *shot, const std::string &script = panels_script(),
             const std::string &settle_at = "never-sent")
{
  if (!s.start_server(script) || !s.start_program())
    return 0;
  if (!s.wait_sent_starting("vclstatus ", 1, session_seconds(15)))
    return 0;
  // Ctrl+1 opens the popup once the game has made it; before, it does
  // nothing.
  int opened = wait_until(
      [&] {
        s.key("ctrl+1");
        return s.wait_sent_starting("vclwindow open who", 1, session_seconds(1));
      },
      session_seconds(15));
  // Every panel filled: the whole script has reached the program.
  if (!opened || !s.wait_window("Who is here", session_seconds(10)) ||
      !s.wait_script_reaches(settle_at, session_seconds(15)))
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
    for (int x = 0; x < a.width; x++)
      if (a.at(x, y) != b.at(x, y))
      {
        d.count++;
        d.x0 = std::min(d.x0, x);
        d.y0 = std::min(d.y0, y);
        d.x1 = std::max(d.x1, x + 1);
        d.y1 = std::max(d.y1, y + 1);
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
}  // namespace

TEST(LiveChangeInvariantEndToEnd, EverySettingChangedLiveLooksAsAFreshStartWithIt)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  steady_caret(s);
  s.write_config_file("char_configs/Tarn.cfg",
                      "<single_config>\n<name>Tarn</name>\n<channel_window_enable>1</channel_window_enable>\n"
                      "<direction_button_enable>1</direction_button_enable>\n</single_config>\n");
  picture before;
  ASSERT_TRUE(bring_up(s, &before)) << s.context();
  // The player moves the popup out of the way: every start after opens it
  // there.
  unsigned long popup = s.find_window("Who is here");
  ASSERT_EQ(0, run_child("/usr/bin/xdotool", {"windowmove", "--sync", std::to_string(popup), "1060", "860"}, {}, 20)
                   .exit_status);
  ASSERT_TRUE(wait_until([&] { return look(s, &before) && before.popup_x == 1060 && before.popup_y == 860; },
                         session_seconds(10)))
      << before.popup_place();
  for (const setting_row &row : rows)
  {
    SCOPED_TRACE(row.setting);
    ASSERT_TRUE(row.change(s)) << s.context();
    // Taken once every menu and dialog of the change has closed and the
    // program says it is done.
    ASSERT_TRUE(
        wait_until([&] { return open_menus().empty() && !s.find_window("Choose font"); }, session_seconds(15)));
    picture live;
    ASSERT_TRUE(look(s, &live)) << "no answer from the program, or no popup";
    ASSERT_NE(live.main.rgb, before.main.rgb)
        << "the change never showed; pictures in " << keep_pictures(row.setting, before.main, live.main);
    ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
    picture fresh;
    ASSERT_TRUE(bring_up(s, &fresh)) << s.context();
    ASSERT_EQ(live.main.width, fresh.main.width);
    ASSERT_EQ(live.main.height, fresh.main.height);
    difference d = compare(live.main, fresh.main);
    EXPECT_EQ(0, d.count) << "main window: " << d.text() << "; pictures in "
                          << keep_pictures(row.setting, live.main, fresh.main);
    EXPECT_EQ(live.popup_place(), fresh.popup_place()) << "the popup's place";
    if (live.popup.width == fresh.popup.width && live.popup.height == fresh.popup.height)
    {
      d = compare(live.popup, fresh.popup);
      EXPECT_EQ(0, d.count) << "popup: " << d.text() << "; pictures in "
                            << keep_pictures((std::string(row.setting) + " popup").c_str(), live.popup,
                                             fresh.popup);
    }
    before = fresh;
  }
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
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

// A character switch: the game logs in as another character, whose record
// keeps other button and background colours. The direction pad, hint
// buttons, function keys, channel tab and popup button show that record's
// colours at once, as a fresh start logged in as that character shows them.
TEST(LiveChangeInvariantEndToEnd, CharacterSwitchLooksAsAFreshStartAsThatCharacter)
{
  program_session s;
  ASSERT_TRUE(s.start_window_manager());
  steady_caret(s);
  const std::string panels = "<channel_window_enable>1</channel_window_enable>\n"
                             "<direction_button_enable>1</direction_button_enable>\n";
  s.write_config_file("char_configs/Tarn.cfg", "<single_config>\n<name>Tarn</name>\n" + panels + "</single_config>\n");
  s.write_config_file("char_configs/Vesh.cfg", "<single_config>\n<name>Vesh</name>\n" + panels +
                                                   "<current_theme>2</current_theme>\n"
                                                   "<current_background_theme>50</current_background_theme>\n"
                                                   "</single_config>\n");
  picture before;
  ASSERT_TRUE(bring_up(s, &before,
                       panels_script("Tarn", "wait switch\nsend ;slogin;Vesh;elogin;;sconfig;exp_bar enable;econfig;\n"),
                       "switch"))
      << s.context();
  ASSERT_TRUE(s.type("switch") && s.key("Return"));
  // The switch has happened once the game has sent the login and the
  // program is done with it.
  ASSERT_TRUE(s.wait_script_reaches("never-sent", session_seconds(15))) << s.context();
  picture live;
  ASSERT_TRUE(look(s, &live)) << "no answer from the program, or no popup";
  ASSERT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
  picture fresh;
  ASSERT_TRUE(bring_up(s, &fresh, panels_script("Vesh"))) << s.context();
  ASSERT_EQ(live.main.width, fresh.main.width);
  ASSERT_EQ(live.main.height, fresh.main.height);
  // Named exception: the main output's text. The line typed to make the
  // game switch, and what follows it, are there only in the live session.
  output_box output = find_output_box(fresh.main, fresh.main.height / 2);
  ASSERT_TRUE(output.found()) << output.text();
  EXPECT_EQ(output.text(), find_output_box(live.main, live.main.height / 2).text());
  for (screen_shot *shot : {&live.main, &fresh.main})
    for (int y = output.top + 2; y < output.bottom - 2; y++)
      std::fill(shot->rgb.begin() + ((size_t)y * shot->width + output.left + 2) * 3,
                shot->rgb.begin() + ((size_t)y * shot->width + output.right - 2) * 3, 0);
  difference d = compare(live.main, fresh.main);
  EXPECT_EQ(0, d.count) << "main window: " << d.text() << "; pictures in "
                        << keep_pictures("character switch", live.main, fresh.main);
  EXPECT_GT(compare(before.main, fresh.main).count, 0) << "the record's colours never showed";
  EXPECT_EQ(0, s.quit_by_typing(session_seconds(20))) << s.context();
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
