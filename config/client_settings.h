#ifndef CONFIG_CLIENT_SETTINGS_H
#define CONFIG_CLIENT_SETTINGS_H

#include <stdio.h>

#include "opened_paths.h"

class zorv_xml_reader;

#define CLIENT_SETTINGS_FILE_NAME zorv_opened_path_name(OPENED_CLIENT_SETTINGS)
#define CLIENT_SETTING_TEXT_SIZE 512
#define CLIENT_SETTING_PASSWORD_SIZE 128

// The program's own settings: where the game and its web site live and the
// client account's password. Read at start-up, and again before every
// later connect, from a file the program never writes; every missing or
// unusable value keeps its default.
struct zorv_client_settings
{
  char game_host[CLIENT_SETTING_TEXT_SIZE];
  int game_port;
  char account_password[CLIENT_SETTING_PASSWORD_SIZE];
  char auth_server_label[8];
  char auth_client_label[8];
  char tls_ca_file[CLIENT_SETTING_TEXT_SIZE];
  char web_host[CLIENT_SETTING_TEXT_SIZE];
  int web_port;
  char web_site_base_url[CLIENT_SETTING_TEXT_SIZE];
  char help_server_base_url[CLIENT_SETTING_TEXT_SIZE];
};

extern zorv_client_settings client_settings;

void client_settings_defaults(zorv_client_settings *out);
// Wipes the password before the record is reused or dropped.
void client_settings_wipe(zorv_client_settings *settings);
// Reads the elements below the root "client_settings" into out (which holds
// the defaults or earlier values). 1 when the root was found.
int read_client_settings(zorv_xml_reader *reader, zorv_client_settings *out);
// Defaults, then the file in the working directory (the configuration
// directory) when it exists. 1 when the file was read, 0 when it was missing
// or unreadable (the defaults stand).
int load_client_settings(const char *path, zorv_client_settings *out);
// Hands the settings to the network library: the handshake labels and the
// extra trusted certificates (the TLS context is rebuilt when one is named).
void apply_client_settings(const zorv_client_settings &settings);
// What a connect needs, for settings read again before a later connect:
// the handshake labels, and the extra trusted certificates when they
// changed (the TLS context is rebuilt). The soundpack's web server is left
// alone: its updater thread may be using it.
void apply_connection_settings(const zorv_client_settings &settings);

#endif
