#include "social/marriage/marriage_manager.hpp"

#include <optional>
#include <utility>

#include "net/realtime/network_service.hpp"
#include "player/marry_records.hpp"
#include "player/player_data.hpp"
#include "room/interaction/editing_room.hpp"
#include "ui/localization/localization_system.hpp"

namespace Lumaville {

MaritalHouseManager& MaritalHouseManager::Instance() {
  static MaritalHouseManager instance;
  return instance;
}

bool MaritalHouseManager::CheckPermissionEditMyRoom(const std::string& areaId) {
  const std::string uid = PlayerData::Marry.Info().MarryUid;
  return !uid.empty() && uid + std::string(MarriageManager::MarryAreaTag) == areaId;
}

void MaritalHouseManager::SendEditingMaritalHouse() { EditingRoom::SendEditingRoom(SegmentType::MaritalHouse, true); }

void MaritalHouseManager::SendEndEditMaritalHouse() { EditingRoom::SendEditingRoom(SegmentType::MaritalHouse, false); }


lv::engine::Task<std::shared_ptr<MarryProfileInfo>> MarriageManager::GetMarryInfoAsync(std::string marriageUid) {
  std::string key = marriageUid + std::string(MarryInfoTag);
  std::optional<MarryProfileInfo> record = co_await NetworkService::ReadStorageObjectAsync<MarryProfileInfo>(
      std::string(MarryMetadataCollection), std::move(key), std::string());
  if (!record) co_return nullptr;
  co_return std::make_shared<MarryProfileInfo>(std::move(*record));
}

lv::engine::Task<std::string> MarriageManager::GetCoupleNameAsync(std::string ownerId1, std::string ownerId2) {
  std::string first = co_await NetworkService::GetUserDisplayNameFromUserId(std::move(ownerId1));
  std::string second = co_await NetworkService::GetUserDisplayNameFromUserId(std::move(ownerId2));
  co_return first + " " + LocalizationSystem::GetText("and") + " " + second;
}

}  // namespace Lumaville
