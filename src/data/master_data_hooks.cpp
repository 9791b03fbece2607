/*
 * Keeps three replaceable callbacks in one mutex-guarded state and answers through them, or with a
 * built-in default when a callback is empty. The setters and queries reach the state through Set
 * and Get, which pick the callback by member pointer. Each query copies its callback under the
 * lock and calls it after the lock is released, so a callback may itself use the hooks without a
 * deadlock.
 */
#include "data/master_data_hooks.hpp"

#include <memory>
#include <mutex>
#include <utility>

#include "data/text_asset_loader.hpp"

namespace Lumaville {

namespace {

struct HooksState {
  std::mutex mutex;
  MasterDataHooks::QuestFinishedQuery questFinished;
  MasterDataHooks::DataAssetLoader dataAssetLoader;
  MasterDataHooks::BoardPlacementInitializer boardPlacements;
};

HooksState& State() {
  // Built on first use, so a hook can be installed during static initialisation whatever the order
  // of the source files.
  static HooksState state;
  return state;
}

template <class F>
F Get(F HooksState::*member) {
  std::lock_guard lock(State().mutex);
  return State().*member;
}

template <class F>
void Set(F HooksState::*member, F value) {
  std::lock_guard lock(State().mutex);
  State().*member = std::move(value);
}

lv::engine::Task<std::optional<std::string>> LoadLocalDataAsset(std::string address) {
  // The local shared_ptr keeps the loader alive until the awaited load has finished.
  std::shared_ptr<ITextAssetLoader> loader = TextAssets::Loader();
  std::string path = std::string(kQvResourcesRoot) + "Data/" + address + ".json";
  std::optional<std::string> text = co_await loader->LoadTextAsync(path);
  co_return text;
}

}  // namespace

void MasterDataHooks::SetQuestFinishedQuery(QuestFinishedQuery query) {
  Set(&HooksState::questFinished, std::move(query));
}
void MasterDataHooks::SetDataAssetLoader(DataAssetLoader loader) {
  Set(&HooksState::dataAssetLoader, std::move(loader));
}
void MasterDataHooks::SetBoardPlacementInitializer(BoardPlacementInitializer initializer) {
  Set(&HooksState::boardPlacements, std::move(initializer));
}

bool MasterDataHooks::IsQuestFinished(std::string_view questId) {
  QuestFinishedQuery query = Get(&HooksState::questFinished);
  return query ? query(questId) : false;
}

lv::engine::Task<std::optional<std::string>> MasterDataHooks::LoadDataAsset(std::string address) {
  DataAssetLoader loader = Get(&HooksState::dataAssetLoader);
  if (!loader) return LoadLocalDataAsset(std::move(address));
  return loader(std::move(address));
}

lv::engine::Task<void> MasterDataHooks::InitializeBoardPlacements() {
  BoardPlacementInitializer initializer = Get(&HooksState::boardPlacements);
  if (!initializer) return lv::engine::CompletedTask();
  return initializer();
}

void MasterDataHooks::ResetForTests() {
  std::lock_guard lock(State().mutex);
  // Cleared directly, not through Set, which locks the same non-recursive mutex and would deadlock
  // here.
  State().questFinished = nullptr;
  State().dataAssetLoader = nullptr;
  State().boardPlacements = nullptr;
}

}  // namespace Lumaville
