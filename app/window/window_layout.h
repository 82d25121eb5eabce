#ifndef APP_WINDOW_LAYOUT_H
#define APP_WINDOW_LAYOUT_H

#include <wx/gdicmn.h>

#include "clock_window.h"
#include "setting_effects.h"
#include "settings_view.h"

class deferred_effects;
class game_session;
class panel_set;
class wxFocusEvent;
class wxSizeEvent;
class zorv_mw;

// The panels placed in the main window and what the settings change in how
// the window looks: the layout for the client size, the themes, the fonts,
// the scroll bar, the docking of the automap and the group display; the
// window's resize and focus. It is the settings' window side.
class window_layout final : public window_settings, public input_focus
{
 public:
  // session: its game state (the channel window shows only while playing);
  // deferred: a layout asked for while the tick reads the connection waits
  // for the end of the reading.
  // settings: what the layout and the themes follow.
  window_layout(zorv_mw &frame, panel_set &panels, game_session &session, deferred_effects &deferred,
                const settings_view &settings)
      : frame(frame), panels(panels), session(session), deferred(deferred), settings(settings)
  {
  }
  window_layout(const window_layout &) = delete;
  window_layout &operator=(const window_layout &) = delete;

  // Lays the panels out at once, or, while the tick reads the connection,
  // once when the reading is over (deferred_effects.h).
  void layout_panels() override;
  void layout_and_refresh() override;
  void apply_themes(int rebuild) override;
  // The text font to the main output, the input line, the popups and the
  // channel window, laid out again on the new character grid.
  void apply_text_font() override;
  // The button font to every panel that draws buttons or labels.
  void apply_button_font() override;
  // Shows or hides the main output's scroll bar as the setting says, at once.
  void apply_scrollbar_setting() override;
  // The layout choice: the automap and the group display docked where it
  // puts them, then layout and repaint.
  void apply_layout() override;
  // The whole window drawn again (the bars of the group display and the
  // vitals bar follow a setting that only changes how they are drawn).
  void repaint() override;

  // ---- The window's events ----
  void on_resize(wxSizeEvent &event);
  void on_focus(wxFocusEvent &event);
  void focus_input_line() override;
  // The client size last laid out (-1 before the first).
  wxSize saved_client_size() const { return wxSize(saved_client_width, saved_client_height); }

 private:
  zorv_mw &frame;
  panel_set &panels;
  game_session &session;
  deferred_effects &deferred;
  settings_view settings;
  int saved_client_width = -1;
  int saved_client_height = -1;
};

#endif
