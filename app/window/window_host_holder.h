#ifndef APP_WINDOW_HOST_HOLDER_H
#define APP_WINDOW_HOST_HOLDER_H

#include "panel_host_defaults.h"
#include "panel_settings_view.h"
#include "record_panel_settings.h"

// The main window's panel_peers (panel_peers.h), the one set every panel
// is given. The panels need the session and the session needs the panels'
// sides, so the set is made before either, on stand-ins; the assembly
// points each peer at its part once all exist (attach_panel_peers). The
// toolkit destroys the panels with the frame, after the assembly's
// detach_panel_peers() and before the assembly goes (client_assembly.h):
// from then on the command entry, the main output, the channel pane, the
// input line's paste, the status bar's redraw and the window's actions are
// stand-ins that answer as for a panel on its own,
// while the settings stay the configuration's, which keep nothing that
// could go.
class window_host_holder
{
 public:
  explicit window_host_holder(const settings_view &view)
      : settings(view), peers{&settings, &stand_ins, &stand_ins, &stand_ins, &stand_ins, &stand_ins, &stand_ins}
  {
  }
  window_host_holder(const window_host_holder &) = delete;
  window_host_holder &operator=(const window_host_holder &) = delete;

  void attach_panel_peers(panel_commands &commands, main_output_control &output, channel_pane &channel,
                          input_paste &input, status_bar_redraw &status_bar, panel_window &window)
  {
    peers.commands = &commands;
    peers.output = &output;
    peers.channel = &channel;
    peers.input = &input;
    peers.status_bar = &status_bar;
    peers.window = &window;
  }
  void detach_panel_peers() { attach_panel_peers(stand_ins, stand_ins, stand_ins, stand_ins, stand_ins, stand_ins); }
  panel_peers &panels_peers() { return peers; }

 private:
  // What the panels reach once the window's parts are gone: a panel on its
  // own, except that nothing leaves the program any more (no browser
  // started, the clipboard left as it is).
  class teardown_stand_ins final : public panel_host_defaults
  {
   public:
    teardown_stand_ins() : panel_host_defaults(fresh_panel_settings()) {}
    void open_url(const char *) override {}
    void set_clipboard_data(const wxString &) override {}
  };

  panel_settings_view settings;
  teardown_stand_ins stand_ins;
  panel_peers peers;
};

#endif
