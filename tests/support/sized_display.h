// A screen of a given size for one whole-program test: an X server of its
// own (tests/support/own_display.sh, with OWN_DISPLAY_SCREEN) and a window
// manager on it, which the test and the programs it starts use for as long
// as this lives (DISPLAY points there; the display before is put back).
#ifndef TESTS_SUPPORT_SIZED_DISPLAY_H
#define TESTS_SUPPORT_SIZED_DISPLAY_H

#include <sys/types.h>

#include <string>

#include "test_helpers.h"

class sized_display
{
 public:
  // with_manager: 0 leaves the screen bare, where the program alone
  // decides where its windows stand and how large they are.
  sized_display(int width, int height, int with_manager = 1);
  ~sized_display();
  sized_display(const sized_display &) = delete;
  sized_display &operator=(const sized_display &) = delete;

  // 1 once the screen is up (and managed, when asked) and DISPLAY names it.
  int ready() const { return up; }
  int width() const { return screen_width; }
  int height() const { return screen_height; }

 private:
  temp_dir work;
  int screen_width, screen_height;
  pid_t runner;
  pid_t manager;
  int up;
  std::string display_name;
  std::string previous;
  int had_previous;
};

// The size of the screen of the test's display (DISPLAY) now.
int screen_size(int *width, int *height);

#endif
