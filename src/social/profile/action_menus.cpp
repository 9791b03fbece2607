#include "social/profile/action_menus.hpp"

#include <functional>
#include <string>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "player/club_records.hpp"
#include "social/profile/profile_ui_parts.hpp"
#include "social/profile/request_buttons.hpp"
#include "social/profile/selection_node.hpp"
#include "social/profile/target_profile_data.hpp"
#include "social/profile/user_profile_scene.hpp"

namespace Lumaville::Profile {

// ---- Request

lv::engine::Task<void> Request::InitializeAsync() {
  userProfileFriend = std::make_shared<UserProfileFriend>();
  userProfileMarry = std::make_shared<UserProfileMarry>();
  userProfileClub = std::make_shared<UserProfileClub>();
  requestActions.clear();
  requestActions[ProfileRequest::friend_] = userProfileFriend.get();
  requestActions[ProfileRequest::club] = userProfileClub.get();
  requestActions[ProfileRequest::marry] = userProfileMarry.get();
  const lv::engine::Ref<Request> self(this);
  if (lv::engine::ui::Button* widget = button.Get()) {
    widget->onClick.AddListener([self] {
      if (Request* request = self.Get()) request->OnInteract();
    });
  }
  const bool other = !TargetProfileData::IsSelf();
  if (other) userProfileMarry->SetTargetMarryState(TargetProfileData::Metadata);
  if (SelectionNodes* nodes = selectionNodes.Get()) co_await nodes->InitializeAsync();
  if (!self.Get()) co_return;
  co_await InitSelectionNodes();
  if (!self.Get()) co_return;
  if (other) {
    const auto& club = TargetProfileData::Metadata.Club;
    const std::string clubId = club ? club->ClubUid : std::string();
    userProfileClub->SetupClubByState(clubId, std::nullopt);
  }
}

lv::engine::Task<void> Request::InitSelectionNodes() {
  const lv::engine::Ref<Request> self(this);
  for (const ProfileRequest kind : {ProfileRequest::friend_, ProfileRequest::club, ProfileRequest::marry}) {
    const auto entry = requestActions.find(kind);
    if (entry == requestActions.end() || entry->second == nullptr) continue;
    SelectionNodes* nodes = selectionNodes.Get();
    if (nodes == nullptr) co_return;
    std::function<void()> none;
    SelectionNode* node = co_await nodes->CreateNewNode(none, std::string());
    if (!self.Get()) co_return;
    if (node != nullptr) entry->second->InitButton(node->Button.Get());
  }
}

void Request::OnInteract() {
  BaseProfileComponent::OnInteract();
  if (SelectionNodes* nodes = selectionNodes.Get()) nodes->ToggleShowNode();
}

lv::engine::Task<void> Request::SetValueAsync() {
  if (TargetProfileData::IsSelf() || TargetProfileData::FriendState == CommunitySubtype::block) {
    SetInteractable(false);
  } else {
    SetInteractable(true);
    if (userProfileFriend) userProfileFriend->SetupFriendState(TargetProfileData::FriendState);
  }
  co_await BaseProfileButton::SetValueAsync();
}

void Request::Dispose() {
  if (SelectionNodes* nodes = selectionNodes.Get()) nodes->Dispose();
}

// ---- the screen's parts

namespace {

// A menu button: its background, its button and, beneath, the menu's list of entries.
template <class T>
T* BuildMenuButton(const char* name, lv::engine::Transform* panel) {
  lv::engine::GameObject* object = CreateUiPart(name, panel, 200, 72);
  T* component = object->AddComponent<T>();
  component->bgImage = object->AddComponent<lv::engine::ui::Image>();
  component->button = object->AddComponent<lv::engine::ui::Button>();
  lv::engine::GameObject* menu = CreateUiPart("Menu", object->transform(), 200, 240);
  SelectionNodes* nodes = menu->AddComponent<SelectionNodes>();
  nodes->nodeContainer = menu->transform();
  component->selectionNodes = nodes;
  return component;
}

}  // namespace

void RegisterActionMenus() {
  using Pass = UserProfileScene::Pass;
  UserProfileScene::RegisterComponent(Pass::Main, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    return BuildMenuButton<Request>("Request", panel);
  });
}

}  // namespace Lumaville::Profile
