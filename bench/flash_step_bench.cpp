// One step of a colour flash on a 1200 x 800 main output: the tick that
// blends the next background colour and the repaint of the back buffer it
// causes, with a screenful of coloured text and with a few lines only (as
// while a flood of flashes plays). The step is taken where the colour
// changes at every tick; then the same on a shown window, with the copy
// of the buffer to the screen. Needs a display:
//   xvfb-run -a build/bench/bench_flash_step_bench
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "ansi_display.h"
#include "bench_toolkit.h"
#include "glyph_font.h"
#include "panel_host_defaults.h"
#include "textctrl.h"
#include "zorv_bitmap.h"

namespace
{
// Seeded lines of about 80 letters with a colour change every 20 or so.
std::string coloured_lines(int count)
{
  std::mt19937 rng(20240607);
  const char *codes[] = {"\x1b[31m", "\x1b[32m", "\x1b[1m", "\x1b[33m", "\x1b[0m",
                         "\x1b[34m", "\x1b[35m", "\x1b[2m", "\x1b[36m", "\x1b[37m"};
  std::string out;
  for (int line = 0; line < count; line++)
  {
    int length = 70 + rng() % 21, next_color = 0;
    for (int i = 0; i < length; i++)
    {
      if (i == next_color)
      {
        out += codes[rng() % 10];
        next_color += 15 + rng() % 11;
      }
      out += rng() % 6 == 0 ? ' ' : (char)('a' + rng() % 26);
    }
    out += '\n';
  }
  return out;
}

// A main output of 1200x800 in a frame of its own (shown or not), holding
// `lines` coloured lines and scrolled to the bottom; the frame is the
// caller's to delete.
zorv_textctrl *output_with_lines(panel_peers &peers, int lines, int shown, wxFrame **frame)
{
  *frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1240, 860));
  zorv_ansi_display *display = new zorv_ansi_display(peers, *frame, wxID_ANY, "output");
  display->set_font(bench_font(8));
  display->set_position_and_size(0, 0, 1200 + 4 + display->get_scrollbar_width(), 804);
  if (shown)
    (*frame)->Show();
  std::string text = coloured_lines(lines);
  display->process_text(text.data(), (int)text.size());
  display->scroll_to_bottom();
  return display->textctrl();
}

// state.range(0) lines of text, then a flash from white to black over 255
// steps, so that every step shows a new colour; each iteration is one
// tick and the paint it asks for.
void BM_FlashStep(benchmark::State &state)
{
  panel_settings settings = {};
  panel_host_defaults host(settings);
  wxFrame *frame;
  zorv_textctrl *t = output_with_lines(host, (int)state.range(0), 0, &frame);
  t->draw(*t->back_buffer());
  long steps = 0;
  for (auto _ : state)
  {
    if (!t->color_flash().running())
    {
      state.PauseTiming();
      t->parse_colorflash("ffffff 000000 255");
      t->draw(*t->back_buffer());
      state.ResumeTiming();
    }
    t->animation_callback(20);
    t->draw(*t->back_buffer());
    steps++;
    benchmark::DoNotOptimize(t->back_buffer()->GetRefData());
  }
  state.counters["lines"] = (double)state.range(0);
  state.counters["width"] = t->GetSize().x;
  state.counters["height"] = t->GetSize().y;
  delete frame;
}
BENCHMARK(BM_FlashStep)->Arg(200)->Arg(3)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same step on a shown window, through the toolkit: the tick asks for
// the paint and the paint copies the back buffer to the screen.
void BM_FlashStepOnScreen(benchmark::State &state)
{
  panel_settings settings = {};
  panel_host_defaults host(settings);
  wxFrame *frame;
  zorv_textctrl *t = output_with_lines(host, (int)state.range(0), 1, &frame);
  for (int i = 0; i < 50; i++)
    wxTheApp->Yield(true);
  for (auto _ : state)
  {
    if (!t->color_flash().running())
      t->parse_colorflash("ffffff 000000 255");
    t->animation_callback(20);
    t->Update();
  }
  state.counters["lines"] = (double)state.range(0);
  delete frame;
}
BENCHMARK(BM_FlashStepOnScreen)->Arg(200)->Arg(3)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

int main(int argc, char **argv) { return run_display_benchmarks(argc, argv, "bench_flash_step_bench", 8, 1); }
