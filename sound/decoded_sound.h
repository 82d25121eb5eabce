#ifndef SOUND_DECODED_SOUND_H
#define SOUND_DECODED_SOUND_H

#include <stdint.h>

#include <memory>

// A sound decoded to 16-bit PCM (interleaved when stereo), holding its
// samples.
struct zorv_decoded_sound
{
  std::unique_ptr<int16_t[]> data;
  int byte_size;
  int sample_rate;
  int channels;
};

enum ogg_decode_result
{
  OGG_DECODE_OK = 0,
  OGG_DECODE_CANNOT_OPEN = 1,
  OGG_DECODE_BAD_STREAM = 2,
  OGG_DECODE_TOO_LARGE = 3
};

// The largest sound file opened: a sound is a few hundred kilobytes, and
// a file above this is not read.
#define SOUND_FILE_READ_LIMIT (64LL * 1024 * 1024)

// Decodes a whole Ogg Vorbis file into memory when its PCM fits within
// largest_byte_size (at least 1024).
int zorv_ogg_decode_from_file_to_memory(const char *path, int largest_byte_size, zorv_decoded_sound *out);

// Linear fades over the first or last milliseconds of the sound, in place.
void zorv_sound_fade_in(zorv_decoded_sound *sound, int milliseconds);
void zorv_sound_fade_out(zorv_decoded_sound *sound, int milliseconds);

#endif
