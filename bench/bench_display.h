#ifndef BENCH_BENCH_DISPLAY_H
#define BENCH_BENCH_DISPLAY_H

#include <stdio.h>
#include <stdlib.h>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include "glyph_font.h"

// The benchmarks that open windows need an X display. Without one they say
// so and how to give them one, instead of failing inside the toolkit.
inline int bench_display_present(const char *program)
{
  const char *display = getenv("DISPLAY");
  if (display && display[0])
    return 1;
  fprintf(stderr,
          "%s needs an X display and DISPLAY is not set.\n"
          "Run it on your desktop, or under a display of its own:\n"
          "  xvfb-run -a -s '-screen 0 1280x1024x24' %s\n",
          program, program);
  return 0;
}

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
  static char *wx_argv[] = {name, NULL};
  int wx_argc = 1;
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(wx_argc, wx_argv))
    return 1;
  if (as_text_font)
    text_font = bench_font(font_size);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  text_font = NULL;
  delete bench_font(font_size);
  wxEntryCleanup();
  return 0;
}

#endif
