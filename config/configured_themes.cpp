// The themes in use follow the current character's record.
#include "configured_themes.h"

#include "settings_view.h"
#include "themes.h"

void switch_themes(const settings_view &settings)
{
  select_background_theme(settings.current_background_theme());
  select_button_theme(settings.current_theme());
}
