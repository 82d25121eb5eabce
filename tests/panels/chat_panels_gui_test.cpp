// The channel window, the function-key row, the hint buttons and the
// colour flash of a text control on the real toolkit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>

#include "ansi_display.h"
#include "channel_window.h"
#include "display_test_support.h"
#include "fkey_manager.h"
#include "hint_buttons.h"
#include "typing_fonts.h"
#include "typing_recorder.h"

namespace
{

// Each test gets fonts and theme, a shown 600 by 500 frame, and the recorder's panel_lines pointed
// at sent, so every line a panel sends is collected there; deleting the frame in TearDown also
// deletes every child window the panels created.
class ChatPanels : public ::testing::Test
{
 protected:
  wxFrame *frame = nullptr;
  typing_recorder rec;
  std::vector<std::string> sent;
  void SetUp() override
  {
    make_typing_fonts_and_theme();
    frame = new wxFrame(nullptr, wxID_ANY, "chat panels", wxPoint(0, 0), wxSize(600, 500));
    frame->Show();
    rec.panel_lines = &sent;
  }
  void TearDown() override
  {
    delete frame;
  }
  // Sends a bare left-button-down event straight to the window's handler, with no real mouse or
  // position; tabs and page buttons react to this event rather than to a button command.
  static void left_down(wxWindow *w)
  {
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(event);
  }
  // Fires the wxEVT_BUTTON command event carrying the window's id, the event a button click
  // produces; hint and function-key buttons are driven this way.
  static void click(wxWindow *w)
  {
    wxCommandEvent event(wxEVT_BUTTON, w->GetId());
    event.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(event);
  }
};

// Everything in the display's render list.
std::string pane_text(zorv_ansi_display *d)
{
  // Concatenates the text of every render entry in list order, so the tests search it with find
  // instead of comparing whole strings.
  std::string out;
  d->text().render_list().for_each([&](const zorv_render_entry &e) { out += e.text; });
  return out;
}

std::vector<std::string> names_of(const zorv_channel_window &w)
{
  std::vector<std::string> out;
  // Walks from first_channel along each next pointer, giving the names in list order.
  for (const channel_entry *c = w.first_channel(); c; c = c->next.get())
    out.push_back(c->name);
  return out;
}

// Passes the bytes and their length, without a terminator, the same way socket data arrives.
void feed(zorv_channel_window &w, const std::string &text) { w.display_socket_data(text.data(), (int)text.size()); }
}  // namespace

TEST_F(ChatPanels, BlankWindowBeforeAnyChannel)
{
  zorv_channel_window w(rec, frame);
  w.show(true);
  w.set_rect(0, 0, 500, 200);
  // With no channel yet, the blank tab, blank pane and page switch are shown, and the blank tab
  // has no page button.
  EXPECT_TRUE(w.blank_tab()->IsShown());
  EXPECT_TRUE(w.blank_pane()->IsShown());
  EXPECT_TRUE(w.page_switch_button()->IsShown());
  EXPECT_STREQ("(no channel)", w.blank_tab()->label());
  EXPECT_NE(std::string::npos,
            pane_text(w.blank_pane()).find("(Tabbed channel window - messages from other players will appear here.)"));
  EXPECT_FALSE(w.blank_tab()->page_button()->IsShown());
  // Following and selection act on the blank pane without a channel.
  EXPECT_EQ(1, w.is_following());
  w.set_following(0);
  EXPECT_EQ(0, w.is_following());
  w.set_following(1);
  EXPECT_EQ(1, w.is_following());
}

TEST_F(ChatPanels, DivertedTextGoesToTheChannelAndAll)
{
  zorv_channel_window w(rec, frame);
  w.show(true);
  w.set_rect(0, 0, 500, 200);
  w.set_divert_channel("gossip");
  // Naming the first divert channel also creates "(all)" ahead of it, and "(all)" becomes current.
  EXPECT_EQ((std::vector<std::string>{"(all)", "gossip"}), names_of(w));
  ASSERT_NE(nullptr, w.current());
  EXPECT_STREQ("(all)", w.current()->name);
  EXPECT_FALSE(w.blank_tab()->IsShown());
  channel_entry *gossip = w.find_channel("gossip");
  // Clearing the flags first means a refresh_pending of 1 can only come from the line fed next.
  w.clear_changed_flags();
  feed(w, "Tarn gossips 'hi'\n");
  EXPECT_EQ(1, gossip->pane->text().refresh_pending());
  w.refresh_changed_panes();
  EXPECT_NE(std::string::npos, pane_text(gossip->pane).find("Tarn gossips 'hi'"));
  EXPECT_NE(std::string::npos, pane_text(w.all_channel()->pane).find("Tarn gossips 'hi'"));
  EXPECT_NE(std::string::npos, pane_text(gossip->pane).find("Tabbed display for channel 'gossip'"));
  // A non-current tab with unread text is ACTIVE, while the current tab is NORMAL.
  EXPECT_EQ(BUTTON_STATE_ACTIVE, gossip->tab->state());        // unread: red label
  EXPECT_EQ(BUTTON_STATE_NORMAL, w.all_channel()->tab->state());  // current
  EXPECT_TRUE(gossip->tab->IsShown());
  EXPECT_FALSE(gossip->pane->IsShown());
  EXPECT_TRUE(w.all_channel()->pane->IsShown());

  // Clicking the unread tab makes it current and read.
  left_down(gossip->tab);
  EXPECT_EQ(gossip, w.current());
  EXPECT_EQ(BUTTON_STATE_NORMAL, gossip->tab->state());
  EXPECT_FALSE(gossip->tab->is_unread());
  // Once another tab is current, the previous one turns DISABLED rather than NORMAL.
  EXPECT_EQ(BUTTON_STATE_DISABLED, w.all_channel()->tab->state());
  EXPECT_TRUE(gossip->pane->IsShown());

  // Text for "(all)" itself lands there once.
  w.set_divert_channel("(all)");
  feed(w, "once only\n");
  std::string all = pane_text(w.all_channel()->pane);
  // Equal first and last positions rule out the line being added twice, once as the channel and
  // once as "(all)".
  EXPECT_EQ(all.find("once only"), all.rfind("once only"));
}

TEST_F(ChatPanels, PageButtonsMoveChannelsBetweenPages)
{
  zorv_channel_window w(rec, frame);
  w.show(true);
  w.set_rect(0, 0, 500, 200);
  w.set_divert_channel("gossip");
  channel_entry *gossip = w.find_channel("gossip");
  // The tab's page button moves its channel to page 1, and because page 0 is still shown its tab
  // hides.
  left_down(gossip->tab->page_button());
  EXPECT_EQ(1, gossip->page);
  EXPECT_FALSE(gossip->tab->IsShown());
  // Switching to page 1 marks the switch ACTIVE and makes gossip, its only channel, current,
  // hiding the "(all)" tab.
  left_down(w.page_switch_button());
  EXPECT_EQ(1, w.shown_page());
  EXPECT_EQ(BUTTON_STATE_ACTIVE, w.page_switch_button()->state());
  EXPECT_EQ(gossip, w.current());
  EXPECT_TRUE(gossip->tab->IsShown());
  EXPECT_TRUE(gossip->pane->IsShown());
  EXPECT_FALSE(w.all_channel()->tab->IsShown());
  // A new channel joins the page shown.
  w.set_divert_channel("auction");
  // A channel created while page 1 is shown goes onto page 1.
  EXPECT_EQ(1, w.find_channel("auction")->page);
  left_down(w.page_switch_button());
  EXPECT_EQ(0, w.shown_page());
  EXPECT_EQ(BUTTON_STATE_NORMAL, w.page_switch_button()->state());
  EXPECT_EQ(w.all_channel(), w.current());
  EXPECT_TRUE(w.all_channel()->pane->IsShown());
}

TEST_F(ChatPanels, NarrowWindowSharesTheRowAndLongNamesAreCut)
{
  zorv_channel_window w(rec, frame);
  w.show(true);
  w.set_rect(0, 0, 200, 150);
  size_t windows_before = frame->GetChildren().size();
  for (const char *name : {"a", "b", "c", "d"})
    w.set_divert_channel(name);
  int tw = 0, th = 0;
  // Only the height of this extent matters: tabs are th + 4 high, and A is what remains of the
  // 200-pixel width after one square of that size and one pixel.
  button_font_large->GetTextExtent("123456789012345678", &tw, &th);
  int A = 200 - (th + 4) - 1;
  EXPECT_EQ(5, w.count_channels());
  for (const channel_entry *c = w.first_channel(); c; c = c->next.get())
  {
    // Five channels, "(all)" plus a to d, share A; for example if th were 14, A = 200 - 18 - 1 =
    // 181 and each tab is 181 / 5 - 2 = 34 wide.
    EXPECT_EQ(A / 5 - 2, c->tab->GetSize().x) << c->name;
    EXPECT_EQ(th + 4, c->tab->GetSize().y);
  }
  // b is third in the list, so it sits two tab widths plus two 2-pixel gaps after x = 1; with the
  // numbers above that is 1 + 2 * 36 = 73.
  EXPECT_EQ(1 + 2 * (A / 5 - 2 + 2), w.find_channel("b")->tab->GetPosition().x);

  std::string long_name(50, 'z');
  w.set_divert_channel(long_name.c_str());
  std::string other = std::string(39, 'z') + "different";
  w.set_divert_channel(other.c_str());
  // Both names are cut to 39 characters, which leaves them equal, so the second finds the first
  // and the count rises only from 5 to 6.
  EXPECT_EQ(6, w.count_channels());
  EXPECT_EQ(39u, strlen(w.divert_channel()->name));

  w.remove_all_channels();
  EXPECT_EQ(0, w.count_channels());
  // Removing every channel deletes their tab and pane windows, returns the divert channel to null
  // and brings the blank tab back.
  EXPECT_EQ(windows_before, frame->GetChildren().size()) << "every channel's tab and pane went";
  EXPECT_EQ(nullptr, w.divert_channel());
  EXPECT_TRUE(w.blank_tab()->IsShown());
}

TEST_F(ChatPanels, DivertErrorsOnlyLog)
{
  captured_log log(1);
  zorv_channel_window w(rec, frame);
  // Data with no divert channel is dropped with a logged error, not a failure.
  feed(w, "nowhere\n");
  w.set_divert_channel("gossip");
  w.clear_divert_channel();
  w.clear_divert_channel();
  std::string text = log.text();
  EXPECT_NE(std::string::npos, text.find("Error in zorv_channel_window::display_socket_data(), null divert channel?\n"));
  EXPECT_NE(std::string::npos,
            text.find("Error in zorv_channel_window::clear_divert_channel(), null divert channel?\n"));
  // A single message proves the first clear succeeded silently and only the second found no
  // channel.
  EXPECT_EQ(text.find("clear_divert_channel"), text.rfind("clear_divert_channel"));
}

TEST_F(ChatPanels, HintButtonTagsLayOutTheColumn)
{
  captured_log log(2);
  zorv_hint_buttons hints(rec, frame);
  hints.show(true);
  hints.set_rect(400, 100, 97, 380);
  // Tag b3 sets button index 2; the text before the newline is its label and the rest its command,
  // sent as "game:look:1" on a click.
  hints.setup_button("b3", "Look around\nlook");
  zorv_hint_button *b3 = hints.button(2);
  EXPECT_TRUE(b3->IsShown());
  EXPECT_STREQ("Look around", b3->label());
  // Alone in the column it sits 16 pixels below the rect's top, 26 high and as wide as the rect.
  EXPECT_EQ(wxPoint(400, 116), b3->GetPosition());
  EXPECT_EQ(wxSize(97, 26), b3->GetSize());
  click(b3);
  EXPECT_EQ((std::vector<std::string>{"game:look:1"}), sent);

  hints.setup_button("b1", "Score\nscore");
  EXPECT_EQ(116, hints.button(0)->GetPosition().y);
  // Here and with the defaults below, a shown button sits 49 pixels below the one shown above it,
  // and hidden buttons between take no space.
  EXPECT_EQ(116 + 33 + 16, b3->GetPosition().y);

  hints.setup_button("b3", "No command here");
  // Text with no newline, hence no command, hides the button.
  EXPECT_FALSE(b3->IsShown());
  hints.setup_button("b2t", "Ignored\nx");
  hints.setup_button("b13", "Bogus\nx");
  EXPECT_FALSE(hints.button(1)->IsShown());
  std::string text = log.text();
  EXPECT_NE(std::string::npos,
            text.find("Warning in zorv_hint_buttons::setup_button(), requested button number 13 is bogus.  Ignoring.\n"));
  // A tag with trailing letters such as b2t is ignored without a warning, while number 13 is out
  // of range and warned about.
  EXPECT_EQ(std::string::npos, text.find("number 2 is"));

  hints.clear_buttons();
  hints.set_disconnected_defaults();
  EXPECT_TRUE(hints.button(0)->IsShown());
  EXPECT_TRUE(hints.button(11)->IsShown());
  EXPECT_EQ(49, hints.button(11)->GetPosition().y - hints.button(0)->GetPosition().y);
  for (int i = 1; i < 11; i++)
    EXPECT_FALSE(hints.button(i)->IsShown());
  // The client's own defaults are not game lines.
  sent.clear();
  click(hints.button(0));
  click(hints.button(11));
  // The disconnected defaults send client lines, not game lines.
  EXPECT_EQ((std::vector<std::string>{"client:connect:1", "client:quit:1"}), sent);
  hints.flash_buttons();
  // Button 5 gets flash steps even though it is hidden.
  EXPECT_GT(hints.button(5)->flash_steps_left(), 0);
}

TEST_F(ChatPanels, FunctionKeyTagsAndClicks)
{
  captured_log log(2);
  zorv_fkey_manager keys(rec, frame);
  keys.show(true);
  keys.set_rect(10, 400, zorv_fkey_manager::get_width(46), 46);
  // get_width(46) gives 8 * 46 - 10 = 358; buttons start 3 pixels inside the rect, 41 square, one
  // every 44 pixels.
  EXPECT_EQ(8 * 46 - 10, keys.width());
  EXPECT_EQ(wxPoint(13, 403), keys.button(0)->GetPosition());
  EXPECT_EQ(wxPoint(13 + 3 * 44, 403), keys.button(3)->GetPosition());
  EXPECT_EQ(wxSize(41, 41), keys.button(3)->GetSize());

  // Leading empty lines are skipped; the first non-empty line is the label, the command is
  // zero-padded as f03 and the key label reads F3.
  keys.setup_button("bf3", "\n\nCast heal\nsecond line");
  EXPECT_STREQ("Cast heal", keys.button(2)->label());
  EXPECT_STREQ("f03", keys.button(2)->command());
  EXPECT_STREQ("F3", keys.button(2)->key_label().text());
  EXPECT_EQ(1, keys.button(2)->active());
  EXPECT_NE(std::string(""), std::string(keys.button(2)->line1().text()));

  keys.setup_button("bf3", "");
  EXPECT_STREQ("", keys.button(2)->label());
  EXPECT_EQ(0, keys.button(2)->active());

  keys.setup_button("bf9", "x");
  keys.setup_button("bf12", "x");
  EXPECT_EQ(std::string::npos, log.text().find("bogus"));
  keys.setup_button("bf13", "x");
  keys.setup_button("bf0", "x");
  // Numbers 9 and 12 are accepted, while 13 and 0 are reported as bogus.
  EXPECT_NE(std::string::npos, log.text().find("requested button number 13 is bogus"));
  EXPECT_NE(std::string::npos, log.text().find("requested button number 0 is bogus"));

  // A click sends only while playing, and always hands the focus back.
  rec.take();
  click(keys.button(4));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ((std::vector<std::string>{"focus", "unlock"}), rec.take());
  rec.game_state_value = 2;
  click(keys.button(4));
  // Once game_state_value is 2, button 4 sends "client:f05:0".
  EXPECT_EQ((std::vector<std::string>{"client:f05:0"}), sent);

  // A resize splits the caption again for the new width.
  keys.setup_button("bf1", "Very long caption words");
  std::string wide = keys.button(0)->line1().text();
  keys.set_rect(10, 400, 80, 20);
  EXPECT_NE(wide, std::string(keys.button(0)->line1().text()));
  // set_active(0) clears the active flag of every button.
  keys.set_active(0);
  for (int i = 0; i < FKEY_BUTTON_COUNT; i++)
    EXPECT_EQ(0, keys.button(i)->active());
}

TEST_F(ChatPanels, ColourFlashOnTheTextControlReturnsToItsBackground)
{
  zorv_ansi_display display(rec, frame, wxID_ANY, "flash");
  display.set_position_and_size(0, 0, 300, 200);
  zorv_textctrl *t = display.textctrl();
  rgb_color base = t->scrollback().base_background();
  t->parse_colorflash("ff0000 000000 40");
  // The first colour is applied at once, and 40 steps leave 41 to run.
  EXPECT_EQ(255, t->scrollback().background().r);
  EXPECT_EQ(41, t->flash_steps_left());
  EXPECT_TRUE(t->is_animating());
  int ticks = 0;
  while (t->is_animating() && ticks < 100)
  {
    // Each call advances the flash one step here, so it ends after exactly 41 calls and the
    // background returns to its base.
    zorv_embedded_window::run_animations(20);
    ticks++;
  }
  EXPECT_EQ(41, ticks);
  EXPECT_FALSE(t->color_flash().running());
  EXPECT_EQ(base.r, t->scrollback().background().r);
  EXPECT_EQ(base.g, t->scrollback().background().g);
  // A bad duration changes nothing.
  t->parse_colorflash("ff0000 000000 x");
  // A non-numeric duration starts no flash.
  EXPECT_FALSE(t->is_animating());
  // A flash still running when the control goes is freed with it.
  t->parse_colorflash("ff0000 000000 400");
}
