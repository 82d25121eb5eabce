#ifndef FOUNDATION_CONFIG_DIR_H
#define FOUNDATION_CONFIG_DIR_H

// The per-user configuration directory, chosen once at start-up.
int zorv_client_set_up_config_directory(const char *base_name);
int zorv_client_cd_to_config_directory();
const char *zorv_client_get_config_directory();

#endif
