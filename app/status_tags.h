#ifndef APP_STATUS_TAGS_H
#define APP_STATUS_TAGS_H

class zorv_ansi_display;

// What the tags ask of the status bar, the vitals bar and the popup
// windows; status_panels does it, each entry nothing while its panel is not
// built.
class status_tags
{
 public:
  virtual ~status_tags() = default;
  // The figures of the vitals bar changed.
  virtual void vitals_changed() = 0;
  // The vitals bar shown or hidden, and its enemy part on or off.
  virtual void show_vitals_bar(int on) = 0;
  virtual void show_vitals_enemy(int on) = 0;
  virtual void sky_state(const char *data) = 0;
  virtual void status_icons(const char *data) = 0;
  // The popup window of that name's display; nullptr: none.
  virtual zorv_ansi_display *find_popup(const char *name) = 0;
  virtual void create_popup(const char *data) = 0;
};

#endif
