#include "kept_memory.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/heap.hpp"

namespace Lumaville {

namespace {
std::atomic<bool> keepDeleted{false};
}

void KeepDeletedMemoryToTheEnd() noexcept { keepDeleted.store(true, std::memory_order_relaxed); }

}  // namespace Lumaville

// The program's own operator delete (operator new stays the library's, which takes its blocks from
// malloc): each gives its block to free until the teardown keeps them. A sanitizer brings its own
// operators, which these would hide.
#if !LV_UNDER_SANITIZER

namespace {
inline void Release(void* block) noexcept {
  if (!Lumaville::keepDeleted.load(std::memory_order_relaxed)) std::free(block);
}
}  // namespace

void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { Release(block); }

#endif
