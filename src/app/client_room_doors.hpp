#pragma once
// ClientRoomDoors: the room's doors (town/room_doors.hpp) over the client's room radio, the running
// HUD's skill dropdown and open, and the map zone's floor; each does nothing while its object does
// not run. The composition root makes the one instance and hands it to the room. Main thread.
#include <functional>
#include <string>

#include "town/room_doors.hpp"

namespace Lumaville {

class ClientRoomDoors final : public RoomDoors {
 public:
  void PlayRadioStation(int index) override;
  lv::Connection WhenHudOpens(std::function<void()> opened) override;
  void ShowOnsenSoak(int seconds, bool shown) override;
  void ShowOnsenSoakText(const std::string& text) override;
  int MapZoneFloor() const override;
};

}  // namespace Lumaville
