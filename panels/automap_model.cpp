/*
 * Parses the game's "map" text blocks into a 23 x 23 cell grid and animates the change between
 * blocks. handle_socket_data parses a block at once when the picture is still, and queues it
 * otherwise. On each tick animation_step moves the slide offsets and the effect counter toward
 * zero, and once all are still it parses the next queued block, speeding up while more wait. A
 * block is a slide letter, then five sections of rows read in a fixed order, then an effect
 * letter.
 */
#include "automap_model.h"

#include <stdlib.h>
#include <string.h>

#include "debug_log.h"
#include "word_parse.h"

namespace
{
// A zero has_dark or has_light means that shade is derived from base, and the stored value is not
// used.
struct sector_entry
{
  rgb_color base;
  int has_dark;
  rgb_color dark;
  int has_light;
  rgb_color light;
};

// Indexed by sector - 1; get_sector_colors checks the range before reading it.
const sector_entry sector_table[AUTOMAP_SECTOR_COUNT] = {
    {{96, 96, 96}, 0, {}, 0, {}},       {{128, 90, 34}, 0, {}, 0, {}},    {{0, 255, 0}, 0, {}, 0, {}},
    {{0, 192, 0}, 0, {}, 0, {}},        {{0, 128, 0}, 0, {}, 0, {}},      {{0, 64, 0}, 0, {}, 0, {}},
    {{64, 96, 128}, 0, {}, 0, {}},      {{96, 160, 96}, 0, {}, 0, {}},    {{240, 240, 32}, 0, {}, 0, {}},
    {{192, 192, 192}, 0, {}, 0, {}},    {{128, 128, 128}, 0, {}, 0, {}},  {{240, 240, 64}, 0, {}, 0, {}},
    {{128, 80, 128}, 0, {}, 0, {}},     {{240, 240, 96}, 0, {}, 0, {}},   {{64, 144, 64}, 0, {}, 0, {}},
    {{240, 240, 128}, 0, {}, 0, {}},    {{32, 192, 64}, 0, {}, 0, {}},    {{0, 0, 128}, 0, {}, 0, {}},
    {{0, 240, 240}, 1, {0, 192, 240}, 1, {128, 255, 255}},                {{0, 32, 208}, 0, {}, 0, {}},
    {{0, 0, 96}, 0, {}, 0, {}},         {{48, 48, 48}, 0, {}, 0, {}},     {{0, 0, 0}, 0, {}, 0, {}},
    {{216, 216, 216}, 1, {192, 255, 255}, 1, {216, 255, 255}},            {{255, 32, 0}, 1, {224, 0, 0}, 1, {255, 160, 0}},
    {{128, 96, 96}, 0, {}, 0, {}},      {{64, 64, 64}, 0, {}, 0, {}},     {{144, 112, 64}, 0, {}, 0, {}},
    {{32, 160, 96}, 0, {}, 0, {}},      {{240, 240, 160}, 0, {}, 0, {}},  {{255, 255, 255}, 0, {}, 0, {}},
    {{0, 16, 160}, 0, {}, 0, {}},       {{128, 128, 128}, 0, {}, 0, {}},  {{0, 96, 0}, 0, {}, 0, {}},
};

// Takes an integer percent, truncated, then capped at limit: 250 at 120 percent is 300, which
// becomes 255.
int scale(int value, int percent, int limit)
{
  int v = value * percent / 100;
  return v > limit ? limit : v;
}

// Reading position over the block: the text ends at its length or a NUL.
class block_reader
{
 public:
  // A null block reads as empty text of length 0, so at_end and peek hold from the start.
  block_reader(const char *block, int block_length)
      : text((const unsigned char *)(block ? block : "")), length(block && block_length > 0 ? block_length : 0), pos(0)
  {
  }
  int empty() const { return length <= 0; }
  int at_end() const { return pos >= length || text[pos] == 0; }
  int peek() const { return at_end() ? 0 : text[pos]; }
  // The character k past the reading position; only after group_available.
  int ahead(int k) const { return text[pos + k]; }
  void advance(int count) { pos += count; }
  // 1 when a whole group of four characters stands before the line's end.
  int group_available() const
  {
    for (int k = 0; k < 4; k++)
    {
      int p = pos + k;
      if (p >= length || text[p] == 0 || text[p] == '\n')
        return 0;
    }
    return 1;
  }
  void skip_line()
  {
    while (!at_end() && text[pos] != '\n')
      pos++;
  }
  void skip_line_feeds()
  {
    while (!at_end() && text[pos] == '\n')
      pos++;
  }

 private:
  const unsigned char *text;
  int length;
  int pos;
};

// Logged only in verbose mode; code 0 means the text ended before the row did.
void bogus(const char *section, int code)
{
  if (zorv_log_verbose())
    zorv_client_debug_log("Error in zorv_automap_renderer::display_socket_data() - bogus char '%d' found in section %s.\n",
                          code, section);
}

// Ends a row of at most its maximum: reports a character beyond it and
// skips the rest of the line; 0 when the text ended inside the section.
int finish_row(block_reader *in, const char *section)
{
  if (in->at_end())
  {
    bogus(section, 0);
    return 0;
  }
  if (in->peek() != '\n')
  {
    bogus(section, in->peek());
    in->skip_line();
    if (in->at_end())
      return 0;
  }
  // All consecutive line feeds are consumed, so blank lines never count as rows.
  in->skip_line_feeds();
  return 1;
}

// One row of single characters into cells (first_c + 2i, r); kind 0 stores
// code - 64 in f4, 1 ORs in D1, 2 ORs in D2.
int read_char_row(block_reader *in, zorv_automap_model *m, int first_c, int r, int max, int kind,
                  const char *section)
{
  // Stops after max characters, at the end of the text or at the line feed; cells a short row does
  // not reach keep their cleared value.
  for (int i = 0; i < max && !in->at_end() && in->peek() != '\n'; i++)
  {
    int ch = in->peek();
    // The column steps by two: first_c 1 fills columns 1, 3 ... 21, and first_c 0 fills 0, 2 ...
    // 22.
    int32_t &f4 = m->cell(first_c + 2 * i, r).f[4];
    // Kind 0 turns '@' into 0 and 'A' into 1. Kinds 1 and 2 keep the low six bits, so 'A' (65)
    // sets bit 0 or bit 16 in the same corner cells.
    if (kind == 0)
      f4 = ch - 64;
    else if (kind == 1)
      f4 |= ch & 63;
    else
      f4 |= (ch & 63) << 16;
    in->advance(1);
  }
  return finish_row(in, section);
}

int read_room_row(block_reader *in, zorv_automap_model *m, int r)
{
  int groups = 0;
  // Up to 11 groups fill the rooms at columns 1, 3 ... 21; each character minus 64 goes to f0..f3
  // in order.
  for (; groups < 11 && in->group_available(); groups++)
  {
    automap_cell &cell = m->cell(1 + 2 * groups, r);
    for (int k = 0; k < 4; k++)
      cell.f[k] = in->ahead(k) - 64;
    in->advance(4);
  }
  // The rest of the line, such as one to three leftover characters, is dropped so that finish_row
  // finds the line feed.
  if (groups < 11)
    in->skip_line();  // a short group ends the row
  return finish_row(in, "3.");
}

// Section 1 is 12 rows at even rows and odd columns, section 2 is 11 rows at odd rows and even
// columns, 2a and 2b fill the corners, and 3 fills the rooms. Returns 0 as soon as the text ends
// inside a section, keeping the rows already read.
int read_sections(block_reader *in, zorv_automap_model *m)
{
  for (int k = 0; k < 12; k++)
    if (!read_char_row(in, m, 1, 2 * k, 11, 0, "1."))
      return 0;
  for (int k = 0; k < 11; k++)
    if (!read_char_row(in, m, 0, 2 * k + 1, 12, 0, "2."))
      return 0;
  for (int k = 0; k < 12; k++)
    if (!read_char_row(in, m, 0, 2 * k, 12, 1, "2a."))
      return 0;
  for (int k = 0; k < 12; k++)
    if (!read_char_row(in, m, 0, 2 * k, 12, 2, "2b."))
      return 0;
  for (int k = 0; k < 11; k++)
    if (!read_room_row(in, m, 2 * k + 1))
      return 0;
  return 1;
}
}  // namespace

automap_sector_colors get_sector_colors(int sector)
{
  automap_sector_colors out;
  // Sector 0 and any sector above 34 get a fixed grey trio.
  if (sector < 1 || sector > AUTOMAP_SECTOR_COUNT)
  {
    out.base = {64, 64, 64};
    out.dark = {54, 54, 54};
    out.light = {76, 76, 76};
    return out;
  }
  const sector_entry &e = sector_table[sector - 1];
  out.base = e.base;
  // A missing shade comes from base: 85 percent for dark, 120 percent capped at 255 for light.
  // Base {128, 90, 34} gives dark {108, 76, 28} and light {153, 108, 40}.
  out.dark = e.has_dark ? e.dark : rgb_color{scale(e.base.r, 85, 255), scale(e.base.g, 85, 255), scale(e.base.b, 85, 255)};
  out.light =
      e.has_light ? e.light : rgb_color{scale(e.base.r, 120, 255), scale(e.base.g, 120, 255), scale(e.base.b, 120, 255)};
  return out;
}

int road_walk_step(int *state, int r)
{
  // Column 0 leads to a lower state (or keeps 0), column 1 keeps the state, and column 2 leads to
  // a higher one (or keeps 6). State 3 with r 13 becomes 4, which has offset 1.
  static const int next_state[7][3] = {{0, 0, 1}, {0, 1, 3}, {0, 2, 3}, {2, 3, 4}, {3, 4, 6}, {3, 5, 6}, {5, 6, 6}};
  static const int offset[7] = {0, 0, 1, 1, 1, 2, 2};
  int s = *state;
  // A state outside 0..6 restarts from the middle state, 3.
  if (s < 0 || s > 6)
    s = 3;
  // r & 15 splits into 0..3, 4..11 and 12..15, so half of the draws keep the state.
  int column = (r & 15) < 4 ? 0 : (r & 15) < 12 ? 1 : 2;
  *state = next_state[s][column];
  return offset[*state];
}

zorv_automap_model::zorv_automap_model()
{
  memset(grid, 0, sizeof(grid));
  // The cell size is 9 pixels until the renderer sets another.
  z = 9;
  offset_x = offset_y = 0;
  effect = effect_step = 0;
  backlog_speed = 0;
  animating_flag = 0;
  exits = 0;
  queue_first = queue_count = 0;
  dropped = 0;
}

zorv_automap_model::~zorv_automap_model() {}

const automap_cell *zorv_automap_model::room(int c, int r) const
{
  if (c < 0 || c >= AUTOMAP_GRID || r < 0 || r >= AUTOMAP_GRID)
    return nullptr;
  const automap_cell &cell = grid[r][c];
  // A zero seed in f2 marks a cell with no room.
  return cell.f[2] != 0 ? &cell : nullptr;
}

int zorv_automap_model::legal_zoom(int value)
{
  if (value < AUTOMAP_MIN_ZOOM)
    value = AUTOMAP_MIN_ZOOM;
  if (value > AUTOMAP_MAX_ZOOM)
    value = AUTOMAP_MAX_ZOOM;
  // Both bounds are odd, so forcing the value odd after the clamp stays in range: 6 becomes 7 and
  // 400 becomes 399.
  return value | 1;
}

void zorv_automap_model::clear_state()
{
  offset_x = offset_y = 0;
  effect = effect_step = 0;
  memset(grid, 0, sizeof(grid));
}

void zorv_automap_model::parse_block(const char *text, int length)
{
  clear_state();
  block_reader in(text, length);
  // The first character picks the slide. An empty block gives 0 here, which picks no slide.
  int slide = in.peek();
  if (!in.at_end())
    in.advance(1);
  int code = 0;
  // code stays 0 for an empty block, for a block that ends inside a section and for one with
  // nothing after section 3.
  if (!in.empty() && read_sections(&in, this))
    code = in.at_end() ? 0 : in.peek() - 64;
  effect = code;
  // Effect 1 counts up from 1 and effect 2 counts down from 9; animation_step ends both at 0.
  effect_step = code == 1 ? 1 : code == 2 ? 9 : 0;
  animating_flag = 1;
  // The new picture starts two cells away and slides back: with z 9, 'A' sets offset_y to 18 and
  // 'E' sets (-18, 18).
  int two = 2 * z;
  switch (slide)
  {
    case 'A': offset_y = two; break;
    case 'B': offset_x = -two; break;
    case 'C': offset_y = -two; break;
    case 'D': offset_x = two; break;
    case 'E': offset_x = -two; offset_y = two; break;
    case 'F': offset_x = -two; offset_y = -two; break;
    case 'G': offset_x = two; offset_y = -two; break;
    case 'H': offset_x = two; offset_y = two; break;
    default: break;
  }
}

void zorv_automap_model::queue_socket_data(const char *text, int length)
{
  // A null text or a negative length queues an empty block.
  if (!text || length < 0)
    length = 0;
  // One byte is kept for the terminating NUL.
  if (length > AUTOMAP_QUEUE_TEXT_SIZE - 1)
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("queue_socket_data() - automap too big, got len %d.\n", length);
    length = AUTOMAP_QUEUE_TEXT_SIZE - 1;
  }
  // Moving queue_first past the oldest block frees its slot, which then becomes the tail written
  // below.
  if (queue_count == AUTOMAP_QUEUE_MAX)
  {
    queue_first = (queue_first + 1) % AUTOMAP_QUEUE_MAX;
    queue_count--;
    dropped++;
  }
  automap_queue_entry *entry = &queue[(queue_first + queue_count) % AUTOMAP_QUEUE_MAX];
  if (length > 0)
    memcpy(entry->text, text, (size_t)length);
  entry->text[length] = 0;
  entry->length = length;
  queue_count++;
}

int zorv_automap_model::handle_socket_data(const char *text, int length)
{
  // A block that arrives mid-movement waits, so each picture finishes its slide or effect first.
  if (is_moving())
  {
    queue_socket_data(text, length);
    return 0;
  }
  parse_block(text, length);
  return 1;
}

void zorv_automap_model::empty_queue() { queue_first = queue_count = 0; }

// Moves the value toward zero by step without crossing it: 18 with step 3 gives 15, and both 2 and
// -2 give 0.
static int toward_zero(int value, int step)
{
  if (value > 0)
    return value > step ? value - step : 0;
  if (value < 0)
    return -value > step ? value + step : 0;
  return 0;
}

int zorv_automap_model::animation_step(int random_1_to_3)
{
  if (animating_flag != 1)
    return -1;
  // With z 9 and backlog 0 the step is 3 for every random value, so an 18-pixel slide takes six
  // steps. z 10 gives 4 only with random 3.
  int step = backlog_speed + (z + random_1_to_3 - 1) / 3;
  // Keeps the picture moving when z is tiny or a held backlog is negative.
  if (step <= 0)
    step = 1;
  offset_x = toward_zero(offset_x, step);
  offset_y = toward_zero(offset_y, step);
  // With backlog 0, effect 1 runs 1..9 and wraps to 0 at 10, and effect 2 runs from 9 down to 0:
  // nine steps each. A backlog skips steps.
  if (effect_step != 0)
  {
    if (effect == 1)
    {
      effect_step += backlog_speed > 1 ? backlog_speed : 1;
      if (effect_step > 9)
        effect_step = 0;
    }
    else if (effect == 2)
    {
      effect_step -= backlog_speed > 0 ? backlog_speed : 1;
      if (effect_step < 0)
        effect_step = 0;
    }
  }
  if (is_moving())
    return 0;
  if (!queue_count)
  {
    // Once the queue is empty, the backlog speed decays by one on each tick that ends the
    // animation.
    if (backlog_speed > 0)
      backlog_speed--;
    animating_flag = 0;
    return 0;
  }
  const automap_queue_entry &entry = queue[queue_first];
  queue_first = (queue_first + 1) % AUTOMAP_QUEUE_MAX;
  queue_count--;
  parse_block(entry.text, entry.length);
  // Two or more still waiting adds speed, up to 32; exactly one waiting slows down toward 1; none
  // waiting leaves the speed to the decay above.
  if (queue_count >= 2 && backlog_speed < AUTOMAP_BACKLOG_MAX)
    backlog_speed++;
  else if (queue_count == 1 && backlog_speed > 1)
    backlog_speed--;
  return 1;
}

int zorv_automap_model::walkfail(const char *text)
{
  int value;
  // Ignored while moving, and for text that is not an integer from 0 to 7.
  if (!text || is_moving() || !parse_integer(text, &value) || value < 0 || value > 7)
    return 0;
  static const int sx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
  static const int sy[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
  // The shake is two thirds of a cell: z 9 gives 6, so value 1 sets the offset (6, 0) and value 0
  // sets (0, -6).
  int t = 2 * z / 3;
  offset_x = sx[value] * t;
  offset_y = sy[value] * t;
  animating_flag = 1;
  return 1;
}
