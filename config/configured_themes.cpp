// The themes in use follow the current character's record.
#include "configured_themes.h"

#include <stddef.h>

#include "settings_view.h"
#include "themes.h"

// Without a current record, a fresh record's themes (the settings view's).
void configured_theme_indexes(int *button_index, int *background_index)
{
  settings_view settings;
  if (button_index)
    *button_index = settings.current_theme();
  if (background_index)
    *background_index = settings.current_background_theme();
}

void switch_background_theme()
{
  int index;
  configured_theme_indexes(nullptr, &index);
  select_background_theme(index);
}

void switch_button_theme()
{
  int index;
  configured_theme_indexes(&index, nullptr);
  select_button_theme(index);
}

void switch_themes()
{
  switch_background_theme();
  switch_button_theme();
}
