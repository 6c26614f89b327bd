#include "LockWaits.h"

#include <utility>

namespace nimbrel {
namespace {

LockWaits::Listener& ThreadListener() {
  thread_local LockWaits::Listener listener;
  return listener;
}

}  // namespace

LockWaits::Scope::Scope(Listener listener) : previous_(std::exchange(ThreadListener(), std::move(listener))) {}

LockWaits::Scope::~Scope() { ThreadListener() = std::move(previous_); }

void LockWaits::Tell(const std::string& file, std::chrono::milliseconds left) noexcept {
  const Listener& listener = ThreadListener();
  if (!listener) return;
  try {
    listener(file, left);
  } catch (...) {
    // A listener that fails must not end the wait.
  }
}

}  // namespace nimbrel
