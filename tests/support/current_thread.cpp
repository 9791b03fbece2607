/*
 * Defines the id lookup in a source file of its own.
 */
#include "support/current_thread.hpp"

namespace lv::test {

std::thread::id CurrentThreadId() { return std::this_thread::get_id(); }

}  // namespace lv::test
