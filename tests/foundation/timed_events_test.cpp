/*
 * Checks zorv_event_queue: add() takes an owned event and a delay, and run() calls the events that
 * are due and keeps the rest. The tests share the calls list and the queue_under_test pointer,
 * which callbacks and threads use to reach the queue, so each test clears calls first and sets the
 * pointer before anything uses it.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "time_text.h"
#include "timed_events.h"

namespace
{
std::vector<std::string> calls;
zorv_event_queue *queue_under_test;

void record_null() { calls.push_back("null"); }
void record_int(int v) { calls.push_back("i" + std::to_string(v)); }
void record_text(const char *t) { calls.push_back(std::string("c:") + t); }
void record_texts(const char *a, const char *b) { calls.push_back(std::string("cc:") + a + "," + b); }
// An event with state of its own: it records into the list it was made with.
struct record_into : zorv_event_base
{
  explicit record_into(std::vector<std::string> *l) : list(l) {}
  void call_callback() override { list->push_back("object"); }
  std::vector<std::string> *list;
};
// Adds a follow-up event, carrying v + 1, from inside a callback to the queue in queue_under_test,
// which the test must set first.
void add_from_callback(int v)
{
  calls.push_back("adder" + std::to_string(v));
  queue_under_test->add(std::make_unique<zorv_event_i1>(record_int, v + 1), 0);
}
}  // namespace

TEST(TimedEvents, DueEventsRunNewestFirstOthersWait)
{
  calls.clear();
  zorv_event_queue q;
  // Due events run newest first, so i2, added after i1, runs before it. The negative delay counts
  // as due, and the event an hour away stays for a later run.
  q.add(std::make_unique<zorv_event_i1>(record_int, 1), 0);
  q.add(std::make_unique<zorv_event_i1>(record_int, 2), 0);
  q.add(std::make_unique<zorv_event_i1>(record_int, 99), 3600 * 1000);  // an hour away
  q.add(std::make_unique<zorv_event_null>(record_null), -5);
  q.run();
  EXPECT_EQ((std::vector<std::string>{"null", "i2", "i1"}), calls);
  calls.clear();
  q.run();
  EXPECT_TRUE(calls.empty());
  // The waiting event is still owned by the queue: its destructor frees it.
}

TEST(TimedEvents, ArgumentsAndCopiedTexts)
{
  calls.clear();
  zorv_event_queue q;
  std::string a = "first", b = "second";
  q.add(std::make_unique<zorv_event_c1_c2>(record_texts, a.c_str(), b.c_str()), 0);
  q.add(std::make_unique<zorv_event_c1>(record_text, a.c_str()), 0);
  q.add(std::make_unique<record_into>(&calls), 0);
  a = "changed";  // the events hold copies
  b = "changed";
  q.run();
  // Run order is the reverse of the order of adding, for function events and object events alike.
  EXPECT_EQ((std::vector<std::string>{"object", "c:first", "cc:first,second"}), calls);
}

TEST(TimedEvents, EventAddedFromCallbackRunsNextTime)
{
  calls.clear();
  zorv_event_queue q;
  queue_under_test = &q;
  q.add(std::make_unique<zorv_event_i1>(add_from_callback, 10), 0);
  q.run();
  // An event added while run() is working waits for the next run().
  EXPECT_EQ((std::vector<std::string>{"adder10"}), calls);
  q.run();
  EXPECT_EQ((std::vector<std::string>{"adder10", "i11"}), calls);
}

TEST(TimedEvents, DelayBecomesDueTime)
{
  zorv_event_queue q;
  std::unique_ptr<zorv_event_i1> owned = std::make_unique<zorv_event_i1>(record_int, 0);
  zorv_event_i1 *e = owned.get();
  int64_t before = zorv_gettimeofday_useconds();
  // A delay beyond int milliseconds does not wrap into the past.
  q.add(std::move(owned), (int64_t)3000000 * 1000);
  // The delay is in milliseconds and the due time in microseconds, so a delay of 3000000000 ms
  // must land at least 3000000000000 microseconds past the time read before the add.
  EXPECT_GE(e->due_time(), before + (int64_t)3000000 * 1000 * 1000);
  calls.clear();
  q.run();
  EXPECT_TRUE(calls.empty());
  // Left on the incoming list: the destructor frees it as well.
  q.add(std::make_unique<zorv_event_c1>(record_text, "never run"), 0);
}

TEST(TimedEvents, ManyThreadsAdd)
{
  calls.clear();
  zorv_event_queue q;
  queue_under_test = &q;
  // Four threads each add 500 events at once. After the joins, a single run() must call all 2000,
  // which shows that no add was lost.
  auto adder = [](void *) -> void * {
    for (int i = 0; i < 500; i++)
      queue_under_test->add(std::make_unique<zorv_event_i1>(record_int, i), 0);
    return nullptr;
  };
  pthread_t threads[4];
  for (pthread_t &t : threads)
    ASSERT_EQ(0, pthread_create(&t, nullptr, adder, nullptr));
  for (pthread_t &t : threads)
    pthread_join(t, nullptr);
  q.run();
  EXPECT_EQ(2000u, calls.size());
}
