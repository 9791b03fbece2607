/*
 * Collects reset functions under a mutex and runs them in registration order.
 */
#include "core/singleton.hpp"

#include <mutex>
#include <vector>

namespace Lumaville {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<void (*)()> resets;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void SingletonRegistry::Add(void (*reset)()) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.resets.push_back(reset);
}

void SingletonRegistry::ResetAllForTests() {
  std::vector<void (*)()> resets;
  {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // Resets run from this copy, unlocked, because a constructor they call may register another
    // singleton through Add.
    resets = r.resets;
  }
  for (auto reset : resets) reset();
}

}  // namespace Lumaville
