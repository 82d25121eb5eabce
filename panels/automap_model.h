#ifndef PANELS_AUTOMAP_MODEL_H
#define PANELS_AUTOMAP_MODEL_H

#include <stddef.h>
#include <stdint.h>

#include "rgb_color.h"

// The 23 x 23 cell grid of one "map" block: rooms at odd/odd cells,
// boundaries between them, corners at even/even cells.
#define AUTOMAP_GRID 23
#define AUTOMAP_MIN_ZOOM 5
// The cell size is kept in the character record, whose range ends at 400.
#define AUTOMAP_MAX_ZOOM 399
#define AUTOMAP_QUEUE_TEXT_SIZE 4080
// Blocks that wait while a slide runs. Each block is a whole new map, so
// when the game sends them faster than they can be shown the oldest waiting
// one gives way to the newest: only the last few steps are animated.
#define AUTOMAP_QUEUE_MAX 8
// The extra animation speed while blocks wait never grows past this.
#define AUTOMAP_BACKLOG_MAX 32
#define AUTOMAP_SECTOR_COUNT 34

// Room flags (f1).
#define AUTOMAP_FLAG_STAR 1
#define AUTOMAP_FLAG_ROAD 2
#define AUTOMAP_FLAG_TRAIL 4
#define AUTOMAP_FLAG_UP 8
#define AUTOMAP_FLAG_DOWN 16

// The ten exits of the player's room, from the "dirs" tag; shared by the
// direction pad and the automap compass.
typedef int automap_exit_mask;
#define AUTOMAP_EXIT_NORTH 0x1
#define AUTOMAP_EXIT_NORTHEAST 0x2
#define AUTOMAP_EXIT_EAST 0x4
#define AUTOMAP_EXIT_SOUTHEAST 0x8
#define AUTOMAP_EXIT_SOUTH 0x10
#define AUTOMAP_EXIT_SOUTHWEST 0x20
#define AUTOMAP_EXIT_WEST 0x40
#define AUTOMAP_EXIT_NORTHWEST 0x80
#define AUTOMAP_EXIT_UP 0x100
#define AUTOMAP_EXIT_DOWN 0x200
#define AUTOMAP_EXIT_ALL 0x3FF

// f0 sector, f1 flags, f2 seed (0 = no room), f3 stored only; boundary and
// corner cells use f4 (corners: D1 in bits 0..5, D2 in bits 16..21).
struct automap_cell
{
  int32_t f[5];
};

struct automap_queue_entry
{
  char text[AUTOMAP_QUEUE_TEXT_SIZE];
  int length;
};

struct automap_sector_colors
{
  rgb_color base;
  rgb_color dark;
  rgb_color light;
};

// Base, dark and light colour of a sector; outside 1..34 a grey.
automap_sector_colors get_sector_colors(int sector);
// One step of the road wobble: r is rand() AND 15; returns the new
// state's lateral offset.
int road_walk_step(int *state, int r);

// A small stable generator for the texture dots, the road wobble and the
// staircases: the same seed always gives the same sequence (0..32767).
struct automap_rand
{
  uint32_t next;
  explicit automap_rand(uint32_t seed) : next(seed) {}
  int operator()()
  {
    next = next * 1103515245u + 12345u;
    return (int)((next / 65536u) % 32768u);
  }
};

// What the renderer keeps of the map: the grid, the offsets still to be
// animated away, the effect, the queue of waiting blocks. No drawing.
class zorv_automap_model
{
 public:
  zorv_automap_model();
  ~zorv_automap_model();
  zorv_automap_model(const zorv_automap_model &) = delete;
  zorv_automap_model &operator=(const zorv_automap_model &) = delete;

  automap_cell &cell(int c, int r) { return grid[r][c]; }
  const automap_cell &cell(int c, int r) const { return grid[r][c]; }
  // The room at (c, r) when it lies in the grid and has a seed, else nullptr.
  const automap_cell *room(int c, int r) const;
  int is_moving() const { return offset_x != 0 || offset_y != 0 || effect_step != 0; }

  // Parses a block: offsets, effect and grid first cleared; sets animating.
  void parse_block(const char *text, int length);
  // Copies the text (cut to 4079 characters) to the tail of the queue;
  // a full queue drops its oldest block first.
  void queue_socket_data(const char *text, int length);
  // Queues while moving, else parses; 1 when the block was parsed.
  int handle_socket_data(const char *text, int length);
  // One animation step with a random number 1..3: -1 when not animating,
  // 1 when a queued block was parsed (it must be rendered), else 0.
  int animation_step(int random_1_to_3);
  // The shake of a failed walk; 1 when it applies.
  int walkfail(const char *text);
  void clear_state();  // offsets, effect and grid
  void empty_queue();
  int queue_length() const { return queue_count; }
  // The block that waits longest, or nullptr.
  const automap_queue_entry *queue_front() const { return queue_count ? &queue[queue_first] : nullptr; }
  // Blocks dropped from a full queue so far.
  long queue_dropped() const { return dropped; }
  // z forced odd, never below 5 nor above the record's range.
  static int legal_zoom(int z);

  // The cell size in pixels; the renderer keeps it within range.
  int cell_size() const { return z; }
  void set_cell_size(int size) { z = size; }
  // The slide or shake offset still to be animated away.
  int dx() const { return offset_x; }
  int dy() const { return offset_y; }
  // The block's effect (1 grows, 2 shrinks) and its step, 0 when done.
  int effect_code() const { return effect; }
  int effect_counter() const { return effect_step; }
  // The extra speed of the steps while blocks wait.
  int backlog() const { return backlog_speed; }
  // Sets that speed as a long run of waiting blocks would have built it up.
  void hold_backlog(int speed) { backlog_speed = speed; }
  // 1 while the picture slides, shakes or runs an effect.
  int animating() const { return animating_flag; }
  // A fresh picture was drawn: its slide or effect runs from now on.
  void start_animating() { animating_flag = 1; }
  // Cleared and still: no animation, no extra speed.
  void settle()
  {
    animating_flag = 0;
    backlog_speed = 0;
  }
  // The exits the compass lights.
  automap_exit_mask exit_mask() const { return exits; }
  void set_exit_mask(automap_exit_mask mask) { exits = mask & AUTOMAP_EXIT_ALL; }

 private:
  automap_cell grid[AUTOMAP_GRID][AUTOMAP_GRID];
  int z;
  int offset_x;
  int offset_y;
  int effect;
  int effect_step;
  int backlog_speed;
  int animating_flag;
  automap_exit_mask exits;
  // A ring of waiting blocks: queue_count of them from queue_first on.
  automap_queue_entry queue[AUTOMAP_QUEUE_MAX];
  int queue_first;
  int queue_count;
  long dropped;
};

#endif
