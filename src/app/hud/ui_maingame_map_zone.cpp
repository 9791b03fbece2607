/*
 * Drives the HUD widgets that depend on where the player is. Each segment load hands a HudLocation
 * to UiMaingameMapZone and RoomEditorUiButton, which keep a copy and redraw from it; later clicks
 * work on that copy. The map zone shows either map and channel or a row of SelectFloorButton,
 * whose clicks come back through callbacks to warp or to buy a floor by a server call. The editor
 * button passes through permission and occupancy checks before edit mode starts. Widgets must be
 * built before Initialize, which attaches the listeners.
 */
#include "app/hud/ui_maingame_map_zone.hpp"
#include "ui_state/navigator_state.hpp"

#include <exception>
#include <utility>

#include "app/hud/hud_widgets.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "base/format.hpp"
#include "core/config.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/wallet.hpp"
#include "protocol/club_records.hpp"
#include "net/realtime/join_match_data.hpp"
#include "room/function/room_editor_info.hpp"
#include "room/room_manager.hpp"
#include "social/club/club_manager.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "ui/widgets/button_binding.hpp"
#include "world/level/level_controller.hpp"
#include "localization/localization_system.hpp"
#include "localization/localized_text_ui.hpp"
#include "localization/text_target.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/panels/text_scroll.hpp"
#include "ui_state/popup_manager.hpp"

namespace Lumaville {

using hud::SetShown;

using lv::engine::GameObject;
using lv::engine::Ref;

namespace {

// Function-local static, so the floor belongs to the process and not to one map zone: it starts at
// 1 and keeps its value when the HUD object is destroyed and built again.
int& CurrentFloorValue() {
  static int floor = 1;
  return floor;
}

// The own-room purchase sends neither price nor floor. The club purchase uses BaseRequest instead,
// because it has to name the club.
struct PurchaseFloorRequest {};
LV_JSON_STRUCT(PurchaseFloorRequest, (), ())

std::string ZoneWithChannel(const HudLocation& location) {
  // For channel 3 this yields the localized zone name followed by " ch.3".
  return LocalizationSystem::GetText(location.zoneId) + lv::Format(" ch.{0}", location.channel);
}

}  // namespace

// ---- one floor button

void SelectFloorButton::Init(std::function<void(int)> setFloorWarp, std::function<void()> setAddFloor) {
  // The click handlers read these members when clicked, so Init may run before or after the button
  // gets its role. Until it has run, a click does nothing.
  setFloorWarp_ = std::move(setFloorWarp);
  setAddFloor_ = std::move(setAddFloor);
}

// Turns the button into a warp button for a 1-based floor. The same object may have been the buy
// button or hidden before, so visibility, icon, number and click action are each set again here.
void SelectFloorButton::SetFloorWarpButton(int floor) {
  SetShown(gameObject(), true);
  SetShown(iconImage.Get(), false);
  if (auto* text = valueText.Get()) {
    SetShown(text->gameObject(), true);
    text->SetText(std::to_string(floor));
  }
  floor_ = floor;
  isAddFloor_ = false;
  if (auto* b = button.Get()) {
    BindOnlyClick(b, [this, floor] {
      if (setFloorWarp_) setFloorWarp_(floor);
    });
  }
}

// Counterpart of SetFloorWarpButton: the icon replaces the number, and the click carries no floor
// because the purchase always concerns the next one.
void SelectFloorButton::SetAddFloorButton() {
  SetShown(gameObject(), true);
  SetShown(iconImage.Get(), true);
  if (auto* text = valueText.Get()) SetShown(text->gameObject(), false);
  floor_ = 0;
  isAddFloor_ = true;
  if (auto* b = button.Get()) {
    BindOnlyClick(b, [this] {
      if (setAddFloor_) setAddFloor_();
    });
  }
}

SelectFloorButton* SelectFloorButton::Build(lv::engine::Transform* parent) {
  lv::engine::ui::Button* b = setting_page::MakeButton("SelectFloorButton", parent);
  // The component sits on the button's own object, so showing or hiding gameObject() switches the
  // whole button, icon and number included.
  auto* floor = b->gameObject()->AddComponent<SelectFloorButton>();
  floor->button = b;
  floor->iconImage = setting_page::MakePage("Icon", b->transform());
  floor->valueText = setting_page::MakeText("Value", b->transform());
  return floor;
}

// ---- the map zone

UiMaingameMapZone::UiMaingameMapZone() = default;
// Ends the lifetime that AliveToken refers to, so a purchase still waiting for its answer sees the
// token turn false and leaves this object alone.
UiMaingameMapZone::~UiMaingameMapZone() { EndLifetime(); }

int UiMaingameMapZone::CurrentFloor() { return CurrentFloorValue(); }
void UiMaingameMapZone::SetCurrentFloor(int floor) { CurrentFloorValue() = floor; }

// Call once, after Build. Listeners are added and not replaced, so a second call would make one
// click toggle the floor list twice and leave it as it was.
void UiMaingameMapZone::Initialize() {
  for (const auto& floor : floorButtons) {
    if (!floor) continue;
    floor->Init([this](int target) { WarpToTargetFloor(target); }, [this] { OnClickAddFloor(); });
  }
  if (auto* toggle = toggleFloorButton.Get()) toggle->onClick.AddListener([this] { ToggleFloorButtonGroup(); });
  ResetFloorButtonGroup();
}

// The group's active state is the sole record of open or closed. The arrow is derived from the
// state before the click: a closed group opens and the arrow flips to y scale -1, an open one
// closes and it returns to 1.
void UiMaingameMapZone::ToggleFloorButtonGroup() {
  GameObject* group = floorSelectGroup.Get();
  if (group == nullptr) return;
  const bool showing = group->activeSelf();
  group->SetActive(!showing);
  if (GameObject* arrow = toggleFloorArrow.Get()) arrow->transform()->SetLocalScale({1, showing ? 1.0f : -1.0f, 1});
}

// Forces the closed state whatever it was before. Arrow and group must change together, since the
// toggle reads just the group.
void UiMaingameMapZone::ResetFloorButtonGroup() {
  if (GameObject* arrow = toggleFloorArrow.Get()) arrow->transform()->SetLocalScale({1, 1, 1});
  SetShown(floorSelectGroup.Get(), false);
}

void UiMaingameMapZone::UpdateMapZoneUiMaingame(const HudLocation& location) {
  // The flag is used up by one refresh. After a warp to floor 3 the next refresh keeps 3; a later
  // one without a warp finds the flag cleared and goes back to floor 1.
  if (isWarpFloor_) {
    isWarpFloor_ = false;
  } else {
    SetCurrentFloor(1);
  }
  location_ = location;
  // The count from the location replaces the local one, including a floor added locally after a
  // purchase. It has to be set before SetRoomFloorUi below, which adds to it.
  ownerRoomPurchasedFloor_ = location.floorCount;
  switch (location.segmentType) {
    case SegmentType::MaritalHouse:
      roomSet_ = 0;
      SetShown(mapZoneUiObject.Get(), true);
      SetShown(roomFloorUiObject.Get(), false);
      // The marital house has a fixed title key, whereas a system area takes its title from the
      // location's mapId.
      if (auto* map = mapText.Get()) map->SetKey("couple_house");
      if (auto* zone = zoneText.Get()) zone->SetText(ZoneWithChannel(location));
      break;
    case SegmentType::MyRoom:
    case SegmentType::MyClub:
      SetShown(roomFloorUiObject.Get(), true);
      // Zero floors are added: the count was just taken from the location, and the call serves to
      // redraw header and buttons.
      SetRoomFloorUi(0);
      break;
    case SegmentType::System:
      SetShown(mapZoneUiObject.Get(), true);
      SetShown(roomFloorUiObject.Get(), false);
      if (auto* map = mapText.Get()) map->SetKey(location.mapId);
      if (auto* zone = zoneText.Get()) zone->SetText(ZoneWithChannel(location));
      break;
  }
}

// The argument is a difference, not a total: 0 redraws and 1 records a bought floor. With two
// floors owned, passing 1 makes the count 3, and the third button changes from buying to warping
// to floor 3. Calls add up, so pass 1 once per purchase.
void UiMaingameMapZone::SetRoomFloorUi(int additionFloor) {
  ownerRoomPurchasedFloor_ += additionFloor;
  if (headerTextScroll) {
    headerTextScroll->ResetScroll();
    if (location_.segmentType == SegmentType::MyClub) {
      // A club name is literal text, so localization is switched off for it. The other branch must
      // switch it on again, because the same header object is reused from room to room.
      headerTextScroll->SetEnableLocalizeText(false);
      headerTextScroll->SetText(location_.visitingClubName);
      headerTextScroll->ScrollText();
    } else {
      headerTextScroll->SetEnableLocalizeText(true);
      // The owner sees the room's own localized title; a visitor sees the "ownroom" format filled
      // with the name of the player visited.
      if (location_.ownerId == PlayerData::UserId) {
        headerTextScroll->SetKey(location_.mapId, {});
      } else {
        headerTextScroll->SetFormat("ownroom", {}, {lv::FormatArg(location_.visitedPlayerName)});
        headerTextScroll->ScrollText();
      }
    }
  }
  if (auto* room = roomMapText.Get()) room->SetKey(location_.zoneId);
  SetButtons();
}

// Gives each button one of three roles by comparing its zero-based floor f with the count n. With
// n = 2 and roomSet_ 0, buttons 0 and 1 warp to floors 1 and 2, button 2 offers the purchase if
// permitted, and the rest are hidden. With n = 5 the five buttons are used up by warps, so no buy
// button appears whatever the limit.
void UiMaingameMapZone::SetButtons() {
  const int n = ownerRoomPurchasedFloor_;
  for (std::size_t i = 0; i < floorButtons.size(); ++i) {
    SelectFloorButton* floor = floorButtons[i].Get();
    if (floor == nullptr) continue;
    const int f = roomSet_ + static_cast<int>(i);
    if (f < n) {
      floor->SetFloorWarpButton(f + 1);
    } else if (f == n && CanPlayerPurchaseFloor(location_.segmentType == SegmentType::MyRoom)) {
      lv::engine::Debug::Log("Allow purchase");
      floor->SetAddFloorButton();
    } else {
      SetShown(floor->gameObject(), false);
    }
  }
}

// The limits count bought floors, and the first floor is not one of them, hence n - 1. With a
// limit of 3, a room of three floors may still grow (2 < 3) and one of four may not (3 < 3). Own
// rooms also require ownership, club rooms a role that manages the room.
bool UiMaingameMapZone::CanPlayerPurchaseFloor(bool isMyRoom) const {
  const int n = ownerRoomPurchasedFloor_;
  if (isMyRoom) return n - 1 < Config::PurchaseFloorLimit() && location_.ownerId == PlayerData::UserId;
  return n - 1 < Config::ClubPurchaseFloorLimit() && location_.OwnClubRoleManagesRoom();
}

void UiMaingameMapZone::WarpToTargetFloor(int floor) {
  // Floor and flag are set before the travel starts, so a refresh caused by it, even one during
  // the call, keeps the chosen floor.
  SetCurrentFloor(floor);
  isWarpFloor_ = true;
  if (floorTravel) floorTravel(location_, floor);
  ResetFloorButtonGroup();
}

void UiMaingameMapZone::OnClickAddFloor() {
  const bool isMyRoom = location_.segmentType == SegmentType::MyRoom;
  // The price is read once and captured by the confirmation, so the amount the player agreed to is
  // the amount the wallet is checked against.
  const int price = isMyRoom ? Config::PurchaseFloorCost() : Config::ClubPurchaseFloorCost();
  UIAlertPopupData popup;
  popup.title = LocalizationSystem::GetText("add_floor_title");
  popup.message = LocalizationSystem::GetTextFormat("add_floor_dis", price, LocalizationSystem::GetText("currency02"),
                                                    LocalizationSystem::GetText(isMyRoom ? "main_room" : "menu_club"));
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.cancel = LocalizationSystem::GetText("cancel");
  popup.OnConfirm = [this, price, isMyRoom] { OnConfirmPurchaseFloor(price, isMyRoom).Forget(); };
  NavigatorState::ShowAlertPopup(std::move(popup));
}

lv::engine::Task<void> UiMaingameMapZone::OnConfirmPurchaseFloor(int price, bool isMyRoom) {
  // The token is taken while the object certainly exists and is passed by value. The coroutine
  // holds its own token and can test it after a wait without touching the object.
  return PurchaseFloor(this, AliveToken(), price, isMyRoom);
}

lv::engine::Task<void> UiMaingameMapZone::PurchaseFloor(UiMaingameMapZone* self, lv::core::LifetimeToken alive,
                                                        int price, bool isMyRoom) {
  // Run from the confirmation's button: the confirmation hides once the button's action returns,
  // and would take a refusal shown before then with it. The request starts in the next frame.
  co_await lv::engine::NextFrame();
  // There is no suspension between this check and the last read of self->location_ below, so one
  // check covers them. After the request's co_await, self may be used only behind a new check.
  if (!alive) co_return;
  WalletData cost;
  cost[CurrencyType::currency02] = price;
  // A wallet that cannot pay ends the purchase before the overlay is up, so there is nothing to
  // hide on this path.
  if (!PlayerHub::Wallet().IsEnoughWallet(cost, true)) co_return;
  // From here the refusal path and the success path each hide the overlay themselves. A new early
  // return must do so too, or the screen stays covered.
  NavigatorState::ShowAlphaOverlay();
  RpcOutcome<CommonResponse> answer;
  std::exception_ptr error;
  try {
    if (isMyRoom) {
      answer = co_await NetworkService::_SendRpcAsyncCommon<CommonResponse>(eNetworkApi::RpcPurchaseFloor,
                                                                             PurchaseFloorRequest{}, true);
    } else {
      BaseRequest request{self->location_.visitingClubId};
      // The visited club's id is the fallback; a non-empty ClubUid from PlayerData takes its
      // place. The pointer-like club is tested first because there may be no club info.
      if (const auto& club = PlayerData::ClubInfo(); club && !club->ClubUid.empty()) request.groupId = club->ClubUid;
      answer = co_await NetworkService::_SendRpcAsyncCommon<CommonResponse>(eNetworkApi::RpcClubPurchaseFloor,
                                                                             std::move(request), true);
    }
  } catch (...) {
    // The exception is just stored, so a request that threw and one that was refused share the
    // cleanup below. In the thrown case answer still holds its default value, which is why error
    // is tested first.
    error = std::current_exception();
  }
  if (error || !answer.success) {
    if (error) lv::engine::Debug::LogError("[UiMaingameMapZone] The floor request failed");
    // The road shows its own popup for an unknown failure; a refusal gets the same one here.
    if (error || answer.error != ResponseErrorType::Unknown) PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    NavigatorState::HideAlphaOverlay();
    co_return;
  }
  using Events = FirebaseAnalyticsManager::EventType;
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::Name(isMyRoom ? Events::PurchasFloor : Events::PurchasFloorClub));
  NavigatorState::ShowNotification(LocalizationSystem::GetText("noti_unlocked_floor"), true, true);
  if (answer.result.RewardSetData) RewardSetDisplay::ShowRewardFromData(*answer.result.RewardSetData);
  // The player's data is updated even if the HUD is gone, as it does not live in this object. The
  // player info is moved out of the answer here and must not be read afterwards.
  PlayerData::UpdatePlayerInfoData(std::move(answer.result.PlayerInfo), answer.result.RewardSetData);
  // Counts the new floor locally, so the buttons change without waiting for another segment load.
  if (alive) self->SetRoomFloorUi(1);
  NavigatorState::HideAlphaOverlay();
}

// Returns an empty string before Build has made the header or when it has no text target.
std::string UiMaingameMapZone::HeaderText() const {
  const ITextTarget* text = headerTextScroll ? headerTextScroll->TextUI() : nullptr;
  return text ? text->GetText() : std::string();
}

void UiMaingameMapZone::Build(lv::engine::Transform* parent) {
  GameObject* root = setting_page::MakePage("MapZone", parent);
  GameObject* area = setting_page::MakePage("MapZoneUi", root->transform());
  mapZoneUiObject = area;
  mapText = setting_page::MakeLocalizedText("Map", area->transform());
  zoneText = setting_page::MakeText("Zone", area->transform());
  GameObject* room = setting_page::MakePage("RoomFloorUi", root->transform());
  roomFloorUiObject = room;
  roomMapText = setting_page::MakeLocalizedText("RoomMap", room->transform());
  headerTextScroll = std::make_unique<LocalizeTextScroll>();
  headerTextScroll->localizedTextUI = setting_page::MakeLocalizedText("Header", room->transform());
  toggleFloorButton = setting_page::MakeButton("ToggleFloor", room->transform());
  toggleFloorArrow = setting_page::MakePage("Arrow", toggleFloorButton->transform());
  GameObject* group = setting_page::MakePage("FloorSelectGroup", room->transform());
  floorSelectGroup = group;
  // The order of creation matters: SetButtons derives the floor from the index. Buttons are
  // appended, so Build is meant to run once.
  for (int i = 0; i < kFloorButtonCount; ++i) floorButtons.emplace_back(SelectFloorButton::Build(group->transform()));
  // The room part stays hidden until a refresh reports an own room or a club room.
  room->SetActive(false);
}

// ---- the room-editor button

namespace {

// The record of who edits the shared room of that kind: the club's, else the marital house's.
RoomEditorInfo& SharedRoomEditor(SegmentType type) {
  // Every type but MyClub falls through to the marital record, so callers test the segment type
  // first. The result is a reference into the manager: what SetLocalSharedRoomEditor writes is
  // what IsOtherEditing later reads.
  if (type == SegmentType::MyClub) return ClubManager::Instance().EditorInfo();
  return MaritalHouseManager::Instance().EditorInfo();
}

}  // namespace

void RoomEditorUiButton::Initialize() {
  // A callback set beforehand is kept. OpenRoomEditor reads it at the click, so it can also be
  // replaced later.
  if (!startEditMode) startEditMode = &RoomEditorUiButton::StartLevelEditMode;
  if (auto* b = roomEditorButton.Get()) b->onClick.AddListener([this] { OpenRoomEditor(); });
}

void RoomEditorUiButton::StartLevelEditMode() {
  if (LevelController* level = LevelController::Current()) level->RoomManager.StartEditMode();
}

// The count includes the local player, so 1 means alone; a count of 0 is treated the same way.
bool RoomEditorUiButton::IsAlone() { return Match::JoinedMatch::PlayerCount <= 1; }

// Not a silent query: a true result has already shown its popup, so use it in answer to a click
// and not while refreshing.
bool RoomEditorUiButton::IsOtherEditing() const {
  if (location_.segmentType == SegmentType::MaritalHouse && SharedRoomEditor(SegmentType::MaritalHouse).IsEditing()) {
    PopupManager::ShowMessagePopup(PopupMessageType::MaritalEditing);
    return true;
  }
  if (location_.segmentType == SegmentType::MyClub && SharedRoomEditor(SegmentType::MyClub).IsEditing()) {
    PopupManager::ShowMessagePopup(PopupMessageType::ClubEditing);
    return true;
  }
  return false;
}

void RoomEditorUiButton::SetLocalSharedRoomEditor() const {
  if (location_.segmentType == SegmentType::MaritalHouse || location_.segmentType == SegmentType::MyClub) {
    SharedRoomEditor(location_.segmentType).SetInfo(true, PlayerData::UserId);
  }
}

void RoomEditorUiButton::SendEditRoom() const {
  if (location_.segmentType == SegmentType::MaritalHouse) {
    MaritalHouseManager::SendEditingMaritalHouse();
  } else if (location_.segmentType == SegmentType::MyClub) {
    ClubManager::SendEditingClub();
  } else {
    // Other segments leave before the overlay is shown, since no claim was sent whose return could
    // end it.
    return;
  }
  NavigatorState::ShowAlphaOverlay();
}

bool RoomEditorUiButton::IsShown() const {
  const auto* b = roomEditorButton.Get();
  return b != nullptr && b->gameObject()->activeSelf();
}

void RoomEditorUiButton::EnableRoomEditingButton(const HudLocation& location) {
  // Must come first: CheckPermission judges the stored location, not the argument, and would
  // otherwise answer for the previous segment.
  location_ = location;
  const bool gameMaster = PlayerData::IsGameMaster();
  bool shown = false;
  std::string label;
  switch (location.segmentType) {
    case SegmentType::MyRoom: {
      const bool owner = location.ownerId == PlayerData::UserId;
      // Visibility and label are decided apart. A game master in someone else's room gets the
      // button, but label stays empty and the text keeps its previous key.
      shown = gameMaster || owner;
      if (owner) label = "main_build";
      break;
    }
    case SegmentType::MyClub: {
      const bool permitted = CheckPermission(false);
      shown = gameMaster || permitted;
      if (permitted) label = "main_build_club";
      break;
    }
    case SegmentType::MaritalHouse:
      // Unlike the other cases, being a game master does not by itself show the button in a
      // marital house.
      shown = CheckPermission(false);
      if (shown) label = "main_build_marital";
      break;
    case SegmentType::System:
      shown = gameMaster;
      break;
  }
  if (auto* b = roomEditorButton.Get()) SetShown(b->gameObject(), shown);
  if (auto* text = roomEditorLocalizedText.Get(); text != nullptr && !label.empty()) text->SetKey(label);
}

bool RoomEditorUiButton::CheckPermission(bool isShowPopup) const {
  bool permitted = false;
  std::string failing;
  switch (location_.segmentType) {
    case SegmentType::MaritalHouse:
      permitted = location_.isOwnMaritalHouse;
      failing = "marital_permission_build";
      break;
    case SegmentType::MyClub:
      permitted = location_.OwnClubRoleManagesRoom();
      failing = "club_permission_build";
      break;
    default:
      // Own rooms and system areas have no shared permission: the answer is false, without a popup
      // even when one was asked for.
      return false;
  }
  if (!permitted && isShowPopup) NavigatorState::ShowMessagePopup(LocalizationSystem::GetText(failing));
  return permitted;
}

// The checks run from permission to occupancy and stop at the first failure, so the player gets
// one popup at most. Being alone allows opening at once because nobody else in the match has to be
// told.
bool RoomEditorUiButton::CanOpenSharedroomEditor() {
  if (PlayerData::IsGameMaster()) return true;
  if (!CheckPermission(true)) return false;
  if (IsOtherEditing()) return false;
  if (IsAlone()) {
    SetLocalSharedRoomEditor();
    return true;
  }
  SendEditRoom();
  return false;
}

void RoomEditorUiButton::OpenRoomEditor() {
  // The order of the test matters. CheckPermission answers false for MyRoom, so an owner who is no
  // game master would be turned away if the shared-room check ran first.
  if (location_.segmentType == SegmentType::MyRoom || CanOpenSharedroomEditor()) {
    if (startEditMode) startEditMode();
  }
}

void RoomEditorUiButton::Build(lv::engine::Transform* parent) {
  roomEditorButton = setting_page::MakeButton("RoomEditor", parent);
  roomEditorLocalizedText = setting_page::MakeLocalizedText("Label", roomEditorButton->transform());
  // Hidden until EnableRoomEditingButton has judged a location.
  roomEditorButton->gameObject()->SetActive(false);
}

}  // namespace Lumaville
