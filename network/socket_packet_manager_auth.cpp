// The login handshake inside the packet manager. Secrets (the password, K,
// the texts that held them) are wiped as soon as they are not needed, and
// proofs are compared in constant time.
#include <stdio.h>
#include <string.h>

#include <utility>

#include "debug_log.h"
#include "password_hash.h"
#include "random.h"
#include "sha256.h"
#include "socket_packet_manager.h"
#include "string_helpers.h"

namespace
{
void auth_message(const char *text) { debug_message(text, LOG_PROTOCOL, LOG_CAT_PACKET); }

// The whole field is wiped first, so no byte of a longer earlier value survives; a null text
// leaves it all zeros. The same-pointer check comes first because the wipe would erase the source.
void copy_field(char *field, const char *text, int size)
{
  if (text == field)
    return;
  secure_wipe(field, (size_t)size);
  if (text)
    safe_strcpy_quiet(field, text, size);
}

// Reads one line of at most 999 characters (empty when none is left).
void read_auth_line(zorv_socket_packet_buffer *packet, char line[AUTH_LINE_SIZE])
{
  // A zero result from get_line, meaning nothing is left, leaves an empty string rather than
  // whatever the array held before.
  if (packet->get_line(line, AUTH_LINE_SIZE) == 0)
    line[0] = 0;
}
}  // namespace

// ---- state ----

int zorv_socket_packet_manager::handshake_pending() { return auth.client_nonce[0] || auth.server_nonce[0]; }

// The success handlers clear required before calling auth_end, and auth_end keeps that 0, so this
// turns 1 once a handshake has succeeded.
int zorv_socket_packet_manager::manager_is_authenticated() { return !handshake_pending() && !auth.required; }

void zorv_socket_packet_manager::set_auth_key(const char *text) { copy_field(auth.key, text, AUTH_FIELD_SIZE); }

void zorv_socket_packet_manager::set_auth_username(const char *text)
{
  copy_field(auth.username, text, AUTH_FIELD_SIZE);
}

void zorv_socket_packet_manager::set_auth_password(const char *text)
{
  copy_field(auth.password, text, AUTH_FIELD_SIZE);
}

void zorv_socket_packet_manager::set_client_nonce(const char *text)
{
  copy_field(auth.client_nonce, text, AUTH_NONCE_LENGTH + 1);
}

void zorv_socket_packet_manager::set_server_nonce(const char *text)
{
  copy_field(auth.server_nonce, text, AUTH_NONCE_LENGTH + 1);
}

// Draws twice AUTH_NONCE_LENGTH base32 characters and keeps the first AUTH_NONCE_LENGTH. It
// returns 0 and leaves the nonce untouched when the random source fails.
int zorv_socket_packet_manager::draw_nonce(char *nonce)
{
  zorv_text_buffer drawn;
  if (!zorv_random_base32_string(&drawn, 2 * AUTH_NONCE_LENGTH))
    return 0;
  drawn.truncate(AUTH_NONCE_LENGTH);
  copy_field(nonce, drawn.text(), AUTH_NONCE_LENGTH + 1);
  return 1;
}

// Wiping the whole block clears both nonces, so handshake_pending turns 0 and expected_type and
// seconds become 0. Only required and role survive for the paths that follow.
void zorv_socket_packet_manager::auth_end()
{
  int required = auth.required, role = auth.role;
  secure_wipe(&auth, sizeof(auth));
  auth.required = required;
  auth.role = role;
}

void zorv_socket_packet_manager::cancel_handshake() { auth_end(); }

void zorv_socket_packet_manager::auth_fail(const char *reason)
{
  // Any role other than the client is reported as a server failure.
  if (auth.role == AUTH_ROLE_CLIENT)
    auth_client_failure(reason);
  else
    auth_server_failure(reason);
}

void zorv_socket_packet_manager::auth_client_failure(const char *reason)
{
  // auth_end runs before the callback, so no secret or nonce of the failed handshake remains when
  // it is called.
  auth_end();
  if (events)
    events->client_auth_failed(reason);
  else
    auth_message("Error in zorv_socket_packet_manager::auth_client_failure(), callback was NULL.");
}

void zorv_socket_packet_manager::auth_server_failure(const char *reason)
{
  auth_end();
  if (events)
    events->server_auth_failed(reason);
  else
    auth_message("Error in zorv_socket_packet_manager::auth_server_failure(), callback was NULL.");
}

void zorv_socket_packet_manager::auth_second_tick()
{
  // The count runs only while a nonce is held. With AUTH_TIMEOUT_TICKS at 30, for example, the
  // 31st tick after the start fails the handshake.
  if (!handshake_pending())
    return;
  auth.seconds++;
  if (auth.seconds > AUTH_TIMEOUT_TICKS)
    auth_fail("authentication timeout");
}

// ---- client ----

void zorv_socket_packet_manager::start_client_auth(const char *username, const char *password, int stored_hash)
{
  // Earlier secrets are wiped first. Role and required are set before anything can fail, so a
  // missing random source is reported on the client side with required still 1.
  auth_end();
  auth.role = AUTH_ROLE_CLIENT;
  auth.required = 1;
  auth.stored_hash = stored_hash ? 1 : 0;
  set_auth_username(username);
  set_auth_password(password);
  if (!draw_nonce(auth.client_nonce))
  {
    auth_client_failure("no random source");
    return;
  }
  // The first packet holds the client nonce and the username, one per line; the only packet
  // accepted next is the server proof.
  auto packet = std::make_unique<zorv_socket_packet_buffer>(PACKET_TYPE_AUTH_CLIENT_NONCE);
  packet->write_string(auth.client_nonce);
  packet->write_char('\n');
  packet->write_string(auth.username);
  auth.expected_type = PACKET_TYPE_AUTH_SERVER_PROOF;
  queue_packet(std::move(packet));
}

// K from the salt and the password into key; 0 for a stored-hash header
// this client does not take.
int zorv_socket_packet_manager::client_key(const char *salt, char *key)
{
  if (!auth.stored_hash)
  {
    // In plain mode, K is the SHA-256 hex of the salt followed by the password, the same sum
    // send_nonce_response_password makes on the server.
    zorv_text_buffer salted;
    salted.append(salt);
    salted.append(auth.password);
    zorv_sha256_hex(key, salted.text());
    secure_wipe(&salted, sizeof(salted));
    return 1;
  }
  // In stored-hash mode the salt must be a header that starts with AUTH_STORED_HASH_PREFIX. K is
  // regenerated from that header and the password, matching the final hash that
  // send_nonce_response_hpass uses as its key.
  if (strncmp(salt, AUTH_STORED_HASH_PREFIX, strlen(AUTH_STORED_HASH_PREFIX)) != 0)
    return 0;
  zorv_text_buffer final_hash;
  int ok = zorv_password_regenerate_final_hash_from_h1(&final_hash, salt, auth.password);
  if (ok)
    safe_strcpy_quiet(key, final_hash.text(), AUTH_FIELD_SIZE);
  // The buffer is wiped whether or not the regeneration succeeded.
  secure_wipe(&final_hash, sizeof(final_hash));
  return ok;
}

void zorv_socket_packet_manager::handle_server_proof(zorv_socket_packet_buffer *packet)
{
  char nonce[AUTH_LINE_SIZE], salt[AUTH_LINE_SIZE], server_proof[AUTH_LINE_SIZE];
  // The lines come in the order send_server_proof writes them: the server nonce, the salt and the
  // proof.
  read_auth_line(packet, nonce);
  read_auth_line(packet, salt);
  read_auth_line(packet, server_proof);
  // The nonce is cut to AUTH_NONCE_LENGTH characters before it is stored, however long the line
  // was.
  nonce[AUTH_NONCE_LENGTH] = 0;
  set_server_nonce(nonce);
  char key[AUTH_FIELD_SIZE] = "";
  if (!client_key(salt, key))
  {
    debug_message("Error in zorv_socket_packet_manager::handle_server_proof(), bad password hash field.",
                  LOG_MISUSE, LOG_CAT_SOCKETS);
    auth_client_failure("Bad Password Hash");
    return;
  }
  char expected[65], client_proof[65];
  // The server proves K over our client nonce under the server label. Our own proof is made over
  // its nonce under the client label before K is wiped, so both paths below run without the key.
  zorv_auth_proof(expected, zorv_auth_server_label(), auth.client_nonce, auth.username, key);
  int proven = zorv_auth_text_equal(expected, server_proof);
  zorv_auth_proof(client_proof, zorv_auth_client_label(), auth.server_nonce, auth.username, key);
  secure_wipe(key, sizeof(key));
  if (!proven)
  {
    auth_client_failure("Invalid Login");
    return;
  }
  auto reply = std::make_unique<zorv_socket_packet_buffer>(PACKET_TYPE_AUTH_CLIENT_PROOF);
  reply->write_string(client_proof);
  queue_packet(std::move(reply));
  // auth_end wipes auth.username, so the name is copied first and the copy is wiped after the
  // callback. Clearing required first keeps it at 0 through auth_end.
  char username[AUTH_FIELD_SIZE];
  memcpy(username, auth.username, sizeof(username));
  auth.required = 0;
  auth_end();
  if (events)
    events->client_auth_succeeded(username);
  else
    auth_message("Error in zorv_socket_packet_manager::handle_server_proof(), callback was NULL.");
  secure_wipe(username, sizeof(username));
}

// ---- server ----

void zorv_socket_packet_manager::start_server_auth()
{
  auth_end();
  auth.role = AUTH_ROLE_SERVER;
  auth.required = 1;
  // Only the server nonce is drawn here; it goes out later in the server proof packet.
  if (!draw_nonce(auth.server_nonce))
  {
    auth_server_failure("no random source");
    return;
  }
  auth.expected_type = PACKET_TYPE_AUTH_CLIENT_NONCE;
}

void zorv_socket_packet_manager::handle_client_nonce(zorv_socket_packet_buffer *packet)
{
  // This is checked first, because without events nobody receives username_received.
  if (!events)
  {
    auth_message("Error in zorv_socket_packet_manager::handle_client_nonce(), callback was NULL.");
    auth_server_failure("no nonce callback");
    return;
  }
  char nonce[AUTH_LINE_SIZE], username[AUTH_LINE_SIZE];
  read_auth_line(packet, nonce);
  read_auth_line(packet, username);
  // The nonce is cut the same way as on the client. expected_type stays at the client nonce until
  // send_server_proof moves it on.
  nonce[AUTH_NONCE_LENGTH] = 0;
  set_client_nonce(nonce);
  set_auth_username(username);
  events->username_received(auth.username);
}

void zorv_socket_packet_manager::send_nonce_response_password(const char *username, const char *password)
{
  zorv_text_buffer salt;
  // A fresh salt of AUTH_NONCE_LENGTH characters is drawn for each login. K is the SHA-256 hex of
  // the salt followed by the password, as in client_key's plain mode.
  if (!zorv_random_base32_string(&salt, AUTH_NONCE_LENGTH))
  {
    auth_server_failure("no random source");
    return;
  }
  zorv_text_buffer salted;
  salted.append(salt.text());
  salted.append(password);
  char key[ZORV_SHA256_HEX_SIZE];
  zorv_sha256_hex(key, salted.text());
  secure_wipe(&salted, sizeof(salted));
  set_auth_key(key);
  secure_wipe(key, sizeof(key));
  send_server_proof(username, salt.text());
}

void zorv_socket_packet_manager::send_nonce_response_hpass(const char *username, const char *stored_hash)
{
  zorv_text_buffer header, final_hash;
  // The header goes out as the salt and the final hash becomes K. A client started with
  // stored_hash regenerates the same final hash from that header and its password.
  if (!zorv_password_extract_h1_header(&header, stored_hash))
  {
    auth_message("Error in zorv_socket_packet_manager::send_nonce_response_hpass(), password salt in wrong format.");
    auth_server_failure("password salt in wrong format");
    return;
  }
  if (!zorv_password_extract_final_hash(&final_hash, stored_hash))
  {
    secure_wipe(&final_hash, sizeof(final_hash));
    auth_message("Error in zorv_socket_packet_manager::send_nonce_response_hpass(), password hash extract failed.");
    auth_server_failure("password hash extract failed");
    return;
  }
  set_auth_key(final_hash.text());
  secure_wipe(&final_hash, sizeof(final_hash));
  send_server_proof(username, header.text());
}

void zorv_socket_packet_manager::send_server_proof(const char *username, const char *salt)
{
  set_auth_username(username);
  char proof[65];
  // The proof covers the client nonce under the server label, which is what handle_server_proof
  // checks.
  zorv_auth_proof(proof, zorv_auth_server_label(), auth.client_nonce, auth.username, auth.key);
  auto packet = std::make_unique<zorv_socket_packet_buffer>(PACKET_TYPE_AUTH_SERVER_PROOF);
  packet->write_string(auth.server_nonce);
  packet->write_char('\n');
  packet->write_string(salt);
  packet->write_char('\n');
  packet->write_string(proof);
  auth.expected_type = PACKET_TYPE_AUTH_CLIENT_PROOF;
  queue_packet(std::move(packet));
}

void zorv_socket_packet_manager::handle_client_proof(zorv_socket_packet_buffer *packet)
{
  char line[AUTH_LINE_SIZE], expected[65];
  read_auth_line(packet, line);
  // The client must prove K over the server nonce under the client label, as handle_server_proof
  // computed it.
  zorv_auth_proof(expected, zorv_auth_client_label(), auth.server_nonce, auth.username, auth.key);
  if (!zorv_auth_text_equal(expected, line))
  {
    auth_message("Error in zorv_socket_packet_manager::handle_client_proof(), bad hash compare.");
    auth_server_failure("3way hash fail");
    return;
  }
  // This follows the client side's order: copy the name, clear required, then call auth_end.
  char username[AUTH_FIELD_SIZE];
  memcpy(username, auth.username, sizeof(username));
  auth.required = 0;
  auth_end();
  if (events)
    events->server_auth_succeeded(username);
  else
    auth_message("Error in zorv_socket_packet_manager::handle_client_proof(), callback was NULL.");
}

// ---- dispatch ----

void zorv_socket_packet_manager::handle_incoming_auth_packet(zorv_socket_packet_buffer *packet)
{
  int type = packet->get_type();
  // The payload is rewound so each handler reads its lines from the start.
  packet->rewind_payload();
  char text[256];
  // auth_end leaves expected_type at 0, so a handshake packet that arrives with no step waiting
  // ends the handshake as a failure.
  if (auth.expected_type == 0)
  {
    snprintf(text, sizeof(text),
             "Error in zorv_socket_packet_manager::handle_incoming_packet(), got packet type %d on unauthenticated "
             "channel.",
             type);
    auth_message(text);
    auth_fail("unknown auth packet");
    return;
  }
  if (type != auth.expected_type)
  {
    snprintf(text, sizeof(text),
             "Error in zorv_socket_packet_manager::handle_incoming_packet(), got packet type %d, expected %d, on "
             "unauthenticated channel.",
             type, auth.expected_type);
    auth_message(text);
    auth_fail("bad auth packet");
    return;
  }
  // Only these three types are ever stored in expected_type, so the last branch gets the client
  // proof.
  if (type == PACKET_TYPE_AUTH_CLIENT_NONCE)
    handle_client_nonce(packet);
  else if (type == PACKET_TYPE_AUTH_SERVER_PROOF)
    handle_server_proof(packet);
  else
    handle_client_proof(packet);
}
