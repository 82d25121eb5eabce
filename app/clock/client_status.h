#ifndef APP_CLIENT_STATUS_H
#define APP_CLIENT_STATUS_H

#include <stdint.h>

#include "main_window_parts.h"

struct zorv_text_buffer;

// The status report line: "vclstatus ", one character per setting, then
// the three theme numbers.
void build_client_status_line(const zorv_mw_settings &settings, zorv_text_buffer *out);

// The round trip of a ping in milliseconds: (now - sent) / 1000 in 64 bits,
// truncated toward zero, then held within 0 .. INT_MAX.
int ping_round_trip_ms(int64_t now_useconds, int64_t sent_useconds);

#endif
