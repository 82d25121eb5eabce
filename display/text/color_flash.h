#ifndef DISPLAY_TEXT_COLOR_FLASH_H
#define DISPLAY_TEXT_COLOR_FLASH_H

#include "rgb_color.h"

// One leg of a colour flash: blend towards r, g, b over duration steps.
struct colorflash_segment
{
  int r, g, b;
  int duration;
  int position;  // steps done, from 0
  colorflash_segment *next;
};

// One running flash: the colour its current segment starts from.
struct colorflash_record
{
  int r, g, b;
  colorflash_segment *first_segment;
  colorflash_record *next;
};

// What a game may ask of one control, however often it asks: a flash is a
// glow of a few seconds, so these leave any real one whole. At most
// COLORFLASH_MAX_RECORDS flashes run at once (a new one beyond them takes
// the place of the oldest), each of at most COLORFLASH_MAX_SEGMENTS
// segments and COLORFLASH_MAX_STEPS steps in all (half a minute of 20 ms ticks;
// the segment that reaches it is shortened and the rest dropped), so the
// animation always ends within half a minute of the last flash.
#define COLORFLASH_MAX_RECORDS 8
#define COLORFLASH_MAX_SEGMENTS 64
#define COLORFLASH_MAX_STEPS 1500

// Every colour flash running on one text control. The shown colour takes
// the largest value of every running flash per channel.
class zorv_color_flash
{
 public:
  zorv_color_flash() : flash_list(0) {}
  ~zorv_color_flash() { clear(); }
  zorv_color_flash(const zorv_color_flash &) = delete;
  zorv_color_flash &operator=(const zorv_color_flash &) = delete;

  // Reads "start end duration [colour duration]...": adds a record at the
  // head of the list and returns the number of steps it lasts (the sum of
  // duration + 1 over its segments), or 0 when the first duration is bad.
  int parse(const char *text);
  // One step of every flash: the colour to show, base when none is left.
  rgb_color step(const rgb_color &base);
  // How many of the next steps show the colour shown now (at most limit),
  // the list still running after each: the steps a sleeping tick may skip
  // and run later without anything on the screen coming late.
  int steps_unchanged(const rgb_color &base, const rgb_color &shown, int limit) const;
  bool running() const { return flash_list != 0; }
  void clear();
  // Flashes in the list.
  int count() const;

  colorflash_record *flash_list;
};

// The colour from the first six characters of text as rrggbb; black (with
// a log line) when there are fewer than six or they are not hexadecimal.
rgb_color GetColorFromHexString(const char *text);

#endif
