/*
 * Reads the program's settings file into a zorv_client_settings record and passes the result to
 * the network and sound code. load_client_settings sets the defaults, opens the file through the
 * bounded configuration reader, and read_client_settings walks the top-level tags; fields are
 * assigned only inside a client_settings element. There, read_settings_body looks up five text
 * fields in a table of struct offsets and sends ports, handshake labels and the password to their
 * own readers. A bad value is logged and the earlier value stays. Problems the player must see
 * become configuration notices, at most one per path.
 */
#include "client_settings.h"

#include <stddef.h>
#include <string.h>

#include "auth_handshake.h"
#include "config_dir.h"
#include "config_file.h"
#include "config_set_aside.h"
#include "config_xml.h"
#include "debug_log.h"
#include "soundpack.h"
#include "string_helpers.h"
#include "tls_context.h"
#include "word_parse.h"
#include "xml_reader.h"

// Zeroed until defaults are loaded, so every text field starts empty and every port at 0.
zorv_client_settings client_settings = {};

namespace
{
int level_above(int level) { return zorv_get_log_level() > level; }

// One text field of the record: its tag, its byte offset in zorv_client_settings and its capacity,
// so read_text_setting can write any of them through one code path.
struct text_setting
{
  const char *tag;
  size_t offset;
  int size;
};

const text_setting text_settings[] = {
    {"game_host", offsetof(zorv_client_settings, game_host), CLIENT_SETTING_TEXT_SIZE},
    {"tls_ca_file", offsetof(zorv_client_settings, tls_ca_file), CLIENT_SETTING_TEXT_SIZE},
    {"web_host", offsetof(zorv_client_settings, web_host), CLIENT_SETTING_TEXT_SIZE},
    {"web_site_base_url", offsetof(zorv_client_settings, web_site_base_url), CLIENT_SETTING_TEXT_SIZE},
    {"help_server_base_url", offsetof(zorv_client_settings, help_server_base_url), CLIENT_SETTING_TEXT_SIZE},
};

// Accepts only 1 to 65535: "0", "70000" or "80a" log an error and keep the earlier port. When
// read_data gives nothing, the function returns without a log.
void read_port(zorv_xml_reader *reader, const char *tag, int *port)
{
  char text[32];
  int value;
  if (!reader->read_data(text, sizeof(text)))
    return;
  if (parse_integer(text, &value) && value > 0 && value <= 65535)
    *port = value;
  else if (level_above(0))
    zorv_client_debug_log("Error in read_client_settings(), bad %s '%s', keeping %d.\n", tag, text, *port);
}

// A label must be exactly as long as the handshake expects and end in ':'.
void read_label(zorv_xml_reader *reader, const char *tag, char *label, int wanted_length)
{
  char text[CLIENT_SETTING_TEXT_SIZE];
  if (!reader->read_data(text, sizeof(text)))
    return;
  // The length check and the copy limit of 8 work together: the server label needs 4 characters
  // ("srv:" passes, while "srv" or "srvx" are refused) and the client label needs 5. Both fit the
  // 8-byte arrays with their terminator.
  if ((int)strlen(text) == wanted_length && text[wanted_length - 1] == ':')
    safe_strcpy(label, text, 8);
  else if (level_above(0))
    zorv_client_debug_log("Error in read_client_settings(), bad %s '%s', keeping '%s'.\n", tag, text, label);
}

// The stored password is wiped before the new one is copied in. The stack copy is wiped on every
// path, including a failed read.
void read_password(zorv_xml_reader *reader, zorv_client_settings *out)
{
  char text[CLIENT_SETTING_PASSWORD_SIZE];
  if (reader->read_data(text, sizeof(text)))
  {
    secure_wipe(out->account_password, sizeof(out->account_password));
    safe_strcpy_quiet(out->account_password, text, sizeof(out->account_password));
  }
  secure_wipe(text, sizeof(text));
}

// Returns 1 whenever the tag names a text field, even if its data could not be read and the field
// is unchanged, so the caller does not treat it as unknown.
int read_text_setting(zorv_xml_reader *reader, const char *tag, zorv_client_settings *out)
{
  for (const text_setting &s : text_settings)
    if (same_word(tag, s.tag))
    {
      char text[CLIENT_SETTING_TEXT_SIZE];
      if (reader->read_data(text, sizeof(text)))
        safe_strcpy((char *)out + s.offset, text, s.size);
      return 1;
    }
  return 0;
}

// A tag is tried against the text table first, then against the fixed tags. An unknown tag is
// logged above level 1 and its data is skipped so the walk resumes at the next tag.
void read_settings_body(zorv_xml_reader *reader, zorv_client_settings *out)
{
  char tag[64];
  while (config_next_tag(reader, tag, sizeof(tag)))
  {
    if (read_text_setting(reader, tag, out))
      continue;
    if (same_word(tag, "game_port") || same_word(tag, "web_port"))
      read_port(reader, tag, same_word(tag, "game_port") ? &out->game_port : &out->web_port);
    else if (same_word(tag, "account_password"))
      read_password(reader, out);
    else if (same_word(tag, "auth_server_label"))
      read_label(reader, tag, out->auth_server_label, 4);
    else if (same_word(tag, "auth_client_label"))
      read_label(reader, tag, out->auth_client_label, 5);
    else
    {
      if (level_above(1))
        zorv_client_debug_log("Warning in read_client_settings(), unknown setting '%s' ignored.\n", tag);
      reader->skip_data();
    }
  }
}
// Logged each time, shown to the player once per run.
void tell_unusable_settings(const char *path, const char *problem)
{
  if (level_above(0))
    zorv_client_debug_log("Error in load_client_settings(), '%s' cannot be read (%s); using the defaults.\n", path,
                          problem);
  // The log line above is written on every call, but the player notice goes out only the first
  // time this path is reported.
  if (!config_first_notice_for(path))
    return;
  zorv_text_buffer notice;
  notice.append("\nThe program settings file '");
  // Named by its whole path: the working directory is the configuration
  // folder, which the player may not know.
  const char *folder = zorv_client_get_config_directory();
  // A relative name gets the configuration folder in front: "settings.xml" in folder F is shown as
  // "F/settings.xml". A name starting with '/' is shown as is.
  if (path[0] != '/' && folder)
  {
    notice.append(folder);
    notice.append("/");
  }
  notice.append(path);
  notice.append("' could not be read (");
  notice.append(problem);
  notice.append(").\nThe default settings are used.\n");
  config_add_notice(notice.text());
}

// The trusted certificate file could not be used: connections to a game
// server that only it vouches for will fail, and the player should know
// which file to mend.
void tell_unusable_ca_file(const char *file)
{
  const char *problem = ssl_trusted_ca_file_problem();
  // No notice when the TLS layer reports no problem or an empty one, or when this file was already
  // reported.
  if (!problem || !problem[0] || !config_first_notice_for(file))
    return;
  zorv_text_buffer notice;
  notice.append("\nThe trusted certificate file '");
  notice.append(file);
  notice.append("' (tls_ca_file) could not be used: ");
  notice.append(problem);
  notice.append(".\n");
  config_add_notice(notice.text());
}
}  // namespace

// The password is wiped before the whole record is zeroed. After that, the hosts, ports, labels
// and URLs get their values, while tls_ca_file and the password stay empty.
void client_settings_defaults(zorv_client_settings *out)
{
  client_settings_wipe(out);
  memset(out, 0, sizeof(*out));
  safe_strcpy(out->game_host, "localhost", sizeof(out->game_host));
  out->game_port = 3020;
  safe_strcpy(out->auth_server_label, "srv:", sizeof(out->auth_server_label));
  safe_strcpy(out->auth_client_label, "clnt:", sizeof(out->auth_client_label));
  safe_strcpy(out->web_host, "localhost", sizeof(out->web_host));
  out->web_port = 80;
  safe_strcpy(out->web_site_base_url, "http://localhost", sizeof(out->web_site_base_url));
  safe_strcpy(out->help_server_base_url, "http://localhost:8080", sizeof(out->help_server_base_url));
}

void client_settings_wipe(zorv_client_settings *settings)
{
  secure_wipe(settings->account_password, sizeof(settings->account_password));
}

// Any other top-level element is skipped. If several client_settings elements appear, each is read
// in turn, and later values override earlier ones.
int read_client_settings(zorv_xml_reader *reader, zorv_client_settings *out)
{
  char tag[64];
  int found = 0;
  while (config_next_tag(reader, tag, sizeof(tag)))
  {
    if (same_word(tag, "client_settings"))
    {
      found = 1;
      read_settings_body(reader, out);
    }
    else
      reader->skip_data();
  }
  return found;
}

int load_client_settings(const char *path, zorv_client_settings *out)
{
  client_settings_defaults(out);
  // Only a regular file of a few kilobytes is read: a FIFO or a device put
  // at the name would hang the start or read forever.
  zorv_text_buffer problem;
  FILE *file = config_open_for_reading(path, &problem);
  // A missing file leaves the problem empty and is only a debug note. A file that exists but
  // cannot be read is reported to the player. Either way the defaults stand and 0 is returned.
  if (!file)
  {
    if (problem.length())
      tell_unusable_settings(path, problem.text());
    else if (level_above(1))
      zorv_client_debug_log("load_client_settings() - no '%s', using the defaults.\n", path ? path : "(null)");
    return 0;
  }
  int found;
  {
    // The reader lives in its own block so that it is destroyed before fclose closes the file
    // beneath it.
    zorv_xml_file_reader reader(file);
    found = read_client_settings(&reader, out);
  }
  fclose(file);
  if (!found && level_above(0))
    zorv_client_debug_log("Error in load_client_settings(), no client_settings element in '%s'.\n", path);
  // Only whether a password is set is logged, never its text.
  if (level_above(1))
    zorv_client_debug_log("load_client_settings() - game server %s:%d, password %s.\n", out->game_host,
                          out->game_port, out->account_password[0] ? "set" : "not set");
  return found;
}

void apply_client_settings(const zorv_client_settings &settings)
{
  zorv_set_auth_server_label(settings.auth_server_label);
  zorv_set_auth_client_label(settings.auth_client_label);
  zorv_soundpack::set_web_server(settings.web_host, settings.web_port);
  // The TLS context is rebuilt only when a certificate file is named; with none, start-up leaves
  // TLS as it is.
  if (settings.tls_ca_file[0])
  {
    ssl_set_trusted_ca_file(settings.tls_ca_file);
    init_ssl();
    tell_unusable_ca_file(settings.tls_ca_file);
  }
}

void apply_connection_settings(const zorv_client_settings &settings)
{
  zorv_set_auth_server_label(settings.auth_server_label);
  zorv_set_auth_client_label(settings.auth_client_label);
  // Any change, including a change back to no file, sets the file and rebuilds TLS. Only a named
  // file can produce a notice.
  if (strcmp(settings.tls_ca_file, ssl_get_trusted_ca_file()) != 0)
  {
    ssl_set_trusted_ca_file(settings.tls_ca_file);
    init_ssl();
    if (settings.tls_ca_file[0])
      tell_unusable_ca_file(settings.tls_ca_file);
  }
}
