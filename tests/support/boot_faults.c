/* Preloaded (LD_PRELOAD) into the real program by whole-program tests: the
 * start-up failures that a working machine never shows. Each acts only when
 * its variable is set to 1:
 * - BRENMOOR_TEST_FAIL_CHDIR: changing into a folder whose path holds
 *   "Brenmoor" fails with EACCES (a configuration folder that was made and
 *   proved writable but cannot be entered);
 * - BRENMOOR_TEST_NO_WORKAREA: the display reports a work area of 0 x 0, as
 *   a broken window manager or display driver may. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int enabled(const char *name)
{
  const char *value = getenv(name);
  return value && strcmp(value, "1") == 0;
}

int chdir(const char *path)
{
  static int (*real_chdir)(const char *);
  if (!real_chdir)
    real_chdir = (int (*)(const char *))dlsym(RTLD_NEXT, "chdir");
  if (enabled("BRENMOOR_TEST_FAIL_CHDIR") && strstr(path, "Brenmoor"))
  {
    errno = EACCES;
    return -1;
  }
  return real_chdir(path);
}

/* GdkRectangle: four ints, x, y, width and height. */
struct gdk_rectangle
{
  int x, y, width, height;
};

void gdk_screen_get_monitor_workarea(void *screen, int monitor, struct gdk_rectangle *area)
{
  static void (*real_workarea)(void *, int, struct gdk_rectangle *);
  if (enabled("BRENMOOR_TEST_NO_WORKAREA"))
  {
    if (area)
      area->x = area->y = area->width = area->height = 0;
    return;
  }
  if (!real_workarea)
    real_workarea = (void (*)(void *, int, struct gdk_rectangle *))dlsym(RTLD_NEXT, "gdk_screen_get_monitor_workarea");
  real_workarea(screen, monitor, area);
}
