#ifndef DISPLAY_TOOLKIT_PANEL_GROUP_H
#define DISPLAY_TOOLKIT_PANEL_GROUP_H

class wxWindow;

// The base of panels made of several windows placed and shown together.
// It holds their rectangle (in the parent's coordinates), their visibility
// and the parent they are created on; each subclass owns its windows.
class zorv_panel_group
{
 public:
  explicit zorv_panel_group(wxWindow *parent);
  virtual ~zorv_panel_group();
  virtual void set_visible(bool visible) = 0;
  virtual void layout() = 0;
  virtual void regenerate() = 0;

  // Stores the rectangle, then lays the windows out in it.
  void set_rect(int x, int y, int w, int h);
  // Stores the flag, then shows or hides the windows.
  void show(bool visible);
  // The left edge of the rectangle, and its width.
  int left() const { return x; }
  int width() const { return w; }
  // The width alone, which the layout reads before it places the group
  // (set_rect places it).
  void set_width(int width) { w = width; }

 protected:
  // The subclasses lay their windows out in the rectangle and create them
  // on the parent.
  int x;
  int y;
  int w;
  int h;
  int visible;
  wxWindow *parent;
};

#endif
