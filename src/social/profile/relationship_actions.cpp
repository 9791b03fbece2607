/*
 * Drives the follow, block and chat buttons and the follower count of the profile screen. The
 * components share the static TargetProfileData: each reads the shown player's relation from it,
 * and a successful request writes the new relation back before any widget is touched. A follow or
 * block tap goes through a confirmation, then a network request under the alpha overlay, then a
 * rebinding of the button to the opposite action. Changes that concern other components are
 * announced through updateComponentValues. Since a component can go away while a popup or a
 * request is open, callbacks hold a Ref and test Get() before using it.
 */
#include "social/profile/relationship_actions.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/sprite_loader.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/main_game_message.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "net/realtime/network_service.hpp"
#include "social/chat/chat_channel.hpp"
#include "social/community/community_parts.hpp"
#include "social/community/follow.hpp"
#include "social/profile/profile_town.hpp"
#include "social/profile/profile_ui_parts.hpp"
#include "social/profile/target_profile_data.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville::Profile {

namespace {

bool IsBlocked() { return TargetProfileData::FriendState == CommunitySubtype::block; }


// A button of the screen: its background, its label and, when asked, its icon.
template <class T>
T* BuildButton(const char* name, lv::engine::Transform* panel, bool withIcon) {
  // The component, its background and its button sit on the same object; the label and the icon
  // are child objects.
  lv::engine::GameObject* object = CreateUiPart(name, panel, 200, 72);
  T* component = object->AddComponent<T>();
  component->bgImage = object->AddComponent<lv::engine::ui::Image>();
  component->button = object->AddComponent<lv::engine::ui::Button>();
  // The requires test drops this branch at compile time for a component type without a text
  // member, so one template serves buttons with and without a label. The image test below works
  // the same way.
  if constexpr (requires { component->text; }) {
    component->text = CreateUiPart("Label", object->transform(), 140, 60)->AddComponent<lv::engine::ui::Text>();
  }
  if constexpr (requires { component->image; }) {
    if (withIcon) component->image = CreateUiPart("Icon", object->transform(), 48, 48)->AddComponent<lv::engine::ui::Image>();
  }
  return component;
}

}  // namespace

bool IsOpenedFromFriendSuggestion() {
  // Index 0 is the profile itself, so the node it was opened from is at index 1. A stack of one
  // node has nothing beneath it and gives false, as does a null entry.
  const std::vector<NodeData*> stack = SceneNavigator::GetNodeStack();
  return stack.size() > 1 && stack[1] != nullptr && stack[1]->node == Node::FriendSuggestion;
}

// ---- Follow

lv::engine::Task<void> Follow::InitializeAsync() {
  // The entries built below are stored in this component's own map and also copied into click
  // handlers and popups, so their actions capture a Ref and look the component up when they run.
  // If it is gone, they hand the overlay an already completed task.
  const lv::engine::Ref<Follow> self(this);
  followKeys.clear();
  followKeys[FollowAction::Follow] = {
      "follow", "icon_infor_following", "community_confirm_follow", "community_confirm_follow_desc", [self] {
        ProfileTown::Overlays().ExecuteWithAlphaOverlayVoid([self]() -> lv::engine::Task<void> {
          if (Follow* follow = self.Get()) return follow->ConfirmFollowClickAsync();
          return lv::engine::CompletedTask();
        });
      }};
  followKeys[FollowAction::UnFollow] = {
      "community_confirm_unfollow", "icon_infor_unfollow", "community_confirm_unfollow",
      "community_confirm_unfollow_desc", [self] {
        ProfileTown::Overlays().ExecuteWithAlphaOverlayVoid([self]() -> lv::engine::Task<void> {
          if (Follow* follow = self.Get()) return follow->ConfirmUnFollowAsync();
          return lv::engine::CompletedTask();
        });
      }};
  co_return;
}

// On the own profile and for a blocked player the button is only disabled, and its label, icon and
// click handler stay as they were. Otherwise the current follow state picks the face: following
// gives the UnFollow entry, anything else the Follow entry. InitializeAsync must have run first,
// because indexing an empty map would yield an entry with empty keys and no action.
lv::engine::Task<void> Follow::SetValueAsync() {
  if (TargetProfileData::IsSelf()) {
    SetInteractable(false);
  } else if (IsBlocked()) {
    SetInteractable(false);
  } else {
    SetInteractable(true);
    SetupFollow(followKeys[TargetProfileData::FollowState == CommunitySubtype::following ? FollowAction::UnFollow
                                                                                          : FollowAction::Follow]);
  }
  co_await BaseProfileButton::SetValueAsync();
}

void Follow::SetupFollow(const FollowKeyAndAction& entry) {
  const lv::engine::Ref<Follow> self(this);
  // The handler captures its own copy of the entry, so it does not depend on the map element
  // staying in place. BindOnlyClick leaves this as the button's click action, which lets the same
  // button switch between follow and unfollow.
  BindOnlyClick(button.Get(), [self, entry] {
    if (Follow* follow = self.Get()) follow->ShowConfirmPopup(entry);
  });
  if (lv::engine::ui::Text* label = text.Get()) label->SetText(LocalizationSystem::GetText(entry.localizeKey));
  if (lv::engine::ui::Image* icon = image.Get()) {
    const SpriteLoader::Sprite sprite = SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Profile, entry.icon,
                                                                                SpriteLoader::LoadSpriteType::Panel);
    // A sprite that could not be loaded gives an empty name instead of a null dereference.
    icon->SetSprite(sprite ? sprite->name() : std::string());
  }
}

void Follow::ShowConfirmPopup(const FollowKeyAndAction& entry) {
  BaseProfileComponent::OnInteract();
  ShowConfirmation(LocalizationSystem::GetText(entry.title),
                   LocalizationSystem::GetTextFormat(entry.description, TargetProfileData::Username()), entry.onClick);
}

// Runs once the player has confirmed. The qualified ::Lumaville::Follow is the community service;
// inside this namespace the plain name would find the button class.
lv::engine::Task<void> Follow::ConfirmFollowClickAsync() {
  ::Lumaville::Follow* following = CommunityParts::Following();
  const lv::engine::Ref<Follow> self(this);
  bool followed = false;
  // Without a community service followed stays false, so that case ends in the same failure popup
  // as a refused request.
  if (following != nullptr) followed = co_await following->FollowUser(TargetProfileData::UserId(), TargetProfileData::Username());
  if (!followed) {
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    co_return;
  }
  // The shared record is updated before the check on self, so the opener still learns of the
  // follow when the button went away during the request.
  TargetProfileData::SetFollowActionData(true, false);
  TargetProfileData::FollowState = CommunitySubtype::following;
  // The counter has to change before the Follower update is asked for, because
  // Follower::SetValueAsync adds it to the loaded count.
  ++TargetProfileData::UpdateFollowingCount;
  if (!self.Get()) co_return;
  if (updateComponentValues) updateComponentValues({ProfileComponentValue::Follower});
  SetupFollow(followKeys[FollowAction::UnFollow]);
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventType::Follow));
}

// Mirrors ConfirmFollowClickAsync: the same failure path, the counter lowered by one, and the
// button returned to its Follow entry. A follow and an unfollow on the same visit cancel out in
// the counter.
lv::engine::Task<void> Follow::ConfirmUnFollowAsync() {
  ::Lumaville::Follow* following = CommunityParts::Following();
  const lv::engine::Ref<Follow> self(this);
  bool unfollowed = false;
  if (following != nullptr) unfollowed = co_await following->UnFollowUser(TargetProfileData::UserId());
  if (!unfollowed) {
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    co_return;
  }
  TargetProfileData::SetFollowActionData(false, true);
  TargetProfileData::FollowState = CommunitySubtype::normal;
  --TargetProfileData::UpdateFollowingCount;
  if (!self.Get()) co_return;
  if (updateComponentValues) updateComponentValues({ProfileComponentValue::Follower});
  SetupFollow(followKeys[FollowAction::Follow]);
}

void Follow::Dispose() {
  if (lv::engine::ui::Image* icon = image.Get()) icon->SetSprite("");
}

// ---- Follower

lv::engine::Task<void> Follower::SetValueAsync() {
  // The loaded count is left untouched and the local change added on top. With 120 followers
  // loaded, one follow here shows 121, and an unfollow after it shows 120 again.
  const std::int64_t count =
      TargetProfileData::Metadata.Profile.FollowerCount + static_cast<std::int64_t>(TargetProfileData::UpdateFollowingCount);
  if (lv::engine::ui::Text* label = text.Get()) label->SetText(std::to_string(count));
  co_return;
}

// ---- Block

lv::engine::Task<void> Block::InitializeAsync() {
  // On the own profile no action is bound at all; SetValueAsync also disables the button there.
  if (TargetProfileData::IsSelf()) co_return;
  if (IsBlocked()) {
    SetupUnblockUser();
  } else {
    SetupBlockUser();
  }
}

lv::engine::Task<void> Block::SetValueAsync() {
  // Unlike follow and chat, this button stays usable for a blocked player, since it is then the
  // way to unblock.
  SetInteractable(!TargetProfileData::IsSelf());
  co_await BaseProfileButton::SetValueAsync();
}

void Block::SetupBlockUser() {
  const lv::engine::Ref<Block> self(this);
  BindOnlyClick(button.Get(), [self] {
    if (Block* block = self.Get()) block->BlockUser();
  });
  if (lv::engine::ui::Text* label = text.Get()) label->SetText(LocalizationSystem::GetText("block"));
}

void Block::SetupUnblockUser() {
  const lv::engine::Ref<Block> self(this);
  BindOnlyClick(button.Get(), [self] {
    if (Block* block = self.Get()) block->UnblockUser();
  });
  if (lv::engine::ui::Text* label = text.Get()) label->SetText(LocalizationSystem::GetText("unblock"));
}

void Block::BlockUser() {
  BaseProfileComponent::OnInteract();
  const lv::engine::Ref<Block> self(this);
  ShowConfirmation(LocalizationSystem::GetText("community_confirm_block"),
                   LocalizationSystem::GetTextFormat("community_confirm_block_desc", TargetProfileData::Username()),
                   [self] {
                     if (Block* block = self.Get()) block->OnConfirmBlock();
                   });
}

void Block::UnblockUser() {
  BaseProfileComponent::OnInteract();
  const lv::engine::Ref<Block> self(this);
  ShowConfirmation(LocalizationSystem::GetText("community_confirm_unblock"),
                   LocalizationSystem::GetTextFormat("community_confirm_unblock_desc", TargetProfileData::Username()),
                   [self] {
                     if (Block* block = self.Get()) block->OnConfirmUnblockUser();
                   });
}

// The popup callback is synchronous, so the coroutine is started and left to run by itself; it
// shows and hides the overlay on its own.
void Block::OnConfirmBlock() { RunBlock().Forget(); }

void Block::OnConfirmUnblockUser() { RunUnblock().Forget(); }

lv::engine::Task<void> Block::RunBlock() {
  ProfileTown::Overlays().ShowAlphaOverlay();
  // The id and name are copied before the request so that the request and the notification speak
  // of the same player even if the shared record changes meanwhile.
  const std::string userId = TargetProfileData::UserId();
  const std::string username = TargetProfileData::Username();
  const lv::engine::Ref<Block> self(this);
  const bool blocked = co_await NetworkService::BlockUserAsync(userId);
  if (blocked) {
    // Recorded whether or not the button still exists, and before OnBlockComplete has the other
    // components refresh themselves.
    TargetProfileData::SetActionFriendData(CommunitySubtype::block);
    if (self.Get()) co_await OnBlockComplete();
    NavigatorState::ShowNotification(LocalizationSystem::GetTextFormat("noti_friend_blocked", username), true, true);
    // Checked a second time because OnBlockComplete awaits a request of its own, during which the
    // component can go away.
    if (self.Get()) SetupUnblockUser();
  } else {
    NavigatorState::ShowNotification(LocalizationSystem::GetText("noti_friend_block_failed"), true, true);
  }
  // Both outcomes come through here, so the overlay shown at the start is taken down after a
  // failure too.
  ProfileTown::Overlays().HideAlphaOverlay();
}

lv::engine::Task<void> Block::OnBlockComplete() {
  const std::string userId = TargetProfileData::UserId();
  const lv::engine::Ref<Block> self(this);
  // The unfollow request is made only when the player was followed. If it fails, the follow state
  // stays as it was and the remaining steps still run, as the block itself has already succeeded.
  if (TargetProfileData::FollowState == CommunitySubtype::following) {
    ::Lumaville::Follow* following = CommunityParts::Following();
    bool unfollowed = false;
    if (following != nullptr) unfollowed = co_await following->UnFollowUser(userId);
    if (unfollowed) {
      TargetProfileData::FollowState = CommunitySubtype::normal;
      TargetProfileData::SetFollowActionData(false, true);
    }
  }
  if (TownChat* chat = ProfileTown::Chat()) {
    // An empty optional means there is no private channel with this player, and so nothing to
    // leave.
    if (const std::optional<std::string> channelId = chat->PrivateChannelWith(userId)) {
      if (MainSceneDoors* doors = ProfileTown::MainScene()) doors->LeavePrivateChat(*channelId);
    }
  }
  if (self.Get()) UpdateProfileComponent();
}

void Block::UpdateProfileComponent() {
  // The block button is not in the list, because RunBlock and RunUnblock rebind it themselves
  // through SetupUnblockUser and SetupBlockUser.
  if (updateComponentValues) {
    updateComponentValues({ProfileComponentValue::Travel, ProfileComponentValue::GivePop, ProfileComponentValue::Follow,
                           ProfileComponentValue::Request, ProfileComponentValue::Chat});
  }
}

lv::engine::Task<void> Block::RunUnblock() {
  ProfileTown::Overlays().ShowAlphaOverlay();
  const std::string userId = TargetProfileData::UserId();
  const std::string username = TargetProfileData::Username();
  const lv::engine::Ref<Block> self(this);
  // A block is lifted by the same network call that removes a friend, and the relation becomes
  // normal afterwards. A following that the block dropped is not restored.
  const bool removed = co_await NetworkService::RemoveFriendAsync(userId);
  if (removed) {
    TargetProfileData::SetActionFriendData(CommunitySubtype::normal);
    NavigatorState::ShowNotification(LocalizationSystem::GetTextFormat("noti_friend_unblocked", username), true, true);
    if (self.Get()) {
      UpdateProfileComponent();
      SetupBlockUser();
    }
  } else {
    NavigatorState::ShowNotification(LocalizationSystem::GetText("noti_friend_unblock_failed"), true, true);
  }
  ProfileTown::Overlays().HideAlphaOverlay();
}

// ---- Chat

lv::engine::Task<void> Chat::InitializeAsync() {
  // Chat has a single action, so its listener is added once here and never swapped; SetValueAsync
  // decides whether the button can be pressed.
  const lv::engine::Ref<Chat> self(this);
  if (lv::engine::ui::Button* widget = button.Get()) {
    widget->onClick.AddListener([self] {
      if (Chat* chat = self.Get()) chat->OnInteract();
    });
  }
  co_return;
}

lv::engine::Task<void> Chat::SetValueAsync() {
  SetInteractable(IsEnable());
  co_await BaseProfileButton::SetValueAsync();
}

bool Chat::IsEnable() { return !IsBlocked() && !TargetProfileData::IsSelf() && !IsOpenedFromFriendSuggestion(); }

void Chat::OnInteract() {
  BaseProfileComponent::OnInteract();
  ShowChatPanel();
}

void Chat::ShowChatPanel() {
  // Both values are copied first, because ClearOnClose and the closing of panels below come before
  // the chat is opened with them.
  const std::string userId = TargetProfileData::UserId();
  const std::string username = TargetProfileData::Username();
  // When IsBlockProfile holds for the current game message, only the top node is closed and the
  // other panels stay. Otherwise the profile's data is cleared and all panels go.
  if (IsBlockProfile(MainGameMessageState::CurrentMessage())) {
    SceneNavigator::CloseCurrentNode();
  } else {
    TargetProfileData::ClearOnClose();
    SceneNavigator::ClearAllPanel();
  }
  if (TownChat* chat = ProfileTown::Chat()) chat->OpenPrivateChatFromProfile(userId, username);
}

// Hands the screen one factory per component, all for the main pass; the factories use only the
// panel and ignore the second transform. Only the follow button asks for an icon.
void RegisterRelationshipActions() {
  using Pass = UserProfileScene::Pass;
  UserProfileScene::RegisterComponent(Pass::Main, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    return BuildButton<Follow>("Follow", panel, true);
  });
  UserProfileScene::RegisterComponent(Pass::Main, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    auto* follower = CreateUiPart("Follower", panel, 200, 72)->AddComponent<Follower>();
    follower->text = CreateUiPart("Count", follower->transform(), 180, 60)->AddComponent<lv::engine::ui::Text>();
    return follower;
  });
  UserProfileScene::RegisterComponent(Pass::Main, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    return BuildButton<Block>("Block", panel, false);
  });
  UserProfileScene::RegisterComponent(Pass::Main, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    return BuildButton<Chat>("Chat", panel, false);
  });
}

}  // namespace Lumaville::Profile
