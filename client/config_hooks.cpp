/*
 * Routes each kind of setting side effect through config_hooks, a table of function pointers that
 * starts as a copy of logging defaults. Each config_* wrapper calls whatever member is current, so
 * a handler installed later takes effect on the next call. Until then every request only writes a
 * trace line at log level 2, and the two queries answer 0.
 */
#include "config_hooks.h"

#include <stdarg.h>
#include <stdio.h>

#include "debug_log.h"

void config_log(int min_level, const char *format, ...)
{
  // The level check comes first so nothing is formatted when the line would be dropped.
  if (zorv_get_log_level() < min_level)
    return;
  char line[2048];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts output longer than 2047 characters; the result is then passed as a %s argument
  // so percent signs in it are not read as a format again.
  vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  zorv_client_debug_log("%s", line);
}

static void log_mark_menu_item(int id, int checked)
{
  config_log(2, "config: menu item %d %s (no menus yet).\n", id, checked ? "checked" : "unchecked");
}

static void log_raise_status_report() { config_log(2, "config: status report pending (no main window yet).\n"); }

static int log_is_playing()
{
  config_log(2, "config: game state asked (no main window yet, not playing).\n");
  return 0;
}

static void log_panel_action(int action, int value)
{
  config_log(2, "config: panel action %d with %d (no panels yet).\n", action, value);
}

static int log_start_audio()
{
  config_log(2, "config: audio start asked (no audio output yet).\n");
  return 0;
}

static void log_stop_audio() { config_log(2, "config: audio stop asked (no audio output yet).\n"); }

static void log_glyph_font_changed(zorv_glyph_font *) { config_log(2, "config: glyph font changed.\n"); }

// The order must match the struct's members: menu item, status report, playing, panel action,
// audio start, audio stop, glyph font.
const zorv_config_hooks config_default_hooks = {log_mark_menu_item, log_raise_status_report, log_is_playing,
                                                log_panel_action,   log_start_audio,         log_stop_audio,
                                                log_glyph_font_changed};

zorv_config_hooks config_hooks = config_default_hooks;

// Any nonzero checked value reaches the handler as 1.
void config_mark_menu_item(int id, int checked) { config_hooks.mark_menu_item(id, checked ? 1 : 0); }
void config_raise_status_report() { config_hooks.raise_status_report(); }
int config_is_playing() { return config_hooks.is_playing(); }
void config_panel(int action, int value) { config_hooks.panel_action(action, value); }
int config_start_audio() { return config_hooks.start_audio(); }
void config_stop_audio() { config_hooks.stop_audio(); }
void config_glyph_font_changed(zorv_glyph_font *font) { config_hooks.glyph_font_changed(font); }
