#pragma once
// RoomDoors: the doors of the room's pieces into the client above them: the room's radio tuned to
// a station another player chose on a radio piece, the HUD's soak timer of the onsen and its open,
// and the floor the map zone shows, which bounds the furniture of a club's room. The application
// implements them; the composition root hands them into the town (`RoomTown::Door<RoomDoors>()`).
// Main thread.
#include <functional>
#include <string>

#include "base/event.hpp"

namespace Lumaville {

class RoomDoors {
 public:
  virtual ~RoomDoors() = default;

  // The room's radio plays the station of that index, kept as the room's station.
  virtual void PlayRadioStation(int index) = 0;
  // The handler runs each time the running HUD opens; an empty connection while no HUD runs.
  virtual lv::Connection WhenHudOpens(std::function<void()> opened) = 0;
  // The HUD's onsen soak timer: the day's soak seconds shown or hidden, or a text in their place
  // ("MAX"); nothing while no HUD runs.
  virtual void ShowOnsenSoak(int seconds, bool shown) = 0;
  virtual void ShowOnsenSoakText(const std::string& text) = 0;
  // The floor of the room the map zone shows (1, the ground floor, by default).
  virtual int MapZoneFloor() const = 0;
};

}  // namespace Lumaville
