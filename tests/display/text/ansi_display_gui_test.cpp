// The text display on the real toolkit: painting colours, selection with
// the mouse into the primary selection, a clicked web address reaching the
// browser, scroll lock and its frame, and the output window's overlays.
// Index, in file order: the fixture AnsiDisplay; painting, selection, a
// clicked address, the wheel and scroll lock; rewrap on a width change, the
// scroll bar of a short display, a top-anchored display resized; colour
// flashes (a flood, redraws only on a change, steps that change nothing);
// the thumb after a font change; a flash step's pixels against drawing
// again, on the buffer and on the screen; a border flash.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "ansi_display.h"
#include "bitmap_probe.h"
#include "display_test_support.h"
#include "glyph_font.h"
#include "panel_host_defaults.h"
#include "process_launch.h"
#include "textctrl.h"
#include "wx_event_pump.h"
#include "xclip_runner.h"

namespace
{
class AnsiDisplay : public ::testing::Test
{
 protected:
  // Web addresses can be clicked, the text is not compacted; the
  // settings no text display reads stay 0.
  panel_host_defaults host{text_display_settings()};
  static panel_settings text_display_settings()
  {
    panel_settings s = {};
    s.url_hotlinking = 1;
    s.compact_mode = 0;
    return s;
  }
  wxFrame *frame = nullptr;
  zorv_ansi_display *display = nullptr;
  std::unique_ptr<zorv_glyph_font> font;

  void SetUp() override
  {
    font.reset(new zorv_glyph_font(10, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                                   "DejaVu Sans Mono", wxFONTENCODING_DEFAULT));
    text_font = font.get();
    frame = new wxFrame(nullptr, wxID_ANY, "text", wxPoint(0, 0), wxSize(520, 360));
    display = make_display();
    display->set_position_and_size(0, 0, 500, 300);
    frame->Show();
    pump(20);
  }
  virtual zorv_ansi_display *make_display() { return new zorv_ansi_display(host, frame, wxID_ANY, "output"); }
  void TearDown() override
  {
    // The clipboard keeps our last texts until told to let them go.
    for (bool primary : {true, false})
    {
      wxTheClipboard->UsePrimarySelection(primary);
      wxTheClipboard->Clear();
    }
    wxTheClipboard->UsePrimarySelection(false);
    delete frame;
    text_font = nullptr;
    zorv_embedded_window::run_animations(20);
  }
  void pump(int rounds)
  {
    for (int i = 0; i < rounds; i++)
    {
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
  }
  void feed(const std::string &s) { display->process_text(s.data(), (int)s.size()); }
  zorv_bitmap &paint_text()
  {
    zorv_textctrl *t = display->textctrl();
    t->draw(*t->back_buffer());
    return *t->back_buffer();
  }
  int bottom_row_y() const
  {
    zorv_textctrl *t = display->textctrl();
    return t->GetSize().y - t->scrollback().line_height() - 1;
  }
  // Sends one mouse event to the text control at text coordinates.
  void mouse(wxEventType type, int x, int y, bool left_down)
  {
    wxMouseEvent e(type);
    e.m_x = x;
    e.m_y = y;
    e.m_leftDown = left_down;
    e.SetEventObject(display->textctrl());
    display->textctrl()->mouse_handler(e);
  }
  // Tests run in parallel on one X server, so another test may take the
  // primary selection between our copy and the read: copy again and retry.
  std::string primary_selection_expecting(const std::string &expected)
  {
    std::string got = xclip_read_primary();
    for (int i = 0; i < 5 && got != expected; i++)
    {
      display->textctrl()->copy_selection_to_clipboard();
      got = xclip_read_primary();
    }
    return got;
  }
};
}  // namespace

TEST_F(AnsiDisplay, ColouredTextIsPaintedFromTheBottomRow)
{
  feed("\x1b[31mred\x1b[0m\n\x1b[1m\x1b[32mGREEN");
  zorv_bitmap &surface = paint_text();
  int lh = display->textctrl()->scrollback().line_height();
  ASSERT_GT(lh, 0);
  // Glyph edges are blended, so count pixels close to the colour.
  auto in_rows = [&](const rgb_color &c, int top) {
    int n = 0;
    for (int y = top; y < top + lh; y++)
      for (int x = 0; x < surface.GetWidth(); x++)
      {
        rgba p = pixel_at(surface, x, y);
        if (abs(p.r - c.r) < 40 && abs(p.g - c.g) < 40 && abs(p.b - c.b) < 40)
          n++;
      }
    return n;
  };
  EXPECT_GT(in_rows(rgb_color{0x55, 0xff, 0x55}, bottom_row_y()), 10);
  EXPECT_GT(in_rows(rgb_color{0xaa, 0, 0}, bottom_row_y() - lh), 10);
  EXPECT_EQ(0, in_rows(rgb_color{0xaa, 0, 0}, bottom_row_y()));
  // Reverse darkens the whole background on the next full paint.
  feed("\x1b[7mrev");
  paint_text();
  EXPECT_EQ(rgba({64, 64, 64, 255}), pixel_at(surface, 300, 5));
  // Clearing wipes the text: only the background is left.
  display->clear();
  paint_text();
  EXPECT_TRUE(pixels_of(surface, rgb_color{0x55, 0xff, 0x55}).empty());
}

TEST_F(AnsiDisplay, DragSelectsAndCopiesToThePrimarySelection)
{
  feed("first line\nsecond line\nthird\n");
  int lh = display->textctrl()->scrollback().line_height(), y_third = bottom_row_y() - lh + 2;
  int cw = display->textctrl()->scrollback().char_width('s');
  int y_second = y_third - lh;
  mouse(wxEVT_LEFT_DOWN, 1 + cw * 3 + 1, y_second, true);
  mouse(wxEVT_MOTION, 1 + cw * 2 + 1, y_third, true);
  mouse(wxEVT_LEFT_UP, 1 + cw * 2 + 1, y_third, false);
  EXPECT_TRUE(display->textctrl()->has_selection());
  EXPECT_EQ(0, display->text().following());  // a drag locks the scrollback
  EXPECT_EQ("ond line\nthi", primary_selection_expecting("ond line\nthi"));
  // Selected characters are painted on the selection background.
  zorv_bitmap &surface = paint_text();
  EXPECT_FALSE(pixels_of(surface, rgb_color{64, 64, 64}).empty());
  // A click without a drag drops the selection and selects nothing.
  mouse(wxEVT_LEFT_DOWN, 1 + cw * 3 + 1, y_second, true);
  mouse(wxEVT_LEFT_UP, 1 + cw * 3 + 1, y_second, false);
  EXPECT_FALSE(display->textctrl()->has_selection());
}

TEST_F(AnsiDisplay, ClickedWebAddressReachesTheBrowserAndIsSelected)
{
  temp_dir bin, out;
  write_file(bin.file("firefox"), "#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s\\n' \"$@\" > '" + out.file("args.tmp") + "'\nmv '" +
                                      out.file("args.tmp") + "' '" + out.file("args") + "'\n");
  chmod(bin.file("firefox").c_str(), 0755);
  std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", bin.path().c_str(), 1);

  feed("go to www.example.org/page now\n");
  int lh = display->textctrl()->scrollback().line_height(), cw = display->textctrl()->scrollback().char_width('w');
  int y = bottom_row_y() - lh + 2;
  mouse(wxEVT_LEFT_DOWN, 1 + cw * 10 + 2, y, true);
  mouse(wxEVT_LEFT_UP, 1 + cw * 10 + 2, y, false);
  for (int i = 0; i < 300 && access(out.file("args").c_str(), F_OK) != 0; i++)
    pump(1);
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ("http://www.example.org/page\n", read_file(out.file("args")));
  EXPECT_EQ(0, display->textctrl()->url_click_pending());  // the release was eaten
  EXPECT_EQ("www.example.org/page", primary_selection_expecting("www.example.org/page"));
  for (int i = 0; i < 300 && zorv_http_fork_reap() > 0; i++)
    pump(1);
}

TEST_F(AnsiDisplay, WheelLocksTheScrollbackAndTheFrameTurnsRed)
{
  for (int i = 0; i < 100; i++)
    feed("line " + std::to_string(i) + "\n");
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.m_wheelRotation = 120;
  display->mouse_wheel_handler(wheel);
  EXPECT_EQ(0, display->is_following());
  EXPECT_EQ(97, display->textctrl()->scrollback().view_line());
  display->draw(*display->back_buffer());
  EXPECT_EQ(rgba({255, 0, 0, 255}), pixel_at(*display->back_buffer(), 0, 0));
  EXPECT_EQ(rgba({192, 0, 0, 255}), pixel_at(*display->back_buffer(), 1, 5));
  feed("more\n");
  EXPECT_EQ(97, display->textctrl()->scrollback().view_line());
  display->scroll_down(10);
  EXPECT_EQ(1, display->is_following());
  display->draw(*display->back_buffer());
  EXPECT_EQ(rgba({255, 255, 255, 255}), pixel_at(*display->back_buffer(), 0, 0));
  // A resize ends scroll lock too.
  display->lock_scrollback();
  display->set_position_and_size(0, 0, 480, 280);
  EXPECT_EQ(1, display->is_following());
}

// A tilt of the wheel (X buttons 6 and 7) reaches the display and its text
// control as a horizontal wheel event: neither scrolls nor locks.
TEST_F(AnsiDisplay, HorizontalWheelNeitherScrollsNorLocks)
{
  for (int i = 0; i < 100; i++)
    feed("line " + std::to_string(i) + "\n");
  int view = display->textctrl()->scrollback().view_line();
  wxMouseEvent tilt(wxEVT_MOUSEWHEEL);
  tilt.m_wheelAxis = wxMOUSE_WHEEL_HORIZONTAL;
  tilt.m_wheelDelta = 120;
  for (int rotation : {120, -120})
  {
    tilt.m_wheelRotation = rotation;
    display->mouse_wheel_handler(tilt);
    display->textctrl()->mouse_handler(tilt);
  }
  EXPECT_EQ(1, display->is_following());
  EXPECT_EQ(view, display->textctrl()->scrollback().view_line());
  // The vertical wheel through the text control still scrolls.
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.m_wheelRotation = 120;
  wheel.m_wheelDelta = 120;
  display->textctrl()->mouse_handler(wheel);
  EXPECT_EQ(0, display->is_following());
  EXPECT_EQ(view - 3, display->textctrl()->scrollback().view_line());
}

TEST_F(AnsiDisplay, WidthChangeRewrapsAndSameWidthDoesNot)
{
  feed(std::string(200, 'w') + "\n");
  int lines = display->textctrl()->scrollback().current_line();
  EXPECT_GT(lines, 2);
  display->textctrl()->scrollback().select_range(0, 0, 3);
  display->set_position_and_size(0, 0, 500, 250);
  EXPECT_EQ(1, display->textctrl()->has_selection());
  display->set_position_and_size(0, 0, 300, 250);
  EXPECT_EQ(0, display->textctrl()->has_selection());
  EXPECT_GT(display->textctrl()->scrollback().current_line(), lines);
}

// The toolkit reports a scroll bar sized below its own minimum on standard
// error; a display shorter than that keeps the bar at its minimum length.
TEST_F(AnsiDisplay, ShortDisplayKeepsScrollBarAtItsMinimumLength)
{
  temp_dir dir;
  fflush(stderr);
  int saved = dup(2);
  FILE *capture = fopen(dir.file("stderr.txt").c_str(), "w");
  ASSERT_NE(nullptr, capture);
  dup2(fileno(capture), 2);
  int minimum = display->scrollbar()->GetBestSize().y;
  for (int height : {1, 10, minimum - 1, minimum, 300})
  {
    display->set_position_and_size(0, 0, 300, height);
    pump(5);
    EXPECT_EQ(height > minimum ? height : minimum, display->scrollbar()->GetSize().y) << height;
    EXPECT_EQ(300 - display->scrollbar()->GetSize().x, display->scrollbar()->GetPosition().x) << height;
  }
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  fclose(capture);
  EXPECT_EQ(std::string::npos, read_file(dir.file("stderr.txt")).find("Gtk-CRITICAL"))
      << read_file(dir.file("stderr.txt"));
}

// A popup's display is anchored at the top: new lines do not move its
// view. Showing its newest line, it shows it again after a resize (which
// rewraps the lines); scrolled back, a resize that keeps the width leaves
// it where it was.
TEST_F(AnsiDisplay, TopAnchoredDisplayAtItsEndStaysThereWhenResized)
{
  zorv_scrollback_model &m = display->textctrl()->scrollback();
  m.anchor_at_top();
  display->text().disable_scroll_lock();
  for (int i = 0; i < 40; i++)
    feed("line " + std::to_string(i) + "\n");
  display->scroll_to_bottom();
  auto end_view = [&] { return m.current_line() + 1 - m.get_visible_line_count(); };
  ASSERT_GT(end_view(), 0);
  ASSERT_EQ(end_view(), m.view_line());
  for (wxSize size : {wxSize(300, 120), wxSize(480, 200), wxSize(480, 90)})
  {
    display->set_position_and_size(0, 0, size.x, size.y);
    EXPECT_EQ(end_view(), m.view_line()) << size.x << "x" << size.y;
  }
  display->set_scroll_position(2);
  ASSERT_EQ(2, m.view_line());
  display->set_position_and_size(0, 0, 480, 150);
  EXPECT_EQ(2, m.view_line());
}

TEST_F(AnsiDisplay, AFloodOfColourFlashesEndsWithTheLastOneAndTheAnimationStops)
{
  zorv_textctrl *t = display->textctrl();
  rgb_color base = t->scrollback().base_background();
  // A long flash (as long as the game asks) blends with the short ones
  // that come while it runs.
  t->parse_colorflash("ffffff 000000 100000");
  EXPECT_EQ(100001, t->flash_steps_left());
  for (int i = 0; i < 100; i++)
    t->parse_colorflash("ff0000 000000 2000");
  EXPECT_GT(t->scrollback().background().b, 250) << "the long flash still shows";
  // A flood, more than may run at once: the long one makes way, and the
  // counter it set does not outlive the records.
  for (int i = 0; i < 1000; i++)
    t->parse_colorflash("ff0000 000000 2000");
  EXPECT_EQ(COLORFLASH_MAX_RECORDS, t->color_flash().count());
  EXPECT_EQ(0, t->scrollback().background().b) << "the long flash made way";
  int ticks = 0;
  while (t->animation_callback(20) && ticks < 5000)
    ticks++;
  EXPECT_LE(ticks, 2001);
  EXPECT_FALSE(t->color_flash().running());
  EXPECT_EQ(0, t->flash_steps_left());
  EXPECT_EQ(base.r, t->scrollback().background().r);
  EXPECT_EQ(base.g, t->scrollback().background().g);
  EXPECT_EQ(base.b, t->scrollback().background().b);
  // A flash of a few segments plays every step it asks for.
  t->parse_colorflash("ff0000 ffff00 40 00ff00 40 00ffff 40 0000ff 40 000000 40");
  ticks = 1;
  while (t->animation_callback(20) && ticks < 1000)
    ticks++;
  EXPECT_EQ(205, ticks);
}

// A flash redraws the whole output, so it does so only at the steps where
// the colour it shows changes: a slow flash repeats its colour for many.
TEST_F(AnsiDisplay, AFlashRedrawsTheOutputOnlyWhenItsColourChanges)
{
  zorv_textctrl *t = display->textctrl();
  int paints = 0;
  t->Bind(wxEVT_PAINT, [&](wxPaintEvent &event) {
    paints++;
    event.Skip();
  });
  char same[64];
  rgb_color base = t->scrollback().base_background();
  snprintf(same, sizeof same, "%02x%02x%02x %02x%02x%02x 200", base.r, base.g, base.b, base.r, base.g, base.b);
  struct
  {
    const char *flash;
    int fewest, most;
  } cases[] = {{same, 0, 0}, {"ff0000 000000 100", 1, 100}};
  for (const auto &c : cases)
  {
    t->parse_colorflash(c.flash);
    pump(20);
    paints = 0;
    for (int tick = 0; tick < 100; tick++)
    {
      t->animation_callback(20);
      pump(1);
    }
    EXPECT_GE(paints, c.fewest) << c.flash;
    EXPECT_LE(paints, c.most) << c.flash;
    while (t->animation_callback(20))
      ;
    pump(20);
  }
}

// The control says how many of its next steps change nothing on the
// screen, so the tick may sleep through them: they keep its background and
// its place in the animation registry, and the step after them (within
// the limit) changes the colour or ends the flash. A slow fade lets it
// sleep; a drag scroll never does.
TEST_F(AnsiDisplay, AFlashSaysWhichOfItsNextStepsChangeNothing)
{
  zorv_textctrl *t = display->textctrl();
  t->parse_colorflash("200000 000000 300");
  t->parse_colorflash("000800 000000 120");
  int steps = 0, skipped = 0, kept = 1;
  while (kept && steps < 1000)
  {
    int k = t->animation_steps_unchanged(20, 24);
    rgb_color shown = t->scrollback().background();
    for (int i = 0; i < k; i++, steps++, skipped++)
    {
      ASSERT_EQ(1, t->animation_callback(20)) << steps;
      ASSERT_TRUE(t->scrollback().background().r == shown.r && t->scrollback().background().g == shown.g &&
                  t->scrollback().background().b == shown.b)
          << steps;
    }
    if (k == 24)
      continue;
    kept = t->animation_callback(20);
    steps++;
    rgb_color now = t->scrollback().background();
    EXPECT_TRUE(!kept || now.r != shown.r || now.g != shown.g || now.b != shown.b) << steps;
  }
  EXPECT_FALSE(kept);
  EXPECT_EQ(0, t->animation_steps_unchanged(20, 24));
  EXPECT_GT(skipped, steps * 3 / 4);

  t->parse_colorflash("200000 000000 300");
  t->animation_callback(20);  // the fade's first step truncates the colour
  ASSERT_GT(t->animation_steps_unchanged(20, 24), 0);
  t->set_drag_scroll_speed(2);
  EXPECT_EQ(0, t->animation_steps_unchanged(20, 24));
  t->set_drag_scroll_speed(0);
  while (t->animation_callback(20))
    ;
}

// The thumb's place and length (in pixels along the bar).
static std::pair<int, int> thumb_of(zorv_ansi_display *d)
{
  int start = 0, end = 0;
  gtk_range_get_slider_range(GTK_RANGE(d->scrollbar()->GetHandle()), &start, &end);
  return {start, end};
}

// After the text font changes, the lines shown and so the thumb's length
// and place change: the thumb stands where the bar's new numbers put it at
// once, not only after the toolkit's next layout of the window (which a
// window can leave undone), and no later layout moves it.
TEST_F(AnsiDisplay, ThumbIsLaidOutAtOnceWhenTheTextFontChanges)
{
  for (int i = 0; i < 30; i++)
    feed("line " + std::to_string(i) + "\n");
  display->view_changed(0);
  pump(20);
  zorv_glyph_font big(20, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "DejaVu Sans Mono",
                      wxFONTENCODING_DEFAULT);
  std::pair<int, int> before = thumb_of(display);
  for (zorv_glyph_font *f : {&big, font.get(), &big})
  {
    display->change_font(f);
    std::pair<int, int> told = thumb_of(display);
    pump(20);
    std::pair<int, int> laid_out = thumb_of(display);
    EXPECT_EQ(laid_out, told) << "font " << f->GetPointSize();
  }
  EXPECT_NE(before.second - before.first, thumb_of(display).second - thumb_of(display).first)
      << "the font change left the thumb's length as it was";
  display->scroll_up(3);
  std::pair<int, int> told = thumb_of(display);
  pump(20);
  EXPECT_EQ(thumb_of(display), told) << "scrolled back";
}

namespace
{
// The first pixel (with alpha) where two surfaces differ, or "" when none.
std::string first_difference(const zorv_bitmap &a, const zorv_bitmap &b)
{
  bitmap_pixels pa(a), pb(b);
  if (!pa.ok() || !pb.ok() || pa.width() != pb.width() || pa.height() != pb.height())
    return "the surfaces differ in size";
  for (int y = 0; y < pa.height(); y++)
    for (int x = 0; x < pa.width(); x++)
      if (memcmp(pa.at(x, y), pb.at(x, y), 4) != 0)
      {
        char where[160];
        const unsigned char *p = pa.at(x, y), *q = pb.at(x, y);
        snprintf(where, sizeof where, "(%d, %d): %d,%d,%d,%d where drawing the text gives %d,%d,%d,%d", x, y,
                 p[PIXEL_R], p[PIXEL_G], p[PIXEL_B], p[PIXEL_A], q[PIXEL_R], q[PIXEL_G], q[PIXEL_B], q[PIXEL_A]);
        return where;
      }
  return "";
}
}  // namespace

// A step of a colour flash paints only the background again, under the text
// kept from before: the pixels are exactly those of the text drawn again
// over the step's colour, by a twin display fed the same, at every step,
// with a selection across lines, text arriving during the flash, a view
// scrolled back, and compact lines (whose glyphs overlap).
TEST_F(AnsiDisplay, AFlashStepShowsTheSamePixelsAsDrawingTheTextAgain)
{
  struct
  {
    const char *what;
    int select, compact, feed_during, scroll_back;
  } cases[] = {
      {"coloured text", 0, 0, 0, 0},
      {"a selection across lines", 1, 0, 0, 0},
      {"text arriving during the flash", 0, 0, 1, 0},
      {"a view scrolled back", 1, 0, 1, 1},
      {"compact lines", 1, 1, 0, 0},
  };
  std::string text;
  const char *colours[] = {"\x1b[31m", "\x1b[1m\x1b[32m", "\x1b[2m\x1b[34m", "\x1b[0m", "\x1b[1m\x1b[33m"};
  for (int line = 0; line < 40; line++)
    text += std::string(colours[line % 5]) + "line " + std::to_string(line) + " |_gjy WMQ@# " +
            colours[(line + 2) % 5] + "[quick] {brown} fox|" + colours[(line + 4) % 5] + " jumps __ ||\n";
  panel_settings compact = text_display_settings();
  compact.compact_mode = 1;
  panel_host_defaults compact_host(compact);
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.what);
    zorv_ansi_display *both[2];
    for (zorv_ansi_display *&d : both)
    {
      d = new zorv_ansi_display(c.compact ? compact_host : host, frame, wxID_ANY, "output");
      d->set_position_and_size(0, 0, 500, 300);
      d->set_font(font.get());
      d->process_text(text.data(), (int)text.size());
      d->scroll_to_bottom();
      if (c.scroll_back)
        d->scroll_up(4);
      zorv_scrollback_model &m = d->textctrl()->scrollback();
      m.begin_drag(zorv_text_position{m.view_line() - 5, 3});
      m.drag_to(zorv_text_position{m.view_line() - 2, 9});
      m.update_selection();
      if (c.select)
        m.show_selection();
      d->textctrl()->draw(*d->textctrl()->back_buffer());
    }
    zorv_textctrl *t = both[0]->textctrl(), *reference = both[1]->textctrl();
    t->parse_colorflash("ff8000 102040 6 00ffff 5 000000 2");
    t->draw(*t->back_buffer());
    size_t layer_pixels = 0;
    for (int step = 0; t->color_flash().running(); step++)
    {
      SCOPED_TRACE(step);
      if (c.feed_during && step % 3 == 1)
      {
        for (zorv_ansi_display *d : both)
          d->process_text("\x1b[35mmore |_ text\n", 17);
      }
      t->animation_callback(20);
      t->draw(*t->back_buffer());
      layer_pixels = std::max(layer_pixels, t->flash_layer_pixels());
      reference->scrollback().set_background(t->scrollback().background());
      reference->scrollback().request_full_redraw();
      reference->draw(*reference->back_buffer());
      ASSERT_EQ("", first_difference(*t->back_buffer(), *reference->back_buffer()));
    }
    if (!c.compact)
    {
      EXPECT_GT(layer_pixels, 1000u);
    }
    delete both[0];
    delete both[1];
  }
}

namespace
{
// The first pixel where the screen under a window differs from its back
// buffer, or "" when none. width (when given) leaves out the window's right
// part; frame_only compares only the outer two pixels on every side.
std::string screen_difference(wxWindow *window, const zorv_bitmap &buffer, int width = -1, bool frame_only = false)
{
  Display *x = XOpenDisplay(nullptr);
  if (!x)
    return "no display";
  wxPoint at = window->GetScreenPosition();
  int w = width >= 0 ? width : window->GetSize().x, h = window->GetSize().y;
  XImage *image = XGetImage(x, DefaultRootWindow(x), at.x, at.y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  std::string found;
  bitmap_pixels px(buffer);
  if (!image || !px.ok())
    found = "no picture";
  for (int y = 0; found.empty() && y < h && y < px.height(); y++)
    for (int x1 = 0; x1 < w && x1 < px.width(); x1++)
    {
      if (frame_only && x1 > 1 && x1 < w - 2 && y > 1 && y < h - 2)
        x1 = w - 2;
      unsigned long shown = XGetPixel(image, x1, y);
      const unsigned char *p = px.at(x1, y);
      unsigned long want = ((unsigned long)p[PIXEL_R] << 16) | ((unsigned long)p[PIXEL_G] << 8) | p[PIXEL_B];
      if ((shown & 0xffffff) != want)
      {
        char where[120];
        snprintf(where, sizeof where, "(%d, %d): %06lx on the screen, %06lx in the back buffer", x1, y,
                 shown & 0xffffff, want);
        found = where;
        break;
      }
    }
  if (image)
    XDestroyImage(image);
  XCloseDisplay(x);
  return found;
}

// The colour of one pixel of window on the screen, as 0xrrggbb.
unsigned screen_pixel(wxWindow *window, int x, int y)
{
  Display *d = XOpenDisplay(nullptr);
  if (!d)
    return 0xdeadbeef;
  wxPoint at = window->GetScreenPosition();
  XImage *image = XGetImage(d, DefaultRootWindow(d), at.x + x, at.y + y, 1, 1, AllPlanes, ZPixmap);
  unsigned shown = image ? (unsigned)(XGetPixel(image, 0, 0) & 0xffffff) : 0xdeadbeef;
  if (image)
    XDestroyImage(image);
  XCloseDisplay(d);
  return shown;
}
}  // namespace

// On the screen a step leaves the rows without text to the display
// server's fill and copies the rows with text: the window shows exactly
// the picture of the text over the step's colour, at every step, while
// text arrives, and after the flash (when the back buffer's other rows
// have taken their colour again).
TEST_F(AnsiDisplay, AFlashStepOnTheScreenShowsTheWholePicture)
{
  zorv_textctrl *t = display->textctrl();
  for (int line = 0; line < 5; line++)
    feed("\x1b[1m\x1b[3" + std::to_string(1 + line) + "mline " + std::to_string(line) + " |_gjy WMQ@#\n");
  pump(20);
  t->parse_colorflash("ff8000 102040 6 00ffff 5");
  for (int step = 0; t->color_flash().running(); step++)
  {
    SCOPED_TRACE(step);
    if (step == 4)
      feed("\x1b[35mmore text\n");
    t->animation_callback(20);
    t->Update();
    pump(2);
    // What the screen should show: the text drawn over the step's colour.
    zorv_bitmap &picture = paint_text();
    ASSERT_EQ("", screen_difference(t, picture));
  }
  pump(10);
  ASSERT_EQ("", screen_difference(t, paint_text()));
}

// A border flash changes the frame's colour every half-period: the screen
// shows it at every one, and the text inside is not drawn again for it.
TEST_F(AnsiDisplay, ABorderFlashRepaintsTheFrameAndNotTheText)
{
  zorv_textctrl *t = display->textctrl();
  // The frame made its only child as large as itself when shown.
  display->set_position_and_size(0, 0, 500, 300);
  for (int line = 0; line < 5; line++)
    feed("line " + std::to_string(line) + "\n");
  pump(20);
  int text_paints = 0;
  t->Bind(wxEVT_PAINT, [&](wxPaintEvent &event) {
    text_paints++;
    event.Skip();
  });
  // The start draws the whole display once.
  // The start draws the whole display once, and the scroll bar takes the
  // text's lines.
  display->update_scrollbar();
  display->start_flash();
  ASSERT_TRUE(pump_until([&] { return text_paints > 0; }));
  display->Update();
  t->Update();
  text_paints = 0;
  int h = display->GetSize().y;
  int changes = 0, keep = 1;
  while (keep)
  {
    int before = display->flash_step_shown();
    keep = display->animation_callback(20);
    if (display->flash_step_shown() == before)
      continue;
    changes++;
    display->Update();
    pump(2);
    unsigned want = (display->flash_steps_left() == 0 || (display->flash_steps_left() & 1)) ? 0xffffffu : 0u;
    ASSERT_EQ(want, screen_pixel(display, 0, h / 2)) << "half-period " << display->flash_steps_left();
    if (display->flash_steps_left() > 0)
    {
      ASSERT_EQ(want, screen_pixel(display, 1, h / 3)) << "half-period " << display->flash_steps_left();
    }
    // Every pixel of the frame's strips is what drawing the display gives.
    zorv_bitmap drawn(display->GetSize().x, h);
    display->draw(drawn);
    // (Where the scroll bar covers the frame's right edge, the bar shows.)
    int p = std::min(display->GetSize().x - display->get_scrollbar_width(), display->scrollbar()->GetPosition().x);
    ASSERT_EQ("", screen_difference(display, drawn, p, true)) << "half-period " << display->flash_steps_left();
  }
  EXPECT_EQ(16, changes);
  EXPECT_EQ(0, text_paints);
}
