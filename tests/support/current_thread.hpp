#pragma once
// The calling thread's id, read out of line: inside a coroutine that changes threads, clang may
// keep std::this_thread::get_id() (a function it knows to be pure) from before a suspension.
#include <thread>

namespace lv::test {

std::thread::id CurrentThreadId();

}  // namespace lv::test
