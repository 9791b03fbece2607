/*
 * Shows a splash button on a profile while its event is enabled, and sends the splash to the
 * server. InitializeAsync settles visibility and leaves the answer in _isEnable, which
 * SetValueAsync reads, so it has to run first. SetValueAsync then chooses the button's state: not
 * interactable on the own profile, grey when the player's own reward counts already list the
 * target, otherwise live. A click on the live button runs Splash, which turns the button grey and
 * plays the effects once the server has accepted the request.
 */
#include "social/profile/splash_water.hpp"
#include "social/profile/profile_town.hpp"
#include "ui_state/navigator_state.hpp"

#include <algorithm>

#include "base/json/json.hpp"
#include "data/event_data_container.hpp"
#include "data/game_database.hpp"
#include "engine/animator.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/reward_set_data.hpp"
#include "social/profile/target_profile_data.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/button_binding.hpp"
#include "world/areas/area_data.hpp"
#include "world/characters/character.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/main_game_character_manager.hpp"

namespace Lumaville::Profile {

lv::engine::Task<void> SplashWater::InitializeAsync() {
  const std::optional<EventData> event =
      ProfileTown::Database().EventDataContainer().GetEventData(SectionEventType::sectionevent00039);
  // A missing event record counts as disabled; the optional is tested before it is dereferenced.
  _isEnable = event && event->IsEnableInUI();
  gameObject()->SetActive(_isEnable);
  co_return;
}

lv::engine::Task<void> SplashWater::SetValueAsync() {
  if (!_isEnable) co_return;
  if (TargetProfileData::UserId() == PlayerData::UserId) {
    if (button) button->SetInteractable(false);
    co_return;
  }
  // Both the counts and the uid list inside them may be null. Either case reads as not splashed
  // yet, which leaves the button live.
  const std::shared_ptr<PlayerRewardCount>& counts = PlayerData::RewardCount();
  const bool splashed = counts && counts->EventSongkran2025Uids &&
                        std::find(counts->EventSongkran2025Uids->begin(), counts->EventSongkran2025Uids->end(),
                                  TargetProfileData::UserId()) != counts->EventSongkran2025Uids->end();
  if (splashed) {
    SetAlreadySplash();
    co_return;
  }
  if (!button) co_return;
  // The click can come after the component is gone, so the handler holds a Ref and tests it
  // instead of capturing this.
  lv::engine::Ref<SplashWater> self(this);
  BindOnlyClick(button, [self] {
    if (self) Splash(self).Forget();
  });
}

// Serves both a profile that opens on an already splashed player and the moment after a successful
// splash. grey_ is set before the button test, so IsGrey is right even without a button.
void SplashWater::SetAlreadySplash() {
  grey_ = true;
  if (!button) return;
  if (lv::engine::ui::Graphic* graphic = button->targetGraphic()) graphic->SetColor(lv::engine::Color(0.5f, 0.5f, 0.5f, 1));
  BindOnlyClick(button, [] { ShowPopupAlreadySplash(); });
}

void SplashWater::ShowPopupAlreadySplash() {
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetEventMenuLocalized("already_splash"));
}

bool SplashWater::IsOnConidtionMap() { return AreaData::CurrentMapId == ConditionMapId; }

bool SplashWater::IsPlayerActiveInArea() {
  MainGameCharacterManager* characters = ProfileTown::Characters();
  return characters && characters->IsPlayerActiveOrInQueue(TargetProfileData::UserId());
}

lv::engine::Task<void> SplashWater::Splash(lv::engine::Ref<SplashWater> self) {
  if (!IsOnConidtionMap()) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetEventMenuLocalized("splash_location"));
    co_return;
  }
  if (!IsPlayerActiveInArea()) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetEventMenuLocalized("player_not_active"));
    co_return;
  }
  SplashWaterRequest request;
  request.OtherPlayerId = TargetProfileData::UserId();
  const std::pair<CommonResponse, ResponseErrorType> answer =
      co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<CommonResponse>(
          eNetworkApi::RpcEventSongkranSplashwater, request);
  if (answer.second != ResponseErrorType::None) co_return;
  // Stored before the component is tested: if the profile closes during the request, the player
  // data is still updated and only the visuals below are skipped.
  PlayerData::UpdatePlayerInfoData(answer.first.PlayerInfo, answer.first.RewardSetData);
  if (!self) co_return;
  self->SetAlreadySplash();
  self->SetGraphics();
}

void SplashWater::SetGraphics() {
  if (animator) animator->SetEnabled(true);
  if (SoundManager* sound = ProfileTown::Sound()) sound->PlayOneShotSFX(std::string(SfxSplashWaterName));
  MainCharacterControl::PlayOneShotAnimation(std::string(SplashWaterAnimationId), [] {
    if (Character* character = MainCharacterControl::GetCharacter()) character->TriggerOnStop();
  });
}

BaseProfileComponent* SplashWater::Build(lv::engine::Transform* parent) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create("SplashWater", parent);
  object->AddComponent<lv::engine::RectTransform>();
  auto* component = object->AddComponent<SplashWater>();
  component->button = object->AddComponent<lv::engine::ui::Button>();
  // This Image becomes the target graphic that SetAlreadySplash tints. animator stays unset here,
  // so for a part built this way SetGraphics plays just the sound and the character animation.
  component->button->SetTargetGraphic(object->AddComponent<lv::engine::ui::Image>());
  return component;
}

void SplashWater::Register() {
  UserProfileScene::RegisterComponent(UserProfileScene::Pass::Main, [](lv::engine::Transform* panel, lv::engine::Transform*) { return SplashWater::Build(panel); });
}

}  // namespace Lumaville::Profile
