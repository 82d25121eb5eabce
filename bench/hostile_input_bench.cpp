// What a hostile or broken server costs the layers below the tags: frames
// the unframer refuses, passed over (10,000 of each kind, then a packet);
// a million one-byte frames through the packet manager's pump; resets and
// colour codes by the hundred thousand through the ANSI text side, beside
// the same bytes of plain text. Times per item, and the scrollback's
// memory and lines afterwards as counters.
#include <benchmark/benchmark.h>

#include <string>

#include "ansi_text.h"
#include "debug_log.h"
#include "packet_manager_events.h"
#include "scrollback_model.h"
#include "socket_packet_manager.h"
#include "socket_packet_unframer.h"
#include "../tests/support/refused_frames.h"
#include "../tests/support/repeated_text.h"

namespace
{
void BM_RefusedFrames(benchmark::State &state)
{
  zorv_set_log_level(0);
  const int copies = 10000;
  int kind = (int)state.range(0);
  std::string stream = repeated(refused_frame(kind), copies) + frame_of_packet(0x1100, "x");
  static char destination[FRAME_BUFFER_SIZE];
  for (auto _ : state)
  {
    zorv_socket_packet_unframer *unframer = new zorv_socket_packet_unframer;
    unframer->receive(stream.data(), (int)stream.size());
    benchmark::DoNotOptimize(unframer->get_frame(destination, sizeof destination));
    delete unframer;
  }
  state.SetLabel(zorv_socket_packet_unframer::refusal_name(kind));
  state.SetItemsProcessed(state.iterations() * copies);
  state.SetBytesProcessed(state.iterations() * (int64_t)stream.size());
}
BENCHMARK(BM_RefusedFrames)->DenseRange(0, UNFRAMER_REFUSAL_KINDS - 1)->Unit(benchmark::kMillisecond);

// Counts the packets a manager hands on; every other event is ignored.
struct packet_counter : public zorv_packet_manager_events
{
  long long *count;
  explicit packet_counter(long long *into) : count(into) {}
  void packet_received(zorv_socket_packet_buffer *) override { ++*count; }
  int transaction_received(std::unique_ptr<zorv_socket_packet_transaction> &) override { return 1; }
  void client_auth_failed(const char *) override {}
  void client_auth_succeeded(const char *) override {}
  void username_received(const char *) override {}
  void server_auth_failed(const char *) override {}
  void server_auth_succeeded(const char *) override {}
  const char *connection_name() override { return "benchmark"; }
};

// One-byte frames: an empty body (refused), and a game-text packet of one
// byte (handed on), a million of each through the pump.
void BM_OneByteFrames(benchmark::State &state)
{
  zorv_set_log_level(0);
  const int frames = 1000000;
  std::string one = state.range(0) ? frame_of_packet(0x1100, "x") : frame_of_body(std::string(1, '\0'));
  std::string stream = repeated(one, frames);
  long long handed = 0;
  for (auto _ : state)
  {
    packet_counter counter(&handed);
    zorv_socket_packet_manager *manager = new zorv_socket_packet_manager(&counter);
    manager->receive(stream.data(), (int)stream.size());
    while (manager->pump_incoming() > 0)
    {
    }
    delete manager;
  }
  state.SetLabel(state.range(0) ? "a one-byte game-text packet each" : "an empty body each (refused)");
  state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_OneByteFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 300,000 of a sequence through the text side of a display with 46 lines
// in view; "plain" is the same bytes of game-like lines.
void BM_ControlSequenceFlood(benchmark::State &state)
{
  zorv_set_log_level(0);
  static const char *sequences[] = {"plain", "\x1b" "c", "\x1b[31m", "\x1b[1m\x1b[32m\x1b[0m"};
  static const char *names[] = {"plain text", "ESC c", "ESC [31m", "three codes"};
  std::string s = sequences[state.range(0)];
  std::string flood = repeated(state.range(0) ? s : std::string("The goblin misses you. Exits: north east.\n"), 300000);
  if (!state.range(0))
    flood.resize(600000);
  long long memory = 0;
  int lines = 0;
  for (auto _ : state)
  {
    zorv_scrollback_model *model = new zorv_scrollback_model;
    int widths[256];
    for (int i = 0; i < 256; i++)
      widths[i] = (i >= 32 && i <= 126) ? 8 : 0;
    model->set_metrics(widths, 13);
    model->set_window_size(800, 600);
    zorv_ansi_owner owner;
    zorv_ansi_text *text = new zorv_ansi_text(model, &owner);
    for (size_t at = 0; at < flood.size(); at += 60000)
      text->process_text(flood.data() + at, (int)(flood.size() - at < 60000 ? flood.size() - at : 60000));
    memory = model->memory_bytes();
    lines = model->line_count();
    delete text;
    delete model;
  }
  state.SetLabel(names[state.range(0)]);
  state.counters["memory_kib"] = (double)(memory >> 10);
  state.counters["lines"] = lines;
  state.SetBytesProcessed(state.iterations() * (int64_t)flood.size());
}
BENCHMARK(BM_ControlSequenceFlood)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
}  // namespace
