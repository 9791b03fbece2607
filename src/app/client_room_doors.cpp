#include "app/client_room_doors.hpp"

#include <utility>

#include "app/hud/ui_main_game.hpp"
#include "app/hud/ui_main_game_skill_dropdown.hpp"
#include "app/hud/ui_maingame_map_zone.hpp"
#include "app/radio/radio_controller.hpp"

namespace Lumaville {

void ClientRoomDoors::PlayRadioStation(int index) {
  RadioController::Instance().PlayByStationIndex(index, true).Forget();
}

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

}  // namespace Lumaville
