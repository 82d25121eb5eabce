// Payloads of the colour-flash event and of the function-key and hint
// tags: the flash is parsed and run to its end, the caption split at a
// width taken from the input, the tag names read for their numbers.
#include <stdint.h>
#include <stddef.h>
#include <string.h>

#include <string>

#include "color_flash.h"
#include "fkey_manager.h"
#include "hint_buttons.h"

namespace
{
struct fixed_fit : zorv_label_fit
{
  int units;
  explicit fixed_fit(int n) : units(n) {}
  int fitting_length(const char *text) const override
  {
    int n = units, length = (int)strlen(text);
    if (length < n)
      n = length;
    return n < 1 ? 1 : n;
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  std::string text((const char *)data, size);
  text = text.c_str();  // tag payloads end at their first NUL

  zorv_color_flash flash;
  flash.parse(text.c_str());
  rgb_color base = {1, 2, 3};
  // A short run, then the rest is freed by the destructor.
  for (int i = 0; i < 200 && flash.running(); i++)
  {
    rgb_color c = flash.step(base);
    if (c.r < 0 || c.r > 255 || c.g < 0 || c.g > 255 || c.b < 0 || c.b > 255)
      __builtin_trap();
  }

  int width = size > 0 ? 1 + data[0] % 60 : 10;
  zorv_text_buffer line1, line2;
  fkey_split_label(text.c_str(), fixed_fit(width), &line1, &line2);
  if ((int)strlen(line2.text()) > FKEY_LINE2_MAX)
    __builtin_trap();

  long bogus = 0;
  fkey_tag_button_number(text.c_str(), &bogus);
  hint_tag_button_number(text.c_str(), &bogus);
  return 0;
}
