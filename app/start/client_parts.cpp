// The program's own parts: each the process-wide function that does it.
#include "client_parts.h"

#include "audio_output.h"
#include "process_launch.h"
#include "soundpack.h"
#include "system_config.h"

int client_parts::save_system_config() { return ::save_system_config(); }
int client_parts::start_browser(const char *url) { return zorv_http_fork(url); }
int client_parts::start_audio() { return ::start_audio(); }
void client_parts::stop_audio() { ::stop_audio(); }
void client_parts::release_audio() { ::release_audio(); }
void client_parts::sound(const char *data) { soundpack_parse_audio_tag(data); }
