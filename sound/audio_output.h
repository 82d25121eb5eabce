#ifndef SOUND_AUDIO_OUTPUT_H
#define SOUND_AUDIO_OUTPUT_H

#include <atomic>

#include <portaudio.h>

// The one output stream on the default device: 44100 Hz, 16-bit stereo,
// 1024 frames per buffer, filled by the mixer. audio_enabled (mixer.h) is
// the on/off switch shared with the sound lists.

// The open stream, or nullptr. Only the GUI thread touches it.
extern PaStream *audio_stream;
// 1 from a successful start until the first callback; a second start in
// that window is refused. Written by the audio thread as well.
extern std::atomic<int> audio_startup_pending;

// 1 when the stream runs; 0 with audio left off after a report.
int start_audio();
// Why the last start failed, in words for the player ("no audio output
// device was found"); empty when none failed.
const char *audio_start_failure();
// Switches audio off: the stream is released and queued sounds deleted.
void stop_audio();
// Stops and closes the stream without touching audio_enabled (shutdown).
void release_audio();

// The stream callback: one mixed pair per frame, then paContinue while audio
// is enabled and paComplete once it is not.
int audio_stream_callback(const void *input, void *output, unsigned long frame_count,
                          const PaStreamCallbackTimeInfo *time_info, PaStreamCallbackFlags status_flags,
                          void *user_data);

// Logs a failure (at log level 2 or more) and terminates PortAudio.
void report_audio_error(const char *function, const char *message, int code);

#endif
