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

 private:
  int malloc_count = 0;
};

// A class with a static member beside its own state: the data stays
// private, so it is no record and no namespace.
class ticket
{
 public:
  static ticket first() { return ticket(1); }
  int number() const { return value; }

 private:
  explicit ticket(int given) : value(given) {}
  static constexpr int limit = 99;
  int value;
};

// A plain record: data, a constructor and operators, no other function.
struct map_cell
{
  map_cell(int x, int y) : x(x), y(y) {}
  bool operator==(const map_cell &other) const { return x == other.x && y == other.y; }
  int x;
  int y;
  void (*on_enter)(int x, int y) = nullptr;
  int (walker_table::*steps_of)() const = nullptr;
  char name[sizeof(long) * 2];
};

// An interface: functions and no data.
struct cell_watcher
{
  virtual ~cell_watcher() = default;
  virtual void entered(const map_cell &cell) = 0;
};

// Functions, and data only where the class alone reaches it.
class walker
{
 public:
  explicit walker(int steps) : steps(steps) {}
  // A constructor that keeps the address it is given.
  explicit walker(const int &from) : start(&from), steps(0) {}
  int remaining() const { return steps; }
  static int walkers;
  static const int most = 10;
  WALKER_MACRO(step)

 protected:
  int speed = 1;

 private:
  struct leg
  {
    int from;
    int to;
  };
  const int *start = nullptr;
  int steps;
  char trail[16] = {};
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
