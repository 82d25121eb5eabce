/*
 * Defines heap events that call a stored function with copied arguments, and a queue that runs
 * them once due. add may run on any thread: it stamps the due time and pushes the event onto the
 * incoming list under incoming_mutex alone. run, under main_mutex, first splices the incoming list
 * in front of the main list, then walks the main list once. It unlinks and calls each due event
 * and leaves later ones in place. Wherever both mutexes are held, main_mutex is taken before
 * incoming_mutex.
 */
#include "timed_events.h"

#include <utility>

#include "time_text.h"

void zorv_event_null::call_callback()
{
  if (callback)
    callback();
}

void zorv_event_i1::call_callback()
{
  if (callback)
    callback(arg1);
}

zorv_event_c1::zorv_event_c1(function f, const char *a) : callback(f), arg1(a ? a : "") {}

void zorv_event_c1::call_callback()
{
  if (callback)
    callback(arg1.c_str());
}

zorv_event_c1_c2::zorv_event_c1_c2(function f, const char *a, const char *b)
    : callback(f), arg1(a ? a : ""), arg2(b ? b : "")
{
}

void zorv_event_c1_c2::call_callback()
{
  if (callback)
    callback(arg1.c_str(), arg2.c_str());
}

zorv_event_queue::zorv_event_queue() : incoming_tail(nullptr)
{
  pthread_mutex_init(&main_mutex, nullptr);
  pthread_mutex_init(&incoming_mutex, nullptr);
}

void zorv_event_queue::delete_list(std::unique_ptr<zorv_event_base> &head)
{
  while (head)
    head = std::move(head->next);
}

zorv_event_queue::~zorv_event_queue()
{
  delete_list(main_head);
  delete_list(incoming_head);
  pthread_mutex_destroy(&main_mutex);
  pthread_mutex_destroy(&incoming_mutex);
}

void zorv_event_queue::add(std::unique_ptr<zorv_event_base> event, int64_t delay_ms)
{
  if (!event)
    return;
  // Kept far from the int64 limits so the sum cannot overflow.
  const int64_t max_delay_ms = (int64_t)1 << 40;
  if (delay_ms > max_delay_ms)
    delay_ms = max_delay_ms;
  if (delay_ms < -max_delay_ms)
    delay_ms = -max_delay_ms;
  // The delay in milliseconds becomes microseconds: 1500 ms added at a clock reading of 10,000,000
  // gives due 11,500,000.
  event->due = zorv_gettimeofday_useconds() + delay_ms * 1000;
  pthread_mutex_lock(&incoming_mutex);
  // Events are pushed at the head, so the first one added to an empty list stays its tail until
  // run takes the list.
  if (!incoming_tail)
    incoming_tail = event.get();
  event->next = std::move(incoming_head);
  incoming_head = std::move(event);
  pthread_mutex_unlock(&incoming_mutex);
}

int zorv_event_queue::empty()
{
  pthread_mutex_lock(&main_mutex);
  pthread_mutex_lock(&incoming_mutex);
  int result = main_head == nullptr && incoming_head == nullptr;
  pthread_mutex_unlock(&incoming_mutex);
  pthread_mutex_unlock(&main_mutex);
  return result;
}

void zorv_event_queue::run()
{
  int64_t now = zorv_gettimeofday_useconds();
  pthread_mutex_lock(&main_mutex);
  pthread_mutex_lock(&incoming_mutex);
  if (incoming_head)
  {
    incoming_tail->next = std::move(main_head);
    main_head = std::move(incoming_head);
    incoming_tail = nullptr;
  }
  pthread_mutex_unlock(&incoming_mutex);
  std::unique_ptr<zorv_event_base> *link = &main_head;
  while (*link)
  {
    // A due of zero or less counts as due at once. Otherwise the event waits until the clock
    // reading taken before locking reaches it.
    if ((*link)->due > 0 && (*link)->due > now)
    {
      link = &(*link)->next;
      continue;
    }
    // The event is unlinked before its callback runs. A callback may call add, which takes only
    // incoming_mutex, but run or empty would lock main_mutex again while it is held.
    std::unique_ptr<zorv_event_base> event = std::move(*link);
    *link = std::move(event->next);
    event->call_callback();
  }
  pthread_mutex_unlock(&main_mutex);
}
