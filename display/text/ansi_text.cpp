// ANSI text into a scrollback. Index, in file order:
//   Escapes and colours  process_text, ansi_escape, process_ansi_code,
//                        apply_to_model, process_ansi_color, set_color,
//                        reset_colors, reapply_color
//   Text                 add_text, collect_lines, flush_line, clear,
//                        resume_updates, rerender_all
//   Scrolling            scroll_to_bottom, scroll_by, scroll_up, scroll_down,
//                        page_up, page_down, the scroll lock,
//                        lock_scrollback, unlock_scrollback, scroll_to_thumb
//   Measuring            stress_test
#include "ansi_text.h"

#include <stdio.h>
#include <string.h>

#include "color_scheme.h"
#include "debug_log.h"
#include "random.h"
#include "scrollback_model.h"

namespace
{
// Set while lines are collected or a hook runs, so that a hook may print.
int line_collection_busy = 0;

}  // namespace

// Each entry's value is the parameter's decimal digits read as hexadecimal; process_ansi_code
// takes the first entry whose value matches, and a -1 field leaves that part of the colour state
// as it is.
const zorv_ansi_code zorv_ansi_codes[] = {
    {0, ANSI_ATTR_NONE, ANSI_CODE_DEFAULT},
    {1, ANSI_ATTR_BOLD, -1},
    {2, ANSI_ATTR_DIM, -1},
    {5, ANSI_ATTR_BLINK, -1},
    {7, ANSI_ATTR_REVERSE, -1},
    {0x22, ANSI_ATTR_NONE, -1},
    {0x31, -1, 0x31},
    {0x32, -1, 0x32},
    {0x33, -1, 0x33},
    {0x34, -1, 0x34},
    {0x35, -1, 0x35},
    {0x36, -1, 0x36},
    {0x37, -1, 0x37},
};
const int zorv_ansi_code_count = (int)(sizeof(zorv_ansi_codes) / sizeof(zorv_ansi_codes[0]));
// ansi_escape tests for 'c' directly rather than looking in this table.
const int zorv_ansi_escapes[] = {'c'};
const int zorv_ansi_escape_count = (int)(sizeof(zorv_ansi_escapes) / sizeof(zorv_ansi_escapes[0]));

// The constructor ends with reset_colors, so the applied and next colour fields hold a looked-up
// colour before any text arrives.
zorv_ansi_text::zorv_ansi_text(zorv_scrollback_model *model_in, zorv_ansi_owner *owner_in)
    : model(model_in),
      owner(owner_in),
      render(model_in),
      attribute(0),
      color_code(0),
      applied_attribute(-1),
      applied_color_code(-1),
      next_rgb(0),
      next_attribute(0),
      next_color_code(0),
      updates_suspended(0),
      pending_refresh(0),
      follows_new_text(1),
      lock_disabled(0),
      view_position(0),
      line_length(0),
      trailing_newlines(0)
{
  line_buffer[0] = 0;
  reset_colors();
}

void zorv_ansi_text::process_text(const char *bytes, int length)
{
  if (!bytes || length <= 0)
    return;
  // The flag is set before parsing, so a reader that cleared it sees text arrive even if every
  // byte is dropped.
  pending_refresh = 1;
  parser.process(bytes, length, this);
}

void zorv_ansi_text::ansi_escape(int byte)
{
  if (byte != 'c')
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("process_ansi_code(1) - got unhandled code %d.\n", byte);
    return;
  }
  // The old text goes out of view below 2 x visible + 1 newlines; a reset
  // of a screen that is blank already (a reset repeated) adds only what
  // it still lacks, however often it comes. The scrollback shrinks the
  // newlines of a reset that another follows closely, so that resets with
  // a little text between cost that text, not a screen each.
  reset_colors();
  // Example: with 20 visible lines a reset wants 41 newlines; if the text already ends in 10 it
  // adds 31, and if it ends in 41 or more it adds none.
  int count = 2 * model->get_visible_line_count() + 1 - trailing_newlines;
  if (count <= 0)
    return;
  model->add_reset_newlines(count, next_rgb, next_attribute, next_color_code, updates_suspended);
  // The count saturates below 2^30 instead of overflowing when resets keep adding newlines.
  trailing_newlines = trailing_newlines < (1 << 30) - count ? trailing_newlines + count : trailing_newlines;
  // While a hook runs, the busy flag keeps these newlines out of line_buffer, which still holds
  // the line being handed to the hook.
  if (!line_collection_busy)
    for (int left = count; left > 0;)
    {
      static const char newlines[] = "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n";
      // The newlines go to collect_lines in slices no longer than the static string, so any count
      // is covered by repeated calls.
      int n = left < (int)sizeof(newlines) - 1 ? left : (int)sizeof(newlines) - 1;
      collect_lines(newlines, n);
      left -= n;
    }
}

void zorv_ansi_text::process_ansi_code(int value, int final_byte)
{
  if (final_byte != 'm')
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("process_ansi_code(2) - ignoring unhandled code %d.\n", final_byte);
    return;
  }
  // A linear search; the first matching entry wins.
  const zorv_ansi_code *code = nullptr;
  for (int i = 0; i < zorv_ansi_code_count && !code; i++)
    if (zorv_ansi_codes[i].value == value)
      code = &zorv_ansi_codes[i];
  if (!code)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("error in zorv_ansi_display::process_ansi_code() - bad value '%d'.\n", value);
    return;
  }
  if (code->attribute >= 0)
    attribute = code->attribute;
  if (code->color_code >= 0)
    color_code = code->color_code;
  process_ansi_color();
}

void zorv_ansi_text::apply_to_model(uint32_t rgb, int attr)
{
  // Only the reverse attribute changes the background, to the dim grey; every other attribute gets
  // black behind the looked-up foreground.
  model->set_colors(zorv_unpack_rgb(rgb), attr == ANSI_ATTR_REVERSE ? ZORV_DIM_BACKGROUND : rgb_black);
}

void zorv_ansi_text::process_ansi_color()
{
  uint32_t rgb;
  if (!ansi_scheme_lookup(ansi_active_scheme(), color_code, attribute, &rgb))
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("error in zorv_ansi_text::process_ansi_color() - bad color '%d'?\n", color_code);
    return;
  }
  // A colour equal to the applied one is not handed on again; reapply_color defeats this by
  // setting applied_attribute to -1.
  if (attribute == applied_attribute && color_code == applied_color_code)
    return;
  next_rgb = rgb;
  next_attribute = attribute;
  next_color_code = color_code;
  // While updates are suspended only the next_* fields change; rerender_all applies them once the
  // scrollback is rebuilt.
  if (!updates_suspended)
    apply_to_model(rgb, attribute);
  applied_attribute = attribute;
  applied_color_code = color_code;
}

void zorv_ansi_text::set_color(int attribute_code, int code)
{
  // The attribute goes first, so the colour code's lookup uses the new attribute.
  process_ansi_code(attribute_code, 'm');
  process_ansi_code(code, 'm');
}

void zorv_ansi_text::reset_colors()
{
  attribute = ANSI_ATTR_NONE;
  color_code = 0x33;
  process_ansi_color();
  color_code = ANSI_CODE_WHITE;
  process_ansi_color();
}

void zorv_ansi_text::reapply_color()
{
  applied_attribute = -1;
  process_ansi_color();
}

void zorv_ansi_text::add_text(const char *text)
{
  if (text)
    add_text(text, (int)strlen(text));
}

void zorv_ansi_text::add_text(const char *text, int length)
{
  if (!text || length <= 0)
    return;
  int ending = 0;
  // Newlines at the end are counted. Example: "ab\n\n" sets the count to 2, while "\n\n" adds 2 to
  // whatever count the earlier text ended with.
  while (ending < length && text[length - 1 - ending] == '\n')
    ending++;
  if (ending < length)
    trailing_newlines = ending;
  else if (trailing_newlines < (1 << 30) - length)
    trailing_newlines += length;
  // The run is always stored with the colour in next_*; the suspended flag is passed on to the
  // model with it.
  model->add_run(text, length, next_rgb, next_attribute, next_color_code, updates_suspended);
  if (!line_collection_busy)
    collect_lines(text, length);
}

void zorv_ansi_text::collect_lines(const char *text, int length)
{
  line_collection_busy = 1;
  for (const char *p = text, *end = text + length; p < end;)
  {
    // Text after the last newline stays in line_buffer as a partial line until a later newline or
    // flush_line.
    const char *newline = (const char *)memchr(p, '\n', end - p);
    size_t n = (size_t)((newline ? newline : end) - p);
    // A line longer than the buffer keeps its first ZORV_LINE_BUFFER_SIZE - 1 bytes; the rest is
    // dropped up to its newline.
    size_t room = (size_t)(ZORV_LINE_BUFFER_SIZE - 1 - line_length);
    size_t kept = n < room ? n : room;
    memcpy(line_buffer + line_length, p, kept);
    line_length += (int)kept;
    line_buffer[line_length] = 0;
    if (!newline)
      break;
    // The hook gets the line without its newline and may print; the busy flag keeps that text out
    // of the buffer.
    if (owner)
      owner->line_hook(line_buffer);
    line_length = 0;
    line_buffer[0] = 0;
    p = newline + 1;
  }
  // The flag can simply be cleared here, because collect_lines is only called while it is clear.
  line_collection_busy = 0;
}

void zorv_ansi_text::flush_line()
{
  if (line_length == 0)
    return;
  line_buffer[line_length] = 0;
  // flush_line can run inside a hook, so the caller's busy state is saved and restored, not
  // cleared.
  int was_busy = line_collection_busy;
  line_collection_busy = 1;
  if (owner)
    owner->line_hook(line_buffer);
  line_collection_busy = was_busy;
  line_length = 0;
  line_buffer[0] = 0;
}

void zorv_ansi_text::clear()
{
  // While updates are suspended the render list is emptied and the model only forgets its reset;
  // otherwise the model itself is cleared.
  if (updates_suspended)
  {
    render.clear();
    model->forget_reset();
  }
  else
  {
    model->clear();
    render.reset();
  }
  next_rgb = 0;
  next_attribute = 0;
  next_color_code = 0;
  reset_colors();
}

int zorv_ansi_text::resume_updates()
{
  if (!updates_suspended)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("Error in zorv_ansi_display::resume_updates(), updates were not suspended?\n");
    return 0;
  }
  updates_suspended = 0;
  rerender_all();
  return 1;
}

// The scrollback is rebuilt with the same runs in the same colours; the
// line hook does not see them again. The colour in force afterwards is
// the current one, not that of the last run.
void zorv_ansi_text::rerender_all()
{
  // The model is rebuilt from the render list's runs; the line hook does not see them again.
  model->rebuild_from(render.first_chunk());
  render.reset();
  apply_to_model(next_rgb, next_attribute);
  scroll_to_bottom();
}

void zorv_ansi_text::scroll_to_bottom()
{
  int last = model->current_line();
  view_position = model->top_anchored() ? last + 1 - model->get_visible_line_count() : last;
  model->set_view_line(view_position);
  if (owner)
    owner->view_changed(0);
}

void zorv_ansi_text::scroll_by(int delta)
{
  int visible = model->get_visible_line_count();
  int last = model->current_line();
  int top = model->top_anchored();
  // New text moves a following, bottom-anchored view, so the stored position is refreshed before
  // the delta is added.
  if (follows_new_text && !top)
    view_position = model->view_line();  // new text moved the view since the last scroll
  // The sum is widened so a large delta cannot overflow before clamping.
  long long p = (long long)view_position + delta;
  long long low = top ? 0 : visible - 1;
  long long high = top ? last + 1 - visible : last;
  if (p < low)
    p = low;
  // Reaching the bottom while locked leaves the lock, which scrolls to the bottom and tells the
  // owner itself.
  if (p >= high)
  {
    p = high;
    view_position = (int)p;
    if (!follows_new_text)
    {
      leave_scroll_lock();
      return;
    }
  }
  view_position = (int)p;
  model->set_view_line(view_position);
  if (owner)
    owner->view_changed(0);
}

void zorv_ansi_text::scroll_up(int n)
{
  // A scroll is capped at half a page; zero or a negative count moves one line.
  int half = model->get_visible_line_count() / 2;
  if (n > half)
    n = half;
  scroll_by(n <= 0 ? -1 : -n);
}

void zorv_ansi_text::scroll_down(int n)
{
  int half = model->get_visible_line_count() / 2;
  if (n > half)
    n = half;
  scroll_by(n <= 0 ? 1 : n);
}

void zorv_ansi_text::page_up()
{
  int half = model->get_visible_line_count() / 2;
  // A page moves half the visible lines, at least one even when only one line is visible.
  scroll_by(half < 1 ? -1 : -half);
}

void zorv_ansi_text::page_down()
{
  int half = model->get_visible_line_count() / 2;
  scroll_by(half < 1 ? 1 : half);
}

void zorv_ansi_text::enter_scroll_lock()
{
  // With the lock disabled the view keeps following, but the owner is still told to update its
  // status bar.
  if (!lock_disabled)
  {
    follows_new_text = 0;
    model->freeze_view();
    scroll_to_bottom();
  }
  if (owner)
    owner->view_changed(1);
}

void zorv_ansi_text::leave_scroll_lock()
{
  follows_new_text = 1;
  model->unfreeze_view();
  scroll_to_bottom();
  if (owner)
    owner->view_changed(1);
}

void zorv_ansi_text::lock_scrollback()
{
  if (follows_new_text)
    enter_scroll_lock();
}

void zorv_ansi_text::unlock_scrollback()
{
  if (!follows_new_text)
    leave_scroll_lock();
}

void zorv_ansi_text::scroll_to_thumb(int position)
{
  int visible = model->get_visible_line_count();
  int last = model->current_line();
  // b is the position at which the view shows the last line; only a scrollback taller than the
  // view maps the thumb through the model.
  int b = model->top_anchored() ? last + visible : last;
  if (visible < b)
  {
    view_position = model->set_view_from_thumb(position);
    // A thumb moved above the end locks the scrollback, and one dragged to the end or beyond
    // leaves the lock.
    if (view_position < b && follows_new_text)
    {
      if (!lock_disabled)
      {
        follows_new_text = 0;
        model->freeze_view();
      }
      if (owner)
        owner->view_changed(0);
    }
    else if (view_position >= b && !follows_new_text)
      leave_scroll_lock();
    else if (owner)
      owner->view_changed(0);
    return;
  }
  // Everything fits on one page: the position is kept as given and any lock is left.
  view_position = position;
  if (!follows_new_text)
    leave_scroll_lock();
  else if (owner)
    owner->view_changed(0);
}

long long zorv_ansi_text::stress_test(int lines)
{
  zorv_random random;
  // Seeded from entropy, so each run writes different text.
  random.seed_from_entropy();
  long long written = 0;
  char word[16];
  for (int line = 0; line < lines; line++)
  {
    int words = random.number(50);
    for (int w = 0; w < words; w++)
    {
      int d = random.number(10);
      // Example: d = 3 writes "dcb" and then a space.
      for (int i = 0; i < d; i++)
        word[i] = (char)('a' + d - i);
      word[d] = ' ';
      word[d + 1] = 0;
      rgb_color fg = {random.number(256) - 1, random.number(256) - 1, random.number(256) - 1};
      rgb_color bg = {random.number(256) - 1, random.number(256) - 1, random.number(256) - 1};
      // Each word is written with its own random colours straight into the model, bypassing the
      // parser, the render list and the line hook.
      model->set_colors(fg, bg);
      model->add_text(word);
      written += d + 1;
    }
    model->add_text("\n");
  }
  char summary[100];
  // The kb figure divides by 1000, not 1024.
  snprintf(summary, sizeof summary, "%lld characters written (%lld kb).\n", written, written / 1000);
  model->add_text(summary);
  return written;
}
