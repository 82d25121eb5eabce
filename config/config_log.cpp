#include "config_log.h"

#include <stdarg.h>
#include <stdio.h>

#include "debug_log.h"

void config_log(int min_level, const char *format, ...)
{
  if (zorv_get_log_level() < min_level)
    return;
  char line[2048];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  zorv_client_debug_log("%s", line);
}
