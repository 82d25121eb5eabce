// test_game_server: the loopback test game server as a program.
//   test_game_server --cert FILE --key FILE --password TEXT --script FILE
//                    [--port N] [--record FILE] [--receipt-times FILE]
//                    [--ready FILE] [--progress FILE] [--labels SERVER CLIENT]
//                    [--timeout SECONDS]
// It prints "LISTENING <port>" (and writes the port to the ready file) once
// it listens, plays the script after the client has logged in, appends each
// line the client sends to the record file (and the monotonic clock in ms
// at which it was taken from the socket to the receipt-times file), prints
// "CLOSED <reason>" when a connection ends, and ends after the script's
// "close" step, or when the time-out runs out (exit status 3). The progress
// file holds the number of script steps done whose packets have all left.
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "auth_handshake.h"
#include "main_loop.h"
#include "server_socket.h"
#include "test_game_server.h"
#include "test_helpers.h"
#include "test_main_hooks.h"
#include "tls_context.h"

namespace
{
struct options
{
  std::string cert, key, password, script, record, receipt_times, ready, progress;
  std::string server_label, client_label;
  int port = 0;
  int timeout = 60;
};

int usage()
{
  fprintf(stderr, "usage: test_game_server --cert FILE --key FILE --password TEXT --script FILE [--port N] "
                  "[--record FILE] [--receipt-times FILE] [--ready FILE] [--progress FILE] [--labels SERVER CLIENT] "
                  "[--timeout SECONDS]\n");
  return 2;
}

int parse(int argc, char **argv, options *o)
{
  for (int i = 1; i < argc; i++)
  {
    std::string a = argv[i];
    const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!value)
      return 0;
    if (a == "--cert")
      o->cert = value;
    else if (a == "--key")
      o->key = value;
    else if (a == "--password")
      o->password = value;
    else if (a == "--script")
      o->script = value;
    else if (a == "--record")
      o->record = value;
    else if (a == "--receipt-times")
      o->receipt_times = value;
    else if (a == "--ready")
      o->ready = value;
    else if (a == "--progress")
      o->progress = value;
    else if (a == "--port")
      o->port = atoi(value);
    else if (a == "--timeout")
      o->timeout = atoi(value);
    else if (a == "--labels" && i + 2 < argc)
    {
      o->server_label = value;
      o->client_label = argv[++i + 1];
    }
    else
      return 0;
    i++;
  }
  return !o->cert.empty() && !o->key.empty() && !o->password.empty() && !o->script.empty();
}

// A named input file that cannot be read is refused before anything
// starts: an empty script or a missing certificate would otherwise show up
// only as a silent session or a failed boot.
int check_readable(const char *what, const std::string &path)
{
  FILE *f = fopen(path.c_str(), "rb");
  if (!f)
  {
    fprintf(stderr, "test_game_server: cannot read the %s file '%s': %s\n", what, path.c_str(), strerror(errno));
    return 0;
  }
  fclose(f);
  return 1;
}

// Sleeps until a socket (or the listener) has something to read, at most
// the given time: a line the client sends is taken at once, which the
// keystroke benchmark relies on, and an idle server still sleeps.
void wait_for_input(int listener_fd, int milliseconds)
{
  struct pollfd fds[17];
  int count = 0;
  if (listener_fd >= 0)
    fds[count++] = {listener_fd, POLLIN, 0};
  for (zorv_server_socket *s = socket_world_head(); s && count < 17; s = s->following())
    if (s->descriptor() >= 0 && !s->closing())  // a closing socket is not read again
      fds[count++] = {s->descriptor(), POLLIN, 0};
  if (count == 0 || poll(fds, (nfds_t)count, milliseconds) < 0)
    usleep((useconds_t)milliseconds * 1000);
}

// What the server has to do without new input: script steps that run
// without waiting on the client (one send a pass), a pause, bytes still to
// write, a connection closing. While any of it is pending the server comes
// back after 2 ms; otherwise it sleeps until the client sends something (or
// 50 ms), rather than waking 500 times a second for nothing: many servers
// run beside the programs under test, and each wake-up costs them a core's
// share on a small machine.
int work_pending(test_game_server *server)
{
  zorv_server_socket_writeable *connection = server->entry.connection();
  if (connection && connection->write_step_needed())
    return 1;
  if (!server->held_tail.empty() || server->pause_until != 0 || server->closed)
    return 1;
  for (zorv_server_socket *s = socket_world_head(); s; s = s->following())
    if (s->closing())
      return 1;
  return !server->script_done() && server->entry.is_connected() &&
         server->steps[server->step].kind != test_script_step::WAIT;
}

// Steps done whose packets have all left: the queue is written out in the
// pass after the step queued them.
void report_progress(const options &o, test_game_server *server, size_t queued_through, size_t *reported)
{
  zorv_server_socket_writeable *connection = server->entry.connection();
  int all_left = !connection || !connection->write_step_needed();
  if (o.progress.empty() || !all_left || queued_through == *reported)
    return;
  *reported = queued_through;
  std::string temporary = o.progress + ".new";
  write_file(temporary, std::to_string(queued_through) + "\n");
  rename(temporary.c_str(), o.progress.c_str());
}

double now_seconds()
{
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}
}  // namespace

int main(int argc, char **argv)
{
  options o;
  if (!parse(argc, argv, &o))
    return usage();
  if ((!o.server_label.empty() && !zorv_set_auth_server_label(o.server_label.c_str())) ||
      (!o.client_label.empty() && !zorv_set_auth_client_label(o.client_label.c_str())))
  {
    fprintf(stderr, "test_game_server: bad labels\n");
    return 2;
  }
  if (!check_readable("certificate", o.cert) || !check_readable("key", o.key) ||
      !check_readable("script", o.script))
    return 2;
  test_game_server *server = new test_game_server;
  std::string error;
  if (!test_parse_script(read_file(o.script), &server->steps, &error))
  {
    fprintf(stderr, "test_game_server: bad script line: %s\n", error.c_str());
    return 2;
  }
  ssl_set_certificate_file(o.cert.c_str());
  ssl_set_private_key_file(o.key.c_str());
  if (!zorv_server_main_boot(&test_hooks, nullptr, 0))
  {
    fprintf(stderr, "test_game_server: boot failed\n");
    return 1;
  }
  server->entry.record_path = o.record;
  server->entry.receipt_times_path = o.receipt_times;
  if (!server->start(o.port, o.password.c_str()))
  {
    fprintf(stderr, "test_game_server: cannot listen on 127.0.0.1:%d\n", o.port);
    return 1;
  }
  if (!o.ready.empty())
    write_file(o.ready, std::to_string(server->listener.port) + "\n");
  printf("LISTENING %d\n", server->listener.port);
  fflush(stdout);
  double end = now_seconds() + o.timeout;
  double closed_at = 0;
  size_t closes_told = 0;
  size_t queued_through = 0, reported = (size_t)-1;
  int packets_seen = 0;
  while (now_seconds() < end)
  {
    zorv_server_main_loop_pass();
    report_progress(o, server, queued_through, &reported);
    server->pass_work();
    // How each connection ended: "ssl close on read" is a client that sent
    // the TLS close alert.
    for (; closes_told < server->entry.closes.size(); closes_told++)
    {
      printf("CLOSED %s\n", server->entry.closes[closes_told].c_str());
      fflush(stdout);
    }
    int stepped = server->step != queued_through;
    queued_through = server->step;
    if (server->closed && closed_at == 0)
      closed_at = now_seconds();
    // A moment for the last frames to leave before the process ends.
    if (closed_at != 0 && now_seconds() > closed_at + 0.3)
      return 0;
    int received = server->entry.packets_received != packets_seen;
    packets_seen = server->entry.packets_received;
    wait_for_input(server->listener.fd, stepped || received || work_pending(server) ? 2 : 50);
  }
  fprintf(stderr, "test_game_server: time-out\n");
  return 3;
}
