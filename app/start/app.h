#ifndef APP_APP_H
#define APP_APP_H

#include <wx/app.h>
#include <wx/weakref.h>

#include "client_hooks.h"
#include "client_parts.h"
#include "launcher_version.h"
#include "tick_sleep.h"

// The application object: start-up before the main window, and exit. It
// owns the program's own parts (client_parts) and hands them to the
// assembly it opens (client_assembly.h), which makes the main window.
class zorv_app : public wxApp
{
 public:
  bool Initialize(int &argc, wxChar **argv) override;
  bool OnInit() override;
  int OnExit() override;
  // The main loop's status, or 1 when the last save of the settings left
  // something unwritten.
  int OnRun() override;
  int FilterEvent(wxEvent &event) override;
  bool ProcessIdle() override;
  void WakeUpIdle() override;

 private:
  // The framework's hooks, booted with in OnInit: they live as long as
  // the application object, and forget themselves when it goes.
  client_hooks hooks;
  client_parts parts;
  // The tick of the assembly OnInit opened, while its window lives: every
  // event wakes it.
  wxWeakRef<tick_sleep> ticks;
};

// Handles one command-line argument (already printable ASCII). position 0
// is the program path; expecting_version carries "-l" to the next argument.
void process_command_line_argument(int position, const char *argument, int *expecting_version);

int ssl_boot_check();

#endif
