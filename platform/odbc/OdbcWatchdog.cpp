/*
 * One shared thread scans the registered watchdogs and tells the handler of calls that have run
 * past their limit. A Call object publishes its name and start time through its watchdog's
 * atomics, so starting or ending a call takes no lock. The watcher's mutex guards the set of
 * watchdogs, the handler and the stop flag.
 */
#include "OdbcWatchdog.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

namespace nimbrel {

namespace {

int64_t NowNs() noexcept {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// How often the watching thread looks: the limits run to seconds or
// minutes, so a quarter of a second late is nothing.
constexpr std::chrono::milliseconds kTick{250};

}  // namespace

struct OdbcWatchdog::Watcher {
  std::mutex mutex;
  std::condition_variable wake;
  std::unordered_set<OdbcWatchdog*> watchdogs;
  Handler handler;
  std::thread thread;
  bool stop = false;

  // Never destroyed: a connection may close while the process exits.
  static Watcher& Get() {
    static Watcher* const watcher = new Watcher;
    return *watcher;
  }

  void Loop() {
    std::unique_lock lock(mutex);
    while (!stop) {
      std::vector<Overdue> overdue;
      const int64_t now = NowNs();
      for (OdbcWatchdog* w : watchdogs) {
        const int64_t started = w->started_ns_.load();
        const int64_t limit_ms = w->limit_ms_.load();
        // A start of 0 means no call is running, and a limit of 0 or less turns reporting off. The
        // start time also identifies the call, so one already reported is not reported on each
        // tick.
        if (started == 0 || limit_ms <= 0 || started == w->reported_ns_) continue;
        // The limit is scaled to nanoseconds: 2000 ms becomes 2,000,000,000.
        if (now - started < limit_ms * 1'000'000) continue;
        w->reported_ns_ = started;
        const char* what = w->what_.load();
        overdue.push_back(
            {w->data_source_, what != nullptr ? what : "call", std::chrono::milliseconds(limit_ms), w->kind_.load()});
      }
      if (overdue.empty()) {
        wake.wait_for(lock, kTick, [this] { return stop; });
        continue;
      }
      // The handler may end the process or take its time: not under the lock.
      const Handler call = handler;
      lock.unlock();
      for (const Overdue& o : overdue) {
        if (call) call(o);
      }
      lock.lock();
    }
  }
};

void OdbcWatchdog::SetHandler(Handler handler) {
  Watcher& watcher = Watcher::Get();
  // The thread is moved here and joined after the lock is released: Loop needs the mutex to see
  // the stop flag, so joining under it would deadlock.
  std::thread ending;
  {
    std::lock_guard lock(watcher.mutex);
    watcher.handler = std::move(handler);
    if (watcher.handler && !watcher.thread.joinable()) {
      watcher.stop = false;
      watcher.thread = std::thread([&watcher] { watcher.Loop(); });
    } else if (!watcher.handler && watcher.thread.joinable()) {
      watcher.stop = true;
      ending = std::move(watcher.thread);
    }
  }
  watcher.wake.notify_all();
  if (ending.joinable()) ending.join();
}

OdbcWatchdog::OdbcWatchdog(std::string data_source) : data_source_(std::move(data_source)) {
  Watcher& watcher = Watcher::Get();
  std::lock_guard lock(watcher.mutex);
  watcher.watchdogs.insert(this);
}

// Taking the mutex waits out a scan in progress, so Loop cannot read a destroyed watchdog.
OdbcWatchdog::~OdbcWatchdog() {
  Watcher& watcher = Watcher::Get();
  std::lock_guard lock(watcher.mutex);
  watcher.watchdogs.erase(this);
}

// Calls may nest: the outer call's name and start are saved here and put back by the destructor.
// The name is stored before the start, so a scan that sees the new start does not pair it with the
// outer name.
OdbcWatchdog::Call::Call(OdbcWatchdog& watchdog, const char* what) noexcept
    : watchdog_(watchdog), outer_started_(watchdog.started_ns_.load()), outer_what_(watchdog.what_.load()) {
  watchdog_.what_.store(what);
  watchdog_.started_ns_.store(NowNs());
}

OdbcWatchdog::Call::~Call() {
  watchdog_.what_.store(outer_what_);
  watchdog_.started_ns_.store(outer_started_);
}

}  // namespace nimbrel
