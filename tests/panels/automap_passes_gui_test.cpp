// The automap's corridor and road passes drawn on the real toolkit and read
// back pixel by pixel: each wall stub on its own side of the corner, the
// corner cases of the two diagonal codes, and roads and trails with the
// walls and diagonal codes that stop them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "automap_model.h"
#include "automap_passes.h"
#include "bitmap_probe.h"

namespace
{
const int z = 9, h = z / 2, q = z / 4;
const int side = AUTOMAP_GRID * z + 1;
const rgb_color light_brown = {131, 90, 34};
const rgb_color dark_brown = {92, 51, 23};
const rgb_color green = {0, 128, 0};
const rgb_color red = {192, 0, 0};

typedef std::set<std::pair<int, int>> pixel_set;

int centre(int index) { return index * z + h + 1; }

struct grid
{
  zorv_automap_model m;
  grid()
  {
    m.clear_state();
    m.set_cell_size(z);
  }
  void room(int c, int r, int flags = 0, int seed = 0)
  {
    m.cell(c, r).f[0] = 3;
    m.cell(c, r).f[1] = flags;
    m.cell(c, r).f[2] = seed ? seed : 100 + c * 23 + r;
  }
  void boundary(int c, int r, int code) { m.cell(c, r).f[4] = code; }
  void corner(int c, int r, int d1, int d2) { m.cell(c, r).f[4] = d1 | (d2 << 16); }
};

// Every pixel of that colour within the corner's reach (h + 1 around its
// centre): nothing of the neighbouring corners, two cells away, falls there.
pixel_set near_corner(const zorv_bitmap &map, int c, int r, const rgb_color &color)
{
  pixel_set found;
  for (auto &p : pixels_of(map, color))
    if (abs(p.first - centre(c)) <= h + 1 && abs(p.second - centre(r)) <= h + 1)
      found.insert(p);
  return found;
}

void add_line(pixel_set *s, int x1, int y1, int x2, int y2)
{
  for (int x = x1; x <= x2; x++)
    for (int y = y1; y <= y2; y++)
      s->insert({x, y});
}

enum stub_side
{
  stub_above,
  stub_below,
  stub_left,
  stub_right
};

// The three lines of one wall stub at corner (c, r), worked out here from
// the corner's centre: each runs from the centre towards its wall.
pixel_set stub(int c, int r, stub_side where)
{
  int cx = centre(c), cy = centre(r);
  pixel_set s;
  switch (where)
  {
    case stub_above:
      add_line(&s, cx - 1, r * z + 1, cx - 1, cy);
      add_line(&s, cx, r * z, cx, cy + 1);
      add_line(&s, cx + 1, r * z + 1, cx + 1, cy);
      break;
    case stub_below:
      add_line(&s, cx - 1, cy, cx - 1, cy + h);
      add_line(&s, cx, cy - 1, cx, cy + h + 1);
      add_line(&s, cx + 1, cy, cx + 1, cy + h);
      break;
    case stub_left:
      add_line(&s, cx - h, cy - 1, cx, cy - 1);
      add_line(&s, cx - h - 1, cy, cx + 1, cy);
      add_line(&s, cx - h, cy + 1, cx, cy + 1);
      break;
    case stub_right:
      add_line(&s, cx, cy - 1, cx + h, cy - 1);
      add_line(&s, cx - 1, cy, cx + h + 1, cy);
      add_line(&s, cx, cy + 1, cx + h, cy + 1);
      break;
  }
  return s;
}

std::string describe(const pixel_set &s)
{
  std::string out;
  for (auto &p : s)
    out += "(" + std::to_string(p.first) + "," + std::to_string(p.second) + ")";
  return out;
}

void corridors(const grid &g, zorv_bitmap &map)
{
  map.Clear(rgb_black);
  draw_corridors(map, g.m);
}

void roads(const grid &g, zorv_bitmap &map)
{
  map.Clear(rgb_black);
  draw_roads(map, g.m);
}

bool brown_between(const zorv_bitmap &map, int x0, int y0, int x1, int y1)
{
  for (const rgb_color &c : {light_brown, dark_brown})
    for (auto &p : pixels_of(map, c))
      if (p.first >= x0 && p.first <= x1 && p.second >= y0 && p.second <= y1)
        return true;
  return false;
}
}  // namespace

// A corner where no passage applies draws one stub for each wall around it,
// on that wall's side and nowhere else.
TEST(AutomapPasses, EachWallStubLiesOnItsWallsSide)
{
  struct
  {
    const char *name;
    int bc, br;  // the wall's boundary cell, seen from corner (10, 10)
    stub_side where;
  } walls[] = {
      {"above", 10, 9, stub_above},
      {"below", 10, 11, stub_below},
      {"left", 9, 10, stub_left},
      {"right", 11, 10, stub_right},
  };
  zorv_bitmap map(side, side);
  for (auto &w : walls)
  {
    SCOPED_TRACE(w.name);
    grid g;
    g.boundary(w.bc, w.br, 4);
    corridors(g, map);
    pixel_set want = stub(10, 10, w.where);
    pixel_set got = near_corner(map, 10, 10, rgb_white);
    EXPECT_EQ(want, got) << "want " << describe(want) << "\ngot  " << describe(got);
  }
  // Two walls, two stubs: the corner of an L.
  grid g;
  g.boundary(10, 9, 4);
  g.boundary(11, 10, 2);
  corridors(g, map);
  pixel_set want = stub(10, 10, stub_above);
  pixel_set right = stub(10, 10, stub_right);
  want.insert(right.begin(), right.end());
  EXPECT_EQ(want, near_corner(map, 10, 10, rgb_white));
}

TEST(AutomapPasses, CornerDiagonalCases)
{
  zorv_bitmap map(side, side);
  int cx = centre(10), cy = centre(10);
  {
    SCOPED_TRACE("both codes 4 between four walls and four rooms: only the stubs");
    grid g;
    g.room(9, 9), g.room(11, 9), g.room(9, 11), g.room(11, 11);
    g.corner(10, 10, 4, 4);
    g.boundary(10, 9, 4), g.boundary(10, 11, 4), g.boundary(9, 10, 4), g.boundary(11, 10, 4);
    corridors(g, map);
    pixel_set want;
    for (stub_side s : {stub_above, stub_below, stub_left, stub_right})
    {
      pixel_set one = stub(10, 10, s);
      want.insert(one.begin(), one.end());
    }
    EXPECT_EQ(want, near_corner(map, 10, 10, rgb_white));
    for (int y = cy - h - 1; y <= cy + h + 1; y++)
      for (int x = cx - h - 1; x <= cx + h + 1; x++)
        if (!want.count({x, y}))
        {
          EXPECT_EQ(opaque(rgb_black), pixel_at(map, x, y)) << x << "," << y;
        }
  }
  {
    SCOPED_TRACE("a green door code among four rooms without walls: nothing at all");
    grid g;
    g.room(9, 9), g.room(11, 9), g.room(9, 11), g.room(11, 11);
    g.corner(10, 10, 2, 0);
    corridors(g, map);
    for (int y = cy - h - 1; y <= cy + h + 1; y++)
      for (int x = cx - h - 1; x <= cx + h + 1; x++)
        EXPECT_EQ(opaque(rgb_black), pixel_at(map, x, y)) << x << "," << y;
  }
  // A passage between TL and BR alone: both its sides, and the door mark
  // its code asks for across the middle.
  struct
  {
    int d1;
    const rgb_color *mark;
  } doors[] = {{0, nullptr}, {2, &green}, {3, &red}};
  for (auto &d : doors)
  {
    SCOPED_TRACE("north-west to south-east, code " + std::to_string(d.d1));
    grid g;
    g.room(9, 9), g.room(11, 11);
    g.corner(10, 10, d.d1, 0);
    corridors(g, map);
    EXPECT_EQ(opaque(rgb_white), pixel_at(map, cx, cy - h));  // upper-right side
    EXPECT_EQ(opaque(rgb_white), pixel_at(map, cx - h, cy));  // lower-left side
    EXPECT_EQ(opaque(rgb_black), pixel_at(map, cx, cy - h - 1));  // no stubs
    for (const rgb_color *c : {&green, &red})
      EXPECT_EQ(c == d.mark, !near_corner(map, 10, 10, *c).empty());
    if (d.mark)
    {
      EXPECT_EQ(opaque(*d.mark), pixel_at(map, cx + q - 1, cy - q + 1));
    }
  }
  {
    SCOPED_TRACE("one side open (TR present, no walls): one side drawn and no door mark");
    grid g;
    g.room(9, 9), g.room(11, 11), g.room(11, 9);
    g.corner(10, 10, 2, 4);
    corridors(g, map);
    EXPECT_FALSE(opaque(rgb_white) == pixel_at(map, cx + 2, cy - h - 1));  // no upper-right side
    EXPECT_EQ(opaque(rgb_white), pixel_at(map, cx - h - 1, cy + 2));  // the lower-left side
    EXPECT_TRUE(near_corner(map, 10, 10, green).empty());
  }
  {
    SCOPED_TRACE("D1 4 closes only its own diagonal: the north-east to south-west one is drawn");
    grid g;
    g.room(11, 9), g.room(9, 11);
    g.corner(10, 10, 4, 3);
    corridors(g, map);
    EXPECT_EQ(opaque(rgb_white), pixel_at(map, cx - h, cy));  // upper-left side
    EXPECT_EQ(opaque(rgb_white), pixel_at(map, cx + h, cy));  // lower-right side
    EXPECT_EQ(opaque(red), pixel_at(map, cx - q + 1, cy - q + 1));
    g.corner(10, 10, 0, 4);
    g.boundary(10, 9, 4);
    corridors(g, map);
    // D2 4 with no TL or BR: neither passage, so the wall's stub.
    EXPECT_EQ(stub(10, 10, stub_above), near_corner(map, 10, 10, rgb_white));
  }
}

TEST(AutomapPasses, RoadsAndTrailsJoinFlaggedRoomsUnlessAWallStandsBetween)
{
  zorv_bitmap map(side, side);
  const int road = AUTOMAP_FLAG_ROAD, trail = AUTOMAP_FLAG_TRAIL;
  struct
  {
    int code;
    bool joined;
  } codes[] = {{0, true}, {2, true}, {3, true}, {4, false}};
  for (auto &k : codes)
  {
    SCOPED_TRACE("boundary code " + std::to_string(k.code));
    // Left-right across the vertical boundary (10, 11) ...
    grid across;
    across.room(9, 11, road), across.room(11, 11, road);
    across.boundary(10, 11, k.code);
    roads(across, map);
    EXPECT_EQ(k.joined, brown_between(map, 0, 0, side, side));
    // ... and up-down across the horizontal boundary (11, 10).
    grid up_down;
    up_down.room(11, 9, road), up_down.room(11, 11, road);
    up_down.boundary(11, 10, k.code);
    roads(up_down, map);
    EXPECT_EQ(k.joined, brown_between(map, 0, 0, side, side));
  }

  // Both rooms a road: a road with light edges; a road meeting a trail, or
  // two trails: a trail, dark only; a room without either flag: nothing.
  struct
  {
    int left, right;
    bool light, dark;
  } kinds[] = {
      {road, road, true, true},           {road, trail, false, true},         {trail, trail, false, true},
      {road | trail, trail, false, true}, {road, AUTOMAP_FLAG_STAR, false, false}, {0, 0, false, false},
  };
  for (auto &k : kinds)
  {
    SCOPED_TRACE("flags " + std::to_string(k.left) + " and " + std::to_string(k.right));
    grid g;
    g.room(9, 11, k.left), g.room(11, 11, k.right);
    roads(g, map);
    EXPECT_EQ(k.light, !pixels_of(map, light_brown).empty());
    EXPECT_EQ(k.dark, !pixels_of(map, dark_brown).empty());
  }
}

TEST(AutomapPasses, RoadEndsAreFixedWhateverTheWobble)
{
  zorv_bitmap map(side, side);
  const int road = AUTOMAP_FLAG_ROAD;
  {
    SCOPED_TRACE("left-right");
    grid g;
    g.room(9, 11, road), g.room(11, 11, road);
    roads(g, map);
    int xc = centre(10), yc = centre(11);
    EXPECT_EQ(opaque(dark_brown), pixel_at(map, xc - z - 1, yc));
    EXPECT_EQ(opaque(dark_brown), pixel_at(map, xc + z, yc));
    EXPECT_EQ(opaque(dark_brown), pixel_at(map, xc + z + 1, yc));
    EXPECT_EQ(opaque(light_brown), pixel_at(map, xc + z, yc - 1));
    EXPECT_EQ(opaque(light_brown), pixel_at(map, xc + z, yc + 1));
  }
  {
    SCOPED_TRACE("up-down: nothing before the first row");
    grid g;
    g.room(11, 9, road), g.room(11, 11, road);
    roads(g, map);
    int xc = centre(11), yc = centre(10);
    EXPECT_EQ(opaque(rgb_black), pixel_at(map, xc, yc - z - 1));
    EXPECT_EQ(opaque(dark_brown), pixel_at(map, xc, yc + z));
    EXPECT_EQ(opaque(dark_brown), pixel_at(map, xc, yc + z + 1));
    EXPECT_EQ(opaque(light_brown), pixel_at(map, xc - 1, yc + z));
    EXPECT_EQ(opaque(light_brown), pixel_at(map, xc + 1, yc + z));
  }
  // The same grid always gives the same picture.
  grid g;
  g.room(9, 11, AUTOMAP_FLAG_TRAIL, 77), g.room(11, 11, AUTOMAP_FLAG_TRAIL, 5);
  roads(g, map);
  pixel_set first = pixels_of(map, dark_brown);
  roads(g, map);
  EXPECT_EQ(first, pixels_of(map, dark_brown));
  EXPECT_FALSE(first.empty());
}

// D1 gates the north-east to south-west road and D2 the other diagonal:
// the reverse of the corridors.
TEST(AutomapPasses, DiagonalRoadsAreGatedByTheOppositeCode)
{
  zorv_bitmap map(side, side);
  const int road = AUTOMAP_FLAG_ROAD;
  int xc = centre(10), yc = centre(10);
  struct
  {
    const char *name;
    int c1, r1, c2, r2;  // the two rooms
    int d1, d2;
    bool drawn;
  } cases[] = {
      {"TR-BL open", 11, 9, 9, 11, 0, 0, true},   {"TR-BL under D1 4", 11, 9, 9, 11, 4, 0, false},
      {"TR-BL under D2 4", 11, 9, 9, 11, 0, 4, true}, {"TL-BR open", 9, 9, 11, 11, 0, 0, true},
      {"TL-BR under D2 4", 9, 9, 11, 11, 0, 4, false}, {"TL-BR under D1 4", 9, 9, 11, 11, 4, 0, true},
  };
  for (auto &k : cases)
  {
    SCOPED_TRACE(k.name);
    grid g;
    g.room(k.c1, k.r1, road), g.room(k.c2, k.r2, road);
    g.corner(10, 10, k.d1, k.d2);
    roads(g, map);
    EXPECT_EQ(k.drawn, brown_between(map, 0, 0, side, side));
    if (!k.drawn)
      continue;
    bool rising = k.c1 == 11;
    if (rising)
    {
      EXPECT_EQ(opaque(light_brown), pixel_at(map, xc - z - 1, yc + z));
      EXPECT_EQ(opaque(dark_brown), pixel_at(map, xc + z, yc - z));
    }
    else
    {
      EXPECT_EQ(opaque(light_brown), pixel_at(map, xc + z + 1, yc + z));
      EXPECT_EQ(opaque(dark_brown), pixel_at(map, xc - z, yc - z));
    }
  }
}
