#include "app.h"
#include "idle_wakeup.h"

#include <stdio.h>
#include <stdlib.h>

#include <wx/display.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "audio_output.h"
#include "config_dir.h"
#include "config_set_aside.h"
#include "configured_themes.h"
#include "debug_log.h"
#include "embedded_images.h"
#include "game_session.h"
#include "glyph_font.h"
#include "main_loop.h"
#include "client_assembly.h"
#include "main_window.h"
#include "main_window_parts.h"
#include "window_placement.h"
#include "opened_paths.h"
#include "soundpack.h"
#include "string_helpers.h"
#include "system_config.h"
#include "tag_dispatcher.h"
#include "text_buffer.h"
#include "text_conversion.h"
#include "themes.h"
#include "tls_context.h"
#include "word_parse.h"

int ssl_boot_check()
{
  if (init_ssl())
    return 1;
  if (zorv_get_log_level() > 0)
    zorv_client_debug_log("Boot failed, SSL startup is broken.\n");
  return 0;
}

void process_command_line_argument(int position, const char *argument, int *expecting_version)
{
  int verbose = zorv_get_log_level() > 1;
  if (position == 0)
  {
    if (verbose)
      zorv_client_debug_log("DEBUG - Command line executable name:  %s\n", argument);
  }
  else if (*expecting_version)
  {
    if (verbose)
      zorv_client_debug_log("DEBUG - Command line launcher version: %s\n", argument);
    // A version longer than the field is cut, which is all we want of it.
    safe_strcpy(launcher_version, argument, LAUNCHER_VERSION_SIZE);
    *expecting_version = 0;
  }
  else if (same_word(argument, "-l"))
  {
    if (verbose)
      zorv_client_debug_log("DEBUG - Command line launcher flag:    %s\n", argument);
    *expecting_version = 1;
  }
  else if (same_word(argument, "-n"))
  {
    if (verbose)
      zorv_client_debug_log("DEBUG - Command line old launcher:     %s\n", argument);
    safe_strcpy(launcher_version, "(old style launcher)", LAUNCHER_VERSION_SIZE);
  }
  else if (verbose)
    zorv_client_debug_log("DEBUG - Unknown command line arg:      %s\n", argument);
}

// Test runs raise the log level before anything is logged.
static void apply_debug_level_from_environment()
{
  int level;
  if (parse_integer(getenv("BRENMOOR_DEBUG_LEVEL"), &level))
    zorv_set_log_level(level);
}

static void boot_failure(const char *message)
{
  fputs(message, stdout);
  fflush(stdout);
  exit(1);
}

static void read_command_line(int argc, const wxCmdLineArgsArray &argv)
{
  int expecting_version = 0;
  for (int i = 0; i < argc; i++)
  {
    zorv_text_buffer argument;
    wx_string_to_ascii(argv[i], &argument);
    process_command_line_argument(i, argument.text(), &expecting_version);
  }
}

// Every panel draws itself into bitmaps, so nothing here uses OpenGL; but
// the toolkit probes it while opening the display, which on a software
// renderer maps tens of megabytes of libraries into the process for good.
// The switch is read once by that start-up and is not handed on to the
// programs the client starts (the browser).
//
// "--list-tags" alone prints the tag dispatcher's tables and ends before
// any display is opened: the whole-program tests read every tag name the
// program knows from it.
bool zorv_app::Initialize(int &argc, wxChar **argv)
{
  if (argc == 2 && wxString(argv[1]) == "--list-tags")
  {
    print_tag_tables(stdout);
    fflush(stdout);
    exit(0);
  }
  int set_here = getenv("GDK_GL") == nullptr && setenv("GDK_GL", "disable", 0) == 0;
  bool ok = wxApp::Initialize(argc, argv);
  if (set_here)
    unsetenv("GDK_GL");
  return ok;
}

// Files the client could not use, told once in the main output when its
// first tick runs: a configuration folder passed over (the player's
// settings and records in it are not used this run) and a debug log that
// cannot be written where it is named.
static void tell_unusable_files(const zorv_text_buffer &skipped)
{
  zorv_text_buffer notice;
  if (skipped.length())
  {
    notice.append("\n");
    notice.append(skipped.text());
    notice.append_format("Settings and records are kept in '%s' for this run.\n",
                         zorv_client_get_config_directory());
  }
  zorv_text_buffer problem;
  if (zorv_client_debug_logfile_refusal(&problem))
    notice.append_format("\nThe debug log '%s/%s' cannot be written: %s.\n", zorv_client_get_config_directory(),
                         zorv_opened_path_name(OPENED_DEBUG_LOG), problem.text());
  if (notice.length())
    config_add_notice(notice.text());
}

bool zorv_app::OnInit()
{
  zorv_text_buffer skipped_folders;
  if (!zorv_client_set_up_config_directory("Brenmoor", &skipped_folders))
    boot_failure("Boot failed, unable to get at system config directory.\n");
  if (!zorv_client_cd_to_config_directory())
    boot_failure("Boot failed, unable to access config working directory.\n");
  zorv_client_set_debug_logfile_name(zorv_opened_path_name(OPENED_DEBUG_LOG));
  // Only now: a message before the name is set would open standard output.
  apply_debug_level_from_environment();
  // Told before what reading the settings finds: the folder passed over
  // is why the files read next are the ones they are.
  tell_unusable_files(skipped_folders);
  if (zorv_get_log_level() > 1)
    zorv_client_debug_log("--------------------------- BOOT START --------------------------\n");
  ssl_boot_check();
  // No window here handles idle or update-UI events; the 20 ms tick is
  // followed by an idle pass over every window, which would otherwise
  // cost most of what the client spends while nothing happens.
  wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
  wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
  wxImage::AddHandler(new wxPNGHandler);
  create_all_themes();
  load_embedded_images();
  make_program_fonts();
  load_system_config();
  read_command_line(argc, argv);
  if (!zorv_server_main_boot(&hooks, nullptr, 0))
  {
    if (zorv_get_log_level() > 0)
      zorv_client_debug_log("Unable to start main server loop.  Exiting.\n");
    exit(1);
  }
  // The program's one store of settings: every part that reads or changes
  // a setting is given it (or a view of it) here.
  zorv_system_config &settings = system_config;
  switch_themes(settings_view(settings));
  // No window yet: the first screen's work area.
  wxSize first_size = main_window_first_size(wxDisplay(0u).GetClientArea());
  client_assembly &client = client_assembly::open(settings, parts, "Brenmoor", wxDefaultPosition, first_size);
  client.delayed_initialization();
  client.start_game_session();
  zorv_mw *frame = &client.window();
  frame->Show(true);
  // An undocked map waits for its main window to be shown.
  client.panels().automap().show_automap();
  SetTopWindow(frame);
  ticks = &client.timers().pacing();
  // What the screen offers is read where a window is placed, each time.
  wx_screen_area(frame, "OnInit");
  zorv_soundpack::start_updater();
  return true;
}

int zorv_app::FilterEvent(wxEvent &event)
{
  wxEventType type = event.GetEventType();
  if (type != wxEVT_TIMER && type != wxEVT_IDLE)
  {
    idle_note_event();
    // Painting shows what a tick did; it is no work for the next one.
    if (ticks && type != wxEVT_PAINT && type != wxEVT_ERASE_BACKGROUND && type != wxEVT_NC_PAINT)
      ticks->woken_by_event();
  }
  return wxApp::FilterEvent(event);
}

// When nothing but the tick ran, the walk of every window for idle work is
// done only every tenth time.
bool zorv_app::ProcessIdle()
{
  int full = idle_full_walk_due();
  idle_pass_done(full);
  return full ? wxApp::ProcessIdle() : wxAppConsole::ProcessIdle();
}

void zorv_app::WakeUpIdle()
{
  if (!idle_skip_wakeup())
    wxApp::WakeUpIdle();
}

int zorv_app::OnRun()
{
  int status = wxApp::OnRun();
  return status ? status : config_save_incomplete() ? 1 : 0;
}

int zorv_app::OnExit()
{
  if (zorv_get_log_level() > 1)
    zorv_client_debug_log("--------------------------- PROGRAM EXIT --------------------------\n");
  // A termination signal that came after the last tick: the orderly exit
  // has saved everything, and the signal still decides the status.
  int signal_number = zorv_server_main_termination_signal();
  if (signal_number)
    zorv_server_main_exit_for_signal(signal_number);
  return 0;
}
