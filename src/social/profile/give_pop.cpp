/*
 * Lets the local player vote for the shown one. CanGivePop decides whether the button is usable,
 * while the conditions that need a message or a server question are tested only after the click.
 * The vote runs as a static coroutine under an overlay: online check, level check, request,
 * notification, then a refresh of the button. Failing any step ends the chain there.
 */
#include "social/profile/give_pop.hpp"
#include "social/profile/profile_town.hpp"
#include "ui_state/navigator_state.hpp"

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "player/community.hpp"
#include "player/player_data.hpp"
#include "player/player_social.hpp"
#include "player/popular.hpp"
#include "social/profile/profile_action_button.hpp"
#include "social/profile/target_profile_data.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/popup_manager.hpp"

namespace Lumaville::Profile {

lv::engine::Task<void> GivePop::InitializeAsync() {
  lv::engine::Ref<GivePop> self(this);
  if (button) button->onClick.AddListener([self] {
    if (self) self->OnInteract();
  });
  co_return;
}

// Reads the current state on each call and stores nothing, so SetValueAsync has to run again after
// a vote for the button to follow it.
bool GivePop::CanGivePop() {
  return !TargetProfileData::IsSelf() && PlayerSocial::Popular().CanGivePop &&
         TargetProfileData::FriendState != CommunitySubtype::block;
}

lv::engine::Task<void> GivePop::SetValueAsync() {
  SetInteractable(CanGivePop());
  co_await BaseProfileButton::SetValueAsync();
}

// The base class reacts first, then the vote starts; OnClickPop returns without waiting for its
// result.
void GivePop::OnInteract() {
  BaseProfileButton::OnInteract();
  OnClickPop();
}

void GivePop::OnClickPop() {
  lv::engine::Ref<GivePop> self(this);
  ProfileTown::Overlays().ExecuteWithAlphaOverlayVoid([self]() { return GivePopular(self); });
}

lv::engine::Task<void> GivePop::GivePopular(lv::engine::Ref<GivePop> self) {
  const bool passed = co_await CheckGivePopCondition();
  // The button is tested together with the conditions: if it vanished during the checks, no vote
  // is sent.
  if (!passed || !self) co_return;
  // Not pressed twice; the component's own flag and colour stay until its values are set again.
  if (self->button) self->button->SetInteractable(false);
  // Both values are copied before the request, since TargetProfileData is shared and may change
  // during the wait. The notification thus names the player who got the vote.
  const std::string target = TargetProfileData::UserId();
  const std::string name = TargetProfileData::Username();
  const bool given = co_await PlayerSocial::Popular().GivePopular(target);
  if (!given) {
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    co_return;
  }
  NavigatorState::ShowNotification(LocalizationSystem::GetTextFormat("pop_sent", name), true, false);
  // The notification above appears even if the button is gone; only the refresh needs it. That
  // refresh is detached, so the overlay's task does not wait for it.
  if (self) self->SetValueAsync().Forget();
}

// The order decides which message appears. With an offline target and a level 5 player only the
// offline message is shown, because the level is not looked at any more.
lv::engine::Task<bool> GivePop::CheckGivePopCondition() {
  const bool online = co_await IsTargetPlayerOnline();
  if (!online) co_return false;
  co_return IsLevelPassedCondition();
}

// Asks with both id and name, and shows the refusal itself, so the caller just stops on false.
lv::engine::Task<bool> GivePop::IsTargetPlayerOnline() {
  const bool online =
      co_await PlayerSocial::Community().IsUnidentifiedUserOnline(TargetProfileData::UserId(), TargetProfileData::Username());
  if (!online) NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("pop_target_offline"));
  co_return online;
}

bool GivePop::IsLevelPassedCondition() {
  // The limit is inclusive: level 10 passes, level 9 gets the message with the number 10 in it.
  if (PlayerData::LevelAndExp.Level() >= MinimumLevel) return true;
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("pop_level_notpassed", MinimumLevel));
  return false;
}

BaseProfileComponent* GivePop::Build(lv::engine::Transform* parent) {
  return BuildProfileActionButton<GivePop>("GivePop", parent);
}

// Registers the builder for the main pass; the second transform is ignored and the button is built
// under the panel.
void GivePop::Register() { UserProfileScene::RegisterComponent(UserProfileScene::Pass::Main, [](lv::engine::Transform* panel, lv::engine::Transform*) { return GivePop::Build(panel); }); }

}  // namespace Lumaville::Profile
