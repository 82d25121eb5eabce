/*
 * Decodes an Ogg Vorbis file through Tremor into one block of interleaved 16-bit samples, then
 * shapes its edges with linear fades. The decoder opens the path only as a regular file and checks
 * the stream's header. It computes the PCM size from the total frame count and refuses it above
 * the caller's cap before allocating anything. read_pcm then copies ov_read blocks into that
 * block. Both fade functions work on the result in place and share fade_length, which turns
 * milliseconds into a count of interleaved samples.
 */
#include "decoded_sound.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <memory>
#include <utility>

#include <tremor/ivorbisfile.h>

#include "debug_log.h"
#include "file_helpers.h"
#include "text_buffer.h"

#define OGG_READ_BLOCK 4096
#define OGG_SMALLEST_LIMIT 1024

// Reads the stream into memory of size bytes; the count stored, or -1
// after a stream error (the memory is then the caller's to free).
static long read_pcm(OggVorbis_File *vf, char *memory, long size)
{
  char block[OGG_READ_BLOCK];
  long total = 0;
  int bitstream = 0;
  // The loop stops once size bytes are stored, even if the stream holds more, or earlier when
  // ov_read returns 0 at end of stream.
  while (total < size)
  {
    long got = ov_read(vf, block, OGG_READ_BLOCK, &bitstream);
    if (got == 0)
      break;
    // A negative return is a decoding error: the partial data is abandoned and -1 tells the caller
    // to free the memory.
    if (got < 0)
    {
      debug_message_format(LOG_PROTOCOL, LOG_CAT_OGG,
                           "Warning in zorv_ogg_decode_from_file_to_memory() - error in ogg bitstream.");
      return -1;
    }
    // The stream is longer than its header claimed, so only the room left is copied. Example: size
    // 10000, total 8192 and got 4096 gives got 1808, total reaches 10000 and the loop ends.
    if (total + got > size)
    {
      debug_message_format(LOG_NOTE, LOG_CAT_OGG,
                           "Warning in zorv_ogg_decode_from_file_to_memory() - read data past end of buffer?  Got %ld, "
                           "expected %ld.",
                           total + got, size);
      got = size - total;
    }
    memcpy(memory + total, block, (size_t)got);
    total += got;
  }
  return total;
}

int zorv_ogg_decode_from_file_to_memory(const char *path, int largest_byte_size, zorv_decoded_sound *out)
{
  // A cap below 1024 bytes is refused with the too-large code before any file is opened.
  if (largest_byte_size < OGG_SMALLEST_LIMIT)
  {
    debug_message_format(LOG_ERROR, LOG_CAT_OGG,
                         "zorv_ogg_decode_from_file_to_memory() - max size smaller than 1024 bytes.");
    return OGG_DECODE_TOO_LARGE;
  }
  // A FIFO or device named like a sound never blocks the game's window.
  int fd = zorv_open_regular_for_reading(path, SOUND_FILE_READ_LIMIT, 0, nullptr);
  FILE *file = fd >= 0 ? fdopen(fd, "rb") : nullptr;
  // Once fdopen succeeds the FILE owns the descriptor, so the descriptor is closed here only when
  // fdopen failed.
  if (!file && fd >= 0)
    close(fd);
  if (!file)
  {
    debug_message_format(LOG_PROTOCOL, LOG_CAT_OGG,
                         "Warning in zorv_ogg_decode_from_file_to_memory() - unable to open file '%s'.",
                         path ? path : "(null)");
    return OGG_DECODE_CANNOT_OPEN;
  }
  OggVorbis_File vf;
  // After a successful ov_open, ov_clear closes the FILE, so only this failure path needs its own
  // fclose.
  if (ov_open(file, &vf, nullptr, 0) < 0)
  {
    debug_message_format(LOG_PROTOCOL, LOG_CAT_OGG,
                         "Warning in zorv_ogg_decode_from_file_to_memory() - not an Ogg bitstream?");
    fclose(file);
    return OGG_DECODE_BAD_STREAM;
  }
  ov_pcm_seek(&vf, 0);
  vorbis_info *info = ov_info(&vf, -1);
  if (!info)
  {
    debug_message_format(LOG_PROTOCOL, LOG_CAT_OGG,
                         "Warning in zorv_ogg_decode_from_file_to_memory() - unable to fetch vfile info.");
    ov_clear(&vf);
    return OGG_DECODE_BAD_STREAM;
  }
  out->sample_rate = (int)info->rate;
  out->channels = info->channels;
  // In 64 bits: a damaged header may claim any length. A length the stream
  // cannot tell (negative) is as bad as a broken stream.
  ogg_int64_t frames = ov_pcm_total(&vf, -1);
  if (frames < 0 || info->channels <= 0)
  {
    debug_message_format(LOG_PROTOCOL, LOG_CAT_OGG,
                         "Warning in zorv_ogg_decode_from_file_to_memory() - unable to fetch vfile info.");
    ov_clear(&vf);
    return OGG_DECODE_BAD_STREAM;
  }
  // Two bytes per 16-bit sample. Example: 44100 frames of stereo give 44100 * 2 * 2 = 176400
  // bytes, compared with the cap before the allocation.
  int64_t size = (int64_t)frames * info->channels * 2;
  if (size > largest_byte_size)
  {
    debug_message_format(
        LOG_PROTOCOL, LOG_CAT_OGG,
        "Warning in zorv_ogg_decode_from_file_to_memory() - file is too large for constraint, estimated "
        "size %ld.",
        (long)size);
    ov_clear(&vf);
    return OGG_DECODE_TOO_LARGE;
  }
  // size counts whole 16-bit samples (frames * channels * 2).
  std::unique_ptr<int16_t[]> memory = std::make_unique<int16_t[]>(size > 0 ? (size_t)size / 2 : 1);
  long total = read_pcm(&vf, reinterpret_cast<char *>(memory.get()), (long)size);
  if (total < 0)
  {
    ov_clear(&vf);
    return OGG_DECODE_BAD_STREAM;
  }
  // A short read is kept with only a note, and byte_size below records what was actually read, not
  // the estimate.
  if (total != size)
    debug_message_format(
        LOG_NOTE, LOG_CAT_OGG,
        "Warning in zorv_ogg_decode_from_file_to_memory() - done reading, total size %ld, expected %ld.", total,
        (long)size);
  out->data = std::move(memory);
  // total is at most size and size at most largest_byte_size, so the narrowing to int keeps its
  // value.
  out->byte_size = (int)total;
  ov_clear(&vf);
  return OGG_DECODE_OK;
}

// Interleaved samples in the fade, or 0 when there is nothing to fade.
static int fade_length(const zorv_decoded_sound *sound, int milliseconds)
{
  // No sound, no samples or no channels means no fade.
  if (!sound || !sound->data || sound->channels <= 0)
    return 0;
  // Computed in 64 bits. Example: 10 ms of 44100 Hz stereo gives 10 * 44100 * 2 / 1000 = 882
  // samples.
  int64_t n = (int64_t)milliseconds * sound->sample_rate * sound->channels / 1000;
  int frames = sound->byte_size / sound->channels / 2;
  // A fade of zero length, or one longer than the frame count, is skipped entirely rather than
  // shortened.
  if (n <= 0 || n > frames)
    return 0;
  return (int)n;
}

void zorv_sound_fade_in(zorv_decoded_sound *sound, int milliseconds)
{
  int n = fade_length(sound, milliseconds);
  // Sample i is scaled by i/n, so the first sample becomes 0 and sample n-1 keeps (n-1)/n of its
  // value.
  for (int i = 0; i < n; i++)
    sound->data[i] = (int16_t)(sound->data[i] * i / n);
}

void zorv_sound_fade_out(zorv_decoded_sound *sound, int milliseconds)
{
  int n = fade_length(sound, milliseconds);
  // last indexes the final 16-bit sample. Sample last - j is scaled by j/n, so the very last
  // sample becomes 0. With no sound, n is 0 and the loop never runs.
  int last = sound ? sound->byte_size / 2 - 1 : 0;
  for (int j = 0; j < n; j++)
    sound->data[last - j] = (int16_t)(sound->data[last - j] * j / n);
}
