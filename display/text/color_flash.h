#ifndef DISPLAY_TEXT_COLOR_FLASH_H
#define DISPLAY_TEXT_COLOR_FLASH_H

#include <deque>
#include <vector>

#include "rgb_color.h"

// One leg of a colour flash: blend towards r, g, b over duration steps.
struct colorflash_segment
{
  int r, g, b;
  int duration;
  int position;  // steps done, from 0
};

// One running flash: the colour its current segment starts from, and the
// segments still to run (the current one first).
struct colorflash_record
{
  int r, g, b;
  std::deque<colorflash_segment> segments;
};

// A flash plays as the game sends it, however long its durations: a slow
// one costs a step only when its colour changes, as the tick dozes in
// between. What a game may ask of one control is bounded in memory and in
// work per step instead: at most COLORFLASH_MAX_RECORDS flashes run at
// once and at most COLORFLASH_MAX_SEGMENTS segments among them. Only a
// flood reaches either: a new flash then makes room by ending the oldest,
// and one longer than every segment there is room for keeps its first ones.
#define COLORFLASH_MAX_RECORDS 256
#define COLORFLASH_MAX_SEGMENTS 4096

// Every colour flash running on one text control. The shown colour takes
// the largest value of every running flash per channel.
class zorv_color_flash
{
 public:
  zorv_color_flash() = default;
  zorv_color_flash(const zorv_color_flash &) = delete;
  zorv_color_flash &operator=(const zorv_color_flash &) = delete;

  // Reads "start end duration [colour duration]...": adds a record at the
  // head of the list and returns the number of steps it lasts (the sum of
  // duration + 1 over its segments, at most INT_MAX), or 0 when the first
  // duration is bad.
  int parse(const char *text);
  // One step of every flash: the colour to show, base when none is left.
  rgb_color step(const rgb_color &base);
  // How many of the next steps show the colour shown now (at most limit),
  // the list still running after each: the steps a sleeping tick may skip
  // and run later without anything on the screen coming late.
  int steps_unchanged(const rgb_color &base, const rgb_color &shown, int limit) const;
  bool running() const { return !flashes.empty(); }
  void clear() { flashes.clear(); }
  // Flashes in the list, and their segments still to run.
  int count() const { return (int)flashes.size(); }
  int segments() const;
  // The flash parsed last, nullptr when none runs.
  colorflash_record *newest() { return flashes.empty() ? nullptr : &flashes.front(); }

 private:
  // The oldest flashes leave until a new one of one segment fits.
  void make_room();

  // The newest flash first.
  std::deque<colorflash_record> flashes;
};

// The colour from the first six characters of text as rrggbb; black (with
// a log line) when there are fewer than six or they are not hexadecimal.
rgb_color GetColorFromHexString(const char *text);

#endif
