#ifndef CONFIG_STATUS_REPORT_FLAG_H
#define CONFIG_STATUS_REPORT_FLAG_H

// Whether the game is being played, and the flag that makes the next tick
// send the status report. The game session holds both; the configuration
// store is given only this, so a changed setting that the report carries
// reaches the session without going through the window.
class status_report_flag
{
 public:
  virtual ~status_report_flag() = default;
  virtual int is_playing() = 0;
  virtual void set_status_report_pending(int value) = 0;
};

#endif
