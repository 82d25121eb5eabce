#ifndef FOUNDATION_TIMED_EVENTS_H
#define FOUNDATION_TIMED_EVENTS_H

#include <pthread.h>
#include <stdint.h>

#include <memory>
#include <string>

// A heap object that is called once its due time has come. An owner with
// state of its own derives from it; the plain forms below call a stored
// function with copies of their arguments.
class zorv_event_base
{
 public:
  zorv_event_base() : due(0) {}
  virtual void call_callback() = 0;
  virtual ~zorv_event_base() {}
  // When the event runs, in microseconds since the epoch (set when queued).
  int64_t due_time() const { return due; }

 private:
  friend class zorv_event_queue;

  // The next event of the queue's list, which owns it.
  std::unique_ptr<zorv_event_base> next;
  int64_t due;

  zorv_event_base(const zorv_event_base &);
  zorv_event_base &operator=(const zorv_event_base &);
};

class zorv_event_null : public zorv_event_base
{
 public:
  typedef void (*function)();
  explicit zorv_event_null(function f) : callback(f) {}
  void call_callback() override;

 private:
  function callback;
};

class zorv_event_i1 : public zorv_event_base
{
 public:
  typedef void (*function)(int);
  zorv_event_i1(function f, int a) : callback(f), arg1(a) {}
  void call_callback() override;

 private:
  function callback;
  int arg1;
};

class zorv_event_c1 : public zorv_event_base
{
 public:
  typedef void (*function)(const char *);
  zorv_event_c1(function f, const char *a);  // keeps a copy of the text (nullptr as empty)
  void call_callback() override;

 private:
  function callback;
  std::string arg1;
};

class zorv_event_c1_c2 : public zorv_event_base
{
 public:
  typedef void (*function)(const char *, const char *);
  zorv_event_c1_c2(function f, const char *a, const char *b);  // copies of both
  void call_callback() override;

 private:
  function callback;
  std::string arg1;
  std::string arg2;
};

// Events added from any thread; the due ones run, in list order (the ones
// added since the last run first, newest first), on the thread that calls
// run. A callback may add events: they are considered from the next run on.
// The queue owns every event on its lists.
class zorv_event_queue
{
 public:
  zorv_event_queue();
  ~zorv_event_queue();
  void add(std::unique_ptr<zorv_event_base> event, int64_t delay_ms);
  void run();
  // 1 when no event waits, due or not.
  int empty();

 private:
  std::unique_ptr<zorv_event_base> main_head;
  pthread_mutex_t main_mutex;
  std::unique_ptr<zorv_event_base> incoming_head;
  zorv_event_base *incoming_tail;  // the last of incoming_head's list
  pthread_mutex_t incoming_mutex;

  // One event at a time: a long list is not destroyed by recursion.
  static void delete_list(std::unique_ptr<zorv_event_base> &head);

  zorv_event_queue(const zorv_event_queue &);
  zorv_event_queue &operator=(const zorv_event_queue &);
};

#endif
