#include "social/marriage/marriage_manager.hpp"

#include "player/player_data.hpp"
#include "room/interaction/editing_room.hpp"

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

}  // namespace Lumaville
