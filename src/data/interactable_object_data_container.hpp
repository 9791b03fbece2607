#pragma once
// InteractableObjectDataContainer: the master data of what characters use in rooms and maps: the
// interaction descriptions by function id with their character animations and minigame record
// (content data assets), the plants of farming plots ("Static"/"Plants"), the recipes of advanced
// craft machines ("Static"/"CraftAdvancedPrototypes"), the gathering minigames by function id
// ("Static"/"Minigames") and the enabled picture and video boards (a local data file).
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/interaction_records.hpp"
#include "data/records/craft_machine_records.hpp"
#include "data/records/npc_records.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

class InteractableObjectDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view InteractableDataKey = "InteractableDatas";
  static constexpr std::string_view InteractAnimationDataKey = "InteractAnimationDatas";
  static constexpr std::string_view GraphicBoardDataKey = "Assets/QvResources/Data/GraphicBoardData.json";
  static constexpr std::string_view PlantsKey = MasterTables::kPlants;
  static constexpr std::string_view AdvanceCraftKey = MasterTables::kCraftAdvancedPrototypes;
  static constexpr std::string_view MinigamesKey = MasterTables::kMinigames;

  using PlantMap = lv::OrderedMap<std::string, PlantData>;
  using AdvanceCraftMap = lv::OrderedMap<std::string, RawAdvanceCraftData>;
  using MinigameMap = lv::OrderedMap<std::string, std::shared_ptr<const MinigameData>>;

  // Three requests, in this order: "Plants", "CraftAdvancedPrototypes", "Minigames".
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;

  // Loads both interaction assets and the board file, then the board placements. True when both
  // assets have their "Datas" array. An asset that cannot be loaded or is not JSON, or a board file
  // that is missing or not an array of boards, throws; a failing placement load is logged and
  // leaves the boards where their pieces put them. The tables are replaced only when everything
  // was read: a failure keeps the previous ones. The boards' windows
  // are judged by the server's clock; before it is synced no board is enabled and none's cached
  // media is deleted (with a warning). Main thread.
  lv::engine::Task<bool> InitAsync() override;

  // The interaction of a function id with its animations (the first entry of that function id, or
  // one that names no animation) and its minigame record filled in; null for an empty or blank id
  // and an unknown one. Every lookup of an id gives the same record and fills it again.
  std::shared_ptr<InteractableObjectData> GetInteractableDataById(std::string_view id) const;
  // The minigame record of a function id; a new empty record when the id is empty or unknown.
  std::shared_ptr<const MinigameData> GetMinigameDataByFunctionId(std::string_view functionId) const;
  // The stamina a plant costs; 0 for an unknown plant.
  std::uint8_t GetStaminaUsgeFromPlantItemId(std::string_view itemId) const;
  // The result chances of a plant; null for an unknown plant.
  const std::vector<PlantChance>* GetPlantResultDataByItemId(std::string_view itemId) const;
  // Every recipe of a machine, in the order of the stored map.
  std::vector<const RawAdvanceCraftData*> GetAdvanceCraftDatasByMachineId(std::string_view machineId) const;
  // The first recipe, in the order of the stored map, that makes the item; null when none does.
  const RawAdvanceCraftData* GetAdvanceCraftDatasByItemId(std::string_view itemId) const;
  // The enabled board of a board id; false when there is none.
  bool TryGetGraphicBoardDataByItemId(std::string_view boardId, GraphicBoardData& graphicBoardData) const;

  bool HasInteractionData() const {
    return interactableObjectDatas_.has_value() && interactAnimationObjectDatas_.has_value();
  }

 private:
  struct StorageTables {
    std::shared_ptr<const PlantMap> plantDataDict;
    std::shared_ptr<const AdvanceCraftMap> advanceCraftDataDict;
    std::shared_ptr<const MinigameMap> minigameDatas;
  };

  // Absent value: false, the previous table stays. A map (an empty one too) replaces the table.
  bool InitPlantsStaticObject(std::optional<PlantMap> storageObjects);
  bool InitAdvanceCraftStaticObject(std::optional<AdvanceCraftMap> storageObjects);
  // An absent or empty map: false, the previous table stays.
  bool SetMinigameStaticObjects(std::optional<lv::OrderedMap<std::string, MinigameData>> storageObjects);
  StorageTables Tables() const;

  mutable std::mutex mutex_;
  StorageTables storage_;

  std::optional<std::vector<std::shared_ptr<InteractableObjectData>>> interactableObjectDatas_;
  std::optional<std::vector<std::shared_ptr<const InteractAnimationData>>> interactAnimationObjectDatas_;
  lv::OrderedMap<std::string, GraphicBoardData> graphicboardDatas_;
};

}  // namespace Lumaville
