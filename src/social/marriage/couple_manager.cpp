#include "social/marriage/couple_manager.hpp"

#include <utility>

#include "engine/debug.hpp"
#include "player/player_data.hpp"
#include "room/interaction/furniture_interaction.hpp"
#include "world/characters/character.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

CoupleManager& CoupleManager::Instance() {
  static CoupleManager manager;
  return manager;
}

void CoupleManager::SetEventOnCoupleBedActivity(FurnitureInteraction* bed, std::function<void()> onAction,
                                                std::function<void()> onStopped) {
  bed_ = bed;
  onAction_ = bed ? std::move(onAction) : nullptr;
  onStopped_ = bed ? std::move(onStopped) : nullptr;
}

lv::engine::Task<bool> CoupleManager::SendMessageRequestCoupleActivity(CoupleActivityType activityType,
                                                                       FeatureType featureType, std::string message) {
  static_cast<void>(activityType);
  static_cast<void>(featureType);
  ++requests_;
  lv::engine::Debug::LogWarning("The couple activity is not played yet: " + message);
  co_return false;
}

void CoupleManager::OnLeaveInteract() {
  if (Character* self = MainCharacterControl::MainGameCharacter()) self->SetVisible(true);
  const std::string partner = PlayerData::Marry.Info().PartnerUid;
  if (partner.empty()) return;
  if (MainGameCharacterManager* characters = MainGameCharacterManager::Current()) {
    if (PlayerCharacter* character = characters->GetPlayerCharacter(partner)) character->SetVisible(true);
  }
}

void CoupleManager::ResetForTests() {
  bed_ = nullptr;
  onAction_ = nullptr;
  onStopped_ = nullptr;
  requests_ = 0;
}

}  // namespace Lumaville
