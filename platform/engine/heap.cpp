#include "engine/heap.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lv::engine {

namespace {

constexpr bool kSanitized = LV_UNDER_SANITIZER != 0;

}  // namespace

void PrepareHeap(std::size_t bytes) {
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
  if constexpr (kSanitized) return;
  // A free block at the top of the heap stays until it is this large; the largest block the
  // library takes from the heap rather than from a mapping of its own (each mapping is faulted in
  // at its first use and given back at its free).
  constexpr int kKeptFree = 256 << 20;
  constexpr int kLargestFromHeap = 32 << 20;
  if (::mallopt(M_TRIM_THRESHOLD, kKeptFree) != 1 || ::mallopt(M_MMAP_THRESHOLD, kLargestFromHeap) != 1) return;
  if (bytes == 0 || bytes >= static_cast<std::size_t>(kLargestFromHeap)) return;
  void* block = std::malloc(bytes);
  if (block == nullptr) return;
  // The whole pages of the block, made present and written to; a system without the call leaves
  // them to fault in as they are first used.
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(page - 1);
#if defined(MADV_HUGEPAGE)
  // The block's whole huge pages are asked for as such: one is cleared and mapped at once, where
  // its 512 small pages would each be made present on their own (several times the time).
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto hugeBegin = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const auto hugeEnd = end & ~(kHugePage - 1);
  if (hugeEnd > hugeBegin) ::madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
#endif
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
  std::free(block);
#else
  (void)bytes;
#endif
}

void ExitLeavingTheHeap(int code) {
  if constexpr (kSanitized) std::exit(code);
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace lv::engine
