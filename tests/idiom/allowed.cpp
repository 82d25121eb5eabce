// Every form scripts/check_idiom lets through: nothing here may be reported.
// Read by the check's self-test, never built.
#include <new>
#include <memory>
#include <vector>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>

// NULL, malloc(1), free(p), new node and delete p in a comment are words.
/* So are NULL, calloc(2, 3), new char[4] and delete[] q here. */

class pool
{
 public:
  pool() = default;
  pool(const pool &) = delete;
  pool &operator=(const pool &) = delete;
  void free(int slot);
  static void *operator new(size_t size);
  static void operator delete(void *place);
  int malloc_count = 0;
};

class side_panel : public wxPanel
{
 public:
  explicit side_panel(wxWindow *parent) : wxPanel(parent) {}
};

class map_panel final : public side_panel
{
 public:
  explicit map_panel(wxWindow *parent) : side_panel(parent) {}
};

void pool::free(int slot) { (void)slot; }

void allowed(pool &p, pool *q, wxFrame *frame)
{
  const char *words = "NULL, malloc(1), free(p), new node, delete p";
  const char *raw = R"(NULL "new" delete free(p))";
  char quote = '"';
  p.free(1);
  q->free(2);
  pool::free;
  int renewed = 0, newline = 1, freed = 2, NULL_COUNT = 3, nullable = 4;
  std::unique_ptr<pool> owned = std::make_unique<pool>();
  std::vector<char> bytes(64);
  void *nothing = nullptr;
  wxButton *button = new wxButton(frame, wxID_ANY, "Go");
  side_panel *side = new side_panel(frame);
  map_panel *map = new map_panel(frame);
  wxMenu *menu = new wxMenu;
  wxMenuBar *bar = new wxMenuBar;
  bar->Append(menu, "&File");
  frame->SetMenuBar(bar);
  wxBoxSizer *sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(button);
  frame->SetSizer(sizer);
  (void)words, (void)raw, (void)quote, (void)renewed, (void)newline, (void)freed, (void)NULL_COUNT;
  (void)nullable, (void)nothing, (void)side, (void)map;
}
