#ifndef APP_WINDOW_PLACER_H
#define APP_WINDOW_PLACER_H

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>

class wxTopLevelWindow;

// Puts a top-level window the program places (a popup, the undocked map)
// where the placement rule (window_placement.h) says a window asked to
// stand at a place goes, on the screen that place is on, at no more than
// the size the rule cuts it to (a window larger than the screen is cut to
// it, whatever route made it so large), and keeps asking
// until it stands there. A window manager places a window it maps where it
// likes, whatever the window asked for before it was managed: until the
// window stands there, it asks again, a tick apart. The tries are counted
// from the moment the manager has mapped the window (on a busy machine that
// can take seconds), and the first ticks after it may still read the
// asked-for place before the manager's own has come in, so the asking ends
// only once it is seen there after them. A manager that never maps the
// window is waited for a while. Each tick reads the window's size and the
// screen anew: a frame the manager has just put around the window moves it
// only when the rule says so.
class window_placer : public wxEvtHandler
{
 public:
  explicit window_placer(wxTopLevelWindow &window);
  ~window_placer() override;
  window_placer(const window_placer &) = delete;
  window_placer &operator=(const window_placer &) = delete;

  // Asked to stand with its outer corner at (x, y).
  void place_at(int x, int y);
  // Asked again, at its size now: the place it still asks for while it is
  // being placed, else where it stands. Nothing moves when the rule keeps
  // it there.
  void keep_place();
  // The outer size from a record. Before a window manager has framed the
  // window, the toolkit guesses the frame from other windows, and the
  // window would come out taller or shorter by the difference: while it is
  // being placed, it is sized again until it has this outer size. 1 when
  // the size changed.
  int set_outer_size(int width, int height);
  // The size is the window's own again (sized for its text, say).
  void forget_outer_size() { want_width = want_height = 0; }
  int wants_outer_size() const { return want_width != 0; }
  // Where the rule puts the window asked to stand at (x, y) at its size,
  // and the size it cuts it to.
  wxRect fit(int x, int y) const;
  wxPoint target(int x, int y) const;
  // At twice the scale or more the toolkit reads and places a window only
  // in steps of the scale: a window the player left between two steps
  // would come back on one at the next start. It is moved onto the step
  // the toolkit reads, which is the place saved, so that it stands where
  // it will come back.
  void keep_on_scale_step();
  // The ticks left of moving the window to its place; 0 once it stands there.
  int placing() const { return placing_ticks; }
  // Windows of the program still asking for their place: they move again soon.
  static int windows_placing();
  void set_mapped(int on) { mapped = on; }
  // The toolkit places the window in steps of its scale.
  int scale_steps() const;

 private:
  wxTopLevelWindow &window;
  int placing_ticks;
  int place_x, place_y;  // asked for
  wxTimer timer;
  int want_width, want_height;  // set_outer_size's, 0 once it holds
  // The frame's screen place last moved onto a step, so that a window
  // manager that refuses the move is not asked again without end.
  int stepped_from_x, stepped_from_y;
  // 1 once the window manager has mapped the window since it was last
  // shown: before that the place the toolkit reads is only the one asked.
  int mapped;
  int map_wait_ticks;  // ticks left to wait for the map

  void start_placing(int x, int y, int tries, int map_wait);
  // The window (or the outer size it waits for) made no larger than the
  // rule's box; 1 when it was cut.
  int cut_to(const wxRect &to);
  void set_placing(int ticks);
  // The toolkit skips a move to where it thinks the window already is.
  void force_move(const wxPoint &to);
  void tick(wxTimerEvent &event);
};

#endif
