#ifndef APP_WINDOW_HOST_HOLDER_H
#define APP_WINDOW_HOST_HOLDER_H

#include "window_panel_host.h"

class zorv_mw;

// The base window destroys the panels only after the main window's own
// members are gone, so the host lives in a base built before the frame and
// destroyed after it.
class window_host_holder
{
 public:
  explicit window_host_holder(zorv_mw &mw) : host(mw) {}
  window_panel_host host;
};

#endif
