#ifndef DISPLAY_TOOLKIT_DESTROY_OWNED_H
#define DISPLAY_TOOLKIT_DESTROY_OWNED_H

#include <memory>
#include <utility>

#include <wx/object.h>
#include <wx/window.h>

// What a window holds for keep_until_destroyed: the one owner of the
// object, itself owned by the window's event table (the user data of the
// window's destroy handler, which the toolkit deletes with the handler).
template <typename T>
class destroy_owned_holder : public wxObject
{
 public:
  explicit destroy_owned_holder(std::unique_ptr<T> given) : held(std::move(given)) {}
  void end() { held.reset(); }

 private:
  std::unique_ptr<T> held;
};

// Hands an object that is no window but works windows of its own (a panel
// group) to the window they live in: it goes when that window is
// destroyed, after the window's own class but before its children, so its
// destructor may still reach the windows it works. Whoever made it keeps
// the plain pointer returned to use it until then.
template <typename T>
T *keep_until_destroyed(wxWindow &window, std::unique_ptr<T> owned)
{
  T *kept = owned.get();
  wxWindow *watched = &window;
  // The destroy event of a child passes up through the window too.
  window.Bind(
      wxEVT_DESTROY,
      [watched](wxWindowDestroyEvent &event) {
        event.Skip();
        if (event.GetEventObject() == watched)
          static_cast<destroy_owned_holder<T> *>(event.GetEventUserData())->end();
      },
      wxID_ANY, wxID_ANY, new destroy_owned_holder<T>(std::move(owned)));
  return kept;
}

#endif
