#ifndef TESTS_SUPPORT_MAIN_OUTPUT_TEXT_H
#define TESTS_SUPPORT_MAIN_OUTPUT_TEXT_H

// What a main window's main output holds, read from the output itself: the
// runs its saved log would write, in order, as plain text.
#include <stddef.h>

#include <ostream>
#include <string>

#include "ansi_display.h"
#include "client_assembly.h"
#include "output_window.h"

inline std::string main_output_text(client_assembly *mw)
{
  std::string all;
  zorv_ansi_display *d = mw ? mw->panels().main_output() : nullptr;
  if (d)
    d->text().render_list().for_each([&all](const zorv_render_entry &e) { all.append(e.text, (size_t)e.length); });
  return all;
}

// The text the main output received since the last clear(): reads like a
// string a test collected (find, empty, streamed into a message).
class output_said
{
 public:
  explicit output_said(client_assembly *const &window) : mw(window) {}
  std::string text() const
  {
    std::string all = main_output_text(mw);
    return mark <= all.size() ? all.substr(mark) : all;
  }
  size_t find(const std::string &what) const { return text().find(what); }
  bool empty() const { return text().empty(); }
  void clear() { mark = main_output_text(mw).size(); }
  friend std::ostream &operator<<(std::ostream &out, const output_said &said) { return out << said.text(); }

 private:
  client_assembly *const &mw;
  size_t mark = 0;
};

#endif
