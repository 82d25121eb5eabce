/* A sound device for the whole-program tests: it takes what the program
 * plays and throws it away, at the pace of a real sound card.
 *
 * ALSA's own "null" device takes samples as fast as they come, so a
 * program whose sound is on renders audio on one core without pause for
 * as long as it runs (millions of frames a second), which a test machine
 * pays for and no player's machine shows. This device lets the program
 * write only as many frames as the time since the stream started allows,
 * and wakes it once a period, like a card's interrupt.
 *
 * Loaded by ALSA from a configuration the test writes (pcm_type with the
 * library's path, then pcm.!default of that type). */
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>

#include <errno.h>
#include <poll.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

typedef struct
{
  snd_pcm_ioplug_t io;
  int timer_fd;
  int running;
  /* Frames the device has played since it was prepared, and the moment
   * from which the time counts (moved on when the program falls behind,
   * so a late program is not paid back with a burst). */
  snd_pcm_uframes_t played;
  snd_pcm_uframes_t played_at_base;
  struct timespec base;
} paced_device;

static double seconds_since(const struct timespec *from)
{
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)(now.tv_sec - from->tv_sec) + (double)(now.tv_nsec - from->tv_nsec) / 1e9;
}

static int arm_timer(paced_device *d, int on)
{
  struct itimerspec spec = {{0, 0}, {0, 0}};
  if (on && d->io.rate > 0)
  {
    long long ns = (long long)d->io.period_size * 1000000000LL / d->io.rate;
    if (ns < 1000000)
      ns = 1000000;
    spec.it_interval.tv_sec = (time_t)(ns / 1000000000LL);
    spec.it_interval.tv_nsec = (long)(ns % 1000000000LL);
    spec.it_value = spec.it_interval;
  }
  return timerfd_settime(d->timer_fd, 0, &spec, NULL) < 0 ? -errno : 0;
}

static int paced_start(snd_pcm_ioplug_t *io)
{
  paced_device *d = io->private_data;
  clock_gettime(CLOCK_MONOTONIC, &d->base);
  d->played_at_base = d->played;
  d->running = 1;
  return arm_timer(d, 1);
}

static int paced_stop(snd_pcm_ioplug_t *io)
{
  paced_device *d = io->private_data;
  d->running = 0;
  return arm_timer(d, 0);
}

static int paced_prepare(snd_pcm_ioplug_t *io)
{
  paced_device *d = io->private_data;
  d->played = 0;
  d->played_at_base = 0;
  return 0;
}

static snd_pcm_sframes_t paced_pointer(snd_pcm_ioplug_t *io)
{
  paced_device *d = io->private_data;
  if (d->running && io->buffer_size > 0)
  {
    snd_pcm_uframes_t due = d->played_at_base + (snd_pcm_uframes_t)(seconds_since(&d->base) * io->rate);
    snd_pcm_uframes_t written = io->appl_ptr;
    if (due >= written)
    {
      /* Everything written is played: the clock waits for the program. */
      due = written;
      clock_gettime(CLOCK_MONOTONIC, &d->base);
      d->played_at_base = written;
    }
    if (due > d->played)
      d->played = due;
  }
  return io->buffer_size > 0 ? (snd_pcm_sframes_t)(d->played % io->buffer_size) : 0;
}

static snd_pcm_sframes_t paced_transfer(snd_pcm_ioplug_t *io, const snd_pcm_channel_area_t *areas,
                                        snd_pcm_uframes_t offset, snd_pcm_uframes_t size)
{
  (void)io;
  (void)areas;
  (void)offset;
  return (snd_pcm_sframes_t)size;
}

static int paced_poll_revents(snd_pcm_ioplug_t *io, struct pollfd *pfd, unsigned int nfds, unsigned short *revents)
{
  paced_device *d = io->private_data;
  uint64_t expirations;
  *revents = 0;
  if (nfds < 1)
    return 0;
  if (read(d->timer_fd, &expirations, sizeof expirations) == (ssize_t)sizeof expirations ||
      (pfd[0].revents & POLLIN))
    *revents = POLLOUT;
  return 0;
}

static int paced_close(snd_pcm_ioplug_t *io)
{
  paced_device *d = io->private_data;
  close(d->timer_fd);
  free(d);
  return 0;
}

static const snd_pcm_ioplug_callback_t paced_callbacks = {
    .start = paced_start,
    .stop = paced_stop,
    .pointer = paced_pointer,
    .transfer = paced_transfer,
    .close = paced_close,
    .prepare = paced_prepare,
    .poll_revents = paced_poll_revents,
};

static int set_limits(snd_pcm_ioplug_t *io)
{
  static const unsigned int access[] = {SND_PCM_ACCESS_MMAP_INTERLEAVED, SND_PCM_ACCESS_RW_INTERLEAVED};
  static const unsigned int formats[] = {SND_PCM_FORMAT_S16_LE, SND_PCM_FORMAT_S32_LE, SND_PCM_FORMAT_FLOAT_LE};
  int err = snd_pcm_ioplug_set_param_list(io, SND_PCM_IOPLUG_HW_ACCESS, 2, access);
  if (err >= 0)
    err = snd_pcm_ioplug_set_param_list(io, SND_PCM_IOPLUG_HW_FORMAT, 3, formats);
  if (err >= 0)
    err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_CHANNELS, 1, 8);
  if (err >= 0)
    err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_RATE, 8000, 192000);
  if (err >= 0)
    err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 64, 1 << 20);
  if (err >= 0)
    err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_PERIODS, 2, 64);
  if (err >= 0)
    err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_BUFFER_BYTES, 128, 4 << 20);
  return err;
}

SND_PCM_PLUGIN_DEFINE_FUNC(paced_sound)
{
  (void)root;
  (void)conf;
  if (stream != SND_PCM_STREAM_PLAYBACK)
    return -EINVAL;
  paced_device *d = calloc(1, sizeof *d);
  if (!d)
    return -ENOMEM;
  d->timer_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (d->timer_fd < 0)
  {
    int err = -errno;
    free(d);
    return err;
  }
  d->io.version = SND_PCM_IOPLUG_VERSION;
  d->io.name = "paced sound device";
  d->io.callback = &paced_callbacks;
  d->io.private_data = d;
  d->io.poll_fd = d->timer_fd;
  d->io.poll_events = POLLIN;
  d->io.mmap_rw = 0;
  int err = snd_pcm_ioplug_create(&d->io, name, stream, mode);
  if (err < 0)
  {
    close(d->timer_fd);
    free(d);
    return err;
  }
  err = set_limits(&d->io);
  if (err < 0)
  {
    snd_pcm_ioplug_delete(&d->io);
    return err;
  }
  *pcmp = d->io.pcm;
  return 0;
}

SND_PCM_PLUGIN_SYMBOL(paced_sound);
