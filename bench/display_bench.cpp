// Drawing-surface speed: a full redraw of a 1200 x 800 back buffer with
// text, and the copy of a back buffer to a window. Needs a display:
//   xvfb-run -a build/bench/bench_display_bench
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "bench_toolkit.h"
#include "embedded_window.h"
#include "glyph_font.h"
#include "zorv_bitmap.h"

namespace
{
const int width = 1200, height = 800;

void BM_FullRedrawWithText(benchmark::State &state)
{
  zorv_glyph_font *font = bench_font(10);
  zorv_bitmap surface(width, height);
  const char *line = "The quick brown fox jumps over the lazy dog; 0123456789 !@#$%^&*() "
                     "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG, the end.";
  int line_height = font->glyph('A')->GetHeight();
  long glyphs = 0;
  for (auto _ : state)
  {
    surface.Clear(rgb_black);
    surface.DrawYGradientRectangle(0, 0, width - 1, 40, rgb_color{0, 0, 96}, rgb_color{0, 0, 32});
    glyphs = 0;
    for (int y = 40, row = 0; y < height; y += line_height, row++)
    {
      surface.DrawText(*font, line, 0, y, rgb_light_grey, rgb_black);
      surface.DrawTextTransparent(*font, line + row % 7, width / 2, y, rgb_yellow);
      glyphs += 2 * 120;
    }
    benchmark::DoNotOptimize(surface.GetRefData());
  }
  state.counters["glyphs"] = (double)glyphs;
}
BENCHMARK(BM_FullRedrawWithText)->Unit(benchmark::kMillisecond);

// A panel whose draw does nothing, so a paint is the copy alone.
class copy_only_panel : public zorv_embedded_window
{
 public:
  explicit copy_only_panel(wxWindow *parent)
      : zorv_embedded_window(parent, wxID_ANY, "bench", wxPoint(0, 0), wxSize(width, height), 0)
  {
  }
  void on_resize(bool) override {}
  void draw(zorv_bitmap &) override {}
};

void BM_CopyBackBufferToWindow(benchmark::State &state)
{
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(width + 20, height + 40));
  copy_only_panel *panel = new copy_only_panel(frame);
  panel->back_buffer()->Clear(rgb_color{20, 60, 90});
  frame->Show();
  for (int i = 0; i < 50; i++)
    wxTheApp->Yield(true);
  for (auto _ : state)
  {
    panel->back_buffer()->SetPixel(0, 0, rgb_white);  // the buffer changes between frames
    panel->Refresh(false);
    panel->Update();
  }
  delete frame;
}
BENCHMARK(BM_CopyBackBufferToWindow)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char **argv) { return run_display_benchmarks(argc, argv, "bench_display_bench", 10, 0); }
