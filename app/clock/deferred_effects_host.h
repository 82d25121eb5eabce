#ifndef APP_DEFERRED_EFFECTS_HOST_H
#define APP_DEFERRED_EFFECTS_HOST_H

// What the gathered effects finally do that needs more than one part: the
// window sides do it. (The title is the frame's, the layout the settings'
// window_settings, the save the program's parts'.)
class deferred_effects_host
{
 public:
  virtual ~deferred_effects_host() = default;
  // The current record's menus, fonts and themes, after a login chose it.
  virtual void apply_record() = 0;
};

// The group display docked again where the layout puts it: the status side
// (status_panels) does it.
class group_display_docking
{
 public:
  virtual ~group_display_docking() = default;
  virtual void group_display_dock() = 0;
};

#endif
