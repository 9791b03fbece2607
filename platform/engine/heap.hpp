#pragma once
// The process's heap, made ready for a program's start.
#include <cstddef>

namespace lv::engine {

// Grows the heap by about `bytes` at once and makes its pages present in one call, where each
// page's first touch would fault on its own (a fault costs several times a page made present with
// its neighbours); what the program then frees is kept for its next allocations rather than given
// back to the system and faulted in again, and blocks of up to 32 MiB come from the heap too. For a
// program's main, before its start allocates (the process keeps the memory it reaches at its
// busiest). Does nothing where the C library or the system lacks these, or under a sanitizer.
void PrepareHeap(std::size_t bytes);

}  // namespace lv::engine
