/*
 * Answers the room's requests by passing them to the radio, the HUD, the club, marital house and
 * couple managers. It holds no state of its own; the managers are reached through their shared
 * instances or static functions at call time. HUD entries check that a HUD exists and otherwise do
 * nothing. The shared-house entries choose the manager by segment type, and types other than
 * MyClub and MaritalHouse get no editor and send nothing.
 */
#include "app/client_room_doors.hpp"

#include <utility>

#include "app/hud/ui_main_game.hpp"
#include "app/hud/ui_main_game_skill_dropdown.hpp"
#include "app/hud/ui_maingame_map_zone.hpp"
#include "app/radio/radio_controller.hpp"
#include "core/segment_type.hpp"
#include "player/club_records.hpp"
#include "player/inventory.hpp"
#include "room/function/room_editor_info.hpp"
#include "social/club/club_manager.hpp"
#include "social/marriage/couple_manager.hpp"
#include "social/marriage/marriage_manager.hpp"

namespace Lumaville {

// Forget lets the task run on by itself: the caller neither waits for the station to start nor
// learns the outcome.
void ClientRoomDoors::PlayRadioStation(int index) {
  RadioController::Instance().PlayByStationIndex(index, true).Forget();
}

// Without a HUD the result is an empty connection and the callback is dropped, so it is not
// attached to a HUD created later; the caller has to ask again then.
lv::Connection ClientRoomDoors::WhenHudOpens(std::function<void()> opened) {
  UiMainGame* hud = UiMainGame::Current();
  if (hud == nullptr) return {};
  return hud->OnOpen.Add(std::move(opened));
}

void ClientRoomDoors::ShowOnsenSoak(int seconds, bool shown) {
  if (UiMainGame* hud = UiMainGame::Current()) hud->SkillDropdown().UpdateOnsenSoakDuration(seconds, shown);
}

void ClientRoomDoors::ShowOnsenSoakText(const std::string& text) {
  if (UiMainGame* hud = UiMainGame::Current()) hud->SkillDropdown().UpdateOnsenSoakDuration(text);
}

int ClientRoomDoors::MapZoneFloor() const { return UiMaingameMapZone::CurrentFloor(); }

namespace {

// The club is refreshed before its items are read, so the list is taken after the refresh has
// finished and not from the earlier record.
lv::engine::Task<std::vector<std::shared_ptr<ItemInstance>>> ReadWarehouse() {
  co_await ClubManager::RefreshMyClub();
  std::vector<std::shared_ptr<ItemInstance>> items = co_await ClubManager::GetCurrentClubInventoryItems();
  co_return items;
}

}  // namespace

// The pointer refers to an object held by the manager, so the caller must not delete it. Null
// means that the segment is not a shared house.
RoomEditorInfo* ClientRoomDoors::SharedHouseEditor(SegmentType type) {
  switch (type) {
    case SegmentType::MyClub:
      return &ClubManager::Instance().EditorInfo();
    case SegmentType::MaritalHouse:
      return &MaritalHouseManager::Instance().EditorInfo();
    default:
      return nullptr;
  }
}

void ClientRoomDoors::SendEndEdit(SegmentType type) {
  if (type == SegmentType::MyClub) ClubManager::SendEndEditClub();
  if (type == SegmentType::MaritalHouse) MaritalHouseManager::SendEndEditMaritalHouse();
}

bool ClientRoomDoors::MayArrangeMaritalHouse(const std::string& areaId) const {
  return MaritalHouseManager::CheckPermissionEditMyRoom(areaId);
}

std::string ClientRoomDoors::VisitingClubId() const { return ClubManager::Instance().VisitingClubId(); }

// Asks about the roomEdit action and takes no club id, unlike the marital house check, which goes
// by area.
bool ClientRoomDoors::MayArrangeClubRoom() const {
  return ClubManager::Instance().CheckPermission(ClubActivityAction::roomEdit);
}

lv::engine::Task<std::vector<std::shared_ptr<ItemInstance>>> ClientRoomDoors::ReadClubWarehouse() {
  return ReadWarehouse();
}

bool ClientRoomDoors::ClubWarehouseTakes(const std::string& itemId) const {
  // Only there because CanAddItem needs the argument; the answer is the returned bool alone.
  std::shared_ptr<const RawItemData> raw;
  return ClubManager::Instance().Warehouse().CanAddItem(itemId, raw);
}

void ClientRoomDoors::PostClubActivity(ClubActivityAction action, std::vector<std::string> values) {
  ClubManager::SendClubChatActivity(action, values);
}

void ClientRoomDoors::UpdateClub(std::shared_ptr<ClubInfo> club, const ClubRewardSetData& rewards) {
  ClubManager::Instance().UpdateClubInfo(std::move(club), rewards);
}

void ClientRoomDoors::HoldCoupleBed(FurnitureInteraction* bed, std::function<void()> onAction,
                                    std::function<void()> onStopped) {
  CoupleManager::Instance().SetEventOnCoupleBedActivity(bed, std::move(onAction), std::move(onStopped));
}

// The activity type and the feature type both have to name the couple bed. The request is sent
// without waiting, so its result does not come back here.
void ClientRoomDoors::AskCoupleBed(std::string message) {
  CoupleManager::Instance()
      .SendMessageRequestCoupleActivity(CoupleActivityType::CoupleBed, FeatureType::coupleBed, std::move(message))
      .Forget();
}

void ClientRoomDoors::LeaveCoupleBed() { CoupleManager::Instance().OnLeaveInteract(); }

}  // namespace Lumaville
