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
  bool running() const { return flash_list != 0; }
  void clear();

  colorflash_record *flash_list;
};

// The colour from the first six characters of text as rrggbb; black (with
// a log line) when there are fewer than six or they are not hexadecimal.
rgb_color GetColorFromHexString(const char *text);

#endif
