/*
 * Shows the automap. Socket blocks go to the model, and render_map paints the whole grid into an
 * off-screen bitmap 23z + 1 pixels square. Each paint copies that bitmap so the centre cell lands
 * at the view's centre, shifted by the model's offsets. It then adds a marker and, while the
 * pointer is over the view, a compass. A block taken while the map is idle only sets
 * render_pending, and the picture is redrawn at the next paint. A zoom change rebuilds the bitmap
 * for the new size and stores the size through the window peer. Pointer enter, leave and presses
 * become compass hover state and walking commands.
 */
#include "automap_renderer.h"

#include <math.h>

#include <wx/event.h>

#include "automap_passes.h"
#include "glyph_font.h"
#include "mixer.h"
#include "panel_peers.h"
#include "random.h"

// clang-format off
wxBEGIN_EVENT_TABLE(zorv_automap_renderer, zorv_embedded_window)
  EVT_SET_FOCUS(zorv_automap_renderer::focus_handler)
  EVT_LEFT_DOWN(zorv_automap_renderer::mouse_event_handler)
  EVT_LEFT_UP(zorv_automap_renderer::mouse_event_handler)
  EVT_MIDDLE_DOWN(zorv_automap_renderer::mouse_event_handler)
  EVT_MIDDLE_UP(zorv_automap_renderer::mouse_event_handler)
  EVT_RIGHT_DOWN(zorv_automap_renderer::mouse_event_handler)
  EVT_RIGHT_UP(zorv_automap_renderer::mouse_event_handler)
  EVT_MOTION(zorv_automap_renderer::mouse_event_handler)
  EVT_LEFT_DCLICK(zorv_automap_renderer::mouse_event_handler)
  EVT_MIDDLE_DCLICK(zorv_automap_renderer::mouse_event_handler)
  EVT_RIGHT_DCLICK(zorv_automap_renderer::mouse_event_handler)
  EVT_LEAVE_WINDOW(zorv_automap_renderer::mouse_event_handler)
  EVT_ENTER_WINDOW(zorv_automap_renderer::mouse_event_handler)
  EVT_MOUSEWHEEL(zorv_automap_renderer::mouse_event_handler)
  EVT_MOUSE_AUX1_DOWN(zorv_automap_renderer::mouse_event_handler)
  EVT_MOUSE_AUX1_UP(zorv_automap_renderer::mouse_event_handler)
  EVT_MOUSE_AUX1_DCLICK(zorv_automap_renderer::mouse_event_handler)
  EVT_MOUSE_AUX2_DOWN(zorv_automap_renderer::mouse_event_handler)
  EVT_MOUSE_AUX2_UP(zorv_automap_renderer::mouse_event_handler)
  EVT_MOUSE_AUX2_DCLICK(zorv_automap_renderer::mouse_event_handler)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// The view shows anything only while the command peer reports game state 2.
int playing(panel_peers &peers) { return peers.commands->game_state() == 2; }

// One compass arrow: its label, the sector number automap_sector_at gives its area, the exit bit
// that lights it and its angle in degrees clockwise from up.
struct compass_point
{
  const char *label;
  int sector;
  int exit_bit;
  int angle;
};

// The view is laid out from S at draw time; see draw_compass.
const compass_point compass_points[10] = {
    {"N", 7, AUTOMAP_EXIT_NORTH, 0},       {"S", 3, AUTOMAP_EXIT_SOUTH, 180},
    {"E", 1, AUTOMAP_EXIT_EAST, 90},       {"W", 5, AUTOMAP_EXIT_WEST, 270},
    {"D", 9, AUTOMAP_EXIT_DOWN, 180},      {"U", 10, AUTOMAP_EXIT_UP, 0},
    {"NW", 6, AUTOMAP_EXIT_NORTHWEST, -45}, {"NE", 8, AUTOMAP_EXIT_NORTHEAST, 45},
    {"SW", 4, AUTOMAP_EXIT_SOUTHWEST, -135}, {"SE", 2, AUTOMAP_EXIT_SOUTHEAST, 135},
};

int abs_int(int v) { return v < 0 ? -v : v; }
}  // namespace

// The bottom-right and top-right corners, within 16% of the side, are down and up; a box of z + 1
// around the centre is sector 0; anything else is bucketed by direction, +22 then /45 rounding to
// the nearest 45-degree step. With z = 9, S = 165: edge = 138 and b = 82, so (150, 150) is down
// and (90, 85) is the centre.
int automap_sector_at(int x, int y, int S, int z)
{
  int b = S / 2, edge = 84 * S / 100;
  if (x >= edge && y >= edge)
    return AUTOMAP_SECTOR_DOWN;
  if (x >= edge && y <= 16 * S / 100)
    return AUTOMAP_SECTOR_UP;
  if (abs_int(x - b) <= z + 1 && abs_int(y - b) <= z + 1)
    return 0;
  int k = (zorv_direction_from_delta(x - b, y - b) + 22) / 45;
  // A k outside 0..7, such as 372 / 45 = 8 from a direction value of 350, falls back to sector 1.
  return k >= 0 && k <= 7 ? k + 1 : 1;
}

const char *automap_sector_command(int sector)
{
  // words[sector - 1] follows the sector numbering: 1 east clockwise to 8 north-east, then 9 down
  // and 10 up.
  static const char *const words[10] = {"east", "southeast", "south", "southwest", "west",
                                        "northwest", "north", "northeast", "down", "up"};
  return sector >= 1 && sector <= 10 ? words[sector - 1] : nullptr;
}

void automap_arrow_points(int s, int angle, zorv_point out[7])
{
  // The arrow is built at k = s / 4 and turned by rounding k·cos and k·sin. At angle 0, P = k and
  // Q = N = 0, giving tip (0, -4k), head corners (±4k, 0) and a shaft from x = -2k to 2k down to y
  // = 3k. N is rounded from -k·sin by itself, since floor(x + 0.5) rounds halves upward and can
  // differ from -Q.
  int k = s / 4;
  double a = angle * M_PI / 180.0, c = cos(a), n = sin(a);
  int P = (int)floor(k * c + 0.5), Q = (int)floor(k * n + 0.5), N = (int)floor(-k * n + 0.5);
  out[0] = {-4 * N, -4 * P};
  out[1] = {4 * P, 4 * Q};
  out[2] = {2 * P, 2 * Q};
  out[3] = {2 * P + 3 * N, 2 * Q + 3 * P};
  out[4] = {3 * N - 2 * P, 3 * P - 2 * Q};
  out[5] = {-2 * P, -2 * Q};
  out[6] = {-4 * P, -4 * Q};
}

zorv_automap_renderer::zorv_automap_renderer(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name)
    : zorv_embedded_window(parent, id, name, wxDefaultPosition, wxSize(20, 20), wxBORDER_NONE),
      peers(peers),
      compass_on(0),
      hovered_sector(0)
{
  // The stored size is clamped into AUTOMAP_MIN_ZOOM..AUTOMAP_MAX_ZOOM before the first bitmap is
  // sized from it.
  int z = peers.settings->stored_automap_cell_size();
  map_model.set_cell_size(z < AUTOMAP_MIN_ZOOM ? AUTOMAP_MIN_ZOOM : z > AUTOMAP_MAX_ZOOM ? AUTOMAP_MAX_ZOOM : z);
  rebuild_map_bitmap();
}

zorv_automap_renderer::~zorv_automap_renderer() {}

void zorv_automap_renderer::rebuild_map_bitmap()
{
  map_bitmap.reset();  // the old picture goes before the new one is made
  // The bitmap is map_extent() + 1 pixels square, as render_map needs, and stays black until the
  // first render.
  map_bitmap = std::make_unique<zorv_bitmap>(map_extent() + 1, map_extent() + 1);
  map_bitmap->Clear(rgb_black);
}

void zorv_automap_renderer::render_map()
{
  // Clears render_pending, repaints the whole grid, then calls start_animating on the model.
  render_pending = 0;
  ::render_map(*map_bitmap, map_model, playing(peers));
  map_model.start_animating();
}

void zorv_automap_renderer::display_socket_data(const char *text, int length)
{
  // Parses straight into the model and repaints now, not at the next paint.
  map_model.parse_block(text, length);
  render_map();
}

void zorv_automap_renderer::handle_socket_data(const char *text, int length)
{
  // A block that comes while the map moves waits in the queue. One taken at
  // once is drawn at the next paint, once for every block that came before.
  if (!map_model.handle_socket_data(text, length))
    return;
  render_pending = 1;
  invalidate();
}

void zorv_automap_renderer::render_if_pending()
{
  if (render_pending)
    render_map();
}

void zorv_automap_renderer::process_walkfail(const char *text)
{
  // The bump sound plays only when the model's walkfail returns nonzero.
  if (map_model.walkfail(text))
    play_sound<bump_sound>();
}

void zorv_automap_renderer::change_zoom(int z)
{
  // The cell size changes before the bitmap is rebuilt, since map_extent depends on it, and the
  // new black bitmap is filled by render_map right after.
  map_model.set_cell_size(zorv_automap_model::legal_zoom(z));
  peers.window->store_automap_cell_size(map_model.cell_size());
  rebuild_map_bitmap();
  render_map();
}

// z | 1 makes the size odd before legal_zoom sees it: 8 becomes 9, 9 stays 9. zoom_in and zoom_out
// step by 2 to keep that parity.
void zorv_automap_renderer::set_zoom(int z) { change_zoom(z | 1); }
void zorv_automap_renderer::zoom_in() { change_zoom(map_model.cell_size() + 2); }
void zorv_automap_renderer::zoom_out() { change_zoom(map_model.cell_size() - 2); }

void zorv_automap_renderer::clear()
{
  map_model.clear_state();
  map_model.empty_queue();
  render_map();
  // settle runs after the render, since render_map calls start_animating.
  map_model.settle();
}

void zorv_automap_renderer::animation_step()
{
  // A negative result means nothing changed; 1 also needs the picture redrawn, any other value
  // only a repaint.
  int result = map_model.animation_step(zorv_random_number(3));
  if (result < 0)
    return;
  invalidate();
  if (result == 1)
    render_map();
}

// Nothing to redo: the map bitmap depends only on the cell size.
void zorv_automap_renderer::on_resize(bool) {}

void zorv_automap_renderer::draw_effect(zorv_bitmap &surface, int b)
{
  // Three nested white squares one pixel apart around centre b, half-size e * z; with e = 2, z =
  // 9, b = 82 the outer one spans 64 to 100.
  int e = map_model.effect_counter(), z = map_model.cell_size();
  for (int i = 0; i < 3; i++)
  {
    int f = b + i - e * z, g = b + e * z - i;
    surface.DrawLine(f, f, g, f, rgb_white);
    surface.DrawLine(f, f, f, g, rgb_white);
    surface.DrawLine(f, g, g + 1, g, rgb_white);
    surface.DrawLine(g, f, g, g + 1, rgb_white);
  }
}

void zorv_automap_renderer::draw_marker(zorv_bitmap &surface, int b)
{
  // The centre room is (11, 11). The marker takes the opposite extreme of each of its base
  // channels, so base (200, 100, 50) gives (0, 255, 255); with no room it is white. Diamonds of
  // half-size z/2 and z/2 - 1 make a two-pixel outline.
  rgb_color color = rgb_white;
  if (const automap_cell *room = map_model.room(11, 11))
  {
    rgb_color base = get_sector_colors(room->f[0]).base;
    color = {base.r >= 176 ? 0 : 255, base.g >= 176 ? 0 : 255, base.b >= 176 ? 0 : 255};
  }
  for (int shrink = 0; shrink < 2; shrink++)
  {
    int e = map_model.cell_size() / 2 - shrink;
    surface.DrawLine(b, b - e, b + e, b, color);
    surface.DrawLine(b + e, b, b, b + e, color);
    surface.DrawLine(b, b + e, b - e, b, color);
    surface.DrawLine(b - e, b, b, b - e, color);
  }
}

void zorv_automap_renderer::draw_compass_arrow(zorv_bitmap &surface, int x, int y, int angle, int size,
                                               const rgb_color &outline, const rgb_color &fill)
{
  zorv_point p[7];
  automap_arrow_points(size, angle, p);
  // Each edge is drawn at the eight neighbouring offsets in black for a dark halo, then the filled
  // polygon goes over it.
  for (int i = 0; i < 7; i++)
  {
    const zorv_point &a = p[i], &b = p[(i + 1) % 7];
    for (int ox = -1; ox <= 1; ox++)
      for (int oy = -1; oy <= 1; oy++)
        if (ox || oy)
          surface.DrawLine(x + a.x + ox, y + a.y + oy, x + b.x + ox, y + b.y + oy, rgb_black);
  }
  surface.DrawPolygon(7, p, x, y, outline, fill);
}

void zorv_automap_renderer::draw_compass_point(zorv_bitmap &surface, const char *label, int x, int y, int angle,
                                               int size, int sector, int exit_bit)
{
  // Colour comes from two flags: lit when the model's exit mask has this arrow's bit, hover when
  // the pointer is in its sector. The label is centred on the extent of a sample one- or
  // two-letter string, so labels of equal length line up alike; without a text font only the arrow
  // is drawn.
  int lit = (map_model.exit_mask() & exit_bit) != 0, hover = hovered_sector == sector;
  rgb_color outline = {96, 96, 96}, fill = {32, 32, 32}, text = {96, 96, 96};
  if (lit && hover)
    outline = rgb_white, fill = {64, 160, 64}, text = rgb_white;
  else if (lit)
    outline = rgb_white, fill = {32, 64, 32}, text = rgb_white;
  else if (hover)
    outline = {128, 128, 128}, fill = {64, 32, 32}, text = rgb_white;
  draw_compass_arrow(surface, x, y, angle, size, outline, fill);
  if (!text_font)
    return;
  int W = 0, H = 0;
  text_font->GetTextExtent(label[1] ? "NW" : "W", &W, &H);
  surface.DrawTextTransparent(*text_font, label, x - W / 2, y - H / 2, text);
}

void zorv_automap_renderer::draw_compass(zorv_bitmap &surface)
{
  // Centres are listed in the order of compass_points and the two must stay aligned. With z = 9, S
  // = 165: b = 82, l = 67, m = 47, p = 151, so up sits at (151, 13) and down at (151, 151), inside
  // the corner zones automap_sector_at tests. The first six arrows use small (13), the diagonals
  // big (16).
  int S = view_side(), b = S / 2, l = 41 * S / 100, m = 71 * l / 100, p = 92 * S / 100;
  int small = 20 * S / 250, big = S / 10;
  const int centres[10][2] = {{b, b - l}, {b, b + l}, {b + l, b},     {b - l, b},     {p, p},
                              {p, 8 * S / 100}, {b - m, b - m}, {b + m, b - m}, {b - m, b + m}, {b + m, b + m}};
  for (int i = 0; i < 10; i++)
  {
    const compass_point &cp = compass_points[i];
    draw_compass_point(surface, cp.label, centres[i][0], centres[i][1], cp.angle, i < 6 ? small : big, cp.sector,
                       cp.exit_bit);
  }
}

void zorv_automap_renderer::draw(zorv_bitmap &surface)
{
  int S = view_side(), b = S / 2, z = map_model.cell_size();
  if (!playing(peers))
  {
    surface.Clear(rgb_black);
    return;
  }
  if (map_model.effect_counter() != 0)
  {
    surface.Clear(rgb_black);
    draw_effect(surface, b);
    return;
  }
  render_if_pending();
  // The map is placed so its centre lands on b: with z = 9, 23z/2 = 103, so at zero offsets it is
  // drawn at -22 and pixel 104, center(11, 9), falls on 82.
  surface.DrawBitmapIgnoreAlpha(*map_bitmap, b - 23 * z / 2 - map_model.dx() - 1, b - 23 * z / 2 - map_model.dy() - 1);
  draw_marker(surface, b);
  if (compass_on)
    draw_compass(surface);
}

void zorv_automap_renderer::focus_handler(wxFocusEvent &event)
{
  // The event goes on to default handling only when the main window does not take the focus.
  if (!peers.window->transfer_focus_main(this))
    event.Skip();
}

void zorv_automap_renderer::mouse_step(int kind, int x, int y)
{
  if (!playing(peers))
    return;
  // Enter shows the compass and leave hides it, both setting the hovered sector and repainting. A
  // left press in sectors 1..10 sends that direction's word as a client line. A press or any other
  // event then repaints only if the hovered sector changed.
  int sector = automap_sector_at(x, y, view_side(), map_model.cell_size());
  if (kind == 1 || kind == 2)
  {
    compass_on = kind == 1;
    hovered_sector = sector;
    invalidate();
    return;
  }
  if (kind == 3 && sector >= 1 && sector <= 10)
  {
    const char *word = automap_sector_command(sector);
    if (word)
      peers.commands->send_client_line(word, 1);
  }
  if (sector != hovered_sector)
  {
    hovered_sector = sector;
    invalidate();
  }
}

// The window's top left corner on the screen from the places the toolkit
// was asked for: right after a layout the windowing system may not have
// moved the windows yet.
static wxPoint placed_origin(wxWindow *w)
{
  wxPoint at(0, 0);
  // Sums positions up to the top-level window, then converts through its client area to the
  // screen.
  for (; w && !w->IsTopLevel(); w = w->GetParent())
    at += w->GetPosition();
  if (w)
    at = w->ClientToScreen(at);
  return at;
}

void zorv_automap_renderer::pointer_moved_relative(const wxPoint &pointer_on_screen)
{
  // The compass stays while the pointer is inside the window's placed rectangle and the window is
  // shown on screen; otherwise it and the hover are cleared.
  if (!compass_on)
    return;
  wxPoint p = pointer_on_screen - placed_origin(this);
  wxSize size = GetSize();
  if (IsShownOnScreen() && p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y)
    return;
  compass_on = 0;
  hovered_sector = 0;
  invalidate();
}

void zorv_automap_renderer::mouse_event_handler(wxMouseEvent &event)
{
  wxEventType type = event.GetEventType();
  // Enter, leave and left press map to kinds 1, 2 and 3; motion, wheel and all other buttons map
  // to 0 and only update the hover.
  int kind = type == wxEVT_ENTER_WINDOW ? 1 : type == wxEVT_LEAVE_WINDOW ? 2 : type == wxEVT_LEFT_DOWN ? 3 : 0;
  mouse_step(kind, event.GetX(), event.GetY());
}
