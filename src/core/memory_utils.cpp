/*
 * Releases memory in coroutines that spread the parts over frames. Both stepped forms ask Step
 * first and share its counter. The clear and the unload each count their start, whichever form led
 * to them.
 */
#include "core/memory_utils.hpp"

#include <exception>
#include <utility>

#include "engine/application.hpp"
#include "engine/skeleton/repack.hpp"

namespace Lumaville {

namespace {

struct MemoryState {
  std::int32_t step = 0;
  std::int32_t unloads = 0;
  std::int32_t cacheClears = 0;
};

MemoryState& MemoryUtilsState() {
  static MemoryState state;
  return state;
}

}  // namespace

std::int32_t MemoryUtils::SystemMemorySize() { return lv::engine::Application::SystemMemorySize(); }

std::int32_t MemoryUtils::step() { return MemoryUtilsState().step; }

std::int32_t MemoryUtils::unloadUnusedAssetsCount() { return MemoryUtilsState().unloads; }

std::int32_t MemoryUtils::clearSkeletonCacheCount() { return MemoryUtilsState().cacheClears; }

void MemoryUtils::ResetForTests() { MemoryUtilsState() = MemoryState{}; }

bool MemoryUtils::Step() {
  MemoryState& s = MemoryUtilsState();
  s.step += 1;
  // With target 5, calls one to four leave the counter at 1 to 4 and return false; the fifth
  // reaches 5, puts it back to 0 and returns true.
  if (s.step < target) return false;
  s.step = 0;
  return true;
}

void MemoryUtils::ClearSkeletonCache() {
  ++MemoryUtilsState().cacheClears;
  lv::engine::skeleton::SkinRepacker::ClearCache();
}

// A plain function, not a coroutine, so the count rises on the call itself, whether or not the
// task is awaited.
lv::engine::Task<void> MemoryUtils::StartUnload() {
  ++MemoryUtilsState().unloads;
  return lv::engine::CompletedTask();
}

lv::engine::Task<void> MemoryUtils::ReleaseAssets() {
  co_await lv::engine::NextFrame();
  ClearSkeletonCache();
  co_await lv::engine::NextFrame();
  co_await StartUnload();
}

lv::engine::Task<void> MemoryUtils::ReleaseAssetsStep() {
  if (!Step()) co_return;
  co_await ReleaseAssets();
}

// Spells out the steps of ReleaseAssets instead of awaiting it, so a change to their order belongs
// in both.
lv::engine::Task<void> MemoryUtils::ReleaseAssetsStepButForgetUnloadAssetsAsync() {
  if (!Step()) co_return;
  co_await lv::engine::NextFrame();
  ClearSkeletonCache();
  co_await lv::engine::NextFrame();
  StartUnload().Forget();
}

}  // namespace Lumaville
