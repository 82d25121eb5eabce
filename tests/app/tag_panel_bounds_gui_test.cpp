// Hostile tags fed through the stream parser of a real main window: popups
// and channels the game asks for stay few, small and without pixels while
// out of sight; long popup names make one popup; and a channel divert ends
// with the channels and with the connection.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/menu.h>

#include "ansi_display.h"
#include "channel_window.h"
#include "color_scheme.h"
#include "debug_log.h"
#include "main_window_fixture.h"
#include "output_window.h"
#include "popup_manager.h"
#include "popup_window.h"
#include "test_helpers.h"
#include "textctrl.h"
#include "vconfig.h"

namespace
{
std::string tag_bytes(const std::string &name, const std::string &data)
{
  return ";s" + name + ";" + data + ";e" + name + ";";
}

// Everything a display holds, as text.
std::string shown_text(zorv_ansi_display *d)
{
  std::string all;
  d->text().render_list().for_each([&](const zorv_render_entry &e) { all += e.text; });
  return all;
}

int popup_count(const zorv_popup_manager *popups)
{
  int n = 0;
  for (zorv_popup_button *list : {popups->shown_buttons(), popups->menu_only_buttons()})
    for (zorv_popup_button *b = list; b; b = b->next())
      n++;
  return n;
}

// Every panel of a popup has released its back buffer.
bool popup_holds_no_pixels(zorv_popup_window *w)
{
  return !w->display()->back_buffer() && !w->display()->textctrl()->back_buffer();
}

class TagPanelBounds : public MainWindowTest
{
 protected:
  temp_dir dir;
  void SetUp() override
  {
    MainWindowTest::SetUp();
    // Events are pumped here: no tick may connect (and, failing, close every popup).
    mw->timers().tick_timer().Stop();
    if (zorv_client_debug_logfile_is_open())
      zorv_client_debug_logfile_close();
    zorv_client_set_debug_logfile_name(dir.file("log.txt").c_str());
    zorv_set_log_level(1);
  }
  void TearDown() override
  {
    if (zorv_client_debug_logfile_is_open())
      zorv_client_debug_logfile_close();
    MainWindowTest::TearDown();
  }
  // Game bytes through the stream parser, as the connection hands them over.
  void feed(const std::string &bytes) { mw->session().process_rx_text(bytes.data(), (int)bytes.size()); }
  std::string log() { return read_file(dir.file("log.txt")); }
  int count_in_log(const std::string &text)
  {
    std::string all = log();
    int n = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
      n++;
    return n;
  }
  zorv_channel_window *channels() { return static_cast<zorv_channel_window *>(mw->panels().chat().channels()); }
  static void pump()
  {
    for (int i = 0; i < 20; i++)
      wxTheApp->Yield(true);
  }
};
}  // namespace

TEST_F(TagPanelBounds, PopupsAreSizedToTheScreenCappedAndHoldNoPixelsWhileHidden)
{
  ASSERT_NE(nullptr, mw->panels().status().popup_manager());
  // The first popup pays for what every window shares; the figure starts after it.
  feed(tag_bytes("window_create", "huge\nHuge\n99999999999 99999999999\nlook\n"));
  long before = resident_memory_kib();
  for (int i = 0; i < 4; i++)
    feed(tag_bytes("window_create", "big" + std::to_string(i) + "\nBig\n1000 1000\nlook\n"));
  for (int i = 0; i < 300; i++)
    feed(tag_bytes("window_create", "small" + std::to_string(i) + "\nSmall\n20 5\n\n"));
  long grown = resident_memory_kib() - before;
  pump();

  // Up to the bound, menu items for the first ones; the rest refused with
  // one log line.
  EXPECT_EQ(POPUP_MAX_WINDOWS, popup_count(mw->panels().status().popup_manager()));
  EXPECT_EQ(POPUP_MENU_MAX_ITEMS, mw->sides().popup_menu_items());
  EXPECT_EQ(1, count_in_log("popup windows already")) << log();
  const int smalls = POPUP_MAX_WINDOWS - 5;  // after huge and the four big ones
  EXPECT_NE(nullptr, mw->panels().status().popup_manager()->find_window(("small" + std::to_string(smalls - 1)).c_str()));
  EXPECT_EQ(nullptr, mw->panels().status().popup_manager()->find_window(("small" + std::to_string(smalls)).c_str()));
  // Without the bounds this took hundreds of MB (two screen-filling buffers
  // per big popup, more than a MB per hidden one).
  if (TEST_MEMORY_FIGURES_HOLD)
  {
    EXPECT_LT(grown, 48 * 1024) << "KiB grown";
  }

  wxRect screen = wxDisplay((unsigned)0).GetClientArea();
  zorv_popup_window *huge = mw->panels().status().popup_manager()->find_window("huge");
  ASSERT_NE(nullptr, huge);
  int w, h;
  huge->GetClientSize(&w, &h);
  EXPECT_LE(w, screen.width);
  EXPECT_LE(h, screen.height);
  EXPECT_TRUE(popup_holds_no_pixels(huge));

  // Opened, it paints (making its buffers); closed, it lets them go.
  zorv_popup_window *small = mw->panels().status().popup_manager()->find_window("small0");
  ASSERT_NE(nullptr, small);
  EXPECT_TRUE(popup_holds_no_pixels(small));
  small->button()->toggle_state();
  ASSERT_TRUE(small->IsShown());
  for (int i = 0; i < 200 && popup_holds_no_pixels(small); i++)
  {
    small->Refresh(false);
    small->Update();
    pump();
  }
  EXPECT_NE(nullptr, small->display()->textctrl()->back_buffer());
  small->button()->toggle_state();
  EXPECT_FALSE(small->IsShown());
  EXPECT_TRUE(popup_holds_no_pixels(small));

  // A new connection may make its own popups again, and is told once more.
  mw->session().on_disconnected("Connection closed.");
  EXPECT_EQ(0, popup_count(mw->panels().status().popup_manager()));
  for (int i = 0; i < POPUP_MAX_WINDOWS + 4; i++)
    feed(tag_bytes("window_create", "again" + std::to_string(i) + "\nAgain\n20 5\n\n"));
  EXPECT_EQ(POPUP_MAX_WINDOWS, popup_count(mw->panels().status().popup_manager()));
  EXPECT_EQ(2, count_in_log("popup windows already"));
}

// Past the sixteen items of the "Popups" menu, a popup still has its button
// in the row, and the button opens and closes it.
TEST_F(TagPanelBounds, PopupsPastTheMenusItemsHaveButtonsThatToggleThem)
{
  zorv_popup_manager *popups = mw->panels().status().popup_manager();
  ASSERT_NE(nullptr, popups);
  const int count = POPUP_MENU_MAX_ITEMS + 2;
  for (int i = 1; i <= count; i++)
    feed(tag_bytes("window_create", "p" + std::to_string(i) + "\nPopup\n20 5\n\n"));
  EXPECT_EQ(count, popup_count(popups));
  EXPECT_EQ(POPUP_MENU_MAX_ITEMS, mw->sides().popup_menu_items());
  wxMenu *menu = mw->window().GetMenuBar()->GetMenu(mw->window().GetMenuBar()->FindMenu("&Popups"));
  ASSERT_NE(nullptr, menu);
  for (int i = POPUP_MENU_MAX_ITEMS + 1; i <= count; i++)
  {
    std::string name = "p" + std::to_string(i);
    SCOPED_TRACE(name);
    EXPECT_EQ(wxNOT_FOUND, menu->FindItem(name));
    zorv_popup_window *w = popups->find_window(name.c_str());
    ASSERT_NE(nullptr, w);
    ASSERT_NE(nullptr, w->button());
    int in_row = 0;
    for (zorv_popup_button *b = popups->shown_buttons(); b; b = b->next())
      in_row |= b == w->button();
    EXPECT_TRUE(in_row);
    w->button()->toggle_state();
    EXPECT_TRUE(w->IsShown());
    w->button()->toggle_state();
    EXPECT_FALSE(w->IsShown());
  }
}

// While the game's text goes to a popup ("append" or "divert" open), the
// menu commands that speak of the main output act on it: Clear Scrollback
// clears it and leaves the popup's text, the help's rule lines are bold
// yellow there and leave the popup's colour alone, and a font size change
// ends the main output's scroll lock.
TEST_F(TagPanelBounds, MenuCommandsActOnTheMainOutputWhileAPopupTakesTheText)
{
  feed(tag_bytes("window_create", "who\nWho\n20 5\n\n"));
  zorv_popup_window *popup = mw->panels().status().popup_manager()->find_window("who");
  ASSERT_NE(nullptr, popup);
  zorv_ansi_display *main = mw->panels().main_output();
  for (const char *tag : {"append", "divert"})
  {
    SCOPED_TRACE(tag);
    feed("main line before\n" + tag_bytes(tag, "who") + "popup line\n");
    ASSERT_EQ(popup->display(), mw->session().output_target());

    mw->menus().file().menu_clear_scrollback();
    EXPECT_EQ(std::string::npos, shown_text(main).find("main line before"));
    EXPECT_NE(std::string::npos, shown_text(main).find("Scrollback cleared."));
    EXPECT_NE(std::string::npos, shown_text(popup->display()).find("popup line"));

    mw->menus().help().show_keyboard_help();
    bool rule_in_yellow = false;
    main->text().render_list().for_each([&](const zorv_render_entry &e) {
      rule_in_yellow |= strstr(e.text, "=-=-=") && e.attribute == ANSI_ATTR_BOLD && e.color_code == 0x33;
    });
    EXPECT_TRUE(rule_in_yellow);
    feed("popup line after\n");
    popup->display()->text().render_list().for_each([&](const zorv_render_entry &e) {
      if (strstr(e.text, "popup line after"))
      {
        EXPECT_NE(0x33, e.color_code);
      }
    });

    main->lock_scrollback();
    popup->display()->lock_scrollback();
    ASSERT_FALSE(main->is_following());
    mw->menus().view().font_bigger();
    EXPECT_TRUE(main->is_following());
    feed(std::string(";tun") + tag + ";");
    ASSERT_EQ(main, mw->session().output_target());
  }
}

TEST_F(TagPanelBounds, LongPopupNamesMakeOnePopupThatAppendReaches)
{
  std::string name(450, 'n');
  for (int i = 0; i < 3; i++)
    feed(tag_bytes("window_create", name + "\nLong\n40 10\nlook\n"));
  EXPECT_EQ(1, popup_count(mw->panels().status().popup_manager()));
  EXPECT_EQ(1, mw->sides().popup_menu_items());
  wxMenu *menu = mw->window().GetMenuBar()->GetMenu(mw->window().GetMenuBar()->FindMenu("&Popups"));
  ASSERT_NE(nullptr, menu);
  EXPECT_EQ(3u, menu->GetMenuItemCount());  // the popup, a separator, Reset Window Positions
  zorv_popup_window *popup = mw->panels().status().popup_manager()->find_window(name.c_str());
  ASSERT_NE(nullptr, popup);
  EXPECT_EQ((size_t)POPUP_NAME_SIZE - 1, strlen(popup->button()->label()));
  EXPECT_EQ(popup, mw->panels().status().popup_manager()->find_window(name.substr(0, POPUP_NAME_SIZE - 1).c_str()));
  EXPECT_EQ(nullptr, mw->panels().status().popup_manager()->find_window(name.substr(0, POPUP_NAME_SIZE - 2).c_str()));

  feed(tag_bytes("append", name) + "for the popup\n;tunappend;after it\n");
  EXPECT_NE(std::string::npos, shown_text(popup->display()).find("for the popup"));
  zorv_ansi_display *main = mw->panels().main_output();
  EXPECT_EQ(std::string::npos, shown_text(main).find("for the popup"));
  EXPECT_NE(std::string::npos, shown_text(main).find("after it"));
  EXPECT_EQ(std::string::npos, shown_text(main).find("Sorry, no popup window"));
}

TEST_F(TagPanelBounds, ChannelsAreCappedAndTheirTabsStayInTheRow)
{
  zorv_channel_window *c = channels();
  c->set_rect(0, 0, 700, 120);
  c->show(true);
  // The first channels pay for what every pane shares; the figure starts after them.
  feed(tag_bytes("chdiv", "chan0") + "line 0\n;tchudiv;");
  long before = resident_memory_kib();
  for (int i = 1; i < 1000; i++)
    feed(tag_bytes("chdiv", "chan" + std::to_string(i)) + "line " + std::to_string(i) + "\n;tchudiv;");
  long grown = resident_memory_kib() - before;
  pump();
  EXPECT_EQ(CHANNEL_MAX_COUNT, c->count_channels());
  EXPECT_EQ(1, count_in_log("too many channels")) << log();
  // Without the cap this passed a GB (a few MB a channel).
  if (TEST_MEMORY_FIGURES_HOLD)
  {
    EXPECT_LT(grown, 128 * 1024) << "KiB grown";
  }
  // A channel beyond the cap is read in "(all)".
  EXPECT_EQ(nullptr, c->find_channel("chan999"));
  EXPECT_NE(std::string::npos, shown_text(c->all_channel()->pane).find("line 999"));

  // Every tab shown lies inside the row, left of the page button.
  int row_end = c->page_switch_button()->GetPosition().x;
  int shown = 0;
  for (const channel_entry *e = c->first_channel(); e; e = e->next.get())
  {
    EXPECT_EQ(e->tab_fits != 0, e->tab->IsShown()) << e->name;
    if (!e->tab->IsShown())
      continue;
    shown++;
    wxRect r = e->tab->GetRect();
    EXPECT_GE(r.x, c->left()) << e->name;
    EXPECT_LT(r.x + r.width, row_end) << e->name;
  }
  EXPECT_GT(shown, 0);
  // Panes out of sight hold no pixels.
  for (const channel_entry *e = c->first_channel(); e; e = e->next.get())
  {
    if (!e->pane->IsShown())
    {
      EXPECT_EQ(nullptr, e->pane->textctrl()->back_buffer()) << e->name;
    }
  }

  mw->session().commands().process("//cclear", 0, LINE_FROM_PLAYER);
  EXPECT_EQ(0, c->count_channels());
  feed(tag_bytes("chdiv", "fresh") + "x\n;tchudiv;");
  EXPECT_NE(nullptr, c->find_channel("fresh"));
}

TEST_F(TagPanelBounds, ClearingTheChannelsOrDisconnectingEndsTheDivert)
{
  mw->settings_store().SetChannelWindowEnable(1);
  mw->settings_store().SetChannelWindowDupe(0);
  mw->layout().layout_panels();
  struct way
  {
    const char *name;
    void (*end)(client_assembly *);
  } ways[] = {
      {"//cclear", [](client_assembly *m) { m->session().commands().process("//cclear", 0, LINE_FROM_PLAYER); }},
      {"//chanclear", [](client_assembly *m) { m->session().commands().process("//chanclear", 0, LINE_FROM_PLAYER); }},
      {"Clear Scrollback", [](client_assembly *m) { m->menus().file().menu_clear_scrollback(); }},
      {"disconnect", [](client_assembly *m) { m->session().on_disconnected("Connection closed."); }},
  };
  for (const way &w : ways)
  {
    feed(tag_bytes("chdiv", "gossip") + "diverted\n");
    EXPECT_EQ(1, mw->session().channel_divert_active()) << w.name;
    w.end(mw);
    std::string next = std::string("next game line after ") + w.name + "\n";
    feed(next);
    EXPECT_EQ(0, mw->session().channel_divert_active()) << w.name;
    EXPECT_NE(std::string::npos, shown_text(mw->panels().main_output()).find(next)) << w.name;
  }
  EXPECT_EQ(0, count_in_log("null divert channel?")) << log();
}
