#include "soundpack.h"

int zorv_soundpack::start_updater() { return 1; }
