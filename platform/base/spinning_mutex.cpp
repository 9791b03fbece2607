#include "base/spinning_mutex.hpp"

#include <pthread.h>

namespace lv {

void SpinBeforeSleeping([[maybe_unused]] std::mutex& mutex) {
#if defined(__GLIBC__) && defined(PTHREAD_ADAPTIVE_MUTEX_INITIALIZER_NP)
  // Never taken, it holds only its initial value: given the adaptive kind's instead, it is what a
  // mutex made with that kind is (which needs no destruction, as std::mutex gives it none).
  const pthread_mutex_t adaptive = PTHREAD_ADAPTIVE_MUTEX_INITIALIZER_NP;
  *mutex.native_handle() = adaptive;
#endif
}

}  // namespace lv
