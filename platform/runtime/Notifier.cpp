/*
 * Holds the process-wide notifier in one mutex-guarded slot and routes messages to it. An empty
 * slot means the standard-error fallback, so callers of Current and SetCurrent get a usable
 * pointer even before anything is installed.
 */
#include "Notifier.h"

#include <cstdio>
#include <mutex>

namespace nimbrel {
namespace {

// The batch path's notifier: nobody to ask, so the message goes to standard
// error and the default answer is taken.
class StandardErrorNotifier : public Notifier {
 public:
  int Show(const std::string& text, const std::string& title, int, int default_answer) override {
    if (title.empty()) {
      std::fprintf(stderr, "%s\n", text.c_str());
    } else {
      std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
    return default_answer;
  }
};

struct Slot {
  std::mutex mutex;
  std::shared_ptr<Notifier> installed;
};

// A function-local static is built on first use, so the slot is ready even for a call made during
// static initialisation.
Slot& TheSlot() {
  static Slot slot;
  return slot;
}

std::shared_ptr<Notifier> Fallback() {
  static const std::shared_ptr<Notifier> fallback = std::make_shared<StandardErrorNotifier>();
  return fallback;
}

}  // namespace

std::shared_ptr<Notifier> Notifier::Current() {
  Slot& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  return slot.installed ? slot.installed : Fallback();
}

std::shared_ptr<Notifier> Notifier::SetCurrent(std::shared_ptr<Notifier> notifier) {
  Slot& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  // The fallback stands in for an empty slot, so the result can be passed back to SetCurrent to
  // restore the earlier behaviour.
  std::shared_ptr<Notifier> previous = slot.installed ? slot.installed : Fallback();
  slot.installed = std::move(notifier);
  return previous;
}

int ShowMessage(const std::string& text, const std::string& title, int buttons, int default_answer) {
  // The lock is released before Show runs, so Show may itself call SetCurrent; the temporary
  // pointer keeps the notifier alive until Show returns.
  return Notifier::Current()->Show(text, title, buttons, default_answer);
}

}  // namespace nimbrel
