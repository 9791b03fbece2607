/*
 * Builds a travel button and routes its press by location id. Start has to run before a press can
 * travel, because it resolves the id and attaches the listener. The own room, the club and the
 * couple room have branches of their own, and any other id is treated as a public location. Each
 * path that starts a travel first steps the navigator back, while the club and marriage checks
 * come before that step.
 */
#include "world/change_segment_button.hpp"
#include "ui_state/navigator_state.hpp"

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/club_records.hpp"
#include "player/marry_records.hpp"
#include "player/player_data.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/travel_controller.hpp"

namespace Lumaville {

namespace {

constexpr const char* kNoMarriageKey = "no_marriage";

// Without a navigator this does nothing, so the travel that follows a call still starts.
void BackOneNode() {
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->Back();
}

}  // namespace

ChangeSegmentButton* ChangeSegmentButton::Create(LocationType type, lv::engine::Transform* parent) {
  auto* object = lv::engine::GameObject::Create("ChangeSegmentButton", parent);
  object->AddComponent<lv::engine::RectTransform>()->SetSizeDelta(lv::engine::Vector2{320, 120});
  object->AddComponent<lv::engine::ui::Image>();
  auto* pressable = object->AddComponent<lv::engine::ui::Button>();
  auto* label = lv::engine::GameObject::Create("SegmentName", object->transform());
  label->AddComponent<lv::engine::RectTransform>()->SetSizeDelta(lv::engine::Vector2{300, 40});
  auto* text = label->AddComponent<lv::engine::ui::Text>();
  // The name lies over the button's image; taking no raycasts, it lets a press on the text land on
  // the image beneath.
  text->SetRaycastTarget(false);
  auto* made = object->AddComponent<ChangeSegmentButton>();
  // Start reads these fields, so they must be filled in before it runs.
  made->locationType = type;
  made->button = lv::engine::Ref<lv::engine::ui::Button>(pressable);
  made->segmentNameText = lv::engine::Ref<lv::engine::ui::Text>(text);
  return made;
}

void ChangeSegmentButton::Start() {
  locationId = LocationConst::GetZoneIdFromLocationType(locationType);
  if (auto* label = segmentNameText.Get()) label->SetText(LocalizationSystem::GetText(locationId));
  if (auto* pressable = button.Get()) pressable->onClick.AddListener([this] { GoToSegment(); });
}

void ChangeSegmentButton::GoToSegment() {
  // The id is empty until Start has resolved it, and a press without a destination is dropped.
  if (locationId.empty()) return;
  if (locationId == LocationConst::MyRoomLocationId) {
    BackOneNode();
    TravelController::GoToMyRoom(PlayerData::UserId, 1, true, nullptr, false);
    return;
  }
  if (locationId == LocationConst::MyclubLocationId) {
    // The press handler returns at once; nothing here waits for the club travel to finish.
    GoToClub().Forget();
    return;
  }
  if (locationId == LocationConst::CoupleRoomLocationId) {
    GoToCoupleRoom();
    return;
  }
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  // Read before BackOneNode, which changes the node on top. With no navigator or an empty stack,
  // LastNode keeps its earlier value.
  if (navigator != nullptr && !navigator->IsStackEmpty()) LastNode = navigator->GetCurrentNode().node;
  BackOneNode();
  TravelController::GoToSegmentByLocationId(locationId, CanChangeLocationByZoneId);
}

lv::engine::Task<void> ChangeSegmentButton::GoToClub() {
  const std::shared_ptr<PlayerClubInfo>& club = PlayerData::ClubInfo();
  // A copy of the id, so the travel awaited below does not depend on the club record staying in
  // place. A missing record and an empty id both count as having no club.
  const std::string clubId = club != nullptr ? club->ClubUid : std::string();
  if (clubId.empty()) {
    // The club screen lets the player find or create a club; the travel screen stays below it.
    SceneNavigator* navigator = SceneNavigator::GetExitInstance();
    if (navigator == nullptr) co_return;
    if (!navigator->IsStackEmpty()) SceneNavigator::HideCurrentNode();
    navigator->GoTo(Node::Club, nullptr, false, true);
    co_return;
  }
  BackOneNode();
  co_await TravelController::GoToMyClub(clubId, 1, nullptr);
}

void ChangeSegmentButton::GoToCoupleRoom() {
  if (PlayerData::Marry.IsMarried()) {
    BackOneNode();
    TravelController::GoToMarriageRoom(PlayerData::Marry.Uid);
    return;
  }
  // An unmarried player leaves the current node too; the message is raised after it has closed.
  SceneNavigator::CloseCurrentNode();
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetText(kNoMarriageKey));
}

}  // namespace Lumaville
