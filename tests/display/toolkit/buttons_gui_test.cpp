// The buttons on the real toolkit: drawing helpers, the label fit, the five
// looks, presses that click and send, and the border flash.
#include <gtest/gtest.h>

#include <string.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "bitmap_probe.h"
#include "buttons.h"
#include "mixer.h"
#include "typing_fonts.h"
#include "typing_recorder.h"

namespace
{
// Each test gets fresh fonts, a fresh theme and a new frame. Buttons are made with new as children
// of the frame and go when TearDown deletes it, so the tests never delete them.
class Buttons : public ::testing::Test
{
 protected:
  wxFrame *frame = nullptr;
  // Command buttons are handed this recorder, and take() gives back what they did as strings such
  // as "send:north:1".
  typing_recorder rec;
  void SetUp() override
  {
    // This must run before any button exists, because fit_text reads button_font_large and
    // theme_color reads current_button_theme.
    make_typing_fonts_and_theme();
    frame = new wxFrame(nullptr, wxID_ANY, "buttons", wxPoint(0, 0), wxSize(300, 200));
    audio_enabled = 1;  // keep click sounds queued so they can be counted
    // The lists are emptied after audio is switched on, so playing_sound_count() counts only the
    // clicks of the test that follows.
    drain_sound_lists();
  }
  void TearDown() override
  {
    delete frame;
    audio_enabled = 0;
    drain_sound_lists();
  }
  // Yields to the app five times, so that work queued by a press (the send, focus and unlock the
  // recorder sees) has run before the checks.
  void pump()
  {
    for (int i = 0; i < 5; i++)
      wxTheApp->Yield(true);
  }
  // Hands a synthetic event of the given type straight to the window's own handler. The state it
  // sets can be checked on the next line with no real pointer.
  static void mouse(wxWindow *w, wxEventType type)
  {
    wxMouseEvent event(type);
    event.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(event);
  }
};

// The theme keeps its colours in one flat array, where a look constant plus a part constant picks
// a slot.
rgb_color theme_color(int look, int part) { return current_button_theme->colors[look + part]; }
}  // namespace

TEST_F(Buttons, BevelFrameAndEdgesDrawTheirLines)
{
  zorv_bitmap s(10, 8);
  s.Clear(rgb_black);
  rgb_color face = {100, 200, 40};
  // With face {100, 200, 40} the dark shade is each channel halved, {50, 100, 20}, while the light
  // one lies above the face with green held at 255. Style 1 puts light on the left and top and
  // dark on the right and bottom.
  draw_bevel(s, 10, 8, face, 1);
  rgb_color light = {198, 255, 108}, dark = {50, 100, 20};
  EXPECT_EQ(opaque(light), pixel_at(s, 0, 4));
  EXPECT_EQ(opaque(light), pixel_at(s, 5, 1));
  EXPECT_EQ(opaque(dark), pixel_at(s, 9, 4));
  EXPECT_EQ(opaque(dark), pixel_at(s, 5, 6));
  // Style 2 swaps the sides, so the left column turns dark and the right one light.
  draw_bevel(s, 10, 8, face, 2);
  EXPECT_EQ(opaque(dark), pixel_at(s, 0, 4));
  EXPECT_EQ(opaque(light), pixel_at(s, 9, 4));

  draw_bevel_frame(s, rgb_white, 10, 8);
  EXPECT_EQ(opaque(rgb_black), pixel_at(s, 0, 0));
  EXPECT_EQ(opaque(rgb_black), pixel_at(s, 9, 7));
  EXPECT_EQ(opaque(rgb_white), pixel_at(s, 5, 0));
  EXPECT_EQ(opaque(rgb_white), pixel_at(s, 9, 3));

  s.Clear(rgb_black);
  // Only the flagged edges are drawn. With no colour given, each has a white outer line and a grey
  // one inside it.
  draw_frame_edges(s, 10, 8, FRAME_EDGE_LEFT | FRAME_EDGE_BOTTOM, nullptr);
  EXPECT_EQ(opaque(rgb_white), pixel_at(s, 0, 3));
  EXPECT_EQ(opaque(rgb_grey), pixel_at(s, 1, 3));
  EXPECT_EQ(opaque(rgb_white), pixel_at(s, 5, 7));
  EXPECT_EQ(opaque(rgb_black), pixel_at(s, 5, 0));  // no top edge
  EXPECT_EQ(opaque(rgb_black), pixel_at(s, 9, 3));  // no right edge
  // A given colour paints the inner lines of all four edges.
  draw_frame_edges(s, 10, 8, FRAME_EDGES_ALL, &rgb_red);
  EXPECT_EQ(opaque(rgb_red), pixel_at(s, 1, 3));
  EXPECT_EQ(opaque(rgb_red), pixel_at(s, 8, 3));
  EXPECT_EQ(opaque(rgb_red), pixel_at(s, 4, 0));
}

// fit_text returns how many leading characters fit in the width. Four widths of "M" hold four
// letters, and so does one pixel short of five. An empty label gives 0, a width of 1 still gives
// 1, and a label of 400 is cut to 254 however wide the room.
TEST_F(Buttons, LabelIsCutToWhatFitsButNeverBelowOneCharacter)
{
  int cw = 0, ch = 0;
  button_font_large->GetTextExtent("M", &cw, &ch);
  ASSERT_GT(cw, 0);
  EXPECT_EQ(0, fit_text(*button_font_large, "", 100));
  EXPECT_EQ(3, fit_text(*button_font_large, "abc", 100 * cw));
  EXPECT_EQ(4, fit_text(*button_font_large, "abcdefgh", 4 * cw));
  EXPECT_EQ(4, fit_text(*button_font_large, "abcdefgh", 5 * cw - 1));
  EXPECT_EQ(1, fit_text(*button_font_large, "abcdefgh", 1));
  std::string long_label(400, 'x');
  EXPECT_EQ(254, fit_text(*button_font_large, long_label.c_str(), 1000 * cw));
}

TEST_F(Buttons, TextButtonDrawsItsFiveLooksFromTheTheme)
{
  // Looks are indexed 0 to 4: 0 is the pressed look, 2 the lit one, 3 the lit one under the
  // pointer and 4 the disabled one.
  zorv_text_button *b = new zorv_text_button(frame, wxID_ANY);
  b->set_position_and_size(0, 0, 60, 20);
  b->set_label("Go");
  // The looks wait for the paint; asked for now, they are drawn.
  EXPECT_EQ(1, b->looks_stale());
  b->refresh_looks();
  EXPECT_EQ(0, b->looks_stale());
  EXPECT_EQ(opaque(theme_color(THEME_LIT, THEME_LOOK_FACE)), pixel_at(b->look_bitmap(2), 10, 10));
  EXPECT_EQ(opaque(theme_color(THEME_PRESSED, THEME_LOOK_FACE)), pixel_at(b->look_bitmap(0), 10, 10));
  EXPECT_EQ(opaque(theme_color(THEME_DISABLED, THEME_LOOK_FACE)), pixel_at(b->look_bitmap(4), 10, 10));
  // Only the looks under the pointer carry the frame.
  EXPECT_EQ(opaque(theme_color(THEME_LIT_POINTER, THEME_LOOK_FRAME)), pixel_at(b->look_bitmap(3), 30, 0));
  EXPECT_EQ(opaque(rgb_black), pixel_at(b->look_bitmap(3), 0, 0));
  // The label sits in the middle: some pixels there are not the face.
  rgb_color face = theme_color(THEME_LIT, THEME_LOOK_FACE);
  // Counts the pixels of the central box (x 20 to 39, y 3 to 16) of the lit look that differ from
  // the face. More than five means the label was drawn there.
  int label_pixels = 0;
  for (int x = 20; x < 40; x++)
    for (int y = 3; y < 17; y++)
      label_pixels += !(pixel_at(b->look_bitmap(2), x, y) == opaque(face));
  EXPECT_GT(label_pixels, 5);
  EXPECT_EQ(1, b->has_hover_looks());
  // Turning the light off marks the looks stale, and refresh_looks redraws index 2 with the unlit
  // face.
  b->set_lit(0);
  b->refresh_looks();
  EXPECT_EQ(opaque(theme_color(THEME_UNLIT, THEME_LOOK_FACE)), pixel_at(b->look_bitmap(2), 10, 10));
  b->make_toggle();
  b->regenerate();
  EXPECT_EQ(opaque(theme_color(THEME_TOGGLE_PRESSED, THEME_LOOK_FACE)), pixel_at(b->look_bitmap(0), 10, 10));
  // A resize that replaces the buffer draws the looks at the new size.
  b->set_size(80, 24);
  b->refresh_looks();
  EXPECT_EQ(80, b->look_bitmap(2).GetWidth());
  EXPECT_EQ(24, b->look_bitmap(2).GetHeight());
  // The paint shows the look of the state.
  b->set_state(BUTTON_STATE_ACTIVE);
  b->draw(*b->back_buffer());
  EXPECT_EQ(pixel_at(b->look_bitmap(0), 40, 12), pixel_at(*b->back_buffer(), 40, 12));
}

TEST_F(Buttons, TextButtonChangedManyTimesIsDrawnOnceAtItsPaint)
{
  zorv_text_button *b = new zorv_text_button(frame, wxID_ANY);
  b->set_position_and_size(0, 0, 60, 20);
  b->set_label("Go");
  b->draw(*b->back_buffer());
  rgba lit_face = pixel_at(*b->back_buffer(), 10, 10);
  // A game that changes the button on and off: nothing is drawn until the
  // paint, which shows the last state.
  for (int i = 0; i < 1001; i++)
  {
    // The last pass has i = 1000, which is even, so the button ends unlit with the label "Stop".
    b->set_lit(i % 2 == 0 ? 0 : 1);
    b->set_label(i % 2 == 0 ? "Stop" : "Go");
  }
  // After 2002 changes the looks are only marked stale. Index 2 still holds the lit face drawn
  // before the loop until draw redraws it.
  EXPECT_EQ(1, b->looks_stale());
  EXPECT_EQ(lit_face, pixel_at(b->look_bitmap(2), 10, 10));
  b->draw(*b->back_buffer());
  EXPECT_EQ(0, b->looks_stale());
  EXPECT_EQ(opaque(theme_color(THEME_UNLIT, THEME_LOOK_FACE)), pixel_at(*b->back_buffer(), 10, 10));
  EXPECT_STREQ("Stop", b->label());
  // The same state again marks nothing.
  b->set_lit(0);
  b->set_label("Stop");
  EXPECT_EQ(0, b->looks_stale());
}

TEST_F(Buttons, PressClicksAndSendsBeforeRelease)
{
  zorv_command_button *b = new zorv_command_button(rec, frame);
  b->set_position_and_size(0, 0, 60, 20);
  // The last argument enables the button; a 0 leaves it disabled, as the next test shows.
  b->setup_button("North", "north", 1);
  mouse(b, wxEVT_ENTER_WINDOW);
  EXPECT_EQ(1, b->hovered());
  // The press alone sets the state and starts the click sound. The send, focus and unlock come, in
  // that order, only once pump has let queued work run.
  mouse(b, wxEVT_LEFT_DOWN);
  EXPECT_EQ(BUTTON_STATE_ACTIVE, b->state());
  EXPECT_EQ(1, playing_sound_count());  // the click starts on press
  pump();
  EXPECT_EQ((std::vector<std::string>{"send:north:1", "focus", "unlock"}), rec.take());
  // Leaving while the button is held drops both the active state and the hover.
  mouse(b, wxEVT_LEAVE_WINDOW);  // dragged off: back to normal
  EXPECT_EQ(BUTTON_STATE_NORMAL, b->state());
  EXPECT_EQ(0, b->hovered());
  mouse(b, wxEVT_LEFT_UP);
  pump();
  EXPECT_TRUE(rec.take().empty());
}

TEST_F(Buttons, DisabledCommandButtonIgnoresTheMouse)
{
  zorv_command_button *b = new zorv_command_button(rec, frame);
  b->setup_button("North", "north", 0);
  for (wxEventType type : {wxEVT_ENTER_WINDOW, wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_LEFT_UP})
    mouse(b, type);
  pump();
  EXPECT_EQ(BUTTON_STATE_DISABLED, b->state());
  EXPECT_EQ(0, b->hovered());
  EXPECT_EQ(0, playing_sound_count());
  EXPECT_TRUE(rec.take().empty());
  b->clear_button();
  EXPECT_STREQ("", b->command());
  EXPECT_STREQ("", b->label());
}

TEST_F(Buttons, ToggleFlipsOnEveryPressOfAnyButton)
{
  zorv_text_button *b = new zorv_text_button(frame, wxID_ANY);
  b->make_toggle();
  int clicks = 0;
  b->Bind(wxEVT_BUTTON, [&](wxCommandEvent &e) {
    EXPECT_EQ(b, e.GetEventObject());
    clicks++;
  });
  // Any mouse button flips a toggle: right makes it active, middle sets it back to normal, and
  // left makes it active again.
  mouse(b, wxEVT_RIGHT_DOWN);
  EXPECT_EQ(BUTTON_STATE_ACTIVE, b->state());
  mouse(b, wxEVT_MIDDLE_DOWN);
  EXPECT_EQ(BUTTON_STATE_NORMAL, b->state());
  mouse(b, wxEVT_LEFT_DOWN);
  EXPECT_EQ(BUTTON_STATE_ACTIVE, b->state());
  pump();
  EXPECT_EQ(3, clicks);
  EXPECT_EQ(3, playing_sound_count());
}

TEST_F(Buttons, FlashShowsBlackFirstAndWhiteLast)
{
  zorv_text_button *b = new zorv_text_button(frame, wxID_ANY);
  b->set_position_and_size(0, 0, 30, 20);
  b->set_label("x");
  std::vector<rgba> frames;
  b->start_flash();
  int keep = 1;
  // Each pass draws one frame and reads the top edge at (15, 0). It then feeds ten 20 ms ticks,
  // one 200 ms half-period. The 40-frame cap stops a flash that never ends.
  while (b->flash_steps_left() > 0 && frames.size() < 40)
  {
    b->draw(*b->back_buffer());
    frames.push_back(pixel_at(*b->back_buffer(), 15, 0));
    keep = 0;
    for (int t = 0; t < 10; t++)  // 200 ms of 20 ms ticks
      keep = b->animation_callback(20);
  }
  EXPECT_EQ(0, keep);
  // Sixteen half-periods give sixteen frames, starting black and ending white.
  ASSERT_EQ(16u, frames.size());
  EXPECT_EQ(opaque(rgb_black), frames.front());
  EXPECT_EQ(opaque(rgb_white), frames.back());
  b->draw(*b->back_buffer());  // after the flash: the plain look again
  EXPECT_EQ(pixel_at(b->look_bitmap(2), 15, 0), pixel_at(*b->back_buffer(), 15, 0));
}
