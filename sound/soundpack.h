#ifndef SOUND_SOUNDPACK_H
#define SOUND_SOUNDPACK_H

// The soundpack: its background updater and the cache of decoded sounds.
class zorv_soundpack
{
 public:
  static int start_updater();
};

#endif
