// A benchmark program's count of its operator new calls. Only where the benchmark is a program of its
// own is operator new replaced: the compile-only build links every benchmark into one program, where
// the count reads -1. The heap itself is reached through pointers the compiler does not look through,
// so it does not pair the replaced new with free. Include this in one source of a program.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#ifdef LV_BENCH_OWN_PROGRAM
namespace lv::bench::detail {
inline std::atomic<long> allocations{0};
inline void* (*volatile heapMalloc)(std::size_t) = &std::malloc;
inline void (*volatile heapFree)(void*) = &std::free;
}  // namespace lv::bench::detail

void* operator new(std::size_t size) {
  lv::bench::detail::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = lv::bench::detail::heapMalloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { lv::bench::detail::heapFree(p); }
void operator delete(void* p, std::size_t) noexcept { lv::bench::detail::heapFree(p); }

namespace lv::bench {
inline long Allocations() { return detail::allocations.load(std::memory_order_relaxed); }
}  // namespace lv::bench
#else
namespace lv::bench {
inline long Allocations() { return -1; }
}  // namespace lv::bench
#endif
