#pragma once
// Recycles the memory of coroutine frames per thread, by size class: creating and finishing a short
// task then costs no trip to malloc. Frames are made and destroyed on the main thread, so its lists
// serve nearly all of them. Off under AddressSanitizer, which must see each frame's real lifetime.
#include <cstddef>
#include <cstdint>
#include <new>

namespace lv::engine::detail {

#if defined(__SANITIZE_ADDRESS__)  // g++
inline constexpr bool kRecycleFrames = false;
#elif defined(__has_feature)        // clang
#if __has_feature(address_sanitizer)
inline constexpr bool kRecycleFrames = false;
#else
inline constexpr bool kRecycleFrames = true;
#endif
#else
inline constexpr bool kRecycleFrames = true;
#endif

inline constexpr std::size_t kFrameGrain = 64;
inline constexpr std::size_t kFrameClasses = 8;    // frames up to 512 bytes are recycled
inline constexpr std::uint32_t kFramesKept = 512;  // per class and thread

struct FreeFrame {
  FreeFrame* next;
};
struct FrameCache {
  FreeFrame* head[kFrameClasses];
  std::uint32_t count[kFrameClasses];
  bool cleanupArmed;
};
inline constinit thread_local FrameCache t_frameCache{};

// Registers the release of this thread's cache at thread exit (first use on a thread).
void ArmFrameCacheCleanup() noexcept;

inline void* AllocateFrame(std::size_t size) {
  if constexpr (kRecycleFrames) {
    const std::size_t c = (size - 1) / kFrameGrain;
    if (c < kFrameClasses) {
      FrameCache& cache = t_frameCache;
      if (FreeFrame* f = cache.head[c]) {
        cache.head[c] = f->next;
        --cache.count[c];
        return f;
      }
      return ::operator new((c + 1) * kFrameGrain);
    }
  }
  return ::operator new(size);
}

inline void DeallocateFrame(void* p, std::size_t size) noexcept {
  if constexpr (kRecycleFrames) {
    const std::size_t c = (size - 1) / kFrameGrain;
    if (c < kFrameClasses) {
      FrameCache& cache = t_frameCache;
      if (cache.count[c] < kFramesKept) {
        if (!cache.cleanupArmed) [[unlikely]]
          ArmFrameCacheCleanup();
        auto* f = static_cast<FreeFrame*>(p);
        f->next = cache.head[c];
        cache.head[c] = f;
        ++cache.count[c];
        return;
      }
      ::operator delete(p, (c + 1) * kFrameGrain);
      return;
    }
  }
  ::operator delete(p, size);
}

}  // namespace lv::engine::detail
