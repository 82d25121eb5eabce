#ifndef NETWORK_HTTP_DOWNLOAD_EVENTS_H
#define NETWORK_HTTP_DOWNLOAD_EVENTS_H

// What a download reports to its owner as it goes, given when the
// downloader is made.
class zorv_http_download_events
{
 public:
  virtual ~zorv_http_download_events() {}
  // Called with 0 before the first body bytes, then with the running total;
  // expected is the response's content length or -1.
  virtual void download_progress(int received, int expected)
  {
    (void)received;
    (void)expected;
  }
};

#endif
