#ifndef APP_MAP_TAGS_H
#define APP_MAP_TAGS_H

// What the tags ask of the automap and the direction pad; automap_panels
// does it, each entry nothing while its panel is not built.
class map_tags
{
 public:
  virtual ~map_tags() = default;
  virtual void automap_data(const char *data, int length) = 0;
  virtual void automap_walkfail(const char *data, int length) = 0;
  virtual void area_name(const char *name) = 0;
  virtual void combat(int on) = 0;
  virtual void direction_buttons_enable(int on) = 0;
  // The pad's buttons and the map's exits.
  virtual void exits(int mask) = 0;
};

#endif
