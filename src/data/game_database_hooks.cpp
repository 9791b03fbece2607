/*
 * Holds three replaceable functions in one process-wide record and forwards the database's calls
 * to them. An empty slot gets a fallback: an error line and no objects, a wait of one frame, or a
 * counted restart. Each access to the record takes its mutex, and a hook is run from a copy after
 * the lock is released, so it may itself install or query hooks.
 */
#include "data/game_database_hooks.hpp"

#include "core/slot_list.hpp"

#include <mutex>
#include <utility>

#include "base/format.hpp"
#include "engine/debug.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;

namespace {

struct Hooks {
  std::mutex mutex;
  GameDatabaseHooks::StorageReader reader;
  GameDatabaseHooks::ProgressReporter progress;
  GameDatabaseHooks::GameRestarter restarter;
  std::size_t restarts = 0;
};

// Built on the first call, so a hook can be installed even while other static objects are still
// being constructed.
Hooks& GameDatabaseHooksState() {
  static Hooks hooks;
  return hooks;
}

// Gives back a copy made under the lock. The guard ends with the return, so callers invoke or
// await the function without holding the mutex; std::mutex is not recursive, and a hook calling a
// setter would otherwise deadlock.
template <class F>
F Get(F Hooks::*member) {
  Hooks& hooks = GameDatabaseHooksState();
  std::lock_guard lock(hooks.mutex);
  return hooks.*member;
}

template <class F>
void Set(F Hooks::*member, F value) {
  Hooks& hooks = GameDatabaseHooksState();
  std::lock_guard lock(hooks.mutex);
  hooks.*member = std::move(value);
}

}  // namespace

void GameDatabaseHooks::SetStorageReader(StorageReader reader) { Set(&Hooks::reader, std::move(reader)); }
void GameDatabaseHooks::SetProgressReporter(ProgressReporter reporter) { Set(&Hooks::progress, std::move(reporter)); }
void GameDatabaseHooks::SetGameRestarter(GameRestarter restarter) { Set(&Hooks::restarter, std::move(restarter)); }

Task<std::optional<std::vector<StorageObject>>> GameDatabaseHooks::ReadStorageObjectsAsync(
    std::vector<StorageObjectId> ids) {
  // The copy lives in the coroutine frame, so the callable and its captures outlast the await even
  // if another reader is installed meanwhile.
  StorageReader reader = Get(&Hooks::reader);
  if (!reader) {
    Debug::LogError("No storage reader is installed: the master data cannot be read from the server");
    co_return std::nullopt;
  }
  auto objects = co_await reader(std::move(ids));
  co_return objects;
}

GameDatabaseHooks::Installed GameDatabaseHooks::InstalledHooks() {
  Hooks& hooks = GameDatabaseHooksState();
  std::lock_guard lock(hooks.mutex);
  Installed installed;
  installed.storageReader = static_cast<bool>(hooks.reader);
  installed.progressReporter = static_cast<bool>(hooks.progress);
  installed.gameRestarter = static_cast<bool>(hooks.restarter);
  return installed;
}

Task<void> GameDatabaseHooks::SetInitializePercent(int currentStep, float subPercent) {
  ProgressReporter progress = Get(&Hooks::progress);
  if (!progress) {
    co_await lv::engine::NextFrame();
    co_return;
  }
  co_await progress(currentStep, subPercent);
}

void GameDatabaseHooks::RestartGame() {
  GameRestarter restarter = Get(&Hooks::restarter);
  if (restarter) {
    restarter();
    return;
  }
  Hooks& hooks = GameDatabaseHooksState();
  std::lock_guard lock(hooks.mutex);
  ++hooks.restarts;
}

std::size_t GameDatabaseHooks::RestartRequests() {
  Hooks& hooks = GameDatabaseHooksState();
  std::lock_guard lock(hooks.mutex);
  return hooks.restarts;
}

void GameDatabaseHooks::ResetForTests() {
  Hooks& hooks = GameDatabaseHooksState();
  std::lock_guard lock(hooks.mutex);
  hooks.reader = nullptr;
  hooks.progress = nullptr;
  hooks.restarter = nullptr;
  hooks.restarts = 0;
}

void GameDatabaseHooks::AddSlots(SlotList& list) {
  list.Add("`GameDatabaseHooks` storage reader", "data", "`GameDatabaseStorage::InstallHooks();`",
           [] { return InstalledHooks().storageReader; }, [] { SetStorageReader(nullptr); });
  // One entry covers two hooks: it counts as filled only when both are installed, and clearing it
  // empties both.
  list.Add("`GameDatabaseHooks` progress, restart", "data", "`GameDatabaseAppHooks::Install();`",
           [] { return InstalledHooks().progressReporter && InstalledHooks().gameRestarter; },
           [] {
             SetProgressReporter(nullptr);
             SetGameRestarter(nullptr);
           });
}

}  // namespace Lumaville
