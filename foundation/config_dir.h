#ifndef FOUNDATION_CONFIG_DIR_H
#define FOUNDATION_CONFIG_DIR_H

struct zorv_text_buffer;

// The per-user configuration directory, chosen at start-up from a base name:
// HOME/.base, .base, /tmp/base, base; the first that is (or can be made) a
// private directory of ours and proves writable wins. Without HOME nothing
// is tried. A second set-up keeps the old choice unless a new one wins.
// skipped (when given) gets a line for every candidate passed over before
// the winner, naming it and why it was not used (the player's records stay
// there unused, so they are told).
int zorv_client_set_up_config_directory(const char *base_name, zorv_text_buffer *skipped = nullptr);
// Makes the chosen directory the working directory.
int zorv_client_cd_to_config_directory();
const char *zorv_client_get_config_directory();
// The working directory as it was at first use (before the change above).
const char *zorv_client_get_start_directory();
// One candidate: 1 when it is a real directory owned by us without group or
// other write permission (created 0700 when missing, made 0700 when others
// may read it) and writable. With follow_link, a link of ours to such a
// directory counts too (the HOME candidate only). problem (when given)
// says why one did not count, in words for the player.
int zorv_client_check_config_directory(const char *path, int follow_link = 0, zorv_text_buffer *problem = nullptr);

#endif
