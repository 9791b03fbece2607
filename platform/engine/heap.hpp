#pragma once
// The process's heap, made ready for a program's start.
#include <cstddef>

// 1 in a build under a sanitizer (address, thread or memory), which brings its own allocator and
// its own operators new and delete; else 0.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LV_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define LV_UNDER_SANITIZER 1
#else
#define LV_UNDER_SANITIZER 0
#endif
#else
#define LV_UNDER_SANITIZER 0
#endif

namespace lv::engine {

// Grows the heap by about `bytes` at once and makes its pages present in one call, where each
// page's first touch would fault on its own (a fault costs several times a page made present with
// its neighbours); the whole 2 MiB pages of the block are asked for as huge pages, each cleared and
// mapped at once (a system that keeps huge pages for programs that ask gives them, else small
// ones); what the program then frees is kept for its next allocations rather than given
// back to the system and faulted in again, and blocks of up to 32 MiB come from the heap too. For a
// program's main, before its start allocates (the process keeps the memory it reaches at its
// busiest). Does nothing where the C library or the system lacks these, or under a sanitizer.
void PrepareHeap(std::size_t bytes);

// Ends the process with `code` once the program has closed what it keeps (its stores and files):
// C's streams are flushed, and the objects of static storage are left to the system, which takes
// the whole heap back at once where their destructors would free it block by block. Under a
// sanitizer the process exits as usual, so that its leak check runs.
[[noreturn]] void ExitLeavingTheHeap(int code);

}  // namespace lv::engine
