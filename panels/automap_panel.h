#ifndef PANELS_AUTOMAP_PANEL_H
#define PANELS_AUTOMAP_PANEL_H

#include "automap_renderer.h"
#include "embedded_window.h"
#include "text_buffer.h"

struct panel_peers;
class wxFocusEvent;

#define AUTOMAP_HEADER_HEIGHT 20

// The automap panel: a 20-pixel header with the area name (or "Combat!")
// over the map view, with the panel's border flash. It stays in the
// animation registry for good: the view's slides and shakes run on its tick.
class zorv_automap_window : public zorv_embedded_window
{
 public:
  zorv_automap_window(panel_peers &peers, wxWindow *parent, wxWindowID id, const wxString &name);

  void layout();
  int get_width();
  int get_height();
  void set_zoom(int z);
  void zoom_in();
  void zoom_out();
  void clear();
  void set_combat();
  void clear_combat();
  void set_area_name(const char *text);
  void theme_changed();
  void button_font_changed();
  void text_font_changed();

  void on_resize(bool bitmap_reallocated) override;
  void draw(zorv_bitmap &surface) override;
  int animation_callback(int elapsed_ms) override;
  // Always in the registry; at rest between slides, shakes and flashes.
  int animation_at_rest() const override;
  void focus_handler(wxFocusEvent &event);

  // The map view under the header.
  zorv_automap_renderer &map_view() { return renderer; }
  const zorv_automap_renderer &map_view() const { return renderer; }
  const zorv_text_buffer &area_name() const { return area; }
  // 1 while the header says "Combat!".
  int in_combat() const { return combat; }
  const panel_peers &panels_peers() const { return peers; }

 private:
  panel_peers &peers;
  zorv_automap_renderer renderer;
  zorv_text_buffer area;
  int combat;

  wxDECLARE_EVENT_TABLE();
};

#endif
