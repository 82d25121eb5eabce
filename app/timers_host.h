#ifndef APP_TIMERS_HOST_H
#define APP_TIMERS_HOST_H

// What the main window's clock asks of the window, its game session and
// its parts, and nothing more. The window's side is window_timers_host.
class timers_host
{
 public:
  virtual ~timers_host() = default;

  // ---- The window ----
  // 1 once the window's delayed initialization is nearly done.
  virtual int window_ready() = 0;
  // While the window is new: its outer size stays inside the work area.
  virtual void fit_first_window() = 0;
  virtual void focus_input_line() = 0;
  // The window goes (the toolkit destroys it when its events are over).
  virtual void destroy_window() = 0;
  // The exit confirmation of a close request.
  virtual void verify_program_exit() = 0;

  // ---- The main output ----
  // The client's own messages as one system message, drawn at once.
  virtual void show_messages(const char *text) = 0;
  // 1 when the main output holds a line without its newline yet.
  virtual int output_has_partial_line() = 0;
  // Hands that line to the output's line hook.
  virtual void output_flush_line() = 0;
  // Writes what the main output holds to path as an HTML log; 1 when whole.
  virtual int save_output_log(const char *path) = 0;

  // ---- The game ----
  // The tick's connection step (first_tick is 1 once).
  virtual void connection_tick(int first_tick) = 0;
  virtual int playing() = 0;
  // A change the status report carries is waiting for the next tick.
  virtual int status_report_pending() = 0;
  virtual void clear_status_report() = 0;
  // A line of the client's own through the command entry, not echoed.
  virtual void client_line(const char *line) = 0;
  // The connection ends in order, with the TLS close alert.
  virtual void close_connection_for_exit() = 0;
  // A ping's round trip for the status bar, which is drawn again.
  virtual void ping_sample(int milliseconds) = 0;

  // ---- The rest of the program ----
  // Starts the browser with the URL; 1 on success.
  virtual int start_browser(const char *url) = 0;
  virtual void release_audio() = 0;
  // Every popup's position and size.
  virtual void save_popup_geometry() = 0;
  // The popups go, their geometry saved first.
  virtual void destroy_popup_windows() = 0;
  // Saves the system file and the character files; 1 on success.
  virtual int save_system_config() = 0;
};

#endif
