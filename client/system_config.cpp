/*
 * load_system_config has an empty body: calling it reads nothing and changes no state.
 */
#include "system_config.h"

void load_system_config() {}
