#ifndef DISPLAY_TOOLKIT_EMBEDDED_WINDOW_H
#define DISPLAY_TOOLKIT_EMBEDDED_WINDOW_H

#include <wx/window.h>

#include <memory>

class zorv_bitmap;

// Half-periods of a border flash and the length of one.
#define ZORV_FLASH_STEPS 16
#define ZORV_FLASH_PERIOD_MS 200

// The base of every self-drawn panel: a child window that paints into its
// own back buffer and copies it to the screen in one piece. Windows that
// animate (a border flash, for one) sit in the animation registry, which
// the main window's 20 ms timer runs through run_animations.
class zorv_embedded_window : public wxWindow
{
 public:
  zorv_embedded_window(wxWindow *parent, wxWindowID id, const wxString &name, const wxPoint &position,
                       const wxSize &size, long style);
  // Also leaves the animation registry, so the tick never reaches a freed window.
  virtual ~zorv_embedded_window();

  // After every size change; true when the back buffer was replaced (its
  // contents then undefined).
  virtual void on_resize(bool bitmap_reallocated) = 0;
  // Paints the whole panel into the surface (always the back buffer).
  virtual void draw(zorv_bitmap &surface) = 0;
  // One animation step; zero takes the window out of the registry.
  virtual int animation_callback(int elapsed_ms);
  // 1 while the next animation step would change nothing: a window that
  // stays in the registry while at rest says so here, and the tick may
  // then sleep.
  virtual int animation_at_rest() const { return 0; }
  // How many of the next steps of elapsed_ms each change nothing on the
  // screen, at most limit (0: the next one may). A tick that sleeps through
  // them runs them all when it wakes, so nothing shows late.
  virtual int animation_steps_unchanged(int elapsed_ms, int limit) const
  {
    (void)elapsed_ms;
    return animation_at_rest() ? limit : 0;
  }
  virtual void set_position_and_size(int x, int y, int w, int h);
  virtual void set_size(int w, int h);
  virtual void force_resize();

  void Refresh(bool erase_background = true, const wxRect *rect = nullptr) override;

  // A repaint of the whole window without erasing the background.
  void invalidate();
  void start_animation();
  void stop_animation();
  bool is_animating() const;
  // Calls every registered window's animation_callback with elapsed_ms;
  // the main window calls it with 20 on every tick.
  static void run_animations(int elapsed_ms);
  // 1 while a window in the animation registry is not at rest.
  static int animations_running();
  // The fewest steps unchanged over the registry (limit when it is empty).
  static int animation_steps_unchanged_all(int elapsed_ms, int limit);

  // The shared border flash: start_flash begins 16 half-periods, and a
  // flashing panel's animation_callback returns flash_step(ms). *changed
  // (when given) tells whether the shown step moved, so the panel redrew;
  // with redraw 0 the counter only keeps time and the caller redraws.
  void start_flash();
  int flash_step(int elapsed_ms, int *changed = nullptr, int redraw = 1);
  // How many of the next flash steps keep the shown step, at most limit:
  // what a panel whose animation is the border flash alone answers.
  int flash_steps_unchanged(int elapsed_ms, int limit) const;

  // Frees the back buffers of window (when it is a panel) and of every
  // panel inside it. A panel without one makes it again at its size when it
  // is next painted, so a hidden window holds no pixels.
  static void release_back_buffers(wxWindow *window);

  // What the window paints into; null while released.
  zorv_bitmap *back_buffer() const { return back_bitmap.get(); }
  // The border flash's half-periods still to come, the one on screen, and
  // its clock.
  int flash_steps_left() const { return flash_remaining; }
  int flash_step_shown() const { return flash_shown; }
  int flash_elapsed_ms() const { return flash_elapsed; }
  int flash_period_ms() const { return flash_period; }
  // Ends the flash: its next step shows the window unflashed.
  void stop_flash() { flash_remaining = 0; }

 protected:
  // A released back buffer made again at the window's size; true when it
  // was.
  bool remake_released_back_buffer();

  // The flash's state, which a window that draws or times its own flash
  // (a colour flash, a map's animation) keeps with it.
  int flash_shown;
  int flash_remaining;
  int flash_elapsed;
  int flash_period;

  void repaint_handler(wxPaintEvent &event);
  void erase_background_handler(wxEraseEvent &event);
  void size_handler(wxSizeEvent &event);

 private:
  // Replaces the back buffer when the size differs; true when replaced.
  bool resize_back_buffer(int w, int h);
  // Takes the window out of the animation registry; false when it was not
  // in it.
  static bool unlink_animated(zorv_embedded_window *window);

  std::unique_ptr<zorv_bitmap> back_bitmap;
  zorv_embedded_window *next_animated;

  wxDECLARE_EVENT_TABLE();
};

#endif
