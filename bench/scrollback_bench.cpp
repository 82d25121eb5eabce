// Scrollback speed and size on a seeded corpus of 100,000 coloured lines
// (about 80 characters each, a colour change every 20 characters or so),
// fed in pieces of 1 to 4096 bytes. Needs a display for the font and the
// repaint:
//   xvfb-run -a build/bench/bench_scrollback_bench
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "bench_toolkit.h"
#include "ansi_display.h"
#include "ansi_text.h"
#include "glyph_font.h"
#include "panel_host_defaults.h"
#include "scrollback_model.h"
#include "textctrl.h"
#include "zorv_bitmap.h"

namespace
{
const int corpus_lines = 100000;

struct corpus
{
  std::string bytes;
  long long text_bytes = 0;  // without the colour sequences
  std::vector<int> pieces;
};

const corpus &the_corpus()
{
  static corpus c = [] {
    corpus out;
    std::mt19937 rng(20240607);
    const char *codes[] = {"\x1b[31m", "\x1b[32m", "\x1b[1m", "\x1b[33m", "\x1b[0m",
                           "\x1b[34m", "\x1b[35m", "\x1b[2m", "\x1b[36m", "\x1b[37m"};
    for (int line = 0; line < corpus_lines; line++)
    {
      int length = 70 + rng() % 21, next_color = 0;
      for (int i = 0; i < length; i++)
      {
        if (i == next_color)
        {
          out.bytes += codes[rng() % 10];
          next_color += 15 + rng() % 11;
        }
        char ch = rng() % 6 == 0 ? ' ' : (char)('a' + rng() % 26);
        out.bytes += ch;
        out.text_bytes++;
      }
      out.bytes += '\n';
      out.text_bytes++;
    }
    for (size_t at = 0; at < out.bytes.size();)
    {
      int piece = 1 + rng() % 4096;
      out.pieces.push_back(piece);
      at += piece;
    }
    return out;
  }();
  return c;
}

void use_font(zorv_scrollback_model &model, int width, int height)
{
  int widths[256], h = 0;
  for (int c = 0; c < 256; c++)
    bench_font(8)->GetGlyphExtent(c, &widths[c], nullptr);
  bench_font(8)->GetGlyphExtent('f', nullptr, &h);
  model.set_metrics(widths, h);
  model.set_window_size(width, height);
}

void feed(zorv_ansi_text &text)
{
  const corpus &c = the_corpus();
  size_t at = 0;
  for (int piece : c.pieces)
  {
    int n = (int)std::min((size_t)piece, c.bytes.size() - at);
    text.process_text(c.bytes.data() + at, n);
    at += n;
  }
}

// Game text through the ANSI parser, the render list and the scrollback
// (wrapping included), without painting.
void BM_IngestCorpus(benchmark::State &state)
{
  the_corpus();
  long long memory = 0;
  for (auto _ : state)
  {
    state.PauseTiming();
    auto *model = new zorv_scrollback_model;
    use_font(*model, 1180, 800);
    auto *text = new zorv_ansi_text(model, nullptr);
    state.ResumeTiming();
    feed(*text);
    state.PauseTiming();
    memory = model->memory_bytes();
    delete text;
    delete model;
    state.ResumeTiming();
  }
  double text_bytes = (double)the_corpus().text_bytes;
  state.counters["lines_per_s"] = benchmark::Counter((double)corpus_lines, benchmark::Counter::kIsIterationInvariantRate);
  // The render list is the scrollback's own chunks: it holds nothing more.
  state.counters["with_render_list_x_text"] = memory / text_bytes;
}
BENCHMARK(BM_IngestCorpus)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Every stored line rebuilt at a new width.
void BM_RewrapAll(benchmark::State &state)
{
  zorv_scrollback_model model;
  use_font(model, 1180, 800);
  zorv_ansi_text text(&model, nullptr);
  feed(text);
  int width = 1180;
  for (auto _ : state)
  {
    width = width == 1180 ? 900 : 1180;
    model.set_window_size(width, 800);
  }
  state.counters["lines"] = model.current_line();
}
BENCHMARK(BM_RewrapAll)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A full repaint of a 1200 x 800 main output holding the corpus.
void BM_FullRepaint(benchmark::State &state)
{
  // The settings a text display reads: web addresses clickable, no compacting.
  panel_settings settings = {};
  settings.url_hotlinking = 1;
  panel_host_defaults host(settings);
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1240, 860));
  zorv_ansi_display *display = new zorv_ansi_display(host, frame, wxID_ANY, "output");
  display->set_font(bench_font(8));
  display->set_position_and_size(0, 0, 1200 + 4 + display->get_scrollbar_width(), 804);
  feed(display->text());
  display->scroll_to_bottom();
  zorv_textctrl *t = display->textctrl();
  for (auto _ : state)
  {
    t->scrollback().request_full_redraw();
    t->draw(*t->back_buffer());
    benchmark::DoNotOptimize(t->back_buffer()->GetRefData());
  }
  state.counters["width"] = t->GetSize().x;
  state.counters["height"] = t->GetSize().y;
  delete frame;
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

int main(int argc, char **argv) { return run_display_benchmarks(argc, argv, "bench_scrollback_bench", 8, 1); }
