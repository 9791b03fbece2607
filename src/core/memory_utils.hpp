#pragma once
// MemoryUtils: frees memory between screens and scenes (the skeletal-animation runtime's cache of
// repacked textures, then the engine's unload of assets nothing references), at once or on every
// fifth stepped call, and reports the device's memory size. The repack cache is the skeleton
// runtime's (SkinRepacker); the headless engine keeps no unloadable assets, so each unload is
// counted and ends at once. Main thread only.
#include <cstdint>

#include "engine/tasks.hpp"

namespace Lumaville {

class MemoryUtils {
 public:
  MemoryUtils() = delete;

  // Stepped calls per real release.
  static constexpr std::int32_t target = 5;

  // The device's system memory in megabytes, as the engine reports it.
  static std::int32_t SystemMemorySize();

  // The full release: next frame, clear the repacked-texture cache, next frame, then the unload
  // of unreferenced assets, awaited to its end. Leaves the step counter alone.
  static lv::engine::Task<void> ReleaseAssets();
  // Counts a step; on the fifth (the counter back to 0) awaits ReleaseAssets, otherwise finishes
  // at once without waiting a frame.
  static lv::engine::Task<void> ReleaseAssetsStep();
  // The same counter; on the fifth step the release, but the final unload is only started (its
  // failure is logged), not awaited.
  static lv::engine::Task<void> ReleaseAssetsStepButForgetUnloadAssetsAsync();

  // Stepped calls since the last stepped release (0..4), shared by both stepped forms.
  static std::int32_t step();

  // How often each release has been started.
  static std::int32_t unloadUnusedAssetsCount();
  static std::int32_t clearSkeletonCacheCount();

  // The counter and the counts back to the start (tests).
  static void ResetForTests();

 private:
  static bool Step();
  static void ClearSkeletonCache();
  static lv::engine::Task<void> StartUnload();
};

}  // namespace Lumaville
