#ifndef FOUNDATION_RGB_COLOR_H
#define FOUNDATION_RGB_COLOR_H

// A colour for every drawing operation; components 0..255.
struct rgb_color
{
  int r;
  int g;
  int b;
};

extern const rgb_color rgb_white;
extern const rgb_color rgb_light_grey;
extern const rgb_color rgb_grey;
extern const rgb_color rgb_dark_grey;
extern const rgb_color rgb_black;
extern const rgb_color rgb_magenta;
extern const rgb_color rgb_blue;
extern const rgb_color rgb_cyan;
extern const rgb_color rgb_green;
extern const rgb_color rgb_yellow;
extern const rgb_color rgb_red;

// Compass-like angle 0..360 of a position difference: (1, 0) is 0, (0, 1)
// is 90, (-1, 0) is 180, (0, -1) is 270. The int form rounds to degrees.
int zorv_direction_from_delta(int dx, int dy);
double zorv_angle_from_delta(double dx, double dy);

#endif
