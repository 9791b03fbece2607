#pragma once
// What the NPC and interactable-object containers ask of the game above data: whether a quest is
// finished, the content system's interaction data assets and the board placements. Those layers install the hooks at start-up; until then each answers as described.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/tasks.hpp"

namespace Lumaville {

class MasterDataHooks {
 public:
  // QuestManager.Instance.IsFinished(questId).
  using QuestFinishedQuery = std::function<bool(std::string_view questId)>;
  // The JSON text of the content data asset at `address` ("InteractableDatas"), an object whose
  // member "Datas" is the array of its records; none when there is no such asset. A load fault
  // throws (fails the task).
  using DataAssetLoader = std::function<lv::engine::Task<std::optional<std::string>>(std::string address)>;
  // GraphicBoardConst.Initialize: loads the board placements once; later calls return at once.
  using BoardPlacementInitializer = std::function<lv::engine::Task<void>()>;

  // Installed on the main thread; an empty function restores the default.
  static void SetQuestFinishedQuery(QuestFinishedQuery query);
  static void SetDataAssetLoader(DataAssetLoader loader);
  static void SetBoardPlacementInitializer(BoardPlacementInitializer initializer);

  // Without a query: false (no quest is known, so none is finished).
  static bool IsQuestFinished(std::string_view questId);
  // Without a loader: the local data file "Assets/QvResources/Data/" + address + ".json" through
  // the text assets (TextAssets), none when it is missing.
  static lv::engine::Task<std::optional<std::string>> LoadDataAsset(std::string address);
  // Without an initializer: completes at once (no placements to load).
  static lv::engine::Task<void> InitializeBoardPlacements();

  static void ResetForTests();
};

}  // namespace Lumaville
