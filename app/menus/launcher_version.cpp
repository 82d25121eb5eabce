/*
 * Defines the single launcher version buffer, empty until start-up fills it.
 */
#include "launcher_version.h"

char launcher_version[LAUNCHER_VERSION_SIZE] = "";
