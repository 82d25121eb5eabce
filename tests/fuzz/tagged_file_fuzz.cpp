// Tagged text files (the manifest, configuration and server data) are read
// from disk and may be damaged.
#include <stdint.h>
#include <stdio.h>

#include "tagged_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  // The extra byte keeps the buffer size above zero for empty input. "w+" lets the written bytes
  // be read back after rewind.
  FILE *f = fmemopen(nullptr, size + 1, "w+");
  if (!f)
    return 0;
  fwrite(data, 1, size, f);
  std::unique_ptr<extra_desc> list;
  rewind(f);
  // The list read here is written out to /dev/null and then replaced by a keyword-list read of the
  // same bytes.
  fget_extra_list(f, &list);
  FILE *out = fopen("/dev/null", "w");
  if (out)
  {
    fput_extra_list(out, list.get());
    fclose(out);
  }
  rewind(f);
  fget_keyword_list(f, &list);
  extra_desc_free_list(&list);

  rewind(f);
  // The 4-byte buffers force every reader to cut long fields.
  char small[4], big[64];
  int values[ZORV_BLOCK_VALUES];
  double dvalues[ZORV_BLOCK_VALUES];
  int rows[25];
  char crows[15];
  // At most 200 reads run, stopping at end of file. step % 10 cycles through the ten readers in
  // turn.
  for (int step = 0; step < 200 && !feof(f); step++)
  {
    switch (step % 10)
    {
      case 0: fget_tag(f, small, sizeof(small)); break;
      case 1: fget_tag_line(f, big, sizeof(big)); break;
      case 2: fget_line(f, small, sizeof(small)); break;
      case 3: fget_long(f, big, sizeof(big)); break;
      case 4: fget_semicolon_text(f, small, sizeof(small)); break;
      case 5: fget_tilde_string(f, big, sizeof(big)); break;
      case 6: fget_block(f, values); break;
      case 7: fget_dblock(f, dvalues); break;
      // Rows are read after a line, with a count of 25 that matches the array.
      case 8: fget_line(f, big, sizeof(big)); fget_int_row(f, big, rows, 25); break;
      // The char row's count of 15 matches crows.
      default: fget_tag(f, big, sizeof(big)); fget_char_row(f, big, crows, 15); break;
    }
  }
  fclose(f);
  return 0;
}
