// The themes in use follow the current character's record.
#include "configured_themes.h"

#include <stddef.h>

#include "themes.h"
#include "vconfig.h"

// There is no configuration yet: without one both indexes count as 0.
void configured_theme_indexes(int *button_index, int *background_index)
{
  // Without a current character record both read as 0, Yellow.
  if (button_index)
    *button_index = VConfig::GetCurrentTheme();
  if (background_index)
    *background_index = VConfig::GetCurrentBackgroundTheme();
}

void switch_background_theme()
{
  int index;
  configured_theme_indexes(NULL, &index);
  select_background_theme(index);
}

void switch_button_theme()
{
  int index;
  configured_theme_indexes(&index, NULL);
  select_button_theme(index);
}

void switch_themes()
{
  switch_background_theme();
  switch_button_theme();
}
