// Our SHA-256 beside OpenSSL's over the same buffers.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <vector>

#include "sha256.h"

static std::vector<unsigned char> make_buffer(size_t size)
{
  std::vector<unsigned char> data(size);
  // The byte pattern is fixed, so both benchmarks hash the same input on every run; i * 131 + 7
  // wraps modulo 256, so byte 2 is 269 mod 256 = 13.
  for (size_t i = 0; i < size; i++)
    data[i] = (unsigned char)(i * 131 + 7);
  return data;
}

static void BM_Sha256Ours(benchmark::State &state)
{
  // range(0) is the buffer size from the Arg list: 64 bytes, 1 KiB or 1 MiB (1 << 20).
  std::vector<unsigned char> data = make_buffer((size_t)state.range(0));
  unsigned char digest[ZORV_SHA256_DIGEST_BYTES];
  for (auto _ : state)
  {
    // A fresh context each iteration means its setup is timed along with the hashing.
    zorv_sha256 ctx;
    ctx.update(data.data(), data.size());
    ctx.final(digest);
    // Keeps the compiler from dropping the digest as unused.
    benchmark::DoNotOptimize(digest[0]);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Sha256Ours)->Arg(64)->Arg(1024)->Arg(1 << 20);

static void BM_Sha256OpenSSL(benchmark::State &state)
{
  std::vector<unsigned char> data = make_buffer((size_t)state.range(0));
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // One OpenSSL context is allocated outside the loop and reinitialised each iteration, so its
  // allocation stays out of the timed part.
  EVP_MD_CTX *ctx = EVP_MD_CTX_new();
  for (auto _ : state)
  {
    EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
    EVP_DigestUpdate(ctx, data.data(), data.size());
    EVP_DigestFinal_ex(ctx, digest, &length);
    benchmark::DoNotOptimize(digest[0]);
  }
  EVP_MD_CTX_free(ctx);
  // Bytes per second come from iterations times the buffer size.
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Sha256OpenSSL)->Arg(64)->Arg(1024)->Arg(1 << 20);
