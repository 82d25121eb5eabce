// Framing cost beside plain zlib: the framer and unframer round trip of one
// pass of game text against compress2/uncompress of the same bytes. The
// ratio of the two times is the framing overhead.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "debug_log.h"
#include "socket_packet_framer.h"
#include "socket_packet_unframer.h"

namespace
{
// One pass of game output: a few packets of coloured text lines.
std::vector<std::string> game_pass(int packets, int bytes_each)
{
  static const char *lines[] = {"\x1b[1;32mA goblin arrives from the north.\x1b[0m\r\n",
                                "You hit the goblin hard.  The goblin is bleeding.\r\n",
                                "<vitals hp=120/140 mana=80/90 move=200/200>\r\n",
                                "\x1b[1;36mObvious exits:\x1b[0m north east south down\r\n",
                                "[gossip] Weaver: anyone selling rope?  I need 40 feet.\r\n",
                                "The goblin misses you.  You dodge a clumsy swing.\r\n"};
  std::mt19937 rng(7);
  std::vector<std::string> out;
  for (int p = 0; p < packets; p++)
  {
    std::string packet("\x00\x11", 2);
    while ((int)packet.size() < bytes_each)
      packet += lines[rng() % 6];
    out.push_back(packet);
  }
  return out;
}

// zlib's one-call state is a few hundred kilobytes: keep the heap from
// growing and trimming around every call, so both sides measure their own
// work rather than the kernel's.
struct steady_heap
{
  steady_heap()
  {
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
  }
} steady;

zorv_socket_packet_framer framer;
zorv_socket_packet_unframer unframer;
char wire[FRAME_BUFFER_SIZE + 3];
char packet_out[FRAME_BUFFER_SIZE];

void BM_FrameRoundTrip(benchmark::State &state)
{
  zorv_set_log_level(0);
  std::vector<std::string> pass = game_pass((int)state.range(0), (int)state.range(1));
  size_t bytes = 0;
  for (auto _ : state)
  {
    for (const std::string &p : pass)
      framer.store_frame(p.data(), (int)p.size());
    while (int n = framer.read_packed(wire, sizeof(wire)))
      unframer.receive(wire, n);
    while (unframer.frame_ready())
      bytes += unframer.get_frame(packet_out, sizeof(packet_out));
  }
  state.SetBytesProcessed((int64_t)bytes);
}

void BM_ZlibRoundTrip(benchmark::State &state)
{
  std::vector<std::string> pass = game_pass((int)state.range(0), (int)state.range(1));
  std::string all;
  for (const std::string &p : pass)
    all += p;
  std::vector<unsigned char> packed(compressBound(all.size())), back(all.size());
  size_t bytes = 0;
  for (auto _ : state)
  {
    uLongf packed_size = packed.size(), back_size = back.size();
    compress2(packed.data(), &packed_size, (const Bytef *)all.data(), all.size(), Z_DEFAULT_COMPRESSION);
    uncompress(back.data(), &back_size, packed.data(), packed_size);
    bytes += back_size;
  }
  state.SetBytesProcessed((int64_t)bytes);
}
}  // namespace

// Arguments: packets per pass, bytes per packet.
BENCHMARK(BM_FrameRoundTrip)->Args({1, 200})->Args({4, 500})->Args({10, 1500})->Args({2, 30000});
BENCHMARK(BM_ZlibRoundTrip)->Args({1, 200})->Args({4, 500})->Args({10, 1500})->Args({2, 30000});
