/*
 * Returns a vitals record to zeroed figures with no enemy shown.
 */
#include "vitals_values.h"

#include <string.h>

void vitals_values_reset(zorv_vitals_values *v)
{
  memset(v->vitals, 0, sizeof(v->vitals));
  memset(v->xp, 0, sizeof(v->xp));
  v->enemy_percent = -1;
  v->enemy_name.set("(no enemy)");
}
