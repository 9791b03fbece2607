#pragma once
// A lock that many threads take for a microsecond or two at a time.
#include <mutex>

namespace lv {

// Makes a mutex that nobody has taken yet spin a little before a thread that finds it taken goes to
// sleep (glibc's adaptive mutex; a condition variable waits on it as on any mutex). A lock held for
// a microsecond or two by threads that queue for it otherwise costs its holder a wake-up of a
// sleeper at nearly every let go, and the sleeper its sleep. Where the C library has no such
// mutex, it stays as it is.
void SpinBeforeSleeping(std::mutex& mutex);

}  // namespace lv
