#ifndef PANELS_AUTOMAP_RENDERER_H
#define PANELS_AUTOMAP_RENDERER_H

#include <memory>

#include "automap_model.h"
#include "embedded_window.h"
#include "zorv_bitmap.h"

struct panel_peers;
class wxFocusEvent;
class wxMouseEvent;

// Compass sectors under the pointer: 1 east, then clockwise to 8 north-east;
// 9 down, 10 up, 0 the centre.
#define AUTOMAP_SECTOR_DOWN 9
#define AUTOMAP_SECTOR_UP 10

// The sector of view position (x, y) in a view of side S with cell size z.
int automap_sector_at(int x, int y, int S, int z);
// The walking word of a sector 1..10, else nullptr.
const char *automap_sector_command(int sector);
// The seven points of a compass arrow of size s at angle a (degrees
// clockwise from up), relative to its centre.
void automap_arrow_points(int s, int angle, zorv_point out[7]);

// The map view: parses "map" blocks into the grid, paints them into an
// off-screen map bitmap and shows its centre, sliding, shaking and
// overlaying a compass whose arrows send walking commands.
class zorv_automap_renderer : public zorv_embedded_window
{
 public:
  zorv_automap_renderer(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name);
  ~zorv_automap_renderer() override;

  // A block from the game: queued behind a slide, or taken at once with
  // its picture drawn at the next paint (render_if_pending).
  void handle_socket_data(const char *text, int length);
  // A block taken and drawn at once.
  void display_socket_data(const char *text, int length);
  void process_walkfail(const char *text);
  void set_zoom(int z);
  void zoom_in();
  void zoom_out();
  // Offsets, effect and grid to zero, queue emptied, re-rendered, still.
  void clear();
  // The same without re-rendering; and whether anything still moves.
  int is_moving() const { return map_model.is_moving(); }
  void empty_queue() { map_model.empty_queue(); }
  void animation_step();
  void render_map();
  void render_if_pending();
  void set_exit_mask(int mask) { map_model.set_exit_mask(mask); }

  int view_side() const { return 18 * map_model.cell_size() + 3; }
  int map_extent() const { return 23 * map_model.cell_size(); }
  // What the map shows and what still moves.
  const zorv_automap_model &model() const { return map_model; }
  // The off-screen picture of the whole map.
  const zorv_bitmap &map_picture() const { return *map_bitmap; }
  // 1 while the pointer is over the view and the compass is drawn; the
  // compass sector under the pointer (0 none).
  int compass_shown() const { return compass_on; }
  int hovered() const { return hovered_sector; }
  const panel_peers &panels_peers() const { return peers; }

  void on_resize(bool bitmap_reallocated) override;
  void draw(zorv_bitmap &surface) override;

  void focus_handler(wxFocusEvent &event);
  void mouse_event_handler(wxMouseEvent &event);
  // The mouse steps without the toolkit's event: kind 1 enter, 2 leave,
  // 3 left press, 0 anything else.
  void mouse_step(int kind, int x, int y);
  // A layout moved the map (or took it from under the pointer): no
  // crossing event comes for a pointer that stayed still, so the compass
  // follows where the pointer is now, given in screen coordinates.
  void pointer_moved_relative(const wxPoint &pointer_on_screen);


 private:
  panel_peers &peers;
  zorv_automap_model map_model;
  std::unique_ptr<zorv_bitmap> map_bitmap;
  int compass_on;
  int hovered_sector;
  int render_pending = 0;  // blocks were taken since the picture was drawn

  void rebuild_map_bitmap();
  void change_zoom(int z);
  void draw_effect(zorv_bitmap &surface, int b);
  void draw_marker(zorv_bitmap &surface, int b);
  void draw_compass(zorv_bitmap &surface);
  void draw_compass_point(zorv_bitmap &surface, const char *label, int x, int y, int angle, int size, int sector,
                          int exit_bit);
  void draw_compass_arrow(zorv_bitmap &surface, int x, int y, int angle, int size, const rgb_color &outline,
                          const rgb_color &fill);

  wxDECLARE_EVENT_TABLE();
};

#endif
