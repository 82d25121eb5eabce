// Game text in tiny packets against the same text in large ones, from the
// wire to the main output: 250,000 packets of 8 bytes, framed in one pass
// as the server sends them (compressed bundles of some 50 KiB), through the
// packet manager's pump and the game connection into a 1200 x 800 text
// display, which refreshes after each piece it is handed, as the program's
// game session does. Three ways:
//   gathered       the tiny packets, each pump's text handed on as one piece
//                  (what the connection does)
//   one by one     the tiny packets, each handed on by itself
//   large packets  the same text in packets of 5,000 copies (the reference)
// Needs a display:
//   xvfb-run -a build/bench/bench_small_packets_bench
#include <benchmark/benchmark.h>

#include <string>

#include <wx/frame.h>

#include "ansi_display.h"
#include "bench_toolkit.h"
#include "debug_log.h"
#include "packet_manager_events.h"
#include "panel_host_defaults.h"
#include "remote_server.h"
#include "socket_packet_framer.h"
#include "socket_packet_manager.h"

namespace
{
const int packets = 250000;
const int per_large_packet = 5000;

// The wire bytes of count copies of text in packets of per copies, stored
// in one pass.
std::string framed(const std::string &text, int count, int per)
{
  zorv_socket_packet_framer framer;
  std::string out;
  char chunk[70000];
  for (int done = 0; done < count; done += per)
  {
    int n = count - done < per ? count - done : per;
    std::string packet = std::string{(char)(PACKET_TYPE_GAME_TEXT & 0xff), (char)(PACKET_TYPE_GAME_TEXT >> 8)};
    for (int i = 0; i < n; i++)
      packet += text;
    // A framer that holds all it may for one pass is drained, as the
    // server's write step drains it.
    if (!framer.store_frame(packet.data(), (int)packet.size()))
    {
      while (int got = framer.read_packed(chunk, sizeof chunk))
        out.append(chunk, (size_t)got);
      framer.store_frame(packet.data(), (int)packet.size());
    }
  }
  while (int got = framer.read_packed(chunk, sizeof chunk))
    out.append(chunk, (size_t)got);
  return out;
}

// The game session's part: the text into the display, then its refresh.
struct display_listener : public remote_server_listener
{
  zorv_ansi_display *display;
  long long pieces = 0;
  explicit display_listener(zorv_ansi_display *d) : display(d) {}
  int received_text(const char *bytes, int length) override
  {
    pieces++;
    display->text().process_text(bytes, length);
    display->refresh_text();
    return length;
  }
  void connection_status(int, const char *) override {}
  void connection_closed(const char *) override {}
};

// The connection's part: packets to the game connection, and the end of
// each pump (or of each packet, one by one).
struct connection_events : public zorv_packet_manager_events
{
  remote_server *server;
  int one_by_one;
  connection_events(remote_server *s, int each) : server(s), one_by_one(each) {}
  void packet_received(zorv_socket_packet_buffer *packet) override
  {
    server->process_received_packet(packet);
    if (one_by_one)
      server->received_packets_done();
  }
  void pump_finished() override { server->received_packets_done(); }
  int transaction_received(std::unique_ptr<zorv_socket_packet_transaction> &) override { return 1; }
  void client_auth_failed(const char *) override {}
  void client_auth_succeeded(const char *) override {}
  void username_received(const char *) override {}
  void server_auth_failed(const char *) override {}
  void server_auth_succeeded(const char *) override {}
  const char *connection_name() override { return "benchmark"; }
};

void BM_SmallPackets(benchmark::State &state)
{
  zorv_set_log_level(0);
  static const char *names[] = {"gathered", "one by one", "large packets"};
  int way = (int)state.range(0);
  std::string text = state.range(1) ? "abcdefg\n" : "abcdefgh";
  std::string wire = framed(text, packets, way == 2 ? per_large_packet : 1);
  panel_settings settings = {};
  panel_host_defaults host(settings);
  wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1240, 860));
  long long pieces = 0;
  for (auto _ : state)
  {
    state.PauseTiming();
    zorv_ansi_display *display = new zorv_ansi_display(host, frame, wxID_ANY, "output");
    display->set_font(bench_font(8));
    display->set_position_and_size(0, 0, 1200 + 4 + display->get_scrollbar_width(), 804);
    display_listener listener(display);
    remote_server *server = new remote_server(listener);
    connection_events events(server, way == 1);
    zorv_socket_packet_manager *manager = new zorv_socket_packet_manager(&events);
    state.ResumeTiming();
    for (size_t at = 0; at < wire.size();)
    {
      int space = manager->receive_space();
      int n = (int)(wire.size() - at);
      if (space >= 0 && n > space)
        n = space;
      manager->receive(wire.data() + at, n);
      at += (size_t)n;
      while (manager->pump_incoming() > 0)
      {
      }
    }
    state.PauseTiming();
    pieces = listener.pieces;
    delete manager;
    delete server;
    delete display;
    state.ResumeTiming();
  }
  delete frame;
  state.SetLabel(std::string(names[way]) + (state.range(1) ? ", a line each" : ", no newline"));
  state.counters["pieces"] = (double)pieces;
  state.counters["wire_kib"] = (double)(wire.size() >> 10);
  state.SetItemsProcessed(state.iterations() * packets);
}
BENCHMARK(BM_SmallPackets)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char **argv) { return run_display_benchmarks(argc, argv, "bench_small_packets_bench", 8, 1); }
