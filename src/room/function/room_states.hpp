#pragma once
// The room's state beside its layout, kept by the room manager per piece of furniture (by its
// unique id) from the shared "AreaActivities" storage: RoomPlantState, the server's record of each
// plant plot or animal (PlantStateData), and RoomCraftState, the club room's advanced craft
// machines (AdvanceCraftStateData). Both are absent until their first load; the farming and craft
// features read and write them. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/json/ordered_map.hpp"
#include "data/records/craft_machine_records.hpp"
#include "data/records/npc_records.hpp"
#include "engine/tasks.hpp"
#include "protocol/storage_documents.hpp"

namespace Lumaville {

class LevelController;
class RoomManager;

class RoomPlantState {
 public:
  using PlantMap = lv::OrderedMap<std::string, PlantStateData>;

  RoomPlantState(RoomManager* roomManager, LevelController* levelController)
      : roomManager_(roomManager), levelController_(levelController) {}

  // Absent (none) until the first load.
  const std::optional<PlantMap>& AreaPlantDict() const { return areaPlantDict_; }

  // Reads the document's "areaPlants" (empty when the document or the member is missing) into the
  // dictionary. A failed read faults the task and leaves the dictionary as it was.
  lv::engine::Task<void> LoadPlantStateDataFromStorage();
  // In a marital house "<last joined custom match uid>:<zone>-<channel>" of the system; elsewhere
  // "<zone>-<channel>" of the local player.
  std::string GetKeyId() const;
  std::string GetUserId() const;

  // The dictionary becomes updateData, or an empty one for none.
  void TrySetOrInitailizePlantAreaDatas(std::optional<PlantMap> updateData);
  // None or empty: an empty dictionary; otherwise each entry added or replaced, the others kept.
  void ReplacePlantAreaDatas(const std::optional<PlantMap>& updateData);
  void ReplacePlantAreaData(const std::string& funitureId, PlantStateData plantStateData);
  // None when the dictionary or the entry is missing.
  std::optional<PlantStateData> GetPlantStateData(const std::string& furnitureGuId) const;
  void TryRemovePlantStateData(const std::string& furnitureGuId);

 private:
  bool IsMaritalHouse() const;

  RoomManager* roomManager_ = nullptr;
  LevelController* levelController_ = nullptr;
  std::optional<PlantMap> areaPlantDict_;
  // Gone with this object: its coroutines look at it after each wait and end when it is gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class RoomCraftState {
 public:
  using CraftMap = lv::OrderedMap<std::string, AdvanceCraftStateData>;
  static constexpr const char* ColloectionId = StorageDocuments::kAreaActivities;

  explicit RoomCraftState(RoomManager* roomManager) : roomManager_(roomManager) {}

  const std::optional<CraftMap>& AreaCraftMachineDict() const { return areaCraftMachineDict_; }

  // Reads "<last visited club id>:<zone>-<channel>" of the system and hands its
  // "areaAdvancedCrafts" to UpdateCraftMachineDatas. A failed read faults the task and leaves the
  // dictionary as it was.
  lv::engine::Task<void> LoadCraftMachineStateDataFromStorage();
  std::string GetKeyId() const;

  // Replaces the whole dictionary (none: an empty one).
  void UpdateCraftMachineDatas(std::optional<CraftMap> updateData);
  void UpdateCraftMachineData(const std::string& funitureId, AdvanceCraftStateData craftMachineStateData);
  std::optional<AdvanceCraftStateData> GetCraftMachineData(const std::string& furnitureGuId) const;
  // An entry that exists loses its item and its craft end (the empty date); nothing is added.
  void CleanItemForAdvanceCraftStateData(const std::string& furnitureGuId);

 private:
  RoomManager* roomManager_ = nullptr;
  std::optional<CraftMap> areaCraftMachineDict_;
  // Gone with this object: its coroutines look at it after each wait and end when it is gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Lumaville
