#pragma once
// ThreadPointer: the object a function gives this thread (its rule store,
// rule table, notice context, field memo), reached through a plain pointer
// of the thread. The function's own thread-local object is tested for being
// made at every call; the pointer is made without a guard, so the per-field
// paths that ask for these objects pay one test of a null pointer instead.
// Only for objects that stay where they are for the thread's life (a reset
// assigns them in place). Internal to the rule library.

namespace nimbrel::engine {

template <class T, T& (*Of)()>
inline T& ThreadPointer() {
  constinit thread_local T* pointer = nullptr;
  if (pointer == nullptr) pointer = &Of();
  return *pointer;
}

}  // namespace nimbrel::engine
