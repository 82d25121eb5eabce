#ifndef FOUNDATION_NEVER_DESTROYED_H
#define FOUNDATION_NEVER_DESTROYED_H

#include <utility>

// Holds one object that is made where the holder is and never destroyed:
// for process-wide state that another thread or a signal handler may still
// use while the process exits, after the destructors of static objects ran.
// What the object owns stays reachable to the end (no leak is reported).
//   static zorv_never_destroyed<sound_lists> lists;
template <class T>
class zorv_never_destroyed
{
 public:
  template <class... Arguments>
  constexpr explicit zorv_never_destroyed(Arguments &&...arguments) : value(std::forward<Arguments>(arguments)...)
  {
  }
  // A union member is destroyed only by its owner's explicit call: none.
  ~zorv_never_destroyed() {}
  zorv_never_destroyed(const zorv_never_destroyed &) = delete;
  zorv_never_destroyed &operator=(const zorv_never_destroyed &) = delete;

  T &get() { return value; }

 private:
  union
  {
    T value;
  };
};

#endif
