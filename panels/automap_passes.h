#ifndef PANELS_AUTOMAP_PASSES_H
#define PANELS_AUTOMAP_PASSES_H

class zorv_bitmap;
class zorv_automap_model;

// Paints the whole map of the model's grid into the map bitmap, which must
// be (23z + 1) pixels square: cleared to black, then, only while playing,
// rooms, corridors and wall stubs, roads and trails, marks, boundaries.
void render_map(zorv_bitmap &map, const zorv_automap_model &model, int playing);

void draw_rooms(zorv_bitmap &map, const zorv_automap_model &model);
void draw_corridors(zorv_bitmap &map, const zorv_automap_model &model);
void draw_roads(zorv_bitmap &map, const zorv_automap_model &model);
void draw_marks(zorv_bitmap &map, const zorv_automap_model &model);
void draw_boundaries(zorv_bitmap &map, const zorv_automap_model &model);

#endif
