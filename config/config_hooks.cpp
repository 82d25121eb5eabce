#include "config_hooks.h"

#include <stdarg.h>
#include <stdio.h>

#include "debug_log.h"

void config_log(int min_level, const char *format, ...)
{
  if (zorv_get_log_level() < min_level)
    return;
  char line[2048];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  zorv_client_debug_log("%s", line);
}

namespace
{
// Before the main window exists there is no menu, panel or audio output to
// change: the stored value is all there is, and the window reads it when it
// is built.
class no_window_effects final : public setting_effects
{
 public:
  void mark_menu_item(int id, int checked) override
  {
    config_log(2, "config: menu item %d %s before the menus exist.\n", id, checked ? "checked" : "unchecked");
  }
  void raise_status_report() override { config_log(2, "config: status report before the main window exists.\n"); }
  int is_playing() override { return 0; }
  int start_audio() override
  {
    config_log(2, "config: audio start before the main window exists.\n");
    return 0;
  }
  void stop_audio() override {}
  void glyph_font_changed(zorv_glyph_font *) override {}
  void layout_and_refresh() override { note("layout"); }
  void apply_text_font() override { note("text font"); }
  void apply_window_fonts() override { note("window fonts"); }
  void show_status_bar(int) override { note("status bar"); }
  void show_sky_view(int) override { note("sky view"); }
  void set_vitals_exp(int) override { note("vitals experience bar"); }
  void set_vitals_hp(int) override { note("vitals health bars"); }
  void set_vitals_enemy(int) override { note("vitals enemy bar"); }
  void show_vitals_bar(int) override { note("vitals bar"); }
  void hide_group_display() override { note("group display"); }
  void apply_scrollbar() override { note("scroll bar"); }
  void repaint() override { note("repaint"); }
  void apply_layout() override { note("layout choice"); }
  void apply_themes(int) override { note("themes"); }
  void show_channel_window(int) override { note("channel window"); }
  void set_automap_size(int) override { note("automap size"); }
  void enable_map_size_items(int) override { note("map size items"); }
  void show_automap(int) override { note("automap"); }
  void flash_hint_buttons() override { note("hint button flash"); }
  void flash_popup_buttons() override { note("popup button flash"); }

 private:
  static void note(const char *what) { config_log(2, "config: %s before the main window exists.\n", what); }
};

no_window_effects before_window;
setting_effects *in_force = &before_window;
}  // namespace

setting_effects &config_effects() { return *in_force; }

void bind_setting_effects(setting_effects *receiver) { in_force = receiver ? receiver : &before_window; }

int setting_effects_bound(const setting_effects *receiver) { return in_force == receiver; }
