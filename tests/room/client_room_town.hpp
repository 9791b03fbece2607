#pragma once
// The room registered on a town whose room doors are the client's own (ClientRoomDoors: the club's
// and the marital house's editors, rights and warehouse, the couple bed's activity), as the
// composition root hands them; the town is taken back when the holder goes.
#include "app/client_room_doors.hpp"
#include "app/hud/hud_doors.hpp"
#include "app/main_scene/main_scene_chat.hpp"
#include "room/room_town.hpp"
#include "town/town.hpp"

namespace Lumaville::test {

class ClientRoomTown {
 public:
  ClientRoomTown() {
    town_.SetDoor<RoomDoors>(&doors_);
    RoomTown::Hand(&town_);
  }
  ~ClientRoomTown() { RoomTown::Hand(nullptr); }
  ClientRoomTown(const ClientRoomTown&) = delete;
  ClientRoomTown& operator=(const ClientRoomTown&) = delete;

 private:
  ClientRoomDoors doors_;
  HudDoors hud_;
  MainSceneChat chat_;
  Town town_{hud_, chat_};
};

}  // namespace Lumaville::test
