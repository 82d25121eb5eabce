/*
 * Implements the lag-8 multiply-with-carry generator, a process-wide instance of it, and texts
 * drawn straight from the operating system. reset_with fills a fixed start state. seed and
 * seed_from_entropy stir values into that state, and save and restore copy the whole state so a
 * sequence can be replayed. number64 turns raw steps into the ranges that number, range and dice
 * build on. Each global function takes the one mutex, seeds on first use and unlocks. The string
 * functions skip the generator and read getrandom instead.
 */
#include "random.h"
#include "threads.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/random.h>
#include <unistd.h>

#include "debug_log.h"
#include "string_helpers.h"
#include "text_buffer.h"
#include "time_text.h"

// Each step multiplies one lag slot by this in 64 bits and adds the carry. The low half becomes
// the new slot value and the high half becomes the next carry.
static const uint64_t multiplier = 809430660u;

void zorv_random::reset_with(uint32_t mul, uint32_t inc)
{
  // Fills the eight slots from a linear congruential run starting at 123456789, so each multiplier
  // and increment pair gives its own fixed start.
  uint32_t x = 123456789u;
  for (int i = 0; i < 8; i++)
  {
    state[i] = saved_state[i] = x;
    x = x * mul + inc;
  }
  carry = saved_carry = 362436u;
  slot = saved_slot = 0;
}

void zorv_random::reset() { reset_with(1664525u, 1013904223u); }
void zorv_random::reset_alternate() { reset_with(69069u, 12345u); }

void zorv_random::save()
{
  for (int i = 0; i < 8; i++)
    saved_state[i] = state[i];
  saved_slot = slot;
  saved_carry = carry;
}

void zorv_random::restore()
{
  for (int i = 0; i < 8; i++)
    state[i] = saved_state[i];
  slot = saved_slot;
  carry = saved_carry;
}

uint32_t zorv_random::next()
{
  int i = slot;
  uint64_t t = (uint64_t)state[i] * multiplier + carry;
  state[i] = (uint32_t)t;
  carry = (uint32_t)(t >> 32);
  slot = (i + 1) & 7;
  return state[i];
}

void zorv_random::mix_seed(int seed)
{
  // The seed starts a congruential run, and each of its eight values is XORed into one slot. The
  // eight steps that follow spread these values through the carry before any draw.
  uint32_t x = (uint32_t)seed;
  for (int i = 0; i < 8; i++)
  {
    x = x * 1664525u + 1013904223u;
    state[i] ^= x;
  }
  for (int i = 0; i < 8; i++)
    next();
}

void zorv_random::seed(int one)
{
  reset();
  mix_seed(one);
  save();
}

void zorv_random::seed(int one, int two)
{
  reset();
  mix_seed(one);
  mix_seed(two);
  save();
}

void zorv_random::seed(int one, int two, int three)
{
  reset();
  mix_seed(one);
  mix_seed(two);
  mix_seed(three);
  save();
}

void zorv_random::seed_from_entropy()
{
  uint64_t now = (uint64_t)zorv_gettimeofday_useconds();
  // The clock goes in one byte at a time, low byte first, each as a signed char. The eight zero
  // seeds after it still XOR in nonzero congruential values, so they stir the state further.
  for (int i = 0; i < 8; i++)
    mix_seed((signed char)(now >> (8 * i)));
  for (int i = 0; i < 8; i++)
    mix_seed(0);
  int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return;
  signed char bytes[32] = {0};
  ssize_t got = read(fd, bytes, sizeof(bytes));
  (void)got;  // a short read mixes the zeros that stayed
  for (int i = 0; i < 32; i++)
    mix_seed(bytes[i]);
  close(fd);
  secure_wipe(bytes, sizeof(bytes));
}

void zorv_random::reset_and_seed_from_entropy()
{
  reset();
  seed_from_entropy();
}

// n may exceed int (a range spanning the whole int line); up to 10000 one
// step suffices, above that two steps and extended floating point.
int64_t zorv_random::number64(int64_t n)
{
  uint32_t w = next();
  if (n <= 10000)
    return (int64_t)(w >> 16) * n / 65536 + 1;
  uint32_t f = next();
  uint32_t v = (w >> 16) ^ f;
  long double scaled = (long double)v * (long double)n / 4294967296.0L;
  return (int64_t)scaled + 1;
}

int zorv_random::number(int n) { return (int)number64(n); }

int zorv_random::range(int a, int b)
{
  int64_t lo = a < b ? a : b;
  int64_t hi = a < b ? b : a;
  // The width is computed in 64 bits, so range(INT_MIN, INT_MAX) asks for 2^32 values without
  // overflow. Example: range(5, 3) has width 3, draws 1..3 and returns 3..5.
  return (int)(number64(hi - lo + 1) + lo - 1);
}

double zorv_random::fraction() { return (double)(next() >> 1) * (1.0 / 2147483648.0); }

int zorv_random::dice(int count, int sides)
{
  if (count < 1 || count > 500)
    return 0;
  int64_t sum = 0;
  for (int i = 0; i < count; i++)
    sum += number(sides);
  if (sum > INT_MAX)
    return INT_MAX;
  if (sum < INT_MIN)
    return INT_MIN;
  return (int)sum;
}

static char base32_char(unsigned v) { return v <= 9 ? (char)('0' + v) : (char)('a' + v - 10); }

void zorv_random::append_base32(zorv_text_buffer *buffer, int count)
{
  for (int i = 0; i < count; i++)
  {
    // The top five bits give 0..31. A step is taken even when the buffer is null, so the sequence
    // advances the same way either way.
    char c = base32_char(next() >> 27);
    if (buffer)
      buffer->append_char_bounded(c);
  }
}

// ---- the process-wide instance ----

static pthread_mutex_t global_mutex = zorv_mutex_initializer();
static zorv_random global_random;
static int global_seeded = 0;

// Takes the mutex and seeds on first use; callers unlock.
static zorv_random *lock_global()
{
  pthread_mutex_lock(&global_mutex);
  if (!global_seeded)
  {
    // Seeding happens under the mutex, so only the first caller, from whichever thread, seeds.
    global_random.reset_and_seed_from_entropy();
    global_seeded = 1;
  }
  return &global_random;
}

static void unlock_global() { pthread_mutex_unlock(&global_mutex); }

void zorv_random_reset_global()
{
  zorv_random *r = lock_global();
  // Leaves the shared instance at the deterministic start. global_seeded stays set, so later calls
  // do not seed again.
  r->reset();
  unlock_global();
}

uint32_t zorv_random_u32()
{
  uint32_t v = lock_global()->next();
  unlock_global();
  return v;
}

double zorv_random_fraction()
{
  double v = lock_global()->fraction();
  unlock_global();
  return v;
}

int zorv_random_number(int n)
{
  int v = lock_global()->number(n);
  unlock_global();
  return v;
}

int zorv_random_range(int a, int b)
{
  int v = lock_global()->range(a, b);
  unlock_global();
  return v;
}

int zorv_random_dice(int count, int sides)
{
  int v = lock_global()->dice(count, sides);
  unlock_global();
  return v;
}

// ---- texts from the operating system's random source ----

static int os_random_bytes(unsigned char *out, size_t size)
{
  size_t have = 0;
  while (have < size)
  {
    // getrandom may return fewer bytes than asked. The loop resumes after them and retries a call
    // that was interrupted.
    ssize_t got = getrandom(out + have, size - have, 0);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
    {
      debug_message("Error in zorv_random string, the operating system's random source failed.", LOG_SERIOUS,
                    LOG_CAT_UTIL);
      return 0;
    }
    have += (size_t)got;
  }
  return 1;
}

// Draws count values 0..n-1, each uniform, and appends alphabet[value].
// n is at most 64.
static int append_os_random(zorv_text_buffer *buffer, int count, const char *alphabet, unsigned n)
{
  if (!buffer)
    return 0;
  // Only whole bytes below the largest multiple of n are used.
  unsigned limit = 256 - 256 % n;
  unsigned char pool[256];
  size_t used = sizeof(pool);
  int ok = 1;
  int start_length = buffer->length();
  for (int i = 0; i < count && buffer->length() <= ZORV_TEXT_BUFFER_SIZE - 2;)
  {
    if (used == sizeof(pool))
    {
      if (!os_random_bytes(pool, sizeof(pool)))
      {
        ok = 0;
        // On failure, whatever this call already appended is dropped, so the buffer is left as it
        // was.
        buffer->truncate(start_length);
        break;
      }
      used = 0;
    }
    unsigned b = pool[used++];
    if (b >= limit)
      continue;
    buffer->append_char_bounded(alphabet[b % n]);
    i++;
  }
  secure_wipe(pool, sizeof(pool));
  return ok;
}

int zorv_random_base32_string(zorv_text_buffer *buffer, int count)
{
  return append_os_random(buffer, count, "0123456789abcdefghijklmnopqrstuv", 32);
}

int zorv_random_hex_string(zorv_text_buffer *buffer, int count)
{
  return append_os_random(buffer, count, "0123456789abcdef", 16);
}

int zorv_random_alnum_string(zorv_text_buffer *buffer, int count)
{
  // 36 values where 'h', 'j' and 's' give way to the letter after them.
  static const char alphabet[] = "0123456789abcdefgiikklmnopqrttuvwxyz";
  static_assert(sizeof(alphabet) == 37, "one character per value");
  return append_os_random(buffer, count, alphabet, 36);
}

int zorv_random_base64_string(zorv_text_buffer *buffer, int count)
{
  return append_os_random(buffer, count, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", 64);
}
