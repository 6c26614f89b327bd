#pragma once
// RecordBlocks: the memory of records of one size that were dropped, kept
// on the thread for the next records of that size. A plain read makes one
// record per row and the group loaders drop a group's records when they
// read the next group's: a record (a value per column) is larger than the
// blocks the C library keeps per thread, so each would otherwise go
// through its general allocator both ways. A block is only memory: every
// record is constructed in it anew, so nothing of an earlier record can
// be read through a later one.
//
// At most kKept blocks of a size per thread; more go back to the heap. A
// block dropped on another thread than the one it was taken on joins that
// thread's blocks (it is plain heap memory). Once the thread's list is
// gone (at thread exit) blocks go straight back to the heap.
//
// RecordAllocator hands these blocks to std::allocate_shared, which puts a
// record and its count in one block (NewRecord).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace nimbrel {

template <size_t Size>
class RecordBlocks {
 public:
  static constexpr size_t kKept = 64;

  static void* Take() {
    if (state_ == State::kNone) Start();
    if (state_ == State::kLive && list_->count > 0) return list_->blocks[--list_->count];
    return ::operator new(Size);
  }

  static void Give(void* block) noexcept {
    if (state_ == State::kLive && list_->count < kKept) {
      list_->blocks[list_->count++] = block;
      return;
    }
    ::operator delete(block, Size);
  }

 private:
  enum class State : uint8_t { kNone, kLive, kGone };
  struct List {
    std::array<void*, kKept> blocks{};
    size_t count = 0;
    List() noexcept {
      list_ = this;
      state_ = State::kLive;
    }
    ~List() {
      state_ = State::kGone;
      list_ = nullptr;
      for (size_t i = 0; i < count; ++i) ::operator delete(blocks[i], Size);
    }
  };
  static void Start() {
    thread_local List list;
    (void)list;
  }
  // Plain thread-local values (no constructor or destructor): readable
  // before the list is made and after it is gone.
  static inline thread_local State state_ = State::kNone;
  static inline thread_local List* list_ = nullptr;
};

template <class T>
struct RecordAllocator {
  using value_type = T;
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  RecordAllocator() noexcept = default;
  template <class U>
  RecordAllocator(const RecordAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    if (n != 1) return std::allocator<T>().allocate(n);
    return static_cast<T*>(RecordBlocks<sizeof(T)>::Take());
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n != 1) return std::allocator<T>().deallocate(p, n);
    RecordBlocks<sizeof(T)>::Give(p);
  }
  template <class U>
  bool operator==(const RecordAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace nimbrel
