#ifndef APP_FILE_COMMANDS_H
#define APP_FILE_COMMANDS_H

class menu_clock;
class menu_game;
class menu_output;
class menu_panels;
class menu_window;
class wxDialog;
class wxString;
class wxWindow;
struct zorv_text_buffer;

// A close request the player may refuse: the exit question. The clock asks
// it of the File menu.
class exit_question
{
 public:
  virtual ~exit_question() = default;
  virtual void verify_program_exit() = 0;
};

// The "&File" menu: connecting and disconnecting, saving and clearing the
// scrollback, leaving; and the five confirmation dialogs that guard
// disconnecting and leaving while a character is in the game.
class file_commands final : public exit_question
{
 public:
  file_commands(menu_output &messages, menu_panels &panels, menu_game &game, menu_clock &clock, wxWindow &parent)
      : messages(messages), panels(panels), game(game), clock(clock), parent(parent)
  {
  }
  file_commands(const file_commands &) = delete;
  file_commands &operator=(const file_commands &) = delete;

  // Builds the dialogs (hidden) once; the window owns them as its children.
  void create_dialogs();

  // ---- connection ----
  void menu_connect();
  void menu_disconnect();
  void verify_disconnect();

  // ---- the scrollback ----
  void menu_save_logfile();
  // Saves the main output's log to the path the file dialog returned and
  // tells the player (in 7-bit text) where it went.
  void menu_save_logfile_to(const wxString &chosen, int plain_text);
  // Writes the main output's scrollback to a file: plain text or HTML.
  // 1 when the file was written; else 0 with why in problem.
  int write_saved_log(const char *path, int plain_text, zorv_text_buffer *problem, zorv_text_buffer *notice);
  void menu_clear_scrollback();

  // ---- leaving ----
  void menu_file_save_and_quit();
  void menu_exit();
  void verify_program_exit() override;

  // ---- the dialogs (nullptr before create_dialogs) ----
  wxDialog *newbie_quit_dialog() { return newbie_quit; }
  wxDialog *save_quit_dialog() { return save_quit; }
  wxDialog *pgm_exit_dialog() { return pgm_exit; }
  wxDialog *newbie_disconnect_dialog() { return newbie_disconnect; }
  wxDialog *disconnect_dialog() { return disconnect; }

 private:
  // Centred on the window and shown without a modal loop.
  void raise(wxDialog *dialog);

  menu_output &messages;
  menu_panels &panels;
  menu_game &game;
  menu_clock &clock;
  // The frame: the dialogs' parent.
  wxWindow &parent;
  wxDialog *newbie_quit = nullptr;
  wxDialog *save_quit = nullptr;
  wxDialog *pgm_exit = nullptr;
  wxDialog *newbie_disconnect = nullptr;
  wxDialog *disconnect = nullptr;
};

#endif
