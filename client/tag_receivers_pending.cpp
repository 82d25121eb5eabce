// Entry points of panels that are not built yet: each only notes the call
// in the debug log, so the flows that reach them can run end to end.
#include "tag_receivers.h"

#include <stddef.h>

#include "debug_log.h"

namespace
{
void pending(const char *name, const char *data)
{
  if (zorv_get_log_level() > 1)
    zorv_client_debug_log("%s() - panel not built yet, '%.200s' dropped.\n", name, data ? data : "");
}
}  // namespace

// Main-window services whose panels are not built yet.
#include "ansi_display.h"
#include "game_session.h"
#include "main_window.h"

void zorv_mw::send_break()
{
  send_line("\x03");
  if (game_main_display())
    game_main_display()->unlock_scrollback();
}

void zorv_mw::send_abort()
{
  send_line("\x1a");
  if (game_main_display())
    game_main_display()->unlock_scrollback();
}

void zorv_mw::print_history() { input_line_print_history(); }

