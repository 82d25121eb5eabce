#ifndef SOUND_SOUNDPACK_H
#define SOUND_SOUNDPACK_H

#include "sound_cache.h"

// The soundpack: its background updater and the cache of decoded sounds
// that the "sound" tag plays, one per process.
namespace zorv_soundpack
{
// Starts the detached updater thread (once, at start-up); 1 when it runs.
int start_updater();
// The web server the soundpack comes from (the client's settings give it;
// until then localhost on port 80).
void set_web_server(const char *host, int port);
// The record to play for a sound name, decoding it on first use; nullptr when
// there is none (yet) or the name is refused.
sound_record *get_sound_data(const char *name);
// 0 when the file cannot be opened; 1 when it was (state 3 or 99 then).
int load_from_file(sound_record *record, const char *path);
// The "sound" tag: plays the sound its first word names.
void parse_audio_tag(const char *data);
// One update round of the updater thread; the milliseconds to wait
// before the next.
int run_update_round();
// Leaves a message for the player (the updater thread's stops); the same
// text as the last one is not left again. Any thread.
void post_notice(const char *text);
// A message for the player from the updater thread (a stopped update),
// taken once: 1 with the text in out, 0 when none is waiting. Any thread.
int take_notice(char *out, int size);
}  // namespace zorv_soundpack

// The tag dispatcher's receiver for the "sound" tag.
void soundpack_parse_audio_tag(const char *data);

#endif
