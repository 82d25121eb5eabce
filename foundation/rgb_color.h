#ifndef FOUNDATION_RGB_COLOR_H
#define FOUNDATION_RGB_COLOR_H

// A colour passed to every drawing operation; each component 0 to 255.
struct rgb_color
{
  int r;
  int g;
  int b;
};

// The named colours, fixed before any code runs (constant-initialized).
inline constexpr rgb_color rgb_white = {255, 255, 255};
inline constexpr rgb_color rgb_light_grey = {192, 192, 192};
inline constexpr rgb_color rgb_grey = {128, 128, 128};
inline constexpr rgb_color rgb_dark_grey = {64, 64, 64};
inline constexpr rgb_color rgb_black = {0, 0, 0};
inline constexpr rgb_color rgb_magenta = {255, 0, 255};
inline constexpr rgb_color rgb_blue = {0, 0, 255};
inline constexpr rgb_color rgb_cyan = {0, 255, 255};
inline constexpr rgb_color rgb_green = {0, 255, 0};
inline constexpr rgb_color rgb_yellow = {255, 255, 0};
inline constexpr rgb_color rgb_red = {255, 0, 0};

// Compass-like angle 0..360 of a position difference: (1, 0) is 0, (0, 1)
// is 90, (-1, 0) is 180, (0, -1) is 270. The int form rounds to degrees.
int zorv_direction_from_delta(int dx, int dy);
double zorv_angle_from_delta(double dx, double dy);

#endif
