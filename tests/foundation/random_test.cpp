/*
 * Checks zorv_random and its process-wide wrappers against fixed reference draws, then checks
 * ranges, clamps and the random string makers. Every sequence is fixed by seed, reset or restore.
 * index() moves one step per draw and wraps after eight, so a test can count the draws a call
 * used. The four string makers run from one table so that each alphabet gets the same length and
 * cap checks.
 */
#include <gtest/gtest.h>

#include <limits.h>
#include <pthread.h>
#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "random.h"
#include "text_buffer.h"

// Reference sequences computed with an independent model of the generator.
TEST(Random, ResetGivesTheKnownSequence)
{
  const uint32_t expected[] = {3206204568u, 4161915722u, 2486896948u, 4201678858u, 1546165613u,
                               2420294731u, 569842678u,  608736427u,  2395396475u, 3021709071u};
  zorv_random r;
  r.seed(5);  // disturb, then reset
  r.reset();
  for (int i = 0; i < 10; i++)
  {
    EXPECT_EQ(expected[i], r.next()) << i;
    // After i+1 draws the index is (i+1)&7: it reads 1 after the first draw and 0 again after the
    // eighth.
    EXPECT_EQ((i + 1) & 7, r.index());
  }
  zorv_random alt;
  alt.reset_alternate();
  // reset_alternate shares the first draw with reset but differs from the second draw on.
  EXPECT_EQ(3206204568u, alt.next());
  EXPECT_EQ(3917071026u, alt.next());
  EXPECT_EQ(1524314850u, alt.next());
}

TEST(Random, SeedMixesValuesInOrder)
{
  zorv_random r;
  r.seed(42);
  const uint32_t one[] = {8593038u, 2411340753u, 3367827164u, 3458914715u, 1813932679u};
  for (uint32_t v : one)
    EXPECT_EQ(v, r.next());
  r.seed(-7, 1000, 3);
  EXPECT_EQ(3118833547u, r.next());
  EXPECT_EQ(2843388884u, r.next());
  EXPECT_EQ(431574566u, r.next());
}

TEST(Random, SavedStateRepeatsThePattern)
{
  zorv_random a, b;
  a.seed(1234, 99);
  b.seed(1234, 99);
  std::vector<uint32_t> first;
  for (int i = 0; i < 40; i++)
  {
    first.push_back(a.next());
    EXPECT_EQ(first.back(), b.next());
  }
  // Restore goes back to the state saved by seed, as often as asked.
  for (int round = 0; round < 3; round++)
  {
    a.restore();
    for (int i = 0; i < 40; i++)
      ASSERT_EQ(first[i], a.next());
  }
  // The painter's use: reset, then per row restore and mix the row's seed.
  zorv_random painter;
  painter.reset();
  painter.restore();
  painter.mix_seed(17);
  // This draw only advances the state; restore and the same row seed must bring the first draw
  // back.
  uint32_t row = painter.next();
  painter.next();
  painter.restore();
  painter.mix_seed(17);
  EXPECT_EQ(row, painter.next());
  // Entropy seeding leaves the saved copy alone.
  zorv_random e;
  e.reset();
  e.seed_from_entropy();
  e.restore();
  // 3206204568 is the first draw after reset, so restore went back to the reset state, not to the
  // entropy one.
  EXPECT_EQ(3206204568u, e.next());
}

TEST(Random, NumberRangeDiceAndFraction)
{
  zorv_random r;
  r.seed(7);
  for (int i = 0; i < 2000; i++)
  {
    ASSERT_EQ(1, r.number(1));
    int d = r.number(6);
    ASSERT_TRUE(d >= 1 && d <= 6);
    int big = r.number(1000000);
    ASSERT_TRUE(big >= 1 && big <= 1000000);
    int a = r.range(5, 3), b = r.range(3, 5);
    ASSERT_TRUE(a >= 3 && a <= 5 && b >= 3 && b <= 5);
    double f = r.fraction();
    ASSERT_TRUE(f >= 0.0 && f < 1.0);
  }
  // Spans that do not fit in an int stay inside their bounds.
  std::set<bool> signs;
  for (int i = 0; i < 200; i++)
  {
    int v = r.range(INT_MIN, INT_MAX);
    // The span of 2^32 values does not fit in an int; seeing both signs shows that draws fall on
    // each side of zero.
    signs.insert(v < 0);
    int w = r.range(INT_MAX - 1, INT_MAX);
    ASSERT_TRUE(w == INT_MAX - 1 || w == INT_MAX);
    int x = r.range(INT_MIN, INT_MIN + 2);
    ASSERT_TRUE(x >= INT_MIN && x <= INT_MIN + 2);
  }
  EXPECT_EQ(2u, signs.size());
  EXPECT_EQ(1, r.number(0));
  // No dice or more than 500 give 0, and 500 one-sided dice sum to 500.
  EXPECT_EQ(0, r.dice(0, 6));
  EXPECT_EQ(0, r.dice(501, 6));
  EXPECT_EQ(500, r.dice(500, 1));
  EXPECT_EQ(INT_MAX, r.dice(500, INT_MAX));  // clamped, not wrapped

  // number(10000) takes one step, number(10001) two.
  r.reset();
  r.number(10000);
  // The index is 0 after reset, so 1 and then 3 count the draws each call consumed.
  EXPECT_EQ(1, r.index());
  r.number(10001);
  EXPECT_EQ(3, r.index());
}

TEST(Random, GeneratorBase32AlphabetAndBufferLimit)
{
  zorv_random r;
  r.seed(3);
  zorv_text_buffer b;
  r.append_base32(&b, 3000);
  ASSERT_EQ(3000, b.length());
  std::set<char> seen(b.text(), b.text() + b.length());
  // All 32 symbols appear in 3000 draws, running from '0' to 'v'.
  EXPECT_EQ(32u, seen.size());
  EXPECT_EQ('0', *seen.begin());
  EXPECT_EQ('v', *seen.rbegin());
  b.clear();
  r.append_base32(&b, 7000);
  EXPECT_EQ(5999, b.length());
}

namespace
{
// Pairs a string maker with the exact character set it may emit; make appends the count given and
// returns 1.
struct alphabet_case
{
  const char *name;
  int (*make)(zorv_text_buffer *, int);
  const char *alphabet;
};

const alphabet_case alphabet_cases[] = {
    {"base32", zorv_random_base32_string, "0123456789abcdefghijklmnopqrstuv"},
    {"hex", zorv_random_hex_string, "0123456789abcdef"},
    {"alnum", zorv_random_alnum_string, "0123456789abcdefgiklmnopqrtuvwxyz"},
    {"base64", zorv_random_base64_string, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"},
};
}  // namespace

TEST(Random, SecurityStringsKeepAlphabetsAndLengths)
{
  for (const alphabet_case &c : alphabet_cases)
  {
    zorv_text_buffer b;
    b.set("x");
    ASSERT_EQ(1, c.make(&b, 4000)) << c.name;
    // The maker appends behind the existing "x": 1 + 4000 = 4001.
    ASSERT_EQ(4001, b.length()) << c.name;
    std::set<char> seen(b.text() + 1, b.text() + b.length());
    EXPECT_EQ(std::set<char>(c.alphabet, c.alphabet + strlen(c.alphabet)), seen) << c.name;
    // Two draws differ (the source is not a fixed sequence).
    zorv_text_buffer one, two;
    c.make(&one, 32);
    c.make(&two, 32);
    EXPECT_EQ(32, one.length());
    EXPECT_STRNE(one.text(), two.text()) << c.name;
    // Generated text stops at 5999 characters and never sets the full mark.
    b.clear();
    c.make(&b, 6100);
    EXPECT_EQ(5999, b.length()) << c.name;
    c.make(&b, 5);
    EXPECT_EQ(5999, b.length()) << c.name;
  }
}

TEST(Random, ProcessWideInstanceServesSeveralThreads)
{
  zorv_random_reset_global();
  // The global reset gives the same first draw as a freshly reset instance.
  EXPECT_EQ(3206204568u, zorv_random_u32());
  // A worker returns non-null at the first out-of-range value, and pthread_join hands that value
  // back as the failure.
  auto worker = [](void *) -> void * {
    for (int i = 0; i < 20000; i++)
    {
      int v = zorv_random_range(-3, 3);
      if (v < -3 || v > 3 || zorv_random_number(10) < 1 || zorv_random_fraction() >= 1.0)
        return (void *)1;
      zorv_random_dice(2, 6);
    }
    return nullptr;
  };
  pthread_t threads[4];
  for (pthread_t &t : threads)
    ASSERT_EQ(0, pthread_create(&t, nullptr, worker, nullptr));
  for (pthread_t &t : threads)
  {
    void *bad;
    pthread_join(t, &bad);
    EXPECT_EQ(nullptr, bad);
  }
}
