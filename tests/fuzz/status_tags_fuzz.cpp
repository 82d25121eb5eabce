// Game-sent payloads of the "group", "skystate", "icons" and
// "window_create" tags.
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "group_display.h"
#include "popup_manager.h"
#include "status_bar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  std::string text((const char *)data, size);
  const char *p = text.c_str();

  // Lines are walked with next_group_line; empty text gives no lines at all.
  for (const char *line = p[0] ? p : nullptr; line; line = next_group_line(line))
  {
    zorv_group_member m;
    // The offset starts at -1, so a failed parse must itself set it to 0 to 5.
    int offset = -1;
    if (parse_group_line(line, &m, &offset))
    {
      if (m.type < 0 || m.type > 2 || m.name.length() > 5999)
        abort();
      // The fill for values 0, 2 and 4, against value 1 at a width of 50, must stay between 0 and
      // 50.
      for (int v : {m.values[0], m.values[2], m.values[4]})
        if (group_bar_fill(v, m.values[1], 50) < 0 || group_bar_fill(v, m.values[1], 50) > 50)
          abort();
    }
    else if (offset < 0 || offset > 5)
      abort();
  }

  // The same text is parsed again as each of the other tag payloads.
  sky_state s = {};
  zorv_text_buffer time_text;
  parse_skystate(p, &s, &time_text);
  if (time_text.length() > 5999)
    abort();

  int flags[STATUS_ICONS];
  parse_status_icons(p, flags);

  popup_create_request r;
  // Bounds are checked only on a create the parser accepted.
  if (parse_window_create(p, &r) == POPUP_CREATE_OK)
    if (r.columns < 0 || r.columns > 1000 || r.rows < 0 || r.rows > 1000 || r.command.length() > 5999)
      abort();
  return 0;
}
