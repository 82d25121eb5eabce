#include "main_loop.h"

#include "debug_log.h"
#include "tls_context.h"

int zorv_server_main_boot(void *argument, int flags)
{
  (void)argument;
  (void)flags;
  if (!init_ssl())
    return 0;
  debug_message("Boot complete.  Entering main loop.", 256, 50);
  return 1;
}
