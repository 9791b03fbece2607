#include "engine/tasks/frame_allocator.hpp"

namespace lv::engine::detail {
namespace {

struct FrameCacheCleanup {
  ~FrameCacheCleanup() {
    FrameCache& cache = t_frameCache;
    for (std::size_t c = 0; c < kFrameClasses; ++c) {
      while (FreeFrame* f = cache.head[c]) {
        cache.head[c] = f->next;
        ::operator delete(f, (c + 1) * kFrameGrain);
      }
      cache.count[c] = 0;
    }
    // Frames freed after this point (by later thread-exit destructors) go straight back to malloc.
    for (auto& n : cache.count) n = kFramesKept;
  }
};

}  // namespace

void ArmFrameCacheCleanup() noexcept {
  static thread_local FrameCacheCleanup cleanup;
  (void)&cleanup;
  t_frameCache.cleanupArmed = true;
}

}  // namespace lv::engine::detail
