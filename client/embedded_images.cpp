/*
 * Defines the start-up image loading entry point with an empty body.
 */
#include "embedded_images.h"

void load_embedded_images() {}
