// Shared pieces of the socket and TLS tests: a booted framework, a capture
// of the debug log, a connection subclass that records what happens to it,
// a loopback listener and child processes with pipes (openssl).
#ifndef TESTS_SUPPORT_SOCKET_TEST_FIXTURE_H
#define TESTS_SUPPORT_SOCKET_TEST_FIXTURE_H

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "debug_log.h"
#include "main_loop.h"
#include "server_socket.h"
#include "server_socket_writeable.h"
#include "socket_buffer.h"
#include "socket_data_queue.h"
#include "test_helpers.h"
#include "test_main_hooks.h"

// The process's debug log goes to one file; tests read what was added
// since they started.
inline std::string &debug_log_path()
{
  static std::string path;
  return path;
}

inline void ensure_debug_log()
{
  if (debug_log_path().empty())
  {
    char pattern[] = "/tmp/brenmoor-netlog-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd >= 0)
      close(fd);
    debug_log_path() = pattern;
  }
  // Another test of the program may have pointed the log elsewhere.
  const char *current = zorv_client_debug_logfile_path();
  if (!current || debug_log_path() != current)
  {
    if (zorv_client_debug_logfile_is_open())
      zorv_client_debug_logfile_close();
    zorv_client_set_debug_logfile_name(debug_log_path().c_str());
  }
  zorv_set_log_level(3);
}

struct log_mark
{
  size_t at;
  log_mark() : at(0)
  {
    ensure_debug_log();
    at = read_file(debug_log_path()).size();
  }
  std::string since() const
  {
    std::string all = read_file(debug_log_path());
    return all.size() > at ? all.substr(at) : std::string();
  }
};

// Boots once per process and puts the process signals back to their
// defaults, so test children are waited for normally.
inline void restore_default_signals()
{
  const int signals[] = {SIGCHLD, SIGALRM, SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGTERM, SIGBUS, SIGFPE, SIGSEGV};
  for (int s : signals)
    signal(s, SIG_DFL);
}

inline void ensure_booted()
{
  static int booted = 0;
  ensure_debug_log();
  if (!booted)
    booted = zorv_server_main_boot(&test_hooks, nullptr, 0);
  restore_default_signals();
}

inline double monotonic_seconds()
{
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Runs passes (with a short sleep between) until done() or the time is up.
inline bool run_passes_until(const std::function<bool()> &done, double seconds = 10)
{
  double end = monotonic_seconds() + seconds;
  while (monotonic_seconds() < end)
  {
    zorv_server_main_loop_pass();
    if (done())
      return true;
    usleep(2000);
  }
  return done();
}

// Runs passes until no socket is left in the process: a connection a test
// ended closes on a later pass, and one left behind would meet the next
// test's connections.
inline bool sockets_drained() { return run_passes_until([] { return socket_world_head() == nullptr; }); }

// A connection that records what happens to it and closes the way a packet
// socket does.
struct test_connection : public zorv_server_socket_writeable
{
  static inline int destroyed = 0;
  std::string incoming;
  zorv_socket_data_queue outgoing;
  std::string failed_reason;
  std::string transport_reason;
  int succeeded = 0;
  int accepted = 0;
  int connect_failures = 0;
  int transport_failures = 0;
  int closes = 0;
  int buffers_asked = 0;
  int per_loop = 0;
  int per_second = 0;

  test_connection(int port_number, int use_tls) : zorv_server_socket_writeable(port_number, use_tls) {}
  ~test_connection() override { destroyed++; }

  const char *get_name() override { return "test peer"; }
  const char *get_type_name() override { return "test connection"; }
  void per_loop_update() override { per_loop++; }
  void per_second_update() override { per_second++; }
  void report_closed(const char *reason) override
  {
    closes++;
    do_delayed_close(reason);
  }
  void report_transport_failed(const char *reason) override
  {
    transport_failures++;
    transport_reason = reason ? reason : "(none)";
    do_transport_failed_close(reason);
  }
  void start_connection_success() override { succeeded++; }
  void start_connection_failed(const char *reason) override
  {
    connect_failures++;
    failed_reason = reason ? reason : "(none)";
    do_transport_failed_close(reason);
  }
  void report_connection_accepted() override { accepted++; }
  const char *get_overflow_error() override { return nullptr; }
  zorv_socket_buffer *get_next_outgoing_buffer() override
  {
    buffers_asked++;
    if (outgoing.queue_is_empty())
      return nullptr;
    zorv_socket_buffer *buffer = socket_buffer_take();
    if (buffer->fill_from_queue(&outgoing) <= 0)
    {
      socket_buffer_release(buffer);
      return nullptr;
    }
    return buffer;
  }
  void read_incoming() override
  {
    char data[4096];
    int got = read_fd_raw(data, sizeof(data));
    if (got > 0)
      incoming.append(data, (size_t)got);
  }
  void send(const std::string &text) { outgoing.write_data(text.data(), (int)text.size()); }
};

// A listening socket on 127.0.0.1 with an ephemeral port.
struct loopback_listener
{
  int fd = -1;
  int port = 0;

  explicit loopback_listener(int backlog = 8)
  {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, (struct sockaddr *)&address, sizeof(address)) == 0 && listen(fd, backlog) == 0)
    {
      socklen_t length = sizeof(address);
      getsockname(fd, (struct sockaddr *)&address, &length);
      port = ntohs(address.sin_port);
    }
  }
  ~loopback_listener()
  {
    if (fd >= 0)
      close(fd);
  }
  // The next connection within the time, or -1.
  int accept_one(int milliseconds = 5000)
  {
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, milliseconds) <= 0)
      return -1;
    return accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
  }
  // Accepts the next connection into a socket the way an accepting server
  // does (descriptor and peer address); 1 when one came.
  int accept_into(zorv_server_socket *sock, int milliseconds = 5000)
  {
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, milliseconds) <= 0)
      return 0;
    zorv_network_socket listening;
    listening.fd = fd;
    zorv_network_socket accepted;
    network_socket_init(&accepted);
    socklen_t length = sizeof(accepted.address);
    if (network_socket_accept(&listening, &accepted, (struct sockaddr *)&accepted.address, &length) != 1)
      return 0;
    sock->adopt_descriptor(accepted.fd);
    sock->adopt_peer_address(accepted.address);
    return 1;
  }
};

// Reads what is there within the time (until the text appears, when given).
inline std::string read_available(int fd, int milliseconds, const std::string &until = "")
{
  std::string got;
  double end = monotonic_seconds() + milliseconds / 1000.0;
  while (monotonic_seconds() < end)
  {
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 20) > 0)
    {
      char data[4096];
      ssize_t n = read(fd, data, sizeof(data));
      if (n <= 0)
        break;
      got.append(data, (size_t)n);
      if (!until.empty() && got.find(until) != std::string::npos)
        break;
    }
  }
  return got;
}

// Runs passes while reading the peer's end until the text has come.
inline std::string pump_and_read(int fd, const std::string &until, double seconds = 5)
{
  std::string got;
  run_passes_until(
      [&] {
        got += read_available(fd, 1);
        return got.find(until) != std::string::npos;
      },
      seconds);
  return got;
}

// A child process whose standard input and output (with errors) are pipes.
struct piped_child
{
  pid_t pid = -1;
  int in = -1;
  int out = -1;

  explicit piped_child(const std::vector<std::string> &args)
  {
    int to_child[2], from_child[2];
    if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0)
      return;
    pid = fork();
    if (pid == 0)
    {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      dup2(from_child[1], 2);
      std::vector<char *> argv;
      for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    in = to_child[1];
    out = from_child[0];
  }
  ~piped_child()
  {
    if (in >= 0)
      close(in);
    if (out >= 0)
      close(out);
    if (pid > 0)
    {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  void write_text(const std::string &text)
  {
    if (write(in, text.data(), text.size()) < 0)
      return;
  }
};

#endif
