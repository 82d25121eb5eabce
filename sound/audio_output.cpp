#include "audio_output.h"

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <stddef.h>
#include <stdint.h>
#include <unistd.h>

#include "debug_log.h"
#include "mixer.h"

#define AUDIO_SAMPLE_RATE 44100.0
#define AUDIO_FRAMES_PER_BUFFER 1024
#define AUDIO_CHANNELS 2

PaStream *audio_stream = nullptr;
std::atomic<int> audio_startup_pending(0);

// The sound libraries under PortAudio write their probing of absent cards
// and servers to standard error; our own report goes to the debug log.
// While PortAudio works on the GUI thread, standard error points at
// /dev/null; the result of the call is kept.
class quiet_stderr
{
 public:
  quiet_stderr() : saved(fcntl(2, F_DUPFD_CLOEXEC, 3))
  {
    int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null_fd >= 0)
      dup2(null_fd, 2);
    if (null_fd >= 0)
      close(null_fd);
  }
  ~quiet_stderr()
  {
    if (saved < 0)
      return;
    dup2(saved, 2);
    close(saved);
  }

 private:
  int saved;
  quiet_stderr(const quiet_stderr &) = delete;
  quiet_stderr &operator=(const quiet_stderr &) = delete;
};

void report_audio_error(const char *function, const char *message, int code)
{
  if (zorv_log_verbose())
  {
    if (code)
      zorv_client_debug_log("Error in %s(), '%s' - err code %d '%s'.\n", function, message, code,
                            Pa_GetErrorText((PaError)code));
    else
      zorv_client_debug_log("Error in %s() - %s.\n", function, message);
  }
  quiet_stderr quiet;
  Pa_Terminate();
}

// Opens and starts the stream; on failure the message and code of the step
// that failed.
static int open_and_start_stream(const char **message, int *code)
{
  PaError err;
  {
    quiet_stderr quiet;
    err = Pa_Initialize();
  }
  if (err != paNoError)
    return *message = "unable to initialize", *code = err, 0;
  PaDeviceIndex device = Pa_GetDefaultOutputDevice();
  if (device == paNoDevice)
    return *message = "no device available", *code = 0, 0;
  const PaDeviceInfo *info = Pa_GetDeviceInfo(device);
  if (!info)
    return *message = "bad device index", *code = 0, 0;

  PaStreamParameters output;
  output.device = device;
  output.channelCount = AUDIO_CHANNELS;
  output.sampleFormat = paInt16;
  output.suggestedLatency = info->defaultLowOutputLatency;
  output.hostApiSpecificStreamInfo = nullptr;
  if (zorv_log_verbose())
  {
    zorv_client_debug_log("Requested output latency = %.4f seconds.\n", output.suggestedLatency);
    zorv_client_debug_log("%d frames per buffer.\n.", AUDIO_FRAMES_PER_BUFFER);
  }

  quiet_stderr quiet;
  err = Pa_OpenStream(&audio_stream, nullptr, &output, AUDIO_SAMPLE_RATE, AUDIO_FRAMES_PER_BUFFER,
                      paClipOff | paDitherOff, audio_stream_callback, nullptr);
  if (err != paNoError)
    return *message = "unable to open stream", *code = err, 0;
  err = Pa_StartStream(audio_stream);
  if (err != paNoError)
    return *message = "unable to start stream", *code = err, 0;
  return 1;
}

namespace
{
char start_failure[160];

// The step that failed, as the player can act on it.
void note_start_failure(const char *message, int code)
{
  if (strcmp(message, "no device available") == 0 || strcmp(message, "bad device index") == 0)
    snprintf(start_failure, sizeof start_failure, "no audio output device was found");
  else if (code)
    snprintf(start_failure, sizeof start_failure, "the audio output could not be used: %s (%s)", message,
             Pa_GetErrorText((PaError)code));
  else
    snprintf(start_failure, sizeof start_failure, "the audio output could not be used: %s", message);
}
}  // namespace

const char *audio_start_failure() { return start_failure; }

int start_audio()
{
  if (audio_startup_pending.load())
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("Error in start_audio(), startup already in progress.\n");
    return 0;
  }
  if (audio_enabled.load())
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("Error in start_audio(), audio already enabled.\n");
    return 0;
  }
  // Still off: this deletes everything queued, so the new stream starts silent.
  drain_sound_lists();
  audio_enabled = 1;

  const char *message = "";
  int code = 0;
  if (open_and_start_stream(&message, &code))
  {
    audio_startup_pending = 1;
    return 1;
  }
  note_start_failure(message, code);
  report_audio_error("start_audio_internal", message, code);
  audio_startup_pending = 0;
  audio_enabled = 0;
  audio_stream = nullptr;
  return 0;
}

void release_audio()
{
  if (!audio_stream)
    return;
  PaError err = Pa_StopStream(audio_stream);
  if (err != paNoError)
  {
    report_audio_error("release_audio", "unable to stop stream", err);
    return;
  }
  err = Pa_CloseStream(audio_stream);
  if (err != paNoError)
  {
    report_audio_error("release_audio", "unable to close stream", err);
    return;
  }
  audio_stream = nullptr;
  // A stream closed before its first callback must not block the next start.
  audio_startup_pending = 0;
}

void stop_audio()
{
  if (!audio_enabled.load())
  {
    if (zorv_log_verbose())
      zorv_client_debug_log("Error in stop_audio(), audio not enabled.\n");
    return;
  }
  audio_enabled = 0;
  release_audio();
  drain_sound_lists();
}

int audio_stream_callback(const void *input, void *output, unsigned long frame_count,
                          const PaStreamCallbackTimeInfo *time_info, PaStreamCallbackFlags status_flags,
                          void *user_data)
{
  (void)input;
  (void)time_info;
  (void)status_flags;
  (void)user_data;
  int16_t *out = (int16_t *)output;
  // PortAudio asks for at most the 1024 frames we opened with; render in
  // int-sized pieces all the same.
  while (frame_count > 0)
  {
    int frames = frame_count > AUDIO_FRAMES_PER_BUFFER ? AUDIO_FRAMES_PER_BUFFER : (int)frame_count;
    mixer_render(out, frames);
    out += frames * AUDIO_CHANNELS;
    frame_count -= (unsigned long)frames;
  }
  audio_startup_pending = 0;
  return audio_enabled.load() ? paContinue : paComplete;
}
