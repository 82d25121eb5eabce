#include "panel_window.h"

#include "text_buffer.h"
#include "url_detect.h"

int panel_window::open_checked_url(const char *url)
{
  if (!url || !*url || url[0] == '-')
    return 0;
  zorv_text_buffer address;
  address.clear();
  if (!has_url_scheme(url))
    address.append("http://");
  address.append(url);
  open_url(address.text());
  return 1;
}
