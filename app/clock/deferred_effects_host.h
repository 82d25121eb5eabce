#ifndef APP_DEFERRED_EFFECTS_HOST_H
#define APP_DEFERRED_EFFECTS_HOST_H

// What the gathered effects finally do, each once: the main window does it.
class deferred_effects_host
{
 public:
  virtual ~deferred_effects_host() = default;
  virtual void set_title(const char *title) = 0;
  // Lays the panels out and repaints the whole window.
  virtual void layout_and_refresh() = 0;
  // The current record's menus, fonts and themes, after a login chose it.
  virtual void apply_record() = 0;
  virtual void group_display_dock() = 0;
  // Saves the system file and the character files; 1 on success.
  virtual int save_config() = 0;
};

#endif
