/*
 * Builds three menu buttons of the profile screen and runs what their entries do. Initialising
 * wires the button, fills a map from kind to action or handler, awaits the node list and then
 * makes the entries from that map. SetValueAsync later decides whether the button can be pressed,
 * and a tap toggles the list. The shown player is read from the static TargetProfileData. Since a
 * component may be destroyed while a coroutine waits, callbacks hold a Ref and the coroutines look
 * it up again after an await before touching members.
 */
#include "social/profile/action_menus.hpp"
#include "ui_state/navigator_state.hpp"

#include <functional>
#include <string>

#include "core/main_game_message.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui_animation.hpp"
#include "player/club_records.hpp"
#include "games/arcade/duel/rps_duel.hpp"
#include "player/player_data.hpp"
#include "social/profile/profile_town.hpp"
#include "social/profile/profile_ui_parts.hpp"
#include "social/profile/relationship_actions.hpp"
#include "social/profile/request_buttons.hpp"
#include "social/profile/selection_node.hpp"
#include "social/profile/target_profile_data.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/travel_controller.hpp"

namespace Lumaville::Profile {

namespace {

bool IsMarried(const ::Lumaville::Metadata& metadata) { return metadata.Marry.MarryState() == MarryState::Married; }

// A missing club record and a record with an empty id give the same empty string, which callers
// read as no club.
std::string ClubIdOf(const ::Lumaville::Metadata& metadata) {
  return metadata.Club ? metadata.Club->ClubUid : std::string();
}

}  // namespace

// ---- Travel

const char* Travel::KeyOf(ProfileTravel kind) {
  switch (kind) {
    case ProfileTravel::my_room: return "my_room";
    case ProfileTravel::club: return "club";
    case ProfileTravel::marriage_room: return "marriage_room";
  }
  // A value outside the enum gives an empty text, not null, so building a std::string from the
  // result stays valid.
  return "";
}

lv::engine::Task<void> Travel::InitializeAsync() {
  const lv::engine::Ref<Travel> self(this);
  if (lv::engine::ui::Button* widget = button.Get()) {
    widget->onClick.AddListener([self] {
      if (Travel* travel = self.Get()) travel->OnInteract();
    });
  }
  // The copy is taken once. IsValidTravel, CanTravel and the club visit read this copy, so they
  // see the player as of initialisation, not later changes to TargetProfileData.
  metadata = TargetProfileData::Metadata;
  // Must come before InitSelectionNodes, which makes its entries by walking this map.
  SetTravelAction();
  if (SelectionNodes* nodes = selectionNodes.Get()) co_await nodes->InitializeAsync();
  if (!self.Get()) co_return;
  co_await InitSelectionNodes();
}

// Starts from an empty map, so a second call replaces the actions. The map is ordered by enum
// value, which puts the room first, then the club, then the marital house, whatever the order of
// insertion.
void Travel::SetTravelAction() {
  const lv::engine::Ref<Travel> self(this);
  travelActions.clear();
  travelActions[ProfileTravel::my_room] = [self] {
    if (Travel* travel = self.Get()) travel->ToMyRoom();
  };
  travelActions[ProfileTravel::club] = [self] {
    if (Travel* travel = self.Get()) travel->ToMyClub();
  };
  travelActions[ProfileTravel::marriage_room] = [self] {
    if (Travel* travel = self.Get()) travel->ToMarriageRoom();
  };
}

lv::engine::Task<void> Travel::InitSelectionNodes() {
  const lv::engine::Ref<Travel> self(this);
  for (const auto& [kind, action] : travelActions) {
    // The test runs once, while the menu is made. A player with no club and no marriage gets the
    // room entry alone, and the list does not follow later changes.
    if (!IsValidTravel(kind)) continue;
    SelectionNodes* nodes = selectionNodes.Get();
    if (nodes == nullptr) co_return;
    // The entry keeps its own copy of the action, since it outlives this pass of the loop and must
    // not refer into the map.
    const std::function<void()> run = action;
    std::function<void()> onSelect = [self, run] {
      if (Travel* travel = self.Get()) travel->TryTravel(run);
    };
    std::string key = KeyOf(kind);
    co_await nodes->CreateNewNode(std::move(onSelect), std::move(key));
    // The loop walks a member map across an await. If the component has gone, the map has gone
    // with it, so leave before the next step. For the same reason the map must not be refilled
    // while this loop is suspended.
    if (!self.Get()) co_return;
  }
}

bool Travel::IsValidTravel(ProfileTravel kind) const {
  switch (kind) {
    case ProfileTravel::my_room: return true;
    case ProfileTravel::club: return !ClubIdOf(metadata).empty();
    case ProfileTravel::marriage_room: return IsMarried(metadata);
  }
  return false;
}

// The order of the tests matters. A game master or customer service account may visit a blocked
// player or a developer, but the friend suggestion comes first and refuses them as well.
bool Travel::CanTravel() const {
  if (IsOpenedFromFriendSuggestion()) return false;
  if (PlayerData::IsGameMaster() || PlayerData::IsCustomerService()) return true;
  return TargetProfileData::FriendState != CommunitySubtype::block && !metadata.IsDeveloper();
}

void Travel::OnInteract() {
  BaseProfileComponent::OnInteract();
  if (SelectionNodes* nodes = selectionNodes.Get()) nodes->ToggleShowNode();
}

lv::engine::Task<void> Travel::SetValueAsync() {
  // The flag must be set before the base call, which picks the background colour from it.
  SetInteractable(CanTravel());
  co_await BaseProfileButton::SetValueAsync();
}

void Travel::TryTravel(const std::function<void()>& action) {
  // A refused trip ends here, with the menu, the chat and the profile left as they are.
  if (IsBlockProfile(MainGameMessageState::CurrentMessage())) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText("noti_unable_travel"), true, true);
    return;
  }
  // This toggles rather than hides, so it relies on the menu being open, as it is when one of its
  // entries was tapped.
  if (SelectionNodes* nodes = selectionNodes.Get()) nodes->ToggleShowNode();
  TryHideChatPanel();
  if (action) action();
  SceneNavigator::ClearNode();
}

void Travel::TryHideChatPanel() {
  // Does nothing when there is no main scene. Challenge uses this function too before it sends an
  // invitation.
  if (MainSceneDoors* doors = ProfileTown::MainScene()) doors->CloseChat();
}

void Travel::ToMyRoom() { TravelController::GoToMyRoom(TargetProfileData::UserId(), 1, true, nullptr, false); }

void Travel::ToMyClub() {
  TravelController::GoToMyClub(ClubIdOf(metadata), 1, TargetProfileData::ClubData).Forget();
}

void Travel::ToMarriageRoom() {
  // The entry exists only for a married player, but this method is public and can be called
  // without the menu, so it checks again.
  if (!IsMarried(metadata)) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("no_marriage"));
    return;
  }
  TravelController::GoToMarriageRoom(TargetProfileData::Metadata.Marry.MarryUid);
}

void Travel::Dispose() {
  if (SelectionNodes* nodes = selectionNodes.Get()) nodes->Dispose();
}

// ---- Challenge

bool Challenge::CanInviteChallenge() {
  const MainSceneDoors* doors = ProfileTown::MainScene();
  if (doors == nullptr || !doors->MainSceneStarted() || TargetProfileData::IsSelf()) return false;
  const MainGameCharacterManager* characters = ProfileTown::Characters();
  PlayerCharacter* character = nullptr;
  // Only the result of the lookup counts: the character pointer is there because the call needs
  // somewhere to put it. A null character manager means no invitation.
  return characters != nullptr && characters->TryGetPlayerCharacter(TargetProfileData::UserId(), character);
}

lv::engine::Task<void> Challenge::InitializeAsync() {
  if (!CanInviteChallenge()) co_return;
  const lv::engine::Ref<Challenge> self(this);
  if (lv::engine::ui::Button* widget = button.Get()) {
    widget->onClick.AddListener([self] {
      if (Challenge* challenge = self.Get()) challenge->OnInteract();
    });
  }
  challenges.clear();
  challenges[ProfileChallenge::rockPaperScissors] = [self] {
    if (Challenge* challenge = self.Get()) challenge->InviteToPlayRps();
  };
  if (SelectionNodes* nodes = selectionNodes.Get()) co_await nodes->InitializeAsync();
  if (!self.Get()) co_return;
  co_await InitSelectionNodes();
}

lv::engine::Task<void> Challenge::InitSelectionNodes() {
  const lv::engine::Ref<Challenge> self(this);
  for (const auto& [kind, action] : challenges) {
    SelectionNodes* nodes = selectionNodes.Get();
    if (nodes == nullptr) co_return;
    std::function<void()> onSelect = action;
    // The key is fixed because the enum has one value. A second kind of challenge would need its
    // own key here, or its entry would carry this one.
    std::string key = "rockPaperScissors";
    co_await nodes->CreateNewNode(std::move(onSelect), std::move(key));
    if (!self.Get()) co_return;
  }
}

lv::engine::Task<void> Challenge::SetValueAsync() {
  // Asked afresh on each refresh, since the other player may have joined or left the match since
  // the last one.
  SetInteractable(CanInviteChallenge());
  co_await BaseProfileButton::SetValueAsync();
}

void Challenge::OnInteract() {
  BaseProfileComponent::OnInteract();
  if (SelectionNodes* nodes = selectionNodes.Get()) nodes->ToggleShowNode();
}

void Challenge::InviteToPlayRps() {
  if (IsBlockProfile(MainGameMessageState::CurrentMessage())) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText("noti_unable_rps"), true, true);
    return;
  }
  // The id is copied before the profile is closed, so the request sent last does not depend on
  // what closing does to the profile's data.
  const std::string userId = TargetProfileData::UserId();
  Travel::TryHideChatPanel();
  SceneNavigator::ClearNode();
  InvitationControl::Instance().rpsInvitationController.SendRpsRequest(userId);
}

// The menu's entries go with the profile, as the other two menus' do.
void Challenge::Dispose() {
  if (SelectionNodes* nodes = selectionNodes.Get()) nodes->Dispose();
}

// ---- Request

lv::engine::Task<void> Request::InitializeAsync() {
  // The shared pointers own the three handlers and requestActions only borrows them. Replacing a
  // handler leaves its raw pointer dangling, so the map must be refilled together with them, as
  // here.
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
  // Decided before the first await, so the marriage setup above the awaits and the club setup
  // below them follow the same answer.
  const bool other = !TargetProfileData::IsSelf();
  if (other) userProfileMarry->SetTargetMarryState(TargetProfileData::Metadata);
  if (SelectionNodes* nodes = selectionNodes.Get()) co_await nodes->InitializeAsync();
  if (!self.Get()) co_return;
  co_await InitSelectionNodes();
  if (!self.Get()) co_return;
  if (other) {
    const auto& club = TargetProfileData::Metadata.Club;
    const std::string clubId = club ? club->ClubUid : std::string();
    // Comes after InitSelectionNodes has given the club handler its button. A player without a
    // club passes an empty id.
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
    // The entry is made without an action or a text key; the handler receives its button through
    // InitButton and takes over from there.
    SelectionNode* node = co_await nodes->CreateNewNode(none, std::string());
    // Must stand before the use of entry below, an iterator into a map that belongs to the
    // component.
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
    // The handler is null until InitializeAsync has made it, so a refresh that comes earlier only
    // enables and paints the button. For the own profile or a blocked player the friend entry is
    // not updated.
    if (userProfileFriend) userProfileFriend->SetupFriendState(TargetProfileData::FriendState);
  }
  co_await BaseProfileButton::SetValueAsync();
}

void Request::Dispose() {
  if (SelectionNodes* nodes = selectionNodes.Get()) nodes->Dispose();
}

// ---- the screen's parts

namespace {

// A menu button: its background, its button and, beneath, the menu's list of entries on its panel,
// out of sight until the button is tapped.
template <class T>
T* BuildMenuButton(const char* name, lv::engine::Transform* panel) {
  // T must have the members bgImage, button and selectionNodes. The menu is a child of the
  // button's object, so it moves and is destroyed with it, and both are 200 wide.
  lv::engine::GameObject* object = CreateUiPart(name, panel, 200, 72);
  T* component = object->AddComponent<T>();
  component->bgImage = object->AddComponent<lv::engine::ui::Image>();
  component->button = object->AddComponent<lv::engine::ui::Button>();
  SelectionNodes* nodes = object->AddComponent<SelectionNodes>();
  lv::engine::GameObject* menu = CreateUiPart("Menu", object->transform(), 200, 240);
  menu->AddComponent<lv::engine::ui::Image>()->SetSprite("Background");
  auto* slide = menu->AddComponent<lv::engine::UIAnimation>();
  slide->duration = 0.15f;
  // The list starts inactive, so the first tap opens it.
  menu->SetActive(false);
  nodes->nodeContainer = menu->transform();
  nodes->selectionAnimate = slide;
  component->selectionNodes = nodes;
  return component;
}

}  // namespace

// The builders run when the scene calls them, not here; each ignores the second transform and
// builds on the panel.
void RegisterActionMenus() {
  using Pass = UserProfileScene::Pass;
  UserProfileScene::RegisterComponent(Pass::Main, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    return BuildMenuButton<Travel>("Travel", panel);
  });
  UserProfileScene::RegisterComponent(Pass::Main, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    return BuildMenuButton<Challenge>("Challenge", panel);
  });
  UserProfileScene::RegisterComponent(Pass::Main, [](lv::engine::Transform* panel, lv::engine::Transform*) {
    return BuildMenuButton<Request>("Request", panel);
  });
}

}  // namespace Lumaville::Profile
