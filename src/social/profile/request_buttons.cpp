/*
 * Runs the friend, club and marriage request buttons of a profile. Each class binds its button to
 * the action that fits the current relation, and a finished friend or club request binds it again
 * for the new one. The friend and club requests are free coroutines that receive a lifetime token
 * and copies of their arguments, so they can finish after the button has gone. Friend results are
 * also written to TargetProfileData. The marriage button picks its tap action when it is set up
 * and checks the conditions again before it sends anything.
 */
#include "social/profile/request_buttons.hpp"
#include "ui_state/navigator_state.hpp"

#include <memory>
#include <utility>

#include "core/config.hpp"
#include "core/main_game_message.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/club_records.hpp"
#include "player/community.hpp"
#include "player/player_data.hpp"
#include "player/player_social.hpp"
#include "social/club/club_manager.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/profile/profile_town.hpp"
#include "social/profile/profile_ui_parts.hpp"
#include "social/profile/target_profile_data.hpp"
#include "localization/localization_system.hpp"
#include "localization/localized_text_ui.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/popup_manager.hpp"
#include "world/main_game_character_manager.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville::Profile {

namespace {

// A successful request is recorded for the opener even when its button went meanwhile; the
// button then shows the face of the new state (remove or cancel after an add, add after a removal).
void ApplyFriendOutcome(const lv::core::LifetimePtr<UserProfileFriend>& token, const Community::Outcome& outcome,
                        bool added) {
  // A failed request changes nothing: the button keeps its face and the record its state. On
  // success outcome.second is the new relation.
  if (!outcome.first) return;
  UserProfileFriend* self = token.Get();
  if (self == nullptr) {
    TargetProfileData::SetActionFriendData(outcome.second);
    return;
  }
  self->SetNewState(outcome.second);
  if (added) {
    // The state chooses the wording. An add that ends in pending offers to cancel the request,
    // while one that ends in friend_ offers to remove the friend.
    self->SetupRemoveFriend(outcome.second);
  } else {
    self->SetupAddFriend(outcome.second);
  }
}

// The parameters are taken by value because a coroutine keeps its own copies across the co_await,
// whereas references to the caller's strings could dangle by then.
lv::engine::Task<void> RunAddFriend(lv::core::LifetimePtr<UserProfileFriend> token, std::string userId,
                                    std::string username, CommunitySubtype state) {
  const Community::Outcome outcome =
      co_await PlayerSocial::Community().RequestAddOrReceiveFriend(userId, username, state, nullptr);
  ApplyFriendOutcome(token, outcome, true);
}

lv::engine::Task<void> RunRemoveFriend(lv::core::LifetimePtr<UserProfileFriend> token, std::string userId,
                                       CommunitySubtype state) {
  const Community::Outcome outcome =
      co_await PlayerSocial::Community().RequestRemoveOrRejectFriend(userId, state, nullptr);
  ApplyFriendOutcome(token, outcome, false);
}

lv::engine::Task<void> RunJoinClub(lv::core::LifetimePtr<UserProfileClub> token, std::string clubId) {
  const bool ok = co_await ClubManager::RequestJoinClub(clubId);
  UserProfileClub* self = token.Get();
  // The empty id keeps the club already stored, and nullopt makes SetupClubByState ask the club
  // holder for the member state, which picks the join or the cancel face.
  if (ok && self != nullptr) self->SetupClubByState(std::string(), std::nullopt);
}

lv::engine::Task<void> RunCancelJoinRequest(lv::core::LifetimePtr<UserProfileClub> token, std::string clubId) {
  const bool ok = co_await ClubManager::CancelJoinClub(clubId);
  // The player's club holder forgets the request.
  if (ok) co_await ProfileTown::Clubs().PlayerClub().InitSelf(false, false);
  // The token is read only after both awaits, since the button can go away during either. The
  // forced None then shows the join face without looking the state up again.
  UserProfileClub* self = token.Get();
  if (ok && self != nullptr) self->SetupClubByState(std::string(), ClubMemberState::None);
}

bool IsSingle(const PlayerMarryInfo& info) { return info.MarryState() == MarryState::Single; }

}  // namespace

// Sets a localization key on the button's label, not finished text. A button without a
// LocalizedTextUI gets one from the localization system, on its text's object or, when it has no
// text, on the button object itself. A null button is accepted, so callers pass Get() unchecked.
void SetRequestLabel(lv::engine::ui::Button* button, const std::string& key) {
  if (button == nullptr) return;
  lv::engine::GameObject* object = button->gameObject();
  if (object == nullptr) return;
  LocalizedTextUI* localized = object->GetComponentInChildren<LocalizedTextUI>(true);
  if (localized == nullptr) {
    auto* text = object->GetComponentInChildren<lv::engine::ui::Text>(true);
    localized = LocalizationSystem::GetLocalizedTextUI(text != nullptr ? text->gameObject() : object);
  }
  if (localized != nullptr) localized->SetKey(key);
}

// ---- friendship

void UserProfileFriend::InitButton(lv::engine::ui::Button* button) { addfriendButton = button; }

// Friends and sent requests (pending) get the remove face; received requests (request) and
// strangers (normal) get the add face. Any other state, such as block, is stored but leaves the
// label and action unchanged.
void UserProfileFriend::SetupFriendState(CommunitySubtype state) {
  friendState = state;
  switch (state) {
    case CommunitySubtype::friend_:
    case CommunitySubtype::pending: SetupRemoveFriend(state); break;
    case CommunitySubtype::request:
    case CommunitySubtype::normal: SetupAddFriend(state); break;
    default: break;
  }
}

// The subtype passed here selects only the label. The tap itself sends friendState, so that field
// must already hold the same state, as SetupFriendState and SetNewState see to.
void UserProfileFriend::SetupAddFriend(CommunitySubtype subtype) {
  const lv::core::LifetimePtr<UserProfileFriend> token = AliveSelf(this);
  BindOnlyClick(addfriendButton.Get(), [token] {
    if (UserProfileFriend* self = token.Get()) self->AddFriend();
  });
  SetRequestLabel(addfriendButton.Get(),
                  subtype == CommunitySubtype::request ? "friend_accept_request" : "friend_send_add_request");
}

void UserProfileFriend::SetupRemoveFriend(CommunitySubtype subtype) {
  const bool isPending = subtype == CommunitySubtype::pending;
  const lv::core::LifetimePtr<UserProfileFriend> token = AliveSelf(this);
  BindOnlyClick(addfriendButton.Get(), [token, isPending] {
    if (UserProfileFriend* self = token.Get()) self->RemoveFriend(isPending);
  });
  SetRequestLabel(addfriendButton.Get(), isPending ? "friend_cancel_request" : "friend_remove");
}

void UserProfileFriend::AddFriend() {
  const lv::core::LifetimePtr<UserProfileFriend> token = AliveSelf(this);
  // The state is copied at the tap and the task carries only the token, so the work under the
  // overlay never needs this object to be alive.
  const CommunitySubtype state = friendState;
  ProfileTown::Overlays().ExecuteWithAlphaOverlayVoid([token, state]() -> lv::engine::Task<void> {
    return RunAddFriend(token, TargetProfileData::UserId(), TargetProfileData::Username(), state);
  });
}

// Sends nothing by itself; the request starts only from the popup's confirm. The flag changes the
// description alone, between withdrawing a request and ending a friendship, and the title is the
// same for both.
void UserProfileFriend::RemoveFriend(bool isOnWaitingList) {
  const lv::core::LifetimePtr<UserProfileFriend> token = AliveSelf(this);
  ShowConfirmation(LocalizationSystem::GetText("community_confirm_unfriend"),
                   LocalizationSystem::GetTextFormat(isOnWaitingList ? "community_confirm_cancel_friend_request"
                                                                     : "community_confirm_unfriend_desc",
                                                     TargetProfileData::Username()),
                   [token] {
                     if (UserProfileFriend* self = token.Get()) self->OnConfirmRemoveFriend();
                   });
}

void UserProfileFriend::OnConfirmRemoveFriend() {
  const lv::core::LifetimePtr<UserProfileFriend> token = AliveSelf(this);
  const CommunitySubtype state = friendState;
  ProfileTown::Overlays().ExecuteWithAlphaOverlayVoid([token, state]() -> lv::engine::Task<void> {
    return RunRemoveFriend(token, TargetProfileData::UserId(), state);
  });
}

// Keeps the shared record and this button's own copy in step, since the next tap sends friendState
// to the server.
void UserProfileFriend::SetNewState(CommunitySubtype newState) {
  TargetProfileData::SetActionFriendData(newState);
  friendState = newState;
}

// ---- club

void UserProfileClub::InitButton(lv::engine::ui::Button* button) {
  joinClubButton = button;
  SetRequestLabel(button, "club_send_join_request");
}

// Chooses between hidden, join and cancel. An empty newClubId keeps the stored one, so a refresh
// after a request need not know the club. A forcedState takes the place of the lookup; for
// example, JoinRequest leads to the cancel face and None to the join face.
void UserProfileClub::SetupClubByState(const std::string& newClubId, std::optional<ClubMemberState> forcedState) {
  if (!newClubId.empty()) clubId = newClubId;
  lv::engine::ui::Button* button = joinClubButton.Get();
  const auto& ownClub = PlayerData::ClubInfo();
  const bool hasClub = ownClub != nullptr && !ownClub->ClubUid.empty();
  // The button is hidden when the local player already belongs to a club, when the shown player
  // has no club id, or when the club manager does not allow a request now. Own club data that is
  // null or has an empty ClubUid counts as no club.
  if (hasClub || clubId.empty() || !ClubManager::CheckPlayerCanRequestJoinClub()) {
    if (button != nullptr && button->gameObject() != nullptr) button->gameObject()->SetActive(false);
    return;
  }
  // An earlier call may have hidden the button, so it has to be switched on again.
  if (button != nullptr && button->gameObject() != nullptr) button->gameObject()->SetActive(true);
  const ClubMemberState state = forcedState ? *forcedState : ProfileTown::Clubs().GetMemberStateByClubId(clubId);
  if (state == ClubMemberState::JoinRequest) {
    SetupRemoveClubRequest();
  } else {
    SetupJoinClub();
  }
}

void UserProfileClub::SetupJoinClub() {
  const lv::core::LifetimePtr<UserProfileClub> token = AliveSelf(this);
  BindOnlyClick(joinClubButton.Get(), [token] {
    if (UserProfileClub* self = token.Get()) self->JoinClub();
  });
  SetRequestLabel(joinClubButton.Get(), "club_send_join_request");
}

void UserProfileClub::SetupRemoveClubRequest() {
  const lv::core::LifetimePtr<UserProfileClub> token = AliveSelf(this);
  BindOnlyClick(joinClubButton.Get(), [token] {
    if (UserProfileClub* self = token.Get()) self->CancelJoinRequest();
  });
  SetRequestLabel(joinClubButton.Get(), "club_cancel");
}

// The club id is copied into the coroutine's parameter, so a later change of clubId does not
// affect a request already under way.
void UserProfileClub::JoinClub() { RunJoinClub(AliveSelf(this), clubId).Forget(); }

void UserProfileClub::CancelJoinRequest() { RunCancelJoinRequest(AliveSelf(this), clubId).Forget(); }

// ---- engagement

void UserProfileMarry::InitButton(lv::engine::ui::Button* button) {
  requestMarryButton = button;
  SetRequestLabel(button, "marriage_request");
  Init();
}

void UserProfileMarry::Init() {
  lv::engine::ui::Button* button = requestMarryButton.Get();
  if (button == nullptr) return;
  // Init can run again on the same button; clearing first keeps an earlier action from firing
  // beside the new one.
  button->onClick.RemoveAllListeners();
  const bool show = ShouldDisplayButton();
  if (button->gameObject() != nullptr) button->gameObject()->SetActive(show);
  float alpha = ButtonAlphaCannotPropose;
  if (show) {
    TapAction action;
    // The result is not needed here. When a proposal is not possible, action holds a notice that
    // tells the player why, and the button stays visible to show it.
    CanEngage(action);
    button->onClick.AddListener(std::move(action));
    alpha = ButtonAlphaCanPropose;
  }
  if (button->gameObject() != nullptr) {
    if (auto* image = button->gameObject()->GetComponent<lv::engine::ui::Image>()) {
      lv::engine::Color colour = image->color();
      colour.a = alpha;
      image->SetColor(colour);
    }
  }
}

bool UserProfileMarry::ShouldDisplayButton() const {
  return IsSingle(PlayerData::PlayerInfo.Marry) && IsSingle(targetMarryInfo.Marry);
}

// Always fills action and returns true only when it is the real proposal. The checks run in order:
// both players single, the request item available, the target's character present. With the item
// at hand but the target absent, the action is the not-present notice and the result false.
bool UserProfileMarry::CanEngage(TapAction& action) {
  if (!IsSingle(targetMarryInfo.Marry) || !IsSingle(PlayerData::PlayerInfo.Marry)) {
    action = &UserProfileMarry::NotifyTargetNotSingle;
    return false;
  }
  std::int32_t amount = 0;
  bool isLock = false;
  if (PlayerData::Inventory.IsItemAvailable(Config::EngageRequestItemId(), amount, isLock, false, false)) {
    PlayerCharacter* character = nullptr;
    // Only the presence of the character matters; the pointer it fills is not used. A missing
    // character manager counts as not present.
    const MainGameCharacterManager* characters = ProfileTown::Characters();
    if (characters != nullptr && characters->TryGetPlayerCharacter(TargetProfileData::UserId(), character)) {
      const lv::core::LifetimePtr<UserProfileMarry> token = AliveSelf(this);
      action = [token] {
        if (UserProfileMarry* self = token.Get()) self->SendRequestEngage();
      };
      return true;
    }
    action = &UserProfileMarry::NotifyTargetNotPresent;
    return false;
  }
  // Reached only when the item is not available. isLock, filled by the inventory call, separates
  // an item that is locked from one the player still needs.
  if (isLock) {
    action = [] { PopupManager::ShowMessageNotification(PopupMessageType::ItemLocked, true, false); };
    return false;
  }
  action = &UserProfileMarry::NotifyNeedWeddingRing;
  return false;
}

void UserProfileMarry::SendRequestEngage() {
  TapAction ignored;
  // The action was chosen in Init, and the item, the marriage states or the target's presence may
  // have changed since, so the conditions are tested again. If they no longer hold, the button is
  // disabled and nothing is sent.
  if (!CanEngage(ignored)) {
    if (lv::engine::ui::Button* button = requestMarryButton.Get()) button->SetInteractable(false);
    return;
  }
  if (IsBlockProfile(MainGameMessageState::CurrentMessage())) {
    NotifyReason("noti_unable_engage");
    return;
  }
  // The id is copied before ClearNode takes the screens down, so the request does not depend on
  // profile data surviving that step.
  const std::string userId = TargetProfileData::UserId();
  if (MainSceneDoors* doors = ProfileTown::MainScene()) doors->CloseChat();
  SceneNavigator::ClearNode();
  MarriageManager::SendRequestEngage(userId);
}

void UserProfileMarry::NotifyReason(const std::string& key) {
  NavigatorState::ShowNotification(LocalizationSystem::GetText(key), true, true);
}

}  // namespace Lumaville::Profile
