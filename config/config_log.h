#ifndef CONFIG_CONFIG_LOG_H
#define CONFIG_CONFIG_LOG_H

#include "text_buffer.h"

// A line in the debug log when the log level is at least min_level.
void config_log(int min_level, const char *format, ...) ZORV_PRINTF(2, 3);

#endif
