#ifndef APP_DEFERRED_EFFECTS_H
#define APP_DEFERRED_EFFECTS_H

#include <stdint.h>

#include "deferred_effects_host.h"
#include "tag_receivers.h"
#include "text_buffer.h"

class main_window_parts;
class window_settings;
class wxTopLevelWindow;

// A save the game caused waits at least this long after the last save.
#define MW_SAVE_GAP_MS 5000

// What the game's tags may ask of the main window many times over in one
// tick: while the tick reads the connection the requests are only noted
// here, and the tick carries each of them out once when the reading is
// over. Outside that reading (menus, keys, tests calling in directly)
// everything happens at once as before. The saves the game causes are
// moreover spaced: at most one every MW_SAVE_GAP_MS, the last one done on
// a later tick or at exit.
class deferred_effects final : public config_save_request
{
 public:
  // frame: whose title changes; host: the record applied; dock: the
  // group display docked; parts: where the configuration is saved.
  deferred_effects(wxTopLevelWindow &frame, deferred_effects_host &host, group_display_docking &dock,
                   main_window_parts &parts)
      : frame(frame), host(host), dock(dock), parts(parts)
  {
  }
  // The layout is made after the effects, and is given them: it is given
  // here once it exists, before any tick runs.
  void attach_layout(window_settings &layout_part) { layout = &layout_part; }
  deferred_effects(const deferred_effects &) = delete;
  deferred_effects &operator=(const deferred_effects &) = delete;

  // ---- Requests: each happens at once when nothing gathers ----
  void set_title_soon(const char *title);
  void apply_record_soon();
  void group_dock_soon();
  // A save the game caused: done on a later tick, spaced by MW_SAVE_GAP_MS.
  void request_config_save() override { save_pending = 1; }
  // Every save of the configuration goes through here: the parts' save, noted.
  int save_config_now();
  // Carries out what was gathered; the tick calls it after each reading.
  void run();

  // ---- The tick's reading: requests are gathered between these ----
  void start_gathering() { gathering = 1; }
  void stop_gathering() { gathering = 0; }
  // 1 when a layout asked for now waits for the end of the reading;
  // else 0, and the layout about to run is counted.
  int defer_layout();

  // ---- What is waiting and what was done (the tick's pace, the tests) ----
  int save_waiting() const { return save_pending; }
  // Milliseconds from now_ms until the waiting save may be done (0: now);
  // -1 when none waits.
  int64_t save_due_in(int64_t now_ms) const;
  // Monotonic ms of the last save; -1 before the first.
  int64_t last_save_time() const { return last_save_ms; }
  void set_last_save_time(int64_t ms) { last_save_ms = ms; }
  long layouts_done() const { return layouts_run; }
  long saves_done() const { return saves_run; }

 private:
  int gathering = 0;  // the tick is reading the connection
  int layout_pending = 0;
  int group_dock_pending = 0;
  int record_pending = 0;  // a login chose a record; its menus, fonts and themes wait
  int title_pending = 0;
  zorv_text_buffer title;
  int save_pending = 0;
  int64_t last_save_ms = -1;
  // What was done, for the diagnostics and the tests that bound it.
  long layouts_run = 0;
  long saves_run = 0;

  wxTopLevelWindow &frame;
  deferred_effects_host &host;
  group_display_docking &dock;
  main_window_parts &parts;
  window_settings *layout = nullptr;
};

#endif
