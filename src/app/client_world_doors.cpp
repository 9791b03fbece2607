#include "app/client_world_doors.hpp"

#include "app/detail/small_buttons.hpp"
#include "app/hud/ui_main_game.hpp"
#include "app/radio/radio_controller.hpp"
#include "engine/game_object.hpp"
#include "player/player_records.hpp"

namespace Lumaville {

void ClientWorldDoors::PlayRoomRadio(const std::string& radioKey) { RadioController::Instance().PlayRadioOnEnterRoom(radioKey); }

void ClientWorldDoors::ConfirmRadioStation(const std::string& furnitureUid, int index) {
  RadioController::Instance().ConfirmRadioStationSendMessage(furnitureUid, index).Forget();
}

void ClientWorldDoors::SelectCharacter(const std::string& userId, const std::string& name, const Metadata& metadata) {
  UiMainGame* hud = UiMainGame::Current();
  lv::engine::GameObject* select = hud != nullptr ? hud->characterSelect.Get() : nullptr;
  if (auto* button = select != nullptr ? select->GetComponent<CharacterSelectButton>() : nullptr) {
    button->Initialize(userId, name, metadata);
  }
}

}  // namespace Lumaville
