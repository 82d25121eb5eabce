/*
 * Micro-benchmarks two client helpers: appending 100 fixed strings to a text buffer that is
 * cleared each round, and a minimum-length prefix lookup of "disc" in a space-separated command
 * word list.
 */
#include <benchmark/benchmark.h>

#include "text_buffer.h"
#include "word_parse.h"

static void BM_TextBufferAppend(benchmark::State &state)
{
  zorv_text_buffer b;
  for (auto _ : state)
  {
    b.clear();
    for (int i = 0; i < 100; i++)
      b.append("a line of game text ");
    benchmark::DoNotOptimize(b.length());
  }
}
BENCHMARK(BM_TextBufferAppend);

static void BM_PrefixInWordList(benchmark::State &state)
{
  const char *list = "commands help version break history ping debuglevel debugfilename cclear clear quit disconnect";
  for (auto _ : state)
    benchmark::DoNotOptimize(prefix_in_word_list_min("disc", list, 5));
}
BENCHMARK(BM_PrefixInWordList);
