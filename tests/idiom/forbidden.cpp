// Every form scripts/check_idiom refuses, one a line, each marked with the
// rule it must be reported under. Read by the check's self-test, never built.
#include <stdlib.h>
#include <string.h>

#include <string>

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/timer.h>

#define NO_PLACE NULL  // fault: NULL

// A window, but made in place or as an array nothing owns.
class side_panel : public wxPanel
{
 public:
  side_panel() = default;
};

char *copy_of(const char *text) { return strdup(text); }  // fault: malloc

struct node
{
  node *next = NULL;  // fault: NULL
};

// Functions beside public data: anyone may change what it holds.
class counter  // fault: public-data
{
 public:
  void add(int step) { total += step; }
  int total = 0;
};

struct queue  // fault: public-data
{
  bool empty() const { return head == nullptr; }
  node *head;
  void (*on_drop)(node *dropped);
};

// A pointer to a function whose return type is named inside a scope: the
// "::" after the ")" opens no constructor's initialisers.
struct picker  // fault: public-data
{
  int size() const { return 1; }
  decltype(std::vector<int>())::value_type (*pick)(int index);
};

// Public data whose type is named by decltype: its parentheses make no
// function of it.
struct chooser  // fault: public-data
{
  int size() const { return 1; }
  decltype(std::vector<int>())::value_type chosen;
};

// Public data beside static functions: a record that hands out and takes
// back the storage of every other one of its kind.
struct chunk  // fault: public-data
{
  int length;
  chunk *next;
  static chunk *take();
  static void give_back(chunk *used);
};

// Only static members: a namespace in disguise, or state for the whole
// process hidden behind a type.
class registry  // fault: static-only
{
 public:
  static void add(const char *name);
  static int count();

 private:
  static int entries;
};

struct limits  // fault: static-only
{
  static constexpr int largest = 40;
  static const char *name() { return "limits"; }
};

class framer  // fault: public-data
{
 public:
  explicit framer(int size) : buffer(size) {}
  int flush();
  std::vector<char> buffer;

 private:
  int written = 0;
};

void forbidden(node *given, wxWindow *parent)
{
  char *text = (char *)malloc(10);  // fault: malloc
  int *numbers = static_cast<int *>(calloc(4, sizeof(int)));  // fault: malloc
  text = (char *)realloc(text, 20);  // fault: malloc
  char *copy = strdup("text");  // fault: malloc
  char *part = strndup("text", 2);  // fault: malloc
  void *aligned = aligned_alloc(16, 64);  // fault: malloc
  void *other = NULL;  // fault: NULL
  posix_memalign(&other, 16, 64);  // fault: malloc
  std::free(copy);  // fault: malloc
  ::free(part);  // fault: malloc
  free(text); free(numbers);  // fault: malloc, malloc
  if (given == NULL || given->next != NULL)  // fault: NULL, NULL
    return;
  node *made = new node;  // fault: new
  node *many = new node[3];  // fault: new
  char *bytes = new char[64];  // fault: new
  std::string *name = new std::string("x");  // fault: new
  wxBitmap *picture = new wxBitmap(8, 8);  // fault: new
  wxTimer *timer = new wxTimer(parent);  // fault: new
  new (bytes) node();  // fault: new
  side_panel *panels = new side_panel[2];  // fault: new
  new (bytes) side_panel();  // fault: new
  delete made;  // fault: delete
  delete[] many;  // fault: delete
  delete [] bytes;  // fault: delete
  delete name; delete picture; delete timer;  // fault: delete, delete, delete
  int count = 1'000;
  node *after_separator = NULL;  // fault: NULL
  const char *quote = "\"";
  node *after_escape = NULL;  // fault: NULL
  char apostrophe = '\'';
  node *after_character = NULL;  // fault: NULL
  const char *raw = R"x(a ")" NULL)x";
  node *after_raw = NULL;  // fault: NULL
  /* a comment */ free(aligned);  // fault: malloc
  (void)count, (void)quote, (void)apostrophe, (void)raw, (void)after_separator, (void)after_escape;
  (void)after_character, (void)after_raw, (void)panels;
}
