#ifndef FOUNDATION_RANDOM_H
#define FOUNDATION_RANDOM_H

#include <stdint.h>

struct zorv_text_buffer;

// Lag-8 multiply-with-carry generator whose state can be saved and
// restored, so that a caller can replay the same sequence (the main
// window's background repeats its pattern this way).
class zorv_random
{
 public:
  zorv_random() { reset(); }

  // Deterministic start; the saved copy gets the same values.
  void reset();
  void reset_alternate();
  // Back to the saved copy.
  void restore();
  void mix_seed(int seed);
  // reset, mix each value in, then save.
  void seed(int one);
  void seed(int one, int two);
  void seed(int one, int two, int three);
  // Mixes in the microsecond clock and /dev/urandom; the saved copy stays.
  void seed_from_entropy();
  void reset_and_seed_from_entropy();

  uint32_t next();
  uint32_t next_u32() { return next(); }
  // 1..n (n below 1 gives a value of at most 1).
  int number(int n);
  // lo..hi whichever order the bounds come in.
  int range(int a, int b);
  // [0, 1).
  double fraction();
  // Sum of count draws of number(sides); 0 for count outside 1..500.
  int dice(int count, int sides);
  // count characters of 0-9 and a-v from the top five bits of each step.
  void append_base32(zorv_text_buffer *buffer, int count);
  // The lag slot the next step uses (0..7): counts the steps a draw took.
  int index() const { return slot; }

 private:
  int slot;
  int saved_slot;
  uint32_t saved_state[8];
  uint32_t state[8];
  uint32_t saved_carry;
  uint32_t carry;

  void save();
  void reset_with(uint32_t multiplier, uint32_t increment);
  int64_t number64(int64_t n);
};

// The process-wide instance, guarded by a mutex of its own and seeded from
// entropy on first use.
void zorv_random_reset_global();
uint32_t zorv_random_u32();
double zorv_random_fraction();
int zorv_random_number(int n);
int zorv_random_range(int a, int b);
int zorv_random_dice(int count, int sides);

// Texts that serve security (nonces, salts, identifiers, the uuid) come
// from the operating system's random source, with the generator's alphabets
// and lengths. Each appends count characters to the buffer while its length
// is at most 5998; 0 (nothing appended, reported) when the source fails.
int zorv_random_base32_string(zorv_text_buffer *buffer, int count);  // 0-9 a-v
int zorv_random_hex_string(zorv_text_buffer *buffer, int count);     // 0-9 a-f
int zorv_random_alnum_string(zorv_text_buffer *buffer, int count);   // 0-9 a-z but h j s
int zorv_random_base64_string(zorv_text_buffer *buffer, int count);  // A-Z a-z 0-9 + /

#endif
