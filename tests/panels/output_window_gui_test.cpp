// The main output: the overlays it docks sit at the top right of its text,
// and the wildcard match its triggers use.
#include <gtest/gtest.h>

#include <memory>

#include <wx/app.h>
#include <wx/frame.h>

#include "embedded_window.h"
#include "glyph_font.h"
#include "output_window.h"
#include "panel_host_defaults.h"
#include "record_panel_settings.h"
#include "text_buffer.h"
#include "rgb_color.h"
#include "zorv_bitmap.h"

namespace
{
class placed_panel : public zorv_embedded_window
{
 public:
  explicit placed_panel(wxWindow *parent, wxSize size)
      : zorv_embedded_window(parent, wxID_ANY, "panel", wxDefaultPosition, size, 0)
  {
  }
  void on_resize(bool) override {}
  void draw(zorv_bitmap &s) override { s.Clear(rgb_blue); }
};

// Each test gets a fresh frame and output window, drawn with a 10-point monospace font that
// temporarily replaces the program-wide text_font.
class OutputWindow : public ::testing::Test
{
 protected:
  panel_host_defaults host{fresh_panel_settings()};
  wxFrame *frame = nullptr;
  zorv_output_window *display = nullptr;
  std::unique_ptr<zorv_glyph_font> font;
  // The program-wide font another test of this program may have made.
  zorv_glyph_font *kept_font = nullptr;

  void SetUp() override
  {
    // Saved so TearDown can put back whatever font was installed before this test.
    kept_font = text_font;
    font.reset(new zorv_glyph_font(10, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                                   "DejaVu Sans Mono", wxFONTENCODING_DEFAULT));
    text_font = font.get();
    frame = new wxFrame(nullptr, wxID_ANY, "text", wxPoint(0, 0), wxSize(520, 360));
    display = new zorv_output_window(host, frame, wxID_ANY, "main output");
    display->set_position_and_size(0, 0, 500, 300);
    frame->Show();
    // Twenty yields with 5 ms sleeps let the toolkit show the frame and settle sizes before any
    // test measures them.
    for (int i = 0; i < 20; i++)
    {
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
  }
  void TearDown() override
  {
    // Deleting the frame also deletes its child windows, including the output window, so display
    // is never deleted on its own.
    delete frame;
    text_font = kept_font;
    zorv_embedded_window::run_animations(20);
  }
};
}  // namespace

TEST_F(OutputWindow, OverlaysSitAtTheTopRightOfTheText)
{
  zorv_output_window *out = display;
  // Both panels are children of the text control, which is where the output window places docked
  // overlays.
  placed_panel *map = new placed_panel(out->textctrl(), wxSize(100, 80));
  placed_panel *group = new placed_panel(out->textctrl(), wxSize(30, 40));
  out->dock_automap(map);
  out->dock_group_display(group);
  out->set_position_and_size(0, 0, 500, 300);
  int w = out->textctrl()->GetSize().x;
  // Docked overlays sit 16 pixels in from the text control's top and right edges; for example, a
  // 480-wide control puts a 100-wide panel at x = 480 - 100 - 16 = 364.
  EXPECT_EQ(wxPoint(w - 100 - 16, 16), map->GetPosition());
  EXPECT_FALSE(map->IsShown());  // not playing yet
  // While the automap is hidden, the group display moves into its slot and takes its 100-pixel
  // width rather than its own 30.
  EXPECT_EQ(wxPoint(w - 100 - 16, 16), group->GetPosition());  // takes the automap's place
  EXPECT_EQ(100, group->GetSize().x);
  EXPECT_FALSE(group->IsShown());  // no members

  // A panel docked elsewhere is left alone.
  placed_panel *elsewhere = new placed_panel(frame, wxSize(50, 50));
  elsewhere->SetPosition(wxPoint(3, 4));
  out->dock_automap(elsewhere);
  out->set_position_and_size(0, 0, 480, 300);
  EXPECT_EQ(wxPoint(3, 4), elsewhere->GetPosition());

  // Undocking a panel that is not the one docked leaves the docked one.
  out->dock_automap(map);
  out->undock_automap(group);
  out->undock_group_display(map);
  map->SetPosition(wxPoint(1, 1));
  group->SetPosition(wxPoint(1, 1));
  out->set_position_and_size(0, 0, 460, 300);
  w = out->textctrl()->GetSize().x;
  EXPECT_EQ(wxPoint(w - 100 - 16, 16), map->GetPosition());
  EXPECT_EQ(wxPoint(w - 100 - 16, 16), group->GetPosition());
  out->undock_automap(map);
  out->undock_group_display(group);
}

// Each * is captured into the next buffer, and matching stops at the first newline. "* says *x"
// fails because the text has no x after its last wildcard.
TEST(WildcardMatch, CopiesWhatTheWildcardsMatched)
{
  zorv_text_buffer a, b, c, d;
  zorv_text_buffer *m[4] = {&a, &b, &c, &d};
  ASSERT_EQ(1, wildcard_match("* tells you '*'", "Bob tells you 'hi there'\nnext", m));
  EXPECT_STREQ("Bob", a.text());
  EXPECT_STREQ("hi there", b.text());
  ASSERT_EQ(1, wildcard_match("You get *", "You get a sword\nmore", m));
  EXPECT_STREQ("a sword", a.text());
  EXPECT_EQ(0, wildcard_match("* says *x", "Al says hi", m));
}
