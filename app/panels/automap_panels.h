#ifndef APP_AUTOMAP_PANELS_H
#define APP_AUTOMAP_PANELS_H

#include <stdio.h>

#include "map_tags.h"
#include "setting_effects.h"
#include "settings_view.h"

struct panel_peers;
class zorv_automap_frame;
class zorv_automap_window;
class view_commands;
class wxWindow;
class zorv_direction_buttons;
class zorv_output_window;

// The direction pad, the automap panel and the map frame it lives in while
// undocked: their creation, the tags' map side and the entry points the
// connection flows and the settings' effects call. Each entry does nothing
// while its panel is not built. Owned by the panel set.
class automap_panels final : public map_tags, public map_settings
{
 public:
  // parent: the main window; output: the panel set's main output, nullptr
  // until it is made.
  automap_panels(wxWindow &window, panel_peers &peers, zorv_output_window *const &output,
                 const settings_view &settings);
  automap_panels(const automap_panels &) = delete;
  automap_panels &operator=(const automap_panels &) = delete;
  // Creates the pad, the map frame and the panel, docked and shown as the
  // settings say; closing the frame switches the automap off through view.
  void build(view_commands &view);

  zorv_automap_window *panel() { return automap; }
  zorv_direction_buttons *pad() { return directions; }
  zorv_automap_frame *frame() { return map_frame; }

  // ---- The tags ----
  // The map side's own rows: "map", "walkfail", "areaname".
  int panel_tag(const char *name, const char *data, int length) override;
  static int takes_tag(const char *name);
  static void print_tags(FILE *out);
  void automap_data(const char *data, int length);
  void automap_walkfail(const char *data, int length);
  void area_name(const char *name);
  void combat(int on) override;
  void direction_buttons_enable(int on) override;
  void exits(int mask) override;

  // ---- The automap ----
  void automap_clear();
  // Makes the panel a child of the main window, of the main output's text
  // area (layout 0) or of the map frame, as the settings say.
  void automap_dock();
  // Shows or hides the panel (and the frame while undocked) as the
  // settings say.
  void show_automap() override;
  // New themes: the pad's buttons and the panel's frame are drawn again.
  void automap_panels_apply_themes();
  // New text or button font: the panel measures its texts again.
  void automap_panels_fonts_changed();
  // The panel's cell size, without layout.
  void automap_set_cell_size(int z) override;

 private:
  wxWindow &window;
  panel_peers &peers;
  zorv_output_window *const &output;
  // Whether the map is shown and docked, and the layout it docks in.
  settings_view settings;
  zorv_automap_window *automap;
  zorv_direction_buttons *directions;
  void show_map_frame(bool on);

  zorv_automap_frame *map_frame;
};

#endif
