#ifndef APP_PANEL_TAGS_H
#define APP_PANEL_TAGS_H

#include <stdio.h>
#include <string.h>

// The tags that only hand their data to one panel: the panel's side (the
// automap, status or chat panels) owns their rows, the name and what it
// does, so such a tag is a row there and the panel's own entry. The
// dispatcher offers a name it does not know itself to each side in turn.
class panel_tags
{
 public:
  virtual ~panel_tags() = default;
  // 1 when the name is one of this side's tags, done; 0 when it is not.
  virtual int panel_tag(const char *name, const char *data, int length) = 0;
};

// One row of a side's table: its tag name and what the tag does to it.
template <class Side>
struct panel_tag_row
{
  const char *name;
  void (*run)(Side &side, const char *data, int length);
};

// The row of that name (compared exactly, case and all); nullptr: none.
template <class Side, size_t N>
const panel_tag_row<Side> *find_panel_tag(const panel_tag_row<Side> (&rows)[N], const char *name)
{
  for (const panel_tag_row<Side> &row : rows)
    if (name && strcmp(name, row.name) == 0)
      return &row;
  return nullptr;
}

template <class Side, size_t N>
int run_panel_tag(const panel_tag_row<Side> (&rows)[N], Side &side, const char *name, const char *data, int length)
{
  const panel_tag_row<Side> *row = find_panel_tag(rows, name);
  if (!row)
    return 0;
  row->run(side, data, length);
  return 1;
}

// "tag NAME" a line, as the dispatcher prints its own table.
template <class Side, size_t N>
void print_panel_tags(const panel_tag_row<Side> (&rows)[N], FILE *out)
{
  for (const panel_tag_row<Side> &row : rows)
    fprintf(out, "tag %s\n", row.name);
}

#endif
