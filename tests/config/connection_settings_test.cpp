// Settings read again before a later connect: the handshake labels take
// effect, and the TLS context is rebuilt only when the extra trusted
// certificates changed (named, renamed or dropped), so that a connect with
// an unchanged file costs no rebuild and a dropped file is trusted no more.
#include <gtest/gtest.h>

#include <string>

#include "auth_handshake.h"
#include "client_settings.h"
#include "test_helpers.h"
#include "tls_context.h"

TEST(ConnectionSettings, LabelsApplyAndTheContextIsRebuiltOnlyForAnotherCaFile)
{
  temp_dir dir;
  std::string first = dir.file("first.pem"), second = dir.file("second.pem");
  write_file(first, "");
  write_file(second, "");
  ssl_set_trusted_ca_file("");
  ASSERT_EQ(1, init_ssl());
  zorv_client_settings s;
  client_settings_defaults(&s);
  struct step
  {
    const char *ca_file;
    int rebuilt;
  } steps[] = {{"", 0}, {first.c_str(), 1}, {first.c_str(), 0}, {second.c_str(), 1}, {"", 1}, {"", 0}};
  for (const step &st : steps)
  {
    snprintf(s.tls_ca_file, sizeof(s.tls_ca_file), "%s", st.ca_file);
    SSL_CTX *before = ssl_get_context();
    apply_connection_settings(s);
    EXPECT_EQ(st.rebuilt, ssl_get_context() != before) << "'" << st.ca_file << "'";
    EXPECT_STREQ(st.ca_file, ssl_get_trusted_ca_file());
  }
  snprintf(s.auth_server_label, sizeof(s.auth_server_label), "%s", "sv2:");
  snprintf(s.auth_client_label, sizeof(s.auth_client_label), "%s", "cln2:");
  apply_connection_settings(s);
  EXPECT_STREQ("sv2:", zorv_auth_server_label());
  EXPECT_STREQ("cln2:", zorv_auth_client_label());
  client_settings_defaults(&s);
  apply_connection_settings(s);
  EXPECT_STREQ("srv:", zorv_auth_server_label());
  EXPECT_STREQ("clnt:", zorv_auth_client_label());
}
