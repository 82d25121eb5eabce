#ifndef APP_CHOOSER_ENTER_GUARD_H
#define APP_CHOOSER_ENTER_GUARD_H

class wxWindow;

// The toolkit's file chooser takes a change of its name field in on a
// timer of its own, about 150 ms after the change, and ignores an Enter
// pressed before then: a player who types a name and presses Enter at once
// meets a dead key. While a guard lives, such an Enter is held and given to
// the chooser once it has taken the name in (or, should it never say so,
// a moment later), so that it saves as the player meant.
class chooser_enter_guard
{
 public:
  // dialog: a file dialog whose window is the toolkit's file chooser; any
  // other window is left as it is.
  explicit chooser_enter_guard(wxWindow &dialog);
  ~chooser_enter_guard();
  chooser_enter_guard(const chooser_enter_guard &) = delete;
  chooser_enter_guard &operator=(const chooser_enter_guard &) = delete;

  // From the toolkit's signals.
  int key_pressed(void *event);
  void name_changed();
  void name_taken_in();
  void hold_expired();

 private:
  void *chooser;
  void *entry;
  int name_pending;
  int enter_held;
  unsigned fallback;
  void hook_entry();
  void give_enter();
};

#endif
