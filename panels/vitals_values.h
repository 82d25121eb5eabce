#ifndef PANELS_VITALS_VALUES_H
#define PANELS_VITALS_VALUES_H

#include "text_buffer.h"

#define XP_SLOTS 8
#define VITALS_FIELDS 6

// The vitals bar's values as the game sends them. The game session keeps
// them; the tag dispatcher writes them and the vitals bar draws them.
struct zorv_vitals_values
{
  int vitals[VITALS_FIELDS];  // health, its maximum, mana, its maximum, movement, its maximum
  int xp[XP_SLOTS];           // sorted, largest first
  int enemy_percent;
  zorv_text_buffer enemy_name;
};

void vitals_values_reset(zorv_vitals_values *v);

#endif
