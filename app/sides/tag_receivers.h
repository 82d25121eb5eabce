#ifndef APP_TAG_RECEIVERS_H
#define APP_TAG_RECEIVERS_H

#include "chat_tags.h"
#include "display_tags.h"
#include "map_tags.h"
#include "status_tags.h"

class client_output;

// What the tags ask of the window itself: a login names the character
// (title, record) and shows a player's panels; a changed group display is
// docked again and laid out. The window sides do it. (The client's own
// message goes to the main output, client_output.h.)
class window_tags
{
 public:
  virtual ~window_tags() = default;
  virtual void character_named(const char *name) = 0;
  // The panels of a player in the game, as the settings show them.
  virtual void show_playing_panels() = 0;
  virtual void group_update(const char *data) = 0;
};

// A sound tag; the client's audio part plays it.
class sound_tags
{
 public:
  virtual ~sound_tags() = default;
  virtual void sound(const char *data) = 0;
};

// The answer to the client's ping; the clock that sent it times it.
class ping_tags
{
 public:
  virtual ~ping_tags() = default;
  virtual void ping_reply() = 0;
};

// A "config" tag; the panel configuration commands carry it out.
class config_tags
{
 public:
  virtual ~config_tags() = default;
  virtual void config_cmd_process(const char *data) = 0;
};

// A save of the configuration the game caused (the client's identity
// changed): done soon, spaced from the last one by the gathered effects.
class config_save_request
{
 public:
  virtual ~config_save_request() = default;
  virtual void request_config_save() = 0;
};

// Where the tags of the game stream land outside the game session's own
// state, each side implemented by the part that does the work and handed
// to the dispatcher once, where the program starts. The dispatcher decides
// what a tag means; a receiver only does it.
struct tag_receivers
{
  display_tags &displays;
  // The main output: the client's own messages.
  client_output &output;
  map_tags &map;
  status_tags &status;
  chat_tags &chat;
  window_tags &window;
  sound_tags &audio;
  ping_tags &ping;
  config_tags &config;
  config_save_request &saves;
};

#endif
