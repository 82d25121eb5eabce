// The scrollback model: the text of a scrollback control, its wrapped lines,
// view and selection, without a window. Index, by section below:
//   Storage blocks          the large blocks the text lives in, cached for reuse
//   Construction and size   metrics, wrap width, window size
//   Adding text             expanding, runs, line starts and ends, placing characters
//   Screen resets           the blank lines of a reset, one close before shrunk; text width
//   Wrapping                fitting words to the width, rewrap, rebuild, clear
//   Colours and the view    colours, visible lines, view line, scroll figures
//   Positions and text      characters at a place, line text, URLs
//   Selection and memory    selecting, the selected text, the bytes in use

#include "scrollback_model.h"
#include "threads.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>

#include <vector>

#include "debug_log.h"
#include "text_buffer.h"
#include "url_detect.h"

namespace
{
// Bytes 128 to 255 of the client's own texts, by row of 16.
const char high_byte_table[129] =
    "E 'f\"-tt^%S<O Z "
    " ''\"\"*--~ s>o zY"
    " !cLoY|S-Ca<!-R-"
    "ox23'uP..1o>   ?"
    "AAAAAAACEEEEIIII"
    "DNOOOOOxOUUUUYPS"
    "aaaaaaaceeeeiiii"
    "onooooo/ouuuuypy";

int floor_div(int a, int b)
{
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0)))
    q--;
  return q;
}
}  // namespace

// ---- Storage blocks ----

void zorv_storage_out_of_memory(const char *what)
{
  fprintf(stderr, "Out of memory for scrollback %s.\n", what);
  exit(1);
}

namespace
{
// Released blocks wait here for the next store that needs one of the same
// size instead of going back to the system: unmapping touched memory and
// mapping it again costs far more than the text a short-lived display
// holds. At most eight blocks (a few MiB) wait.
struct cached_block
{
  void *block;
  size_t bytes;
};
const int cached_blocks_max = 8;
cached_block cached_blocks[cached_blocks_max];
int cached_block_count = 0;
pthread_mutex_t cached_blocks_lock = zorv_mutex_initializer();

void *take_cached_block(size_t bytes)
{
  void *block = nullptr;
  pthread_mutex_lock(&cached_blocks_lock);
  for (int i = cached_block_count - 1; i >= 0 && !block; i--)
    if (cached_blocks[i].bytes == bytes)
    {
      block = cached_blocks[i].block;
      cached_blocks[i] = cached_blocks[--cached_block_count];
    }
  pthread_mutex_unlock(&cached_blocks_lock);
  return block;
}

int keep_cached_block(void *block, size_t bytes)
{
  int kept = 0;
  pthread_mutex_lock(&cached_blocks_lock);
  if (cached_block_count < cached_blocks_max)
  {
    cached_blocks[cached_block_count++] = {block, bytes};
    kept = 1;
  }
  pthread_mutex_unlock(&cached_blocks_lock);
  return kept;
}
}  // namespace

void *zorv_storage_block_alloc(size_t bytes, int populate, const char *what)
{
  void *block = take_cached_block(bytes);
  if (block)
    return block;
  int flags = MAP_PRIVATE | MAP_ANONYMOUS | (populate ? MAP_POPULATE : 0);
  block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, flags, -1, 0);
  if (block == MAP_FAILED)
    zorv_storage_out_of_memory(what);
  return block;
}

void zorv_storage_block_free(void *block, size_t bytes)
{
  if (block && !keep_cached_block(block, bytes))
    munmap(block, bytes);
}

char zorv_textctrl_high_byte(unsigned char byte)
{
  return byte >= 128 ? high_byte_table[byte - 128] : (char)byte;
}

// ---- Construction and size ----

zorv_scrollback_model::zorv_scrollback_model()
    : current_line_index(0),
      view_line_index(0),
      column(0),
      skip_leading_newlines(1),
      wrap_enabled(1),
      anchored_at_top(0),
      view_frozen(0),
      window_width(-1),
      wrap_width_px(-1),
      window_height_px(1),
      line_height_px(0),
      foreground(rgb_white),
      background_color(rgb_black),
      base_background_color(rgb_black),
      redraw_all(1),
      background_is_new(0),
      selection_shown(0),
      sel_start{0, 0},
      sel_end{0, 0},
      anchor{0, 0},
      cursor{0, 0},
      reset_chunk(-1),
      reset_end(0),
      reset_line(0),
      reset_hidden(0)
{
  pthread_mutex_init(&text_mutex, nullptr);
  for (int i = 0; i < 256; i++)
    char_widths[i] = 0;
  start_line(0, 0);
}

zorv_scrollback_model::~zorv_scrollback_model() { pthread_mutex_destroy(&text_mutex); }

// The same font applied again (every login applies the record's) keeps
// the lines as they are: wrapping depends on the widths alone.
void zorv_scrollback_model::set_metrics(const int widths[256], int height)
{
  int same = height == line_height_px;
  for (int i = 0; i < 256; i++)
  {
    int w = widths[i] < 0 ? 0 : widths[i];
    same = same && w == char_widths[i];
    char_widths[i] = w;
  }
  line_height_px = height;
  redraw_all = 1;
  if (same)
    return;
  update_wrap_width();
  rewrap_all();
}

// A window narrower than a few glyphs still wraps at that many: otherwise
// every character would become a line of its own.
void zorv_scrollback_model::update_wrap_width()
{
  int widest = 0;
  for (int i = 32; i < 127; i++)
    if (char_widths[i] > widest)
      widest = char_widths[i];
  long long least = (long long)widest * ZORV_TEXTCTRL_MIN_WRAP_GLYPHS;
  wrap_width_px = window_width > 0 && window_width < least ? (int)least : window_width;
}

int zorv_scrollback_model::set_window_size(int width, int height)
{
  window_height_px = height;
  if (width == window_width)
    return 0;
  window_width = width;
  int before = wrap_width_px;
  update_wrap_width();
  if (wrap_width_px == before)
    return 0;
  rewrap_all();
  return 1;
}

// ---- Adding text ----

// Tabs to spaces on the 8-column grid that runs on across calls; high
// bytes through the fixed table. At most limit characters are stored; the
// column still counts those dropped. plain tells whether out is the text
// unchanged.
int zorv_scrollback_model::expand_text(const char *text_in, int length, char *out, int limit, int *plain)
{
  const unsigned char *p = (const unsigned char *)text_in, *end = p + length;
  long long col = column;
  int n = 0;
  *plain = 1;
  while (p < end)
  {
    const unsigned char *q = p;
    while (q < end && *q >= 32 && *q < 127)
      q++;
    if (q > p)
    {
      int run = (int)(q - p), k = run < limit - n ? run : limit - n;
      memcpy(out + n, p, k);
      n += k;
      col += run;
      if (k < run)
        *plain = 0;
      p = q;
      continue;
    }
    unsigned char c = *p++;
    if (c == '\t')
    {
      int spaces = ZORV_TEXTCTRL_TAB_WIDTH - (int)(col % ZORV_TEXTCTRL_TAB_WIDTH);
      for (int i = 0; i < spaces && n < limit; i++)
        out[n++] = ' ';
      col += spaces;
      *plain = 0;
      continue;
    }
    if (n < limit)
      out[n++] = c >= 128 ? zorv_textctrl_high_byte(c) : (char)c;
    else
      *plain = 0;
    if (c >= 128)
      *plain = 0;
    col = (c == '\r' || c == '\n') ? 0 : col + 1;
  }
  column = (int)(col & ((1 << 30) - 1));  // only its place on the tab grid matters
  return n;
}

void zorv_scrollback_model::add_text(const char *text_in)
{
  if (text_in)
    store_run(text_in, (int)strlen(text_in), zorv_pack_rgb(foreground), ZORV_CHUNK_UNLOGGED, 0, 0);
}

void zorv_scrollback_model::add_run(const char *text_in, int length, uint32_t rgb, int attribute, int color_code,
                                    int hidden)
{
  while (text_in && length > 0)
  {
    int n = length < ZORV_RUN_PIECE_MAX ? length : ZORV_RUN_PIECE_MAX;
    store_run(text_in, n, rgb, hidden ? ZORV_CHUNK_HIDDEN : 0, attribute, color_code);
    text_in += n;
    length -= n;
  }
}

// Text of the colour of the last chunk that lands right behind it in the
// store is added to that chunk (while the result is plain text within the
// bound); otherwise a new chunk starts, keeping the text as given when the
// shown text differs from it.
void zorv_scrollback_model::store_run(const char *given, int length, uint32_t rgb, int flags, int attribute,
                                      int color_code)
{
  int hidden = flags & ZORV_CHUNK_HIDDEN, skipped = 0;
  if (!hidden && skip_leading_newlines)
  {
    while (skipped < length && given[skipped] == '\n')
      skipped++;
    skip_leading_newlines = 0;
  }
  if (skipped == length && (flags & ZORV_CHUNK_UNLOGGED))
    return;
  const char *t = given + skipped;
  int n = length - skipped, plain = 1;
  lock();
  int count = chunks.size();
  zorv_textctrl_chunk *last = count ? &chunks[count - 1] : nullptr;
  uint8_t style = zorv_pack_style(attribute, color_code);
  if (last && !skipped && last->flags == flags && last->color == rgb && last->style == style && last->text + last->length + 1 == text.end() && text.room() > n &&
      last->length < ZORV_TEXTCTRL_TEXT_MAX)
  {
    int saved_column = column, limit = ZORV_TEXTCTRL_TEXT_MAX - last->length, stored = n;
    char *out = text.uncommit(1);
    if (hidden)
      plain = n <= limit;
    if (hidden && plain)
      memcpy(out, t, n);
    else if (!hidden)
      stored = expand_text(t, n, out, limit, &plain);
    if (plain)
    {
      out[stored] = 0;
      text.commit(stored + 1);
      int from = last->length;
      last->length = (uint16_t)(from + stored);
      if (!hidden)
        wrap_chunk(count - 1, from);
      unlock();
      return;
    }
    out[0] = 0;
    text.commit(1);
    column = saved_column;
  }
  char *out = text.reserve(ZORV_TEXTCTRL_TEXT_MAX + 1 + length + 1);
  int stored = n;
  if (hidden)
    memcpy(out, t, n);  // pieces are shorter than the bound
  else
    stored = expand_text(t, n, out, ZORV_TEXTCTRL_TEXT_MAX, &plain);
  out[stored] = 0;
  int used = stored + 1;
  if ((!plain || skipped) && !(flags & ZORV_CHUNK_UNLOGGED))
  {
    memcpy(out + used, given, length);
    out[used + length] = 0;
    used += length + 1;
    flags |= ZORV_CHUNK_RAW_APART;
  }
  text.commit(used);
  zorv_textctrl_chunk &chunk = chunks.append();
  chunk.text = out;
  chunk.length = (uint16_t)stored;
  chunk.color = rgb;
  chunk.flags = (uint8_t)flags;
  chunk.style = style;
  if (!hidden)
    wrap_chunk(count, 0);
  unlock();
}

void zorv_scrollback_model::start_line(int chunk, int offset)
{
  zorv_textctrl_line &line = lines.append();
  line.first_chunk = chunk;
  line.first_offset = offset;
  line.length = 0;
  line.ended_by_newline = 0;
  current_line_index = lines.size() - 1;
  line_width = 0;
  first_too_wide = 0;
  space_seen = 0;
}

void zorv_scrollback_model::follow_new_line()
{
  if (!view_frozen && !anchored_at_top)
    view_line_index = current_line_index;
}

void zorv_scrollback_model::end_line(int ended_by_newline, int chunk, int offset)
{
  lines[current_line_index].ended_by_newline = ended_by_newline;
  start_line(chunk, offset);
  follow_new_line();
}

// Puts one character on the current line, breaking the line first when
// the character would reach the window width: after the last space when
// there is one (the space stays above), else before the character. A line
// whose first character alone reaches the width is never broken.
void zorv_scrollback_model::place_char(int chunk, int offset, int width, int is_space)
{
  zorv_textctrl_line *line = &lines[current_line_index];
  if (wrap_enabled && !first_too_wide)
  {
    if (line->length > 0 && line_width + width >= wrap_width_px)
    {
      if (space_seen)
      {
        int rest_length = line->length - after_space_length;
        int rest_width = line_width - after_space_width;
        int rest_first = after_space_first_width;
        line->length = after_space_length;
        end_line(0, after_space_chunk, after_space_offset);
        line = &lines[current_line_index];
        line->length = rest_length;
        line_width = rest_width;
        first_too_wide = rest_length > 0 && rest_first >= wrap_width_px;
      }
      if (line->length > 0 && !first_too_wide && line_width + width >= wrap_width_px)
      {
        end_line(0, chunk, offset);
        line = &lines[current_line_index];
      }
    }
    if (line->length == 0 && width >= wrap_width_px)
      first_too_wide = 1;
  }
  line->length++;
  line_width += width;
  if (is_space)
  {
    space_seen = 1;
    after_space_chunk = chunk;
    after_space_offset = offset + 1;
    after_space_length = line->length;
    after_space_width = line_width;
    after_space_first_width = -1;
  }
  else if (space_seen && after_space_first_width < 0)
    after_space_first_width = width;
}

// ---- Screen resets ----

void zorv_scrollback_model::add_reset_newlines(int count, uint32_t rgb, int attribute, int color_code, int hidden)
{
  static const char newlines[] = "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n";
  if (count <= 0)
    return;
  if (previous_reset_is_close(count))
    shrink_previous_reset();
  int first = chunks.size();
  int line = current_line_index + 1;
  int flags = ZORV_CHUNK_RESET | (hidden ? ZORV_CHUNK_HIDDEN : 0);
  for (int left = count; left > 0;)
  {
    int n = left < (int)sizeof(newlines) - 1 ? left : (int)sizeof(newlines) - 1;
    store_run(newlines, n, rgb, flags, attribute, color_code);
    left -= n;
  }
  // Newlines added to the last reset's own chunk (nothing came between)
  // leave its record as it is.
  if (chunks.size() == first)
    return;
  const zorv_textctrl_chunk &c = chunks[first];
  int usable = c.length > 0 && !(c.flags & ZORV_CHUNK_RAW_APART) && c.text[0] == '\n';
  reset_chunk = usable ? first : -1;
  reset_end = chunks.size();
  reset_line = line;
  reset_hidden = hidden ? 1 : 0;
}

// The last reset's newlines are still as they were stored, and the text
// after them is short enough to be stored again.
int zorv_scrollback_model::previous_reset_is_close(int count) const
{
  if (reset_chunk < 0 || reset_end > chunks.size() || reset_end >= chunks.size())
    return 0;
  for (int i = reset_chunk; i < reset_end; i++)
  {
    const zorv_textctrl_chunk &c = chunks[i];
    if (!(c.flags & ZORV_CHUNK_RESET) || ((c.flags & ZORV_CHUNK_HIDDEN) != 0) != (reset_hidden != 0))
      return 0;
  }
  if (!reset_hidden)
  {
    const zorv_textctrl_line *l = line_at(reset_line);
    if (!l || l->first_chunk != reset_chunk || l->first_offset != 1)
      return 0;
  }
  long long limit = (long long)count * 32 > ZORV_RESET_CLOSE_BYTES ? (long long)count * 32 : ZORV_RESET_CLOSE_BYTES;
  long long bytes = 0;
  for (int i = reset_end; i < chunks.size(); i++)
  {
    const zorv_textctrl_chunk &c = chunks[i];
    if (((c.flags & ZORV_CHUNK_HIDDEN) != 0) != (reset_hidden != 0))
      return 0;
    bytes += (c.flags & ZORV_CHUNK_RAW_APART) ? (long long)strlen(raw_text(i)) : c.length;
    if (bytes > limit)
      return 0;
  }
  return 1;
}

// Cuts the store back to the first ZORV_RESET_KEPT_NEWLINES newlines of
// the last reset, then stores the text that followed them again, as it
// was given (the tab grid starts after a newline both times).
void zorv_scrollback_model::shrink_previous_reset()
{
  struct run
  {
    size_t at;
    int length;
    uint32_t color;
    int flags;
    uint8_t style;
  };
  std::string tail_text;
  std::vector<run> tail;
  for (int i = reset_end; i < chunks.size(); i++)
  {
    const zorv_textctrl_chunk &c = chunks[i];
    const char *given = raw_text(i);
    int length = (c.flags & ZORV_CHUNK_RAW_APART) ? (int)strlen(given) : c.length;
    tail.push_back(run{tail_text.size(), length, c.color, c.flags & ~ZORV_CHUNK_RAW_APART, c.style});
    tail_text.append(given, (size_t)length);
  }
  lock();
  zorv_textctrl_chunk &kept = chunks[reset_chunk];
  int keep = kept.length < ZORV_RESET_KEPT_NEWLINES ? kept.length : ZORV_RESET_KEPT_NEWLINES;
  char *end = (char *)kept.text + keep;
  if (!text.truncate_to(end + 1))
  {
    unlock();
    reset_chunk = -1;
    return;
  }
  *end = 0;
  kept.length = (uint16_t)keep;
  chunks.truncate(reset_chunk + 1);
  if (!reset_hidden)
  {
    int first_gone = reset_line + keep - 1;
    lines.truncate(first_gone);
    start_line(reset_chunk, keep);
    follow_new_line();
    if (view_line_index > current_line_index)
      view_line_index = current_line_index;
    if (selection_shown && (sel_end.line >= first_gone || cursor.line >= first_gone || anchor.line >= first_gone))
      clear_selection();
    column = 0;
    redraw_all = 1;
  }
  reset_chunk = -1;
  unlock();
  for (const run &r : tail)
    store_run(tail_text.data() + r.at, r.length, r.color, r.flags, zorv_style_attribute(r.style),
              zorv_style_color_code(r.style));
}

// ---- Wrapping ----

int zorv_scrollback_model::text_width(const unsigned char *t, int n) const
{
  int w = 0;
  for (int i = 0; i < n; i++)
    w += char_widths[t[i]];
  return w;
}

// Characters from .. to of a chunk (no newline among them) that fit on the
// current line as a whole: added at once, remembering the last space.
void zorv_scrollback_model::wrap_fitting(int index, int from, int to, int width)
{
  const unsigned char *t = (const unsigned char *)chunks[index].text;
  zorv_textctrl_line &line = lines[current_line_index];
  int n = to - from;
  line.length += n;
  line_width += width;
  const unsigned char *space = (const unsigned char *)memrchr(t + from, ' ', n);
  if (space)
  {
    int after = (int)(space - t) + 1;
    space_seen = 1;
    after_space_chunk = index;
    after_space_offset = after;
    after_space_length = line.length - (to - after);
    after_space_width = line_width - text_width(t + after, to - after);
    after_space_first_width = after < to ? char_widths[t[after]] : -1;
  }
  else if (space_seen && after_space_first_width < 0)
    after_space_first_width = char_widths[t[from]];
}

void zorv_scrollback_model::wrap_chunk(int index, int from)
{
  const zorv_textctrl_chunk &chunk = chunks[index];
  const unsigned char *t = (const unsigned char *)chunk.text;
  int length = chunk.length;
  for (int i = from; i < length;)
  {
    const unsigned char *newline = (const unsigned char *)memchr(t + i, '\n', length - i);
    int stop = newline ? (int)(newline - t) : length;
    if (stop > i)
    {
      int width = text_width(t + i, stop - i);
      // Most text fits: only a stretch that reaches the edge needs the
      // rules character by character.
      if (!wrap_enabled || first_too_wide || line_width + width < wrap_width_px)
        wrap_fitting(index, i, stop, width);
      else
        for (int k = i; k < stop; k++)
        {
          unsigned char c = t[k];
          place_char(index, k, char_widths[c], c == ' ' || c == '\t');
        }
    }
    if (!newline)
      break;
    end_line(1, index, stop + 1);
    i = stop + 1;
  }
}

void zorv_scrollback_model::rewrap_all()
{
  clear_selection();
  lock();
  reset_chunk = -1;  // its line moves
  lines.reset();
  start_line(0, 0);
  view_line_index = 0;
  for (int i = 0; i < chunks.size(); i++)
    if (!(chunks[i].flags & ZORV_CHUNK_HIDDEN))
      wrap_chunk(i, 0);
  lines.release_spare_pages();
  redraw_all = 1;
  unlock();
}

void zorv_scrollback_model::rebuild_from(int first)
{
  zorv_text_store old_text;
  zorv_paged_array<zorv_textctrl_chunk> old_chunks;
  lock();
  old_text.swap(text);
  old_chunks.swap(chunks);
  unlock();
  clear();
  for (int i = first > 0 ? first : 0; i < old_chunks.size(); i++)
  {
    const zorv_textctrl_chunk &c = old_chunks[i];
    if (c.flags & ZORV_CHUNK_UNLOGGED)
      continue;
    const char *given = (c.flags & ZORV_CHUNK_RAW_APART) ? c.text + c.length + 1 : c.text;
    int length = (c.flags & ZORV_CHUNK_RAW_APART) ? (int)strlen(given) : c.length;
    add_run(given, length, c.color, zorv_style_attribute(c.style), zorv_style_color_code(c.style), 0);
  }
}

void zorv_scrollback_model::clear()
{
  clear_selection();
  lock();
  column = 0;
  view_line_index = 0;
  skip_leading_newlines = 1;
  reset_chunk = -1;
  text.reset();
  chunks.reset();
  lines.reset();
  chunks.release_spare_pages();
  lines.release_spare_pages();
  start_line(0, 0);
  redraw_all = 1;
  unlock();
}

// ---- Colours and the view ----

// The foreground only colours text still to come; a new background means
// the whole surface is painted again (see set_background).
void zorv_scrollback_model::set_colors(const rgb_color &fg, const rgb_color &bg)
{
  foreground = fg;
  set_background(bg);
  base_background_color = bg;
}

void zorv_scrollback_model::set_background(const rgb_color &bg)
{
  if (bg.r != background_color.r || bg.g != background_color.g || bg.b != background_color.b)
    background_is_new = 1;
  background_color = bg;
}

int zorv_scrollback_model::get_visible_line_count() const
{
  if (line_height_px <= 0)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("Error in zorv_textctrl::get_visible_line_count(), font height %d.\n", line_height_px);
    return 20;
  }
  int n = window_height_px / line_height_px;
  return n < 1 ? 1 : n;
}

void zorv_scrollback_model::set_view_line(int n)
{
  int high = anchored_at_top ? current_line_index : current_line_index + get_visible_line_count();
  if (n > high)
    n = high;
  if (n < 0)
    n = 0;
  view_line_index = n;
}

int zorv_scrollback_model::set_view_from_thumb(int position)
{
  int n = anchored_at_top ? position : position + get_visible_line_count();
  set_view_line(n);
  return n;
}

void zorv_scrollback_model::get_scroll_info(int *position, int *range, int *visible) const
{
  int v = get_visible_line_count();
  *visible = v;
  if (anchored_at_top)
  {
    *position = view_line_index;
    *range = current_line_index + v + 1;
  }
  else
  {
    *position = view_line_index - v;
    *range = current_line_index;
  }
}

// ---- Positions and text ----

int zorv_scrollback_model::get_char_from_line_and_offset(int line, int offset) const
{
  if (!line_at(line))
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("Error in get_char_from_line_and_offset(), null line %d.\n", line);
    return 'x';
  }
  int found = -1;
  for_each_run(line, [&](const char *t, int n, uint32_t, int first) {
    if (offset >= first && offset < first + n)
      found = (unsigned char)t[offset - first];
  });
  if (found < 0 || offset < 0)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("Error in get_char_from_line_and_offset(), remaining offset was %d for line %d.\n",
                            offset - lines[line].length, line);
    return 'x';
  }
  return found;
}

zorv_text_position zorv_scrollback_model::translate_xy_to_line_and_offset(int x, int y) const
{
  zorv_text_position at = {0, 0};
  if (line_height_px <= 0)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("Error in zorv_scrollback_model::translate_xy_to_line_and_offset(), font height %d.\n",
                            line_height_px);
    return at;
  }
  int line;
  if (anchored_at_top)
    line = (view_line_index > 0 ? view_line_index : 0) + floor_div(y, line_height_px);
  else
    line = view_line_index + floor_div(y - (window_height_px - line_height_px), line_height_px);
  if (line > current_line_index)
    line = current_line_index;
  if (line < 0)
    line = 0;
  if (!line_at(line))
  {
    if (line != 0 && zorv_log_verbose())
      zorv_client_debug_log("Error in zorv_scrollback_model::translate_xy_to_line_and_offset(), null line %d\n", line);
    at.line = current_line_index;
    return at;
  }
  int target = x > 0 ? x : 0, sum = 0, offset = -1;
  for_each_run(line, [&](const char *t, int n, uint32_t, int first) {
    for (int i = 0; i < n && offset < 0; i++)
    {
      sum += char_widths[(unsigned char)t[i]];
      if (sum >= target)
        offset = first + i;
    }
  });
  at.line = line;
  at.offset = offset >= 0 ? offset : lines[line].length;
  return at;
}

int zorv_scrollback_model::line_text(int line, char *buffer, int size) const
{
  if (size < 1)
    return -1;
  buffer[0] = 0;
  int used = 0;
  if (!for_each_run(line, [&](const char *t, int n, uint32_t, int) {
        for (int i = 0; i < n && used < size - 1; i++)
          buffer[used++] = t[i];
      }))
    return -1;
  buffer[used] = 0;
  return used;
}

int zorv_scrollback_model::url_at(int line, int offset, zorv_text_buffer *url, int *start, int *end) const
{
  char joined[ZORV_TEXTCTRL_TEXT_MAX + 1];
  int length = line_text(line, joined, sizeof joined);
  if (length <= 0 || offset < 0 || offset >= length)
    return 0;
  return url_at_offset(url, joined, offset, start, end);
}

// ---- Selection and memory ----

void zorv_scrollback_model::clear_selection()
{
  selection_shown = 0;
  sel_start = sel_end = anchor = cursor = zorv_text_position{0, 0};
}

void zorv_scrollback_model::update_selection()
{
  bool anchor_first = !(cursor.line < anchor.line || (cursor.line == anchor.line && cursor.offset < anchor.offset));
  sel_start = anchor_first ? anchor : cursor;
  sel_end = anchor_first ? cursor : anchor;
}

void zorv_scrollback_model::select_range(int line, int start_offset, int end_offset)
{
  anchor = sel_start = zorv_text_position{line, start_offset};
  cursor = sel_end = zorv_text_position{line, end_offset};
  selection_shown = 1;
}

int zorv_scrollback_model::selection_text(std::string *out) const
{
  out->clear();
  for (int line = sel_start.line; line <= sel_end.line; line++)
  {
    const zorv_textctrl_line *l = line_at(line);
    if (!l)
    {
      if (line < sel_end.line)
      {
        if (zorv_log_verbose())
          zorv_client_debug_log("Error in copy_selection_to_clipboard(), line %d NULL.\n", line);
        out->clear();
        return 0;
      }
      break;
    }
    int from = line == sel_start.line ? sel_start.offset : 0;
    int to = line == sel_end.line ? sel_end.offset : l->length - 1;
    for_each_run(line, [&](const char *t, int n, uint32_t, int first) {
      for (int i = 0; i < n; i++)
        if (first + i >= from && first + i <= to)
          out->push_back(t[i]);
    });
    if (line < sel_end.line && l->ended_by_newline)
      out->push_back('\n');
  }
  return 1;
}

long long zorv_scrollback_model::memory_bytes() const
{
  return text.memory_bytes() + chunks.memory_bytes() + lines.memory_bytes();
}
