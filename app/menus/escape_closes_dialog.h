#ifndef APP_ESCAPE_CLOSES_DIALOG_H
#define APP_ESCAPE_CLOSES_DIALOG_H

class wxWindow;

// The toolkit's choosers give Escape to the field that has the keyboard
// first: in the font chooser the first Escape only empties its search
// field, in the file chooser it may only close a completion list. A
// player's Escape is the Cancel button: while a guard lives, Escape anywhere
// in the dialog answers it as Cancel does, at the first press.
class escape_closes_dialog
{
 public:
  // dialog: a dialog whose window is the toolkit's own dialog; any other
  // window is left as it is.
  explicit escape_closes_dialog(wxWindow &dialog);
  ~escape_closes_dialog();
  escape_closes_dialog(const escape_closes_dialog &) = delete;
  escape_closes_dialog &operator=(const escape_closes_dialog &) = delete;

  // From the toolkit's key signal: 1 when the key was Escape and the
  // dialog was answered Cancel.
  int key_pressed(void *event);

 private:
  void *dialog;
};

#endif
