#ifndef APP_STATUS_TAGS_H
#define APP_STATUS_TAGS_H

#include "panel_tags.h"

class zorv_ansi_display;

// What the tags ask of the status bar, the vitals bar and the popup
// windows beyond the status side's own rows (panel_tags.h): the figures the
// dispatcher keeps, and the popups text is routed to. status_panels does
// it, each entry nothing while its panel is not built.
class status_tags : public panel_tags
{
 public:
  // The figures of the vitals bar changed.
  virtual void vitals_changed() = 0;
  // The vitals bar shown or hidden, and its enemy part on or off.
  virtual void show_vitals_bar(int on) = 0;
  virtual void show_vitals_enemy(int on) = 0;
  // The popup window of that name's display; nullptr: none.
  virtual zorv_ansi_display *find_popup(const char *name) = 0;
  virtual void create_popup(const char *data) = 0;
};

#endif
