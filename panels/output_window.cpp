/*
 * Places the automap panel and the group display over the main output's text on each resize, and
 * matches lines against '*' patterns. The group display takes the automap's x and width and sits
 * below it. wildcard_match tries the shortest text for each inner wildcard first and fills up to
 * four capture buffers.
 */
#include "output_window.h"

#include "automap_panel.h"
#include "group_display.h"
#include "panel_peers.h"
#include "text_buffer.h"

namespace
{
// The two panels that can float over the main output.
int automap_cell_size(zorv_embedded_window *automap)
{
  zorv_automap_window *panel = automap ? dynamic_cast<zorv_automap_window *>(automap) : nullptr;
  return panel ? panel->map_view().model().cell_size() : 8;
}

int group_member_count(zorv_embedded_window *group)
{
  zorv_group_display *panel = group ? dynamic_cast<zorv_group_display *>(group) : nullptr;
  return panel ? panel->member_count() : 0;
}

int group_needed_height(zorv_embedded_window *group)
{
  return group ? group->GetSize().y : 1;
}
}  // namespace

zorv_output_window::zorv_output_window(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name)
    : zorv_ansi_display(peers, parent, id, name), automap_panel(nullptr), group_display(nullptr)
{
}

void zorv_output_window::on_resize(bool reallocated)
{
  // The base resize runs again only when the scrollbar setting changed or the bitmap was
  // reallocated.
  int option = peers().settings->mw_scrollbar() ? 1 : 0;
  if (scrollbar_enabled != option || reallocated)
  {
    scrollbar_enabled = option;
    zorv_ansi_display::on_resize(reallocated);
  }
  int text_width = textctrl()->GetSize().x;
  // Without an automap, these defaults place the group display: a fifth of the text width, 10 px
  // from the right and from the top. A text width of 500 gives w 100 and x 390.
  int w = text_width / 5, h = 0, x = text_width - w - 10, y = 10;
  if (automap_panel)
  {
    int z = automap_cell_size(automap_panel);
    wxSize size = automap_panel->GetSize();
    w = size.x;
    h = size.y;
    x = text_width - w - 2 * z;
    y = 2 * z;
    if (automap_panel->GetParent() == textctrl())
    {
      automap_panel->set_position_and_size(x, y, w < 1 ? 1 : w, h < 1 ? 1 : h);
      // Outside game state 2 the automap is hidden. When it is shown, y moves below it plus 10 px,
      // so the group display stacks underneath.
      if (peers().commands->game_state() == 2)
      {
        automap_panel->Show(peers().settings->automap_display() != 0);
        if (peers().settings->automap_display())
          y += h + 10;
      }
      else
        automap_panel->Hide();
    }
  }
  if (group_display && group_display->GetParent() == textctrl())
  {
    if (peers().settings->group_display() == 0 || group_member_count(group_display) == 0)
      group_display->Hide();
    int needed = group_needed_height(group_display);
    group_display->set_position_and_size(x, y, w < 1 ? 1 : w, needed < 1 ? 1 : needed);
  }
}

namespace
{
// Appends line[from, to) to the buffer when there is one.
void take(zorv_text_buffer *buffer, const char *line, int from, int to)
{
  if (!buffer)
    return;
  buffer->clear();
  for (int i = from; i < to && buffer->length() < 5999; i++)
    buffer->append_char(line[i]);
}

int match_from(const char *p, const char *line, int at, int wildcard, zorv_text_buffer *matches[4])
{
  for (; *p && *p != '*'; p++, at++)
    if (line[at] != *p)
      return 0;
  // A used-up pattern is a match even if the line goes on, so a pattern without '*' matches any
  // line it begins.
  if (!*p)
    return 1;
  zorv_text_buffer *out = wildcard < 4 && matches ? matches[wildcard] : nullptr;
  if (!p[1])
  {
    int end = at;
    while (line[end] && line[end] != '\n')
      end++;
    take(out, line, at, end);
    return 1;
  }
  // Example: "You * the *" on "You hit the orc" fails for ends 4 to 6 and matches at 7, so buffer
  // 0 gets "hit" and buffer 1 gets "orc".
  for (int end = at; line[end]; end++)
    if (match_from(p + 1, line, end, wildcard + 1, matches))
    {
      take(out, line, at, end);
      return 1;
    }
  return 0;
}
}  // namespace

int wildcard_match(const char *pattern, const char *line, zorv_text_buffer *matches[4])
{
  if (!pattern || !line)
    return 0;
  return match_from(pattern, line, 0, 0, matches);
}
