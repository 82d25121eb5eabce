#ifndef APP_MAP_TAGS_H
#define APP_MAP_TAGS_H

#include "panel_tags.h"

// What the tags ask of the automap and the direction pad beyond the map
// side's own rows (panel_tags.h): what the dispatcher works out first.
// automap_panels does it, each entry nothing while its panel is not built.
class map_tags : public panel_tags
{
 public:
  virtual void combat(int on) = 0;
  virtual void direction_buttons_enable(int on) = 0;
  // The pad's buttons and the map's exits.
  virtual void exits(int mask) = 0;
};

#endif
