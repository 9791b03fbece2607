#pragma once
// ClientRoomDoors: the room's doors (town/room_doors.hpp) over the client's room radio, the running
// HUD's skill dropdown and open, the map zone's floor, and the shared houses over the client's
// clubs and marital house; each does nothing while its object does not run. The composition root
// makes the one instance and hands it to the room. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "town/room_doors.hpp"

namespace Lumaville {

class ClientRoomDoors final : public RoomDoors {
 public:
  void PlayRadioStation(int index) override;
  lv::Connection WhenHudOpens(std::function<void()> opened) override;
  void ShowOnsenSoak(int seconds, bool shown) override;
  void ShowOnsenSoakText(const std::string& text) override;
  int MapZoneFloor() const override;
  RoomEditorInfo* SharedHouseEditor(SegmentType type) override;
  void SendEndEdit(SegmentType type) override;
  bool MayArrangeMaritalHouse(const std::string& areaId) const override;
  std::string VisitingClubId() const override;
  bool MayArrangeClubRoom() const override;
  lv::engine::Task<std::vector<std::shared_ptr<ItemInstance>>> ReadClubWarehouse() override;
  bool ClubWarehouseTakes(const std::string& itemId) const override;
  void PostClubActivity(ClubActivityAction action, std::vector<std::string> values) override;
  void UpdateClub(std::shared_ptr<ClubInfo> club, const ClubRewardSetData& rewards) override;
  void HoldCoupleBed(FurnitureInteraction* bed, std::function<void()> onAction,
                     std::function<void()> onStopped) override;
  void AskCoupleBed(std::string message) override;
  void LeaveCoupleBed() override;
};

}  // namespace Lumaville
