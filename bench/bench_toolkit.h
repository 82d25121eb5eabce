// What the benchmarks that draw with the toolkit share: their text font and
// their main.
#ifndef BENCH_BENCH_TOOLKIT_H
#define BENCH_BENCH_TOOLKIT_H

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include "bench_display.h"
#include "glyph_font.h"

// The benchmarks' text font: DejaVu Sans Mono at the size given the first
// time, for the program's life.
inline zorv_glyph_font *bench_font(int size)
{
  static zorv_glyph_font *font = new zorv_glyph_font(size, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL,
                                                     wxFONTWEIGHT_NORMAL, false, "DejaVu Sans Mono",
                                                     wxFONTENCODING_DEFAULT);
  return font;
}

// The main of a benchmark program that opens windows: the toolkit is
// started around the benchmarks, and with as_text_font the bench font is
// the program's text font while they run.
inline int run_display_benchmarks(int argc, char **argv, const char *program, int font_size, int as_text_font)
{
  if (!bench_display_present(program))
    return 1;
  static char name[] = "bench";
  static char *wx_argv[] = {name, nullptr};
  int wx_argc = 1;
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(wx_argc, wx_argv))
    return 1;
  if (as_text_font)
    text_font = bench_font(font_size);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  text_font = nullptr;
  delete bench_font(font_size);
  wxEntryCleanup();
  return 0;
}

#endif
