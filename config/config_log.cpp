#include "config_log.h"

#include <stdarg.h>

#include "debug_log.h"

void config_log(int min_level, const char *format, ...)
{
  if (zorv_get_log_level() < min_level)
    return;
  va_list args;
  va_start(args, format);
  zorv_client_debug_vlog(format, args);
  va_end(args);
}
