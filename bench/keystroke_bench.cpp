// Keystroke to wire through the real program: the real brenmoor, connected
// over TLS to the loopback test game server, is typed into through XTest;
// for each line the time runs from the moment the Return key event has
// been flushed to the X server until the server took the line from its
// socket (the server appends every line to its record file, watched here
// with inotify, and the clock reading of its receipt to a second file). Reports the median, the 95th percentile and the maximum in
// milliseconds. Between lines it waits a varying time, so the keys fall on
// every phase of the client's 20 ms tick.
// Needs a display:
//   xvfb-run -a -s '-screen 0 1280x1024x24' build/bench/bench_keystroke_bench
// KEYSTROKE_LINES sets the number of lines (40); BRENMOOR_BIN another
// program to measure (an older build, for a before and after).
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench_display.h"

namespace
{
double now_ms()
{
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

std::string read_text(const std::string &path)
{
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_text(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

pid_t start_program(const std::vector<std::string> &args, const std::string &home, const std::string &log)
{
  pid_t pid = fork();
  if (pid != 0)
    return pid;
  if (!home.empty())
    setenv("HOME", home.c_str(), 1);
  int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0)
  {
    dup2(fd, 1);
    dup2(fd, 2);
  }
  std::vector<char *> argv;
  for (const std::string &a : args)
    argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

void stop_program(pid_t pid)
{
  if (pid <= 0)
    return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; i++)
  {
    if (waitpid(pid, nullptr, WNOHANG) == pid)
      return;
    usleep(100000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

Window find_named(Display *d, Window w, const char *name, int depth)
{
  char *title = nullptr;
  if (XFetchName(d, w, &title) && title)
  {
    int match = strcmp(title, name) == 0;
    XFree(title);
    if (match)
      return w;
  }
  if (depth == 0)
    return 0;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &count))
  {
    for (unsigned i = 0; i < count && !found; i++)
      found = find_named(d, children[i], name, depth - 1);
    if (children)
      XFree(children);
  }
  return found;
}

// The client, the server and their folder, for one run of lines.
struct session
{
  std::string dir, record;
  pid_t server = 0, client = 0;
  Display *display = nullptr;
  Window window = 0;
  std::string error;

  ~session()
  {
    stop_program(client);
    stop_program(server);
    if (display)
      XCloseDisplay(display);
    if (!dir.empty())
      system(("rm -rf '" + dir + "'").c_str());
  }

  bool wait_for(const std::string &what, double seconds)
  {
    double end = now_ms() + seconds * 1000;
    while (now_ms() < end)
    {
      if (read_text(record).find(what) != std::string::npos)
        return true;
      usleep(20000);
    }
    return false;
  }

  bool start()
  {
    const char *base = getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/brenmoor-keystroke.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (!mkdtemp(name.data()))
      return fail("no temporary folder");
    dir = name.data();
    record = dir + "/lines.txt";
    std::string certs =
        "cd '" + dir +
        "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj /CN=TestCA"
        " && openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj /CN=localhost"
        " && printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > ext.cnf"
        " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2"
        " -extfile ext.cnf";
    if (system((certs + " >/dev/null 2>&1").c_str()) != 0)
      return fail("openssl could not make the test certificates");
    write_text(dir + "/script.txt", "send Ready.\\n\nwait never\n");
    server = start_program({BRENMOOR_TEST_GAME_SERVER, "--cert", dir + "/server.pem", "--key", dir + "/server.key",
                            "--password", "abcdefg", "--script", dir + "/script.txt", "--record", record,
                            "--receipt-times", dir + "/receipts.txt",
                            "--ready", dir + "/port.txt", "--timeout", "600"},
                           "", dir + "/server.log");
    double end = now_ms() + 10000;
    while (read_text(dir + "/port.txt").empty() && now_ms() < end)
      usleep(20000);
    std::string port = read_text(dir + "/port.txt");
    if (port.empty())
      return fail("the test game server did not start");
    port.erase(port.find_last_not_of("\n") + 1);
    mkdir((dir + "/home").c_str(), 0700);
    mkdir((dir + "/home/.Brenmoor").c_str(), 0700);
    write_text(dir + "/home/.Brenmoor/client_settings.cfg",
               "<client_settings>\n  <game_host>localhost</game_host>\n  <game_port>" + port +
                   "</game_port>\n  <account_password>abcdefg</account_password>\n  <tls_ca_file>" + dir +
                   "/ca.pem</tls_ca_file>\n</client_settings>\n");
    const char *program = getenv("BRENMOOR_BIN");
    client = start_program({program && program[0] ? program : BRENMOOR_BINARY}, dir + "/home", dir + "/client.log");
    if (!wait_for("_vClient", 30))
      return fail("the client did not log in to the test game server");
    display = XOpenDisplay(nullptr);
    if (!display)
      return fail("cannot open the display");
    int event_base, error_base, major, minor;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor))
      return fail("the display has no XTest extension");
    end = now_ms() + 10000;
    while (!(window = find_named(display, DefaultRootWindow(display), "Brenmoor", 3)) && now_ms() < end)
      usleep(50000);
    if (!window)
      return fail("no window named Brenmoor");
    XWindowAttributes a;
    XGetWindowAttributes(display, window, &a);
    Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), a.width / 2, a.height / 2, &x, &y, &child);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    usleep(300000);
    return true;
  }

  bool fail(const std::string &text)
  {
    error = text + " (files in " + dir + " are removed at the end)";
    return false;
  }

  void key(KeySym sym)
  {
    KeyCode code = XKeysymToKeycode(display, sym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
  }

  // When the server took the line with that index (from 0) from its
  // socket, by the same clock as now_ms(); the record itself is noticed a
  // little later than that.
  double receipt_of_line(long index)
  {
    double end = now_ms() + 3000;
    while (now_ms() < end)
    {
      std::stringstream lines(read_text(dir + "/receipts.txt"));
      std::string value;
      for (long i = 0; std::getline(lines, value); i++)
        if (i == index)
          return atof(value.c_str());
      usleep(1000);
    }
    return 1e18;
  }

  // Types the line, then Return; the milliseconds from the flushed Return
  // to the server's record of the line, or -1.
  double one_line(const std::string &line, int inotify_fd)
  {
    for (char c : line)
    {
      char s[2] = {c, 0};
      key(XStringToKeysym(s));
    }
    XSync(display, False);
    usleep(30000);  // the client takes the letters in
    size_t before = read_text(record).size();
    KeyCode enter = XKeysymToKeycode(display, XK_Return);
    XTestFakeKeyEvent(display, enter, True, CurrentTime);
    XFlush(display);
    double start = now_ms();
    XTestFakeKeyEvent(display, enter, False, CurrentTime);
    XFlush(display);
    std::string want = line + "\n";
    while (now_ms() - start < 3000)
    {
      std::string text = read_text(record);
      size_t at = text.size() > before ? text.find(want, before) : std::string::npos;
      if (at != std::string::npos)
        return receipt_of_line(std::count(text.begin(), text.begin() + (long)at, '\n')) - start;
      struct pollfd p = {inotify_fd, POLLIN, 0};
      if (poll(&p, 1, 5) > 0)
      {
        char events[4096];
        if (read(inotify_fd, events, sizeof(events)) < 0)
          break;
      }
    }
    return -1;
  }
};

double percentile(std::vector<double> values, double p)
{
  std::sort(values.begin(), values.end());
  size_t at = (size_t)(p * (double)(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

void BM_KeystrokeToWire(benchmark::State &state)
{
  int lines = 40;
  if (const char *n = getenv("KEYSTROKE_LINES"))
    lines = std::max(5, atoi(n));
  session s;
  if (!s.start())
  {
    state.SkipWithError(s.error.c_str());
    return;
  }
  int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  inotify_add_watch(watch, s.dir.c_str(), IN_MODIFY | IN_CLOSE_WRITE);
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> pause_us(0, 40000);
  std::vector<double> times;
  for (auto _ : state)
  {
    for (int i = 0; i < lines; i++)
    {
      usleep((useconds_t)pause_us(random));
      double ms = s.one_line("keystroke" + std::to_string(i), watch);
      if (ms < 0)
      {
        close(watch);
        state.SkipWithError("a typed line did not reach the server within 3 s");
        return;
      }
      times.push_back(ms);
    }
  }
  close(watch);
  state.counters["lines"] = (double)times.size();
  state.counters["p50_ms"] = percentile(times, 0.50);
  state.counters["p95_ms"] = percentile(times, 0.95);
  state.counters["max_ms"] = percentile(times, 1.0);
}
BENCHMARK(BM_KeystrokeToWire)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

int main(int argc, char **argv)
{
  if (!bench_display_present("bench_keystroke_bench"))
    return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
