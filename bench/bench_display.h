#ifndef BENCH_BENCH_DISPLAY_H
#define BENCH_BENCH_DISPLAY_H

#include <stdio.h>
#include <stdlib.h>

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

#endif
