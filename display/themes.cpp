/*
 * Defines the two theme hooks declared in the header; both bodies are empty.
 */
#include "themes.h"

void create_all_themes() {}

void switch_themes() {}
