/*
 * Paints the automap model into a bitmap in fixed layers, each pass looping over one kind of grid
 * cell. The passes look for rooms at odd column and row. Cells with both indices even are corners,
 * where diagonal passages and wall stubs meet. Mixed cells are the seams between two rooms. Each
 * cell is z pixels wide, z being the model's cell size. Random detail comes from automap_rand
 * seeded from the rooms' f[2] values, so rendering the same grid again gives the same picture.
 * render_map is the entry: it clears to black and runs the passes in order, each later pass
 * painting over the earlier ones.
 */
#include "automap_passes.h"

#include <math.h>

#include "automap_model.h"
#include "zorv_bitmap.h"

namespace
{
const rgb_color door_green = {0, 128, 0};
const rgb_color door_red = {192, 0, 0};
const rgb_color road_light = {131, 90, 34};
const rgb_color road_dark = {92, 51, 23};

// Base colour of a room's sector, or black for no room, so a gradient toward a missing room fades
// to black.
rgb_color base_of(const automap_cell *room) { return room ? get_sector_colors(room->f[0]).base : rgb_black; }

// Pixel centre of grid index at cell size z; with z = 9, index 11 gives 99 + 4 + 1 = 104, the
// middle of a 208-pixel map.
int center(int index, int z) { return index * z + z / 2 + 1; }

// Outside the grid counts as no wall, so callers may probe one cell past any edge.
int is_wall(const zorv_automap_model &m, int c, int r)
{
  if (c < 0 || c >= AUTOMAP_GRID || r < 0 || r >= AUTOMAP_GRID)
    return 0;
  return m.cell(c, r).f[4] != 0;
}

// corner_d1 and corner_d2 take two 6-bit values from f[4]: bits 0 to 5 and bits 16 to 21.
int corner_d1(const zorv_automap_model &m, int c, int r) { return m.cell(c, r).f[4] & 63; }
int corner_d2(const zorv_automap_model &m, int c, int r) { return (m.cell(c, r).f[4] >> 16) & 63; }

// Bilinear step between four corner values: i picks a row at 1/4, 2/4 or 3/4 of the way from top
// to bottom, and j picks a column the same way. Each difference is divided by 4 before scaling,
// truncating toward zero; tl = 0, bl = 100 gives left = 25, 50, 75 for i = 0, 1, 2. The & 255
// keeps the result in a byte.
int blend_channel(int tl, int tr, int bl, int br, int i, int j)
{
  int left = tl + (i + 1) * ((bl - tl) / 4);
  int right = tr + (i + 1) * ((br - tr) / 4);
  return (left + (j + 1) * ((right - left) / 4)) & 255;
}

// Fills the 3 by 3 pixels at a corner cell's centre with a blend of the four diagonal rooms'
// colours, missing rooms counting as black; with no room around, the corner is left alone.
void blend_corner(zorv_bitmap &map, const zorv_automap_model &m, int c, int r)
{
  const automap_cell *tl = m.room(c - 1, r - 1), *tr = m.room(c + 1, r - 1);
  const automap_cell *bl = m.room(c - 1, r + 1), *br = m.room(c + 1, r + 1);
  if (!tl && !tr && !bl && !br)
    return;
  rgb_color a = base_of(tl), b = base_of(tr), d = base_of(bl), e = base_of(br);
  int z = m.cell_size(), h = z / 2;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      map.SetPixel(c * z + h + j, r * z + h + i, blend_channel(a.r, b.r, d.r, e.r, i, j),
                   blend_channel(a.g, b.g, d.g, e.g, i, j), blend_channel(a.b, b.b, d.b, e.b, i, j));
}

// Speckles a room with n/32 random pixels of its light colour, then as many of its dark colour
// over them, n being the square of side = 2z - 3. The generator is seeded from the room's f[2], so
// the speckle repeats at every render. At z = 3, n = 9 is too few and the room stays plain; at z =
// 5, n = 49 gives one pixel per pass.
void texture_room(zorv_bitmap &map, const zorv_automap_model &m, int c, int r)
{
  const automap_cell *room = m.room(c, r);
  int z = m.cell_size(), h = z / 2, side = 2 * z - 3;
  long long n = (long long)side * side;
  if (!room || n <= 32)
    return;
  automap_sector_colors colors = get_sector_colors(room->f[0]);
  automap_rand rnd((uint32_t)room->f[2]);
  int x0 = c * z - h + 2, y0 = r * z - h + 2;
  for (int pass = 0; pass < 2; pass++)
    for (long long k = 0; k < n / 32; k++)
    {
      // (rnd() & 32767) * side / 32768 lies in 0..side-1, so every speckle lands between x0 and x0
      // + side - 1, inside the room's filled rectangle.
      int x = x0 + (int)((long long)(rnd() & 32767) * side / 32768);
      int y = y0 + (int)((long long)(rnd() & 32767) * side / 32768);
      map.SetPixel(x, y, pass == 0 ? colors.light : colors.dark);
    }
}

// The two sides of a diagonal passage and its door mark. nwse: the
// north-west to south-east passage (TL-BR), else north-east to south-west.
struct corner_info
{
  // Corner centre in pixels, then half and quarter of the cell size.
  int cx, cy, h, q;
  // The four diagonal rooms, null where absent.
  const automap_cell *tl, *tr, *bl, *br;
  // Nonzero where the neighbouring cell on that side is a wall by is_wall.
  int above, below, left, right;
};

// Draws the TL-BR passage as two sides. A side gets a white triple-line edge and gradient fill,
// shading from TL's colour toward BR's. It does so when the room at its corner is missing, or when
// walls stand on both of its neighbouring cells; upper faces TR, lower faces BL. Only when both
// sides are drawn does a d1 of 2 or 3 add a two-pixel door mark across the passage, green or red.
void nwse_passage(zorv_bitmap &map, const corner_info &k, int d1)
{
  int cx = k.cx, cy = k.cy, h = k.h, q = k.q;
  rgb_color from = base_of(k.tl), to = base_of(k.br);
  int upper = !k.tr || (k.above && k.right);
  int lower = !k.bl || (k.below && k.left);
  if (upper)
  {
    map.DrawLine(cx, cy - h, cx + h, cy, rgb_white);
    map.DrawLine(cx + 1, cy - h, cx + h, cy - 1, rgb_white);
    map.DrawLine(cx + 2, cy - h, cx + h, cy - 2, rgb_white);
    map.DrawLine(cx + 2, cy - h - 1, cx + h + 1, cy - 2, rgb_white);
    for (int y = cy - h; y <= cy - 1; y++)
      map.DrawGradientLine(cx - 1, y, cx + h - (y - cy + h), cy + 1, from, to);
  }
  if (lower)
  {
    map.DrawLine(cx - h, cy, cx, cy + h, rgb_white);
    map.DrawLine(cx - h, cy + 1, cx - 1, cy + h, rgb_white);
    map.DrawLine(cx - h, cy + 2, cx - 2, cy + h, rgb_white);
    map.DrawLine(cx - h - 1, cy + 2, cx - 2, cy + h + 1, rgb_white);
    for (int x = cx - h; x <= cx - 1; x++)
      map.DrawGradientLine(x, cy - 1, cx + 1, cy + h - (x - cx + h), from, to);
  }
  if (upper && lower && (d1 == 2 || d1 == 3))
  {
    const rgb_color &mark = d1 == 2 ? door_green : door_red;
    map.DrawLine(cx + q - 1, cy - q + 1, cx - q + 1, cy + q - 1, mark);
    map.DrawLine(cx + q, cy - q + 1, cx - q + 1, cy + q, mark);
  }
}

// Mirror of nwse_passage for the TR-BL passage: its sides test the TL and BR rooms, it shades from
// BL's colour toward TR's, and d2 picks its door mark.
void nesw_passage(zorv_bitmap &map, const corner_info &k, int d2)
{
  int cx = k.cx, cy = k.cy, h = k.h, q = k.q;
  rgb_color from = base_of(k.bl), to = base_of(k.tr);
  int upper = !k.tl || (k.above && k.left);
  int lower = !k.br || (k.below && k.right);
  if (upper)
  {
    map.DrawLine(cx - h, cy, cx, cy - h, rgb_white);
    map.DrawLine(cx - h, cy - 1, cx - 1, cy - h, rgb_white);
    map.DrawLine(cx - h, cy - 2, cx - 2, cy - h, rgb_white);
    map.DrawLine(cx - h - 1, cy - 2, cx - 2, cy - h - 1, rgb_white);
    for (int x = cx - h; x <= cx - 1; x++)
      map.DrawGradientLine(x, cy + 1, cx + 1, x + cy - cx, from, to);
  }
  if (lower)
  {
    map.DrawLine(cx, cy + h, cx + h, cy, rgb_white);
    map.DrawLine(cx + 1, cy + h, cx + h, cy + 1, rgb_white);
    map.DrawLine(cx + 2, cy + h, cx + h, cy + 2, rgb_white);
    map.DrawLine(cx + 2, cy + h + 1, cx + h + 1, cy + 2, rgb_white);
    for (int x = cx + h; x >= cx + 1; x--)
      map.DrawGradientLine(cx - 1, cy + x - cx, x, cy - 1, from, to);
  }
  if (upper && lower && (d2 == 2 || d2 == 3))
  {
    const rgb_color &mark = d2 == 2 ? door_green : door_red;
    map.DrawLine(cx - q + 1, cy - q + 1, cx + q - 1, cy + q - 1, mark);
    map.DrawLine(cx - q + 1, cy - q, cx + q, cy + q - 1, mark);
  }
}

// Draws a three-pixel-wide white stub from the corner centre toward each neighbouring wall cell,
// so walls meeting at a corner join up; the grid-edge tests keep stubs off the map border.
void wall_stubs(zorv_bitmap &map, const corner_info &k, int c, int r, int z)
{
  int cx = k.cx, cy = k.cy, h = k.h;
  if (k.above && r > 0)
  {
    map.DrawLine(cx - 1, r * z + 1, cx - 1, cy, rgb_white);
    map.DrawLine(cx, r * z, cx, cy + 1, rgb_white);
    map.DrawLine(cx + 1, r * z + 1, cx + 1, cy, rgb_white);
  }
  if (k.below && r < AUTOMAP_GRID - 1)
  {
    map.DrawLine(cx - 1, cy, cx - 1, cy + h, rgb_white);
    map.DrawLine(cx, cy - 1, cx, cy + h + 1, rgb_white);
    map.DrawLine(cx + 1, cy, cx + 1, cy + h, rgb_white);
  }
  if (k.left && c > 0)
  {
    map.DrawLine(cx - h, cy - 1, cx, cy - 1, rgb_white);
    map.DrawLine(cx - h - 1, cy, cx + 1, cy, rgb_white);
    map.DrawLine(cx - h, cy + 1, cx, cy + 1, rgb_white);
  }
  if (k.right && c < AUTOMAP_GRID - 1)
  {
    map.DrawLine(cx, cy - 1, cx + h, cy - 1, rgb_white);
    map.DrawLine(cx - 1, cy, cx + h + 1, cy, rgb_white);
    map.DrawLine(cx, cy + 1, cx + h, cy + 1, rgb_white);
  }
}

// A passage is drawn only if its value is not 4 and at least one of its end rooms exists; both
// passages can cross at one corner, and a corner with neither gets wall stubs instead.
void corridor_corner(zorv_bitmap &map, const zorv_automap_model &m, int c, int r)
{
  int z = m.cell_size();
  corner_info k = {center(c, z), center(r, z), z / 2, z / 4,
                   m.room(c - 1, r - 1), m.room(c + 1, r - 1), m.room(c - 1, r + 1), m.room(c + 1, r + 1),
                   is_wall(m, c, r - 1), is_wall(m, c, r + 1), is_wall(m, c - 1, r), is_wall(m, c + 1, r)};
  int d1 = corner_d1(m, c, r), d2 = corner_d2(m, c, r);
  int nwse = d1 != 4 && (k.tl || k.br);
  int nesw = d2 != 4 && (k.tr || k.bl);
  if (nwse)
    nwse_passage(map, k, d1);
  if (nesw)
    nesw_passage(map, k, d2);
  if (!nwse && !nesw)
    wall_stubs(map, k, c, r, z);
}

// A left-right (across) or up-down join drawn along its main axis.
void straight_join(zorv_bitmap &map, int xc, int yc, int z, int road, automap_rand &rnd, int vertical)
{
  // Pixel (a, b) along the join: a on the main axis, b across it.
  auto put = [&](int a, int b, const rgb_color &color) {
    if (vertical)
      map.SetPixel(b, a, color);
    else
      map.SetPixel(a, b, color);
  };
  // main_c and cross_c are the join's centre along and across its axis; put swaps them back for a
  // vertical join.
  int main_c = vertical ? yc : xc, cross_c = vertical ? xc : yc;
  // road_walk_step moves w using state and four random bits; the track sits at cross_c + 1 - w, so
  // w = 1 keeps it on the centre line.
  int state = 3, w = 1;
  if (road && !vertical)
    put(main_c - z - 1, cross_c, road_dark);
  // The walk covers 2z positions, from main_c - z to main_c + z - 1; z = 9 gives 18.
  for (int a = main_c - z; a <= main_c + z - 1; a++)
  {
    if (road)
    {
      // A road is three pixels across, dark between two light ones.
      int b = cross_c + 1 - w;
      put(a, b - 1, road_light);
      put(a, b + 1, road_light);
      put(a, b, road_dark);
    }
    else
    {
      // A trail is one dark pixel, pinned to the centre line for its first two and last two
      // positions so it meets the rooms straight; a draw with its 0xF0 bits clear leaves a gap.
      int edge = a < main_c - z + 2 || a > main_c + z - 3;
      int b = edge ? cross_c : cross_c + 1 - w;
      if (rnd() & 0xF0)
        put(a, b, road_dark);
    }
    // A trail draws two numbers per step and a road one, so the same seed walks differently for
    // the two.
    w = road_walk_step(&state, rnd() & 15);
  }
  // Caps on the far end of a road.
  if (road)
  {
    put(main_c + z, cross_c - 1, road_light);
    put(main_c + z, cross_c + 1, road_light);
    put(main_c + z, cross_c, road_dark);
    put(main_c + z + 1, cross_c, road_dark);
  }
}

// Two rooms join when both exist and both have a bit of mask 6 set in f[1]; the join is a road
// only when both carry AUTOMAP_FLAG_ROAD, else a trail. On 0, *road is left untouched.
int joined(const automap_cell *a, const automap_cell *b, int *road)
{
  if (!a || !b || !(a->f[1] & 6) || !(b->f[1] & 6))
    return 0;
  *road = (a->f[1] & AUTOMAP_FLAG_ROAD) && (b->f[1] & AUTOMAP_FLAG_ROAD);
  return 1;
}

// Diagonal staircase: TR-BL (rising) or TL-BR (falling).
void diagonal_join(zorv_bitmap &map, int xc, int yc, int z, int road, automap_rand &rnd, int rising)
{
  // Walks 2z diagonal steps; at each step the random bit places one pixel beside or below the
  // path, plus the pixel diagonal to it, giving a two-pixel-thick ragged line. A road first gets
  // two light lines along both sides.
  if (rising)
  {
    if (road)
    {
      map.DrawLine(xc - z - 1, yc + z, xc + z, yc - z - 1, road_light);
      map.DrawLine(xc - z, yc + z + 1, xc + z + 1, yc - z, road_light);
    }
    for (int k = 0; k <= 2 * z - 1; k++)
    {
      int x = xc - z + 1 + k, y = yc + z - 1 - k;
      if (rnd() & 1)
        map.SetPixel(x - 1, y, road_dark);
      else
        map.SetPixel(x, y + 1, road_dark);
      map.SetPixel(x - 1, y + 1, road_dark);
    }
    map.SetPixel(xc + z, yc - z, road_dark);
    return;
  }
  // The falling case mirrors the rising one in x.
  if (road)
  {
    map.DrawLine(xc + z + 1, yc + z, xc - z, yc - z - 1, road_light);
    map.DrawLine(xc + z, yc + z + 1, xc - z - 1, yc - z, road_light);
  }
  for (int k = 0; k <= 2 * z - 1; k++)
  {
    int x = xc + z - 1 - k, y = yc + z - 1 - k;
    if (rnd() & 1)
      map.SetPixel(x + 1, y, road_dark);
    else
      map.SetPixel(x, y + 1, road_dark);
    map.SetPixel(x + 1, y + 1, road_dark);
  }
  map.SetPixel(xc - z, yc - z, road_dark);
}

// Seed for a join from its two rooms' f[2]. twice doubles the first one (mod 2^32) before the XOR,
// so values 5 and 3 give 6 with twice = 0 and 10 ^ 3 = 9 with twice = 1.
uint32_t seed_of(const automap_cell *a, int twice, const automap_cell *b)
{
  uint32_t first = (uint32_t)a->f[2];
  return (twice ? first * 2u : first) ^ (uint32_t)b->f[2];
}

void star(zorv_bitmap &map, int xc, int yc, int radius)
{
  // Each angle is 135 degrees past the one before and the last repeats the first, so the eight
  // lines close an eight-pointed star; angle 0 points up, since y subtracts radius * cos.
  static const int angles[9] = {0, 135, 270, 45, 180, 315, 90, 225, 0};
  int px = 0, py = 0;
  for (int i = 0; i < 9; i++)
  {
    double a = angles[i] * M_PI / 180.0;
    int x = xc - (int)(radius * sin(a)), y = yc - (int)(radius * cos(a));
    if (i > 0)
      map.DrawLine(px, py, x, y, rgb_black);
    px = x;
    py = y;
  }
}

// An up (dir -1) or down (dir 1) arrow head at the room's top or bottom.
void stair_mark(zorv_bitmap &map, int xc, int yc, int radius, int t, int dir)
{
  // The tip sits radius pixels above (dir -1) or below the centre; each arm is drawn twice, the
  // second one pixel further in. With z = 9, radius is 7 and t is 3, so an up mark has its tip at
  // yc - 7 and its arm ends at xc ± 3, yc - 4.
  int ty = yc + dir * radius;
  map.DrawLine(xc, ty, xc - t, ty - dir * t, rgb_black);
  map.DrawLine(xc, ty, xc + t, ty - dir * t, rgb_black);
  map.DrawLine(xc, ty - dir, xc - t, ty - dir * (t + 1), rgb_black);
  map.DrawLine(xc, ty - dir, xc + t, ty - dir * (t + 1), rgb_black);
}
}  // namespace

// Paints room fills, then the seams between rooms, then corner blends, then speckles, each layer
// lying over the last.
void draw_rooms(zorv_bitmap &map, const zorv_automap_model &m)
{
  int z = m.cell_size(), h = z / 2;
  for (int r = 1; r < AUTOMAP_GRID; r += 2)
    for (int c = 1; c < AUTOMAP_GRID; c += 2)
      if (const automap_cell *room = m.room(c, r))
        map.DrawFilledRectangle(c * z + 1 - h, r * z + 1 - h, c * z + 2 * z - h, r * z + 2 * z - h,
                                get_sector_colors(room->f[0]).base);
  // Three-pixel strips over the seam between vertical neighbours, shaded from the upper room's
  // colour to the lower's; a missing side shades from black, and with both missing nothing is
  // drawn.
  for (int r = 2; r <= 20; r += 2)
    for (int c = 1; c <= 21; c += 2)
    {
      const automap_cell *up = m.room(c, r - 1), *down = m.room(c, r + 1);
      if (up || down)
        map.DrawYGradientRectangle(c * z + h + 3 - z, r * z + h, c * z + h + z - 1, r * z + h + 2, base_of(up),
                                   base_of(down));
    }
  // The same across the seam between horizontal neighbours.
  for (int r = 1; r <= 21; r += 2)
    for (int c = 2; c <= 20; c += 2)
    {
      const automap_cell *left = m.room(c - 1, r), *right = m.room(c + 1, r);
      if (left || right)
        map.DrawXGradientRectangle(c * z + h, r * z + h + 3 - z, c * z + h + 2, r * z + h + z - 1, base_of(left),
                                   base_of(right));
    }
  for (int r = 0; r <= 20; r += 2)
    for (int c = 2; c <= 20; c += 2)
      blend_corner(map, m, c, r);
  for (int r = 1; r < AUTOMAP_GRID; r += 2)
    for (int c = 1; c < AUTOMAP_GRID; c += 2)
      texture_room(map, m, c, r);
}

// Runs corridor_corner on every corner cell.
void draw_corridors(zorv_bitmap &map, const zorv_automap_model &m)
{
  for (int r = 0; r < AUTOMAP_GRID; r += 2)
    for (int c = 0; c < AUTOMAP_GRID; c += 2)
      corridor_corner(map, m, c, r);
}

// Draws a join across each seam between two joined rooms, then across each corner for both
// diagonals, skipping any whose tested value is 4. Each join seeds its own generator, so its shape
// does not depend on the joins drawn before it.
void draw_roads(zorv_bitmap &map, const zorv_automap_model &m)
{
  int z = m.cell_size(), road = 0;
  for (int r = 1; r <= 21; r += 2)
    for (int c = 2; c <= 20; c += 2)
    {
      const automap_cell *left = m.room(c - 1, r), *right = m.room(c + 1, r);
      if (m.cell(c, r).f[4] == 4 || !joined(left, right, &road))
        continue;
      automap_rand rnd(seed_of(left, 0, right));
      straight_join(map, center(c, z), center(r, z), z, road, rnd, 0);
    }
  for (int r = 2; r <= 20; r += 2)
    for (int c = 1; c <= 21; c += 2)
    {
      const automap_cell *up = m.room(c, r - 1), *down = m.room(c, r + 1);
      if (m.cell(c, r).f[4] == 4 || !joined(up, down, &road))
        continue;
      automap_rand rnd(seed_of(up, 1, down));
      straight_join(map, center(c, z), center(r, z), z, road, rnd, 1);
    }
  for (int r = 2; r <= 20; r += 2)
    for (int c = 2; c <= 20; c += 2)
    {
      const automap_cell *tr = m.room(c + 1, r - 1), *bl = m.room(c - 1, r + 1);
      if (corner_d1(m, c, r) == 4 || !joined(tr, bl, &road))
        continue;
      automap_rand rnd(seed_of(tr, 1, bl));
      diagonal_join(map, center(c, z), center(r, z), z, road, rnd, 1);
    }
  for (int r = 2; r <= 20; r += 2)
    for (int c = 2; c <= 20; c += 2)
    {
      const automap_cell *tl = m.room(c - 1, r - 1), *br = m.room(c + 1, r + 1);
      if (corner_d2(m, c, r) == 4 || !joined(tl, br, &road))
        continue;
      automap_rand rnd(seed_of(tl, 1, br));
      diagonal_join(map, center(c, z), center(r, z), z, road, rnd, 0);
    }
}

// A star mark replaces any stair marks, while up and down marks can both appear in one room; marks
// reach radius = z - 2 from the centre and t = z / 3 sets the arm length.
void draw_marks(zorv_bitmap &map, const zorv_automap_model &m)
{
  int z = m.cell_size(), radius = z - 2, t = z / 3;
  for (int r = 1; r < AUTOMAP_GRID; r += 2)
    for (int c = 1; c < AUTOMAP_GRID; c += 2)
    {
      const automap_cell *room = m.room(c, r);
      if (!room)
        continue;
      int xc = center(c, z), yc = center(r, z), flags = room->f[1];
      if (flags & AUTOMAP_FLAG_STAR)
      {
        star(map, xc, yc, radius);
        continue;
      }
      if (flags & AUTOMAP_FLAG_UP)
        stair_mark(map, xc, yc, radius, t, -1);
      if (flags & AUTOMAP_FLAG_DOWN)
        stair_mark(map, xc, yc, radius, t, 1);
    }
}

// Boundary values on the seams: 2 draws a one-pixel green door, 3 a red one, and 4 a three-pixel
// white wall whose middle line is one pixel longer at each end; horizontal seams come first, then
// vertical ones.
void draw_boundaries(zorv_bitmap &map, const zorv_automap_model &m)
{
  int z = m.cell_size(), h = z / 2;
  for (int r = 0; r < AUTOMAP_GRID; r += 2)
    for (int c = 1; c < AUTOMAP_GRID; c += 2)
    {
      // yb equals center(r, z), the pixel row through the seam's centre.
      int code = m.cell(c, r).f[4], yb = r * z + h + 1;
      if (code == 2 || code == 3)
        map.DrawLine(c * z + 1, yb, c * z + z, yb, code == 2 ? door_green : door_red);
      else if (code == 4)
      {
        map.DrawLine(c * z + 1, yb - 1, c * z + z, yb - 1, rgb_white);
        map.DrawLine(c * z, yb, c * z + z + 1, yb, rgb_white);
        map.DrawLine(c * z + 1, yb + 1, c * z + z, yb + 1, rgb_white);
      }
    }
  for (int r = 1; r < AUTOMAP_GRID; r += 2)
    for (int c = 0; c < AUTOMAP_GRID; c += 2)
    {
      int code = m.cell(c, r).f[4], xb = c * z + h + 1;
      if (code == 2 || code == 3)
        map.DrawLine(xb, r * z + 1, xb, r * z + z, code == 2 ? door_green : door_red);
      else if (code == 4)
      {
        map.DrawLine(xb - 1, r * z + 1, xb - 1, r * z + z, rgb_white);
        map.DrawLine(xb, r * z, xb, r * z + z + 1, rgb_white);
        map.DrawLine(xb + 1, r * z + 1, xb + 1, r * z + z, rgb_white);
      }
    }
}

// The bitmap is cleared even when not playing, so a stopped game shows black; boundaries come last
// so doors and walls lie over roads and fills.
void render_map(zorv_bitmap &map, const zorv_automap_model &model, int playing)
{
  map.Clear(rgb_black);
  if (!playing)
    return;
  draw_rooms(map, model);
  draw_corridors(map, model);
  draw_roads(map, model);
  draw_marks(map, model);
  draw_boundaries(map, model);
}
