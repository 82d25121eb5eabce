#ifndef DISPLAY_TOOLKIT_DESTROY_OWNED_H
#define DISPLAY_TOOLKIT_DESTROY_OWNED_H

#include <memory>
#include <utility>

#include <wx/window.h>

// Hands an object that is no window but works windows of its own (a panel
// group) to the window they live in: it goes when that window is
// destroyed, after the window's own class but before its children, so its
// destructor may still reach the windows it works. Whoever made it keeps
// the plain pointer returned to use it until then.
template <typename T>
T *keep_until_destroyed(wxWindow &window, std::unique_ptr<T> owned)
{
  T *kept = owned.get();
  std::shared_ptr<T> held(std::move(owned));
  wxWindow *watched = &window;
  // The destroy event of a child passes up through the window too.
  window.Bind(wxEVT_DESTROY, [watched, held](wxWindowDestroyEvent &event) mutable {
    event.Skip();
    if (event.GetEventObject() == watched)
      held.reset();
  });
  return kept;
}

#endif
