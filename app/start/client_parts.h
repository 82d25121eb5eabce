#ifndef APP_CLIENT_PARTS_H
#define APP_CLIENT_PARTS_H

#include "main_window_parts.h"

// The program's own parts as the main window uses them: the configuration
// files' save, the browser and the audio output with its soundpack. Owned by
// the application object; a test may derive from it to watch one of them.
class client_parts : public main_window_parts
{
 public:
  int save_system_config() override;
  int start_browser(const char *url) override;
  int start_audio() override;
  void stop_audio() override;
  void release_audio() override;
  void sound(const char *data) override;
};

#endif
