/*
 * Loads and caches the plant and craft-machine states of a room, keyed by furniture id. Each load
 * builds a storage key from the zone and channel, reads one JSON document from the shared
 * collection and replaces the whole map with what it finds. Later updates, lookups and removals
 * work on the map in memory alone and write nothing back to storage. Until a load or an update has
 * created the map, lookups return nothing and removals do nothing.
 */
#include "protocol/storage_documents.hpp"
#include "room/function/room_states.hpp"

#include <utility>

#include "base/format.hpp"
#include "base/json/json.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "room/room_manager.hpp"
#include "world/areas/area_data.hpp"
#include "world/level/segment.hpp"

namespace Lumaville {

namespace {

constexpr const char* kCollection = StorageDocuments::kAreaActivities;

struct AreaPlantsDocument {
  std::optional<RoomPlantState::PlantMap> areaPlants;
};
LV_JSON_STRUCT(AreaPlantsDocument, (), (areaPlants))

struct AreaCraftsDocument {
  std::optional<RoomCraftState::CraftMap> areaAdvancedCrafts;
};
LV_JSON_STRUCT(AreaCraftsDocument, (), (areaAdvancedCrafts))

std::string CurrentZone(const RoomManager* roomManager) {
  // Without a manager or a current segment, the zone falls back to the global one, so a key can
  // still be built.
  const Segment* segment = roomManager != nullptr ? roomManager->CurrentSegment() : nullptr;
  return segment != nullptr ? segment->ZoneId() : AreaData::CurrentZoneId;
}

}  // namespace

// ---- RoomPlantState

bool RoomPlantState::IsMaritalHouse() const {
  // No segment counts as not a marital house, which selects the player's own key and user id.
  const Segment* segment = roomManager_ != nullptr ? roomManager_->CurrentSegment() : nullptr;
  return segment != nullptr && segment->Type() == SegmentType::MaritalHouse;
}

// With match uid "m1", zone "z2" and channel 3, a marital house gives "m1:z2-3" and any other room
// "z2-3". GetUserId branches on the same test, so key and owner must change together.
std::string RoomPlantState::GetKeyId() const {
  if (IsMaritalHouse()) {
    return lv::Format("{0}:{1}-{2}", AreaData::LastJoinedCustomMatchUid, CurrentZone(roomManager_),
                      AreaData::CurrentChannel);
  }
  return lv::Format("{0}-{1}", CurrentZone(roomManager_), AreaData::CurrentChannel);
}

std::string RoomPlantState::GetUserId() const { return IsMaritalHouse() ? std::string() : PlayerData::UserId; }

lv::engine::Task<void> RoomPlantState::LoadPlantStateDataFromStorage() {
  // The state may be destroyed while the read is suspended; this local weak pointer lets the
  // coroutine find out before it touches a member.
  std::weak_ptr<void> life = life_;
  std::optional<std::string> text =
      co_await NetworkService::ReadStorageObjectValueAsync(kCollection, GetKeyId(), GetUserId());
  if (life.expired()) co_return;
  std::optional<PlantMap> plants;
  // A missing document or field leaves plants unset, which ends as an empty map.
  if (text) plants = lv::json::Parse<AreaPlantsDocument>(*text).areaPlants;
  TrySetOrInitailizePlantAreaDatas(std::move(plants));
}

void RoomPlantState::TrySetOrInitailizePlantAreaDatas(std::optional<PlantMap> updateData) {
  areaPlantDict_ = updateData ? std::move(*updateData) : PlantMap();
}

void RoomPlantState::ReplacePlantAreaDatas(const std::optional<PlantMap>& updateData) {
  // An empty update clears everything, while a non-empty one merges: {a, b} updated with {b, c}
  // keeps a, overwrites b and adds c.
  if (!updateData || updateData->empty()) {
    areaPlantDict_ = PlantMap();
    return;
  }
  if (!areaPlantDict_) areaPlantDict_ = PlantMap();
  for (const auto& [id, state] : *updateData) (*areaPlantDict_)[id] = state;
}

void RoomPlantState::ReplacePlantAreaData(const std::string& funitureId, PlantStateData plantStateData) {
  if (!areaPlantDict_) areaPlantDict_ = PlantMap();
  (*areaPlantDict_)[funitureId] = std::move(plantStateData);
}

// Returns a copy, so changing the result does not alter the map.
std::optional<PlantStateData> RoomPlantState::GetPlantStateData(const std::string& furnitureGuId) const {
  if (!areaPlantDict_) return std::nullopt;
  const PlantStateData* entry = areaPlantDict_->Find(furnitureGuId);
  return entry ? std::optional<PlantStateData>(*entry) : std::nullopt;
}

void RoomPlantState::TryRemovePlantStateData(const std::string& furnitureGuId) {
  if (areaPlantDict_) areaPlantDict_->Remove(furnitureGuId);
}

// ---- RoomCraftState

std::string RoomCraftState::GetKeyId() const {
  return lv::Format("{0}:{1}-{2}", AreaData::LastVisitedClubId, CurrentZone(roomManager_), AreaData::CurrentChannel);
}

lv::engine::Task<void> RoomCraftState::LoadCraftMachineStateDataFromStorage() {
  std::weak_ptr<void> life = life_;
  std::optional<std::string> text =
      co_await NetworkService::ReadStorageObjectValueAsync(kCollection, GetKeyId(), std::string());
  // Same guard as in the plant load: no member is used after the await until this passes.
  if (life.expired()) co_return;
  std::optional<CraftMap> crafts;
  if (text) crafts = lv::json::Parse<AreaCraftsDocument>(*text).areaAdvancedCrafts;
  UpdateCraftMachineDatas(std::move(crafts));
}

void RoomCraftState::UpdateCraftMachineDatas(std::optional<CraftMap> updateData) {
  areaCraftMachineDict_ = updateData ? std::move(*updateData) : CraftMap();
}

void RoomCraftState::UpdateCraftMachineData(const std::string& funitureId, AdvanceCraftStateData craftMachineStateData) {
  if (!areaCraftMachineDict_) areaCraftMachineDict_ = CraftMap();
  (*areaCraftMachineDict_)[funitureId] = std::move(craftMachineStateData);
}

std::optional<AdvanceCraftStateData> RoomCraftState::GetCraftMachineData(const std::string& furnitureGuId) const {
  if (!areaCraftMachineDict_) return std::nullopt;
  const AdvanceCraftStateData* entry = areaCraftMachineDict_->Find(furnitureGuId);
  return entry ? std::optional<AdvanceCraftStateData>(*entry) : std::nullopt;
}

void RoomCraftState::CleanItemForAdvanceCraftStateData(const std::string& furnitureGuId) {
  if (!areaCraftMachineDict_) return;
  AdvanceCraftStateData* entry = areaCraftMachineDict_->Find(furnitureGuId);
  if (entry == nullptr) return;
  // The entry stays in the map with its other fields; only the item and the end time are reset.
  entry->itemId.clear();
  entry->craftEndAt = lv::DateTimeOffset();
}

}  // namespace Lumaville
