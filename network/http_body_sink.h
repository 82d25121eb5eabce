#ifndef NETWORK_HTTP_BODY_SINK_H
#define NETWORK_HTTP_BODY_SINK_H

#include "http_download_events.h"

// An owner that takes a download's body itself, in pieces, instead of a
// file; given when the downloader is made.
class zorv_http_body_sink : public zorv_http_download_events
{
 public:
  // Non-zero means go on.
  virtual int body_received(const char *bytes, int count) = 0;
};

#endif
