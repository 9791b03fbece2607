/*
 * Builds the town's HUD as a tree of objects, places its parts from one table of paths, and then
 * switches them as the game goes on. Create makes the tree with its canvas off and records it as
 * the current HUD, InitializeModule attaches the handlers, and OpenUiMainGame turns the canvas on.
 * Afterwards game messages, the menu, the chat and the full-screen games show and hide the same
 * few panels, so what is on screen is the sum of their last calls. Wallet, player and match events
 * refresh the contents, and OnDestroy drops those subscriptions.
 */
#include "app/hud/ui_main_game.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/hud/chat_ui_main_game.hpp"
#include "app/hud/hud_tutorial_maps.hpp"
#include "world/match/match_player_manager.hpp"
#include "games/arcade/arcade_launcher_panel.hpp"
#include "games/party/external_game_root.hpp"
#include "app/hud/handle_navigator_button.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "app/hud/hud_widgets.hpp"
#include "app/hud/side_button_ui.hpp"
#include "ui/widgets/ui_confirmation_controller.hpp"
#include "app/hud/ui_level_and_exp.hpp"
#include "app/hud/ui_main_game_skill_dropdown.hpp"
#include "app/hud/ui_maingame_map_zone.hpp"
#include "app/hud/ui_maingame_megaphone.hpp"
#include "app/hud/working_button.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/screen_fit.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "engine/ui/layout.hpp"
#include "core/restart_event.hpp"
#include "data/sfx_data.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/screen.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui_animation.hpp"
#include "net/realtime/network_service.hpp"
#include "player/game_data.hpp"
#include "quest/quest_manager.hpp"
#include "quest/ui/quest_float_panel.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "social/chat/chat_panel.hpp"
#include "store/premium/first_step_store.hpp"
#include "social/chat/chat_placement.hpp"
#include "social/club/club_manager.hpp"
#include "social/community/confirmation_notification_manager.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/profile/user_profile_navigator.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"
#include "ui/widgets/button_binding.hpp"
#include "work/effect_manager.hpp"
#include "world/areas/area_data.hpp"
#include "world/input/character_control_panel.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/segment.hpp"
#include "world/travel_controller.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

using hud::SetShown;

using lv::engine::GameObject;
using lv::engine::Ref;

namespace {

// Where a part of the HUD sits: anchored at a point of its parent with its pivot there (or stretched
// from anchor to anchorMax), offset and sized in canvas units, and its font size where it is a text.
struct Placement {
  // Looked up from the HUD's root, with the name of each ancestor separated by slashes. It has to
  // match the names the builders give their objects.
  const char* path;
  lv::engine::Vector2 anchor;
  lv::engine::Vector2 offset;
  // The plain size for a part at one point. For a stretched part it is added to the stretch, so
  // {0, 0} fills the parent and a negative size leaves a border.
  lv::engine::Vector2 size;
  // Zero leaves the font size alone, which is what the entries that are no text rely on.
  float fontSize = 0;
  // When set, the part spans from anchor to this point and is placed by its centre. MenuPanel goes
  // from the bottom right to the top right: 480 wide with its centre at -240, it covers the last
  // 480 units before the right edge over the full height.
  std::optional<lv::engine::Vector2> anchorMax = std::nullopt;
};

// Anchors are fractions of the parent, x from the left and y from the bottom. Parts hung from the
// top therefore have negative y offsets, and those hung from the right negative x offsets.
constexpr lv::engine::Vector2 kTopLeft{0, 1};
constexpr lv::engine::Vector2 kTop{0.5f, 1};
constexpr lv::engine::Vector2 kTopRight{1, 1};
constexpr lv::engine::Vector2 kBottomLeft{0, 0};
constexpr lv::engine::Vector2 kBottom{0.5f, 0};
constexpr lv::engine::Vector2 kBottomRight{1, 0};
constexpr lv::engine::Vector2 kFullMax{1, 1};
// The distance of the outer panels from the edges of the safe area, in canvas units.
constexpr float kMargin = 24;
constexpr float kButton = 100;
// With kButton this gives the step from one button to the next, 100 + 16 = 116: in the top right
// row OpenMenu is at 0, RoomEditor at -116 and WorkingButton at -232.
constexpr float kGap = 16;

// The HUD's layout on its 1920 x 1080 canvas: the player's card at the top left, the place in the
// middle of the top, the menu and side buttons at the top right, the megaphone at the bottom and
// the quests down the left. Full-screen parts (the safe area, the covers, the menu holder) stretch over their parent.
const Placement kHudLayout[] = {
    {"SafeArea", kBottomLeft, {0, 0}, {0, 0}, 0, kFullMax},
    {"FadeBlack", kBottomLeft, {0, 0}, {0, 0}, 0, kFullMax},
    {"SafeArea/TopLeftPanel", kTopLeft, {kMargin, -kMargin}, {640, 260}},
    {"SafeArea/TopLeftPanel/CharacterInfo", kBottomLeft, {0, 0}, {0, 0}, 0, kFullMax},
    {"SafeArea/TopLeftPanel/CharacterInfo/Profile", kTopLeft, {0, 0}, {140, 140}},
    {"SafeArea/TopLeftPanel/CharacterInfo/Username", kTopLeft, {160, 0}, {460, 48}, 34},
    {"SafeArea/TopLeftPanel/CharacterInfo/LevelAndExp", kTopLeft, {160, -52}, {460, 40}},
    // "Level", the number on its band's badge, and the bar on its track.
    {"SafeArea/TopLeftPanel/CharacterInfo/LevelAndExp/Caption", kTopLeft, {0, 0}, {84, 40}, 22},
    {"SafeArea/TopLeftPanel/CharacterInfo/LevelAndExp/LevelBg", kTopLeft, {88, 0}, {64, 40}},
    {"SafeArea/TopLeftPanel/CharacterInfo/LevelAndExp/Level", kTopLeft, {88, 0}, {64, 40}, 28},
    {"SafeArea/TopLeftPanel/CharacterInfo/LevelAndExp/ExpTrack", kTopLeft, {164, -12}, {296, 16}},
    {"SafeArea/TopLeftPanel/CharacterInfo/LevelAndExp/Exp", kTopLeft, {164, -12}, {296, 16}},
    {"SafeArea/TopLeftPanel/CharacterInfo/MintIcon", kTopLeft, {160, -100}, {40, 40}},
    {"SafeArea/TopLeftPanel/CharacterInfo/Mint", kTopLeft, {208, -100}, {172, 40}, 28},
    {"SafeArea/TopLeftPanel/CharacterInfo/MoonIcon", kTopLeft, {400, -100}, {40, 40}},
    {"SafeArea/TopLeftPanel/CharacterInfo/Moon", kTopLeft, {448, -100}, {172, 40}, 28},
    {"SafeArea/TopLeftPanel/SkillDropdown", kTopLeft, {0, -160}, {640, 90}},
    // The skills in effect under the wallet: the first one's name on a dark band.
    {"SafeArea/TopLeftPanel/SkillDropdown/BuffDropDown", kTopLeft, {160, 0}, {460, 44}},
    {"SafeArea/TopLeftPanel/SkillDropdown/BuffDropDown/Caption", kTopLeft, {14, 0}, {432, 44}, 24},
    {"SafeArea/TopPanel", kTop, {0, -kMargin}, {560, 110}},
    {"SafeArea/TopPanel/MapZone", kBottomLeft, {0, 0}, {0, 0}, 0, kFullMax},
    {"SafeArea/TopPanel/MapZone/MapZoneUi", kBottomLeft, {0, 0}, {0, 0}, 0, kFullMax},
    {"SafeArea/TopPanel/MapZone/MapZoneUi/Map", kTop, {0, 0}, {560, 50}, 32},
    {"SafeArea/TopPanel/MapZone/MapZoneUi/Zone", kTop, {0, -56}, {560, 40}, 26},
    {"SafeArea/TopPanel/MapZone/RoomFloorUi", kBottomLeft, {0, 0}, {0, 0}, 0, kFullMax},
    {"SafeArea/TopPanel/MapZone/RoomFloorUi/RoomMap", kTop, {0, 0}, {560, 50}, 32},
    {"SafeArea/TopPanel/MapZone/RoomFloorUi/Header", kTop, {0, -56}, {440, 40}, 26},
    {"SafeArea/TopPanel/MapZone/RoomFloorUi/ToggleFloor", kTopRight, {0, -52}, {48, 48}},
    {"SafeArea/TopPanel/MapZone/RoomFloorUi/FloorSelectGroup", kTop, {0, -110}, {560, 300}},
    {"SafeArea/TopRightPanel", kTopRight, {-kMargin, -kMargin}, {600, 720}},
    {"SafeArea/TopRightPanel/OpenMenu", kTopRight, {0, 0}, {kButton, kButton}},
    {"SafeArea/TopRightPanel/RoomEditor", kTopRight, {-(kButton + kGap), 0}, {kButton, kButton}},
    {"SafeArea/TopRightPanel/RoomEditor/Label", kBottom, {0, -34}, {180, 30}, 22},
    {"SafeArea/TopRightPanel/WorkingButton", kTopRight, {-2 * (kButton + kGap), 0}, {kButton, kButton}},
    {"SafeArea/TopRightPanel/WorkingButton/Button", kBottomLeft, {0, 0}, {0, 0}, 0, kFullMax},
    {"SafeArea/TopRightPanel/SideButtons", kTopRight, {0, -(kButton + 2 * kGap)}, {kButton, 580}},
    {"SafeArea/TopRightPanel/CheatDate", kTopRight, {-(kButton + kGap), -(kButton + 2 * kGap)}, {380, 36}, 22},
    // The bottom panel spans the safe area: the megaphone at the bottom, right of the middle; the
    // quest tracker down the left edge between the player's card and the joystick.
    {"SafeArea/BottomPanel", kBottomLeft, {0, 0}, {0, 0}, 0, kFullMax},
    {"SafeArea/BottomPanel/QuestFloatPanel", kTopLeft, {kMargin, -300}, {480, 420}},
    {"SafeArea/BottomPanel/Megaphone", kBottom, {150, kMargin}, {600, 100}},
    {"SafeArea/BottomPanel/Megaphone/InputRow", kBottomLeft, {0, 0}, {380, 100}},
    {"SafeArea/BottomPanel/Megaphone/Send", kBottomRight, {-(kButton + kGap), 0}, {kButton, kButton}},
    {"SafeArea/BottomPanel/Megaphone/Show", kBottomRight, {0, 0}, {kButton, kButton}},
    {"SafeArea/BottomPanel/Megaphone/Hide", kBottomRight, {0, 0}, {kButton, kButton}},
    {"SafeArea/CharacterControlPanel", kBottomLeft, {kMargin, kMargin}, {260, 260}},
    {"SafeArea/CharacterSelect", kBottomLeft, {0, 0}, {0, 0}, 0, kFullMax},
    {"SafeArea/MenuHolder", kBottomLeft, {0, 0}, {0, 0}, 0, kFullMax},
    {"SafeArea/MenuHolder/MenuPanel", kBottomRight, {-240, 0}, {480, 0}, 0, kFullMax},
    {"SafeArea/MenuHolder/MenuPanel/FeatureButtons", kBottomLeft, {0, 0}, {-2 * kGap, -2 * kGap}, 0, kFullMax},
    {"SafeArea/CloseMenu", kBottomLeft, {0, 0}, {0, 0}, 0, kFullMax},
    {"SafeArea/UIConfirmationController", kBottom, {0, 170}, {800, 100}},
    {"SafeArea/GroupOverlay", kBottomLeft, {0, 0}, {0, 0}, 0, kFullMax},
};

// The children of a column, each a button's size, one under the other from the top. The side
// column closes up over the buttons the place hides (a side button shows only where its feature
// is), so that the shown ones stay on the screen.
constexpr const char* kHudColumns[] = {"SafeArea/TopRightPanel/SideButtons", "SafeArea/MenuHolder/MenuPanel/FeatureButtons"};
// Also listed in kHudColumns, because that pass gives the buttons their size; the layout group
// added afterwards only arranges them.
constexpr const char* kHudClosingColumn = "SafeArea/TopRightPanel/SideButtons";

// Shared by the table and the columns. It reads the geometry only, neither the path nor the font
// size.
void Place(lv::engine::RectTransform* rect, const Placement& where) {
  rect->SetAnchorMin(where.anchor);
  // Without an anchorMax both anchors meet in one point, and the size delta below is then simply
  // the part's size.
  rect->SetAnchorMax(where.anchorMax.value_or(where.anchor));
  // A stretched part is placed by its centre (its size is what it differs from the stretch by); a
  // part at one point by that point.
  rect->SetPivot(where.anchorMax ? lv::engine::Vector2{0.5f, 0.5f} : where.anchor);
  rect->SetAnchoredPosition(where.offset);
  // For FeatureButtons, stretched over the 480 wide menu with a delta of -32, this gives 448,
  // which leaves 16 units free on either side.
  rect->SetSizeDelta(where.size);
}

// Runs near the end of Create, once the builders have made their parts, since it finds them by
// path; a part added later is not placed here. The table comes first, then the children of the
// columns, then the group that closes up the side column.
void LayOutHud(lv::engine::Transform* root) {
  for (const Placement& where : kHudLayout) {
    lv::engine::Transform* part = root->Find(where.path);
    auto* rect = part ? dynamic_cast<lv::engine::RectTransform*>(part) : nullptr;
    // A path that finds nothing, or a part without a rect transform, is passed over with no
    // message, so after renaming an object its path in the table has to follow.
    if (rect == nullptr) continue;
    Place(rect, where);
    if (where.fontSize > 0) {
      if (auto* text = part->gameObject()->GetComponent<lv::engine::ui::Text>()) text->SetFontSize(where.fontSize);
    }
  }
  for (const char* path : kHudColumns) {
    lv::engine::Transform* column = root->Find(path);
    if (column == nullptr) continue;
    // Children take their places in sibling order, which is the order Create builds them in: the
    // first at 0, the second at -116, the third at -232.
    float y = 0;
    for (lv::engine::Transform* child : column->children()) {
      auto* rect = dynamic_cast<lv::engine::RectTransform*>(child);
      // Skipped before y moves on, so such a child leaves no gap in the column.
      if (rect == nullptr) continue;
      // Place does not look at the path, so a column's child needs none.
      Place(rect, {"", kTop, {0, y}, {kButton, kButton}});
      y -= kButton + kGap;
    }
  }
  if (lv::engine::Transform* column = root->Find(kHudClosingColumn)) {
    // The group takes over the positions set above. Its spacing equals the gap of that pass, so
    // with all the buttons shown the steps are the same 116 units.
    auto* group = column->gameObject()->AddComponent<lv::engine::ui::VerticalLayoutGroup>();
    group->SetChildAlignment(lv::engine::ui::TextAnchor::UpperCenter);
    group->SetSpacing(kGap);
    // Width and height stay with the children, which keep the 100 by 100 given above.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    // Without forced expansion the shown buttons stay packed at the top instead of spreading over
    // the column's height of 580.
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
  }
}

// The chat's slot of the main game (the compact chat and the chat panel, each a group the
// migration moves) and the empty slots of the full-screen games.
void BuildChat(UiMainGame& hud, lv::engine::Transform* area) {
  // The component sits on the safe area, and the HUD keeps a reference to it: through that
  // reference the later calls move the chat between slots or switch the main slot.
  auto* info = area->gameObject()->AddComponent<ChatMigrationInfo>();
  hud.chatMigrationInfo = info;
  GameObject* mainSlot = setting_page::MakePage("ChatSlotMainGame", area);
  // The main game's slot covers the HUD: the compact chat keeps to its corner of it.
  auto* slotRect = mainSlot->GetComponent<lv::engine::RectTransform>();
  // The slot has no entry in kHudLayout, so it is stretched over the safe area here.
  slotRect->SetAnchorMin({0, 0});
  slotRect->SetAnchorMax({1, 1});
  slotRect->SetSizeDelta({0, 0});
  // The main game's slot goes in first. The targets below are pushed in the order of this list, so
  // a slot has the same index here and in each migrator's targetInfos.
  info->slots.emplace_back(mainSlot);
  for (const char* name : {"ChatSlotExternalGame", "ChatSlotExternalMain"}) {
    info->slots.emplace_back(setting_page::MakePage(name, area));
  }
  // Both chat parts are built into the main slot before the lookups below, which find their groups
  // by name among its children.
  hud.uiMainGameSmallChat->Build(mainSlot->transform());
  hud.chatUiMainGame->Build(mainSlot->transform());
  hud.uiMainGameSmallChat->ConnectChatModule();
  struct Group {
    // A reference, so that the loop fills the migrators inside the ChatMigrationInfo component
    // although the Group itself is a temporary.
    UISlotMigrator& migrator;
    lv::engine::Transform* group;
  };
  lv::engine::Transform* small = mainSlot->transform()->Find("SmallChat");
  lv::engine::Transform* panel = mainSlot->transform()->Find("ChatUiMainGame");
  for (const Group& each : {Group{info->SmallChatMigrator, small}, Group{info->ChatPanelMigrator, panel}}) {
    // A group that was not found leaves its migrator with a null transform and canvas, but the
    // migrator still gets one target for each slot.
    auto* rect = each.group ? dynamic_cast<lv::engine::RectTransform*>(each.group) : nullptr;
    each.migrator.groupTransform = rect;
    each.migrator.canvas = each.group ? each.group->gameObject()->GetComponent<lv::engine::ui::Canvas>() : nullptr;
    // Three slots give three targets per group. Each carries the sibling index the group has now
    // in the main slot, or 0 without a rect, so the order of the two groups is the same wherever
    // they are moved.
    for (const Ref<GameObject>& slot : info->slots) {
      MigrationTargetInfo target;
      target.parent = slot ? slot->GetComponent<lv::engine::RectTransform>() : nullptr;
      target.siblingIndex = rect ? rect->GetSiblingIndex() : 0;
      each.migrator.targetInfos.push_back(target);
    }
  }
}

// A local static is made on first use, so nothing depends on the order in which globals are set
// up. Create fills it and OnDestroy empties it.
Ref<UiMainGame>& CurrentHud() {
  static Ref<UiMainGame> hud;
  return hud;
}

// Tests the whole hierarchy but switches only the object itself: under a hidden parent the object
// is turned on and still not seen until the parent is.
void ShowIfHidden(GameObject* object) {
  if (object != nullptr && !object->activeInHierarchy()) object->SetActive(true);
}

// Silent when there is no sound manager.
void PlayTabSlide() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShotSFX(SfxData::GetSfxName(SfxEnum::tabSlide));
}

}  // namespace

// ---- character info

UiMaingameCharacterInfo::UiMaingameCharacterInfo() : uILevelAndExp(std::make_unique<UILevelAndExp>()) {}
// Defined here because the unique_ptr needs the complete UILevelAndExp to delete it.
UiMaingameCharacterInfo::~UiMaingameCharacterInfo() = default;

// Runs from InitializeModule and again from UpdateCharacterInfo. It can be repeated, since the
// texts are simply overwritten and the level part subscribes to its updates on its first call
// only.
void UiMaingameCharacterInfo::SetInfo() {
  if (auto* name = usernameText.Get()) {
    // Before the account is read, the name the player record gave.
    std::string shown = overrideNameInfo;
    // The override wins, then the account's display name, and PlayerData::Name serves while there
    // is no account. The handler of player updates in InitializeModule makes the same choice, so
    // the two have to change together.
    if (shown.empty()) shown = NetworkService::HasMainPlayerAccount() ? NetworkService::GetMainPlayerDisplayName() : PlayerData::Name;
    name->SetText(std::move(shown));
  }
  UpdateWallet();
  uILevelAndExp->Initialize();
  if (auto* profile = openUserProfilePanelButton.Get()) {
    // The handler holds a plain this, so the button must not be tapped after this object is gone.
    // Both belong to the same HUD, which owns this object.
    BindOnlyClick(profile, [this] { OpenOwnUserProfilePanel(); });
  }
}

// Reads both amounts afresh from the wallet, which also formats them. It runs with SetInfo and
// after each wallet update.
void UiMaingameCharacterInfo::UpdateWallet() {
  const Wallet& wallet = PlayerHub::Wallet();
  if (auto* mint = mintCurrencyText.Get()) mint->SetText(wallet.MintText());
  if (auto* moon = moonCurrencyText.Get()) moon->SetText(wallet.MoonText());
}

// Opens with the data of the player record; a name override shown on the card is not passed on.
void UiMaingameCharacterInfo::OpenOwnUserProfilePanel() {
  UserProfileNavigator::ShowUserProfilePopup(PlayerData::UserId, PlayerData::Name, PlayerData::Metadata, nullptr, false);
}

// Makes the parts only. Their places come from LayOutHud, which knows them by the names given
// here, and their texts and the profile's handler from SetInfo.
void UiMaingameCharacterInfo::Build(lv::engine::Transform* parent) {
  GameObject* root = setting_page::MakePage("CharacterInfo", parent);
  usernameText = setting_page::MakeText("Username", root->transform());
  // Each amount beside its currency's icon.
  for (const auto& [name, currency] : {std::pair{"MintIcon", "currency01"}, std::pair{"MoonIcon", "currency02"}}) {
    GameObject* icon = GameObject::Create(name, root->transform());
    // Needed for the layout: LayOutHud passes over a part that has no rect transform.
    icon->AddComponent<lv::engine::RectTransform>();
    auto* image = icon->AddComponent<lv::engine::ui::Image>();
    // The icon is decoration and takes no pointer, so a tap on it reaches what lies beneath.
    image->SetRaycastTarget(false);
    image->SetSprite(PopupParts::CurrencyIconName(currency));
  }
  mintCurrencyText = setting_page::MakeText("Mint", root->transform());
  moonCurrencyText = setting_page::MakeText("Moon", root->transform());
  openUserProfilePanelButton = setting_page::MakeButton("Profile", root->transform());
  uILevelAndExp->Build(root->transform());
}

// ---- the HUD

UiMainGame::UiMainGame()
    : characterInfo(std::make_unique<UiMaingameCharacterInfo>()),
      roomEditorUiButton(std::make_unique<RoomEditorUiButton>()),
      uiMainGameSkillDropdown(std::make_unique<UiMainGameSkillDropdown>()),
      uiMaingameMapZone(std::make_unique<UiMaingameMapZone>()),
      uiMaingameMegaphone(std::make_unique<UiMaingameMegaphone>()),
      uIConfirmationController(std::make_unique<UIConfirmationController>()),
      cheatUiButton(std::make_unique<CheatUiButton>()),
      sideButton(std::make_unique<SideButtonUI>()),
      handleNavigatorButton(std::make_unique<HandleNavigatorButton>()),
      chatUiMainGame(std::make_unique<ChatUiMainGame>()),
      uiMainGameSmallChat(std::make_unique<UiMainGameSmallChat>()) {}

// Here for the same reason as the character info's destructor: the parts held by unique_ptr must
// be complete types where they are deleted.
UiMainGame::~UiMainGame() = default;

// Null before the first Create and again after the current HUD is destroyed, so callers have to
// check.
UiMainGame* UiMainGame::Current() { return CurrentHud().Get(); }

// Fills in only the location and the travel to a floor. The other functions of World keep their
// defaults, which is why the HUD tests each one before calling it.
UiMainGame::World UiMainGame::WorldOfTravel() {
  World travel;
  travel.location = [] {
    HudLocation where;
    // Read at every call and never kept, so the answer is the place the player is in at that
    // moment.
    const std::string& zone = TravelController::CurrentZoneId();
    where.zoneId = zone;
    where.ownerId = TravelController::CurrentOwnerId();
    where.isOnsenMode = zone == kOnsenZoneId;
    const LevelController* level = LevelController::Current();
    const Segment* segment = level != nullptr ? level->CurrentSegment() : nullptr;
    // With no level or no segment yet the type counts as System. That matches neither the club nor
    // the marital house, and the zone's prefix alone then decides whether this is a room.
    const SegmentType type = segment != nullptr ? segment->Type() : SegmentType::System;
    if (type == SegmentType::MyClub) {
      // The visited club, and the player's role in the player's own club.
      const ClubManager& clubs = ClubManager::Instance();
      where.segmentType = SegmentType::MyClub;
      where.visitingClubId = clubs.VisitingClubId();
      where.visitingClubName = clubs.VisitingClubName();
      // Left unset for a player without a club, so that having no club differs from every role in
      // one.
      if (!clubs.MyClubId().empty()) where.ownClubMemberState = static_cast<std::int32_t>(clubs.MyMemberState());
      // The first test matters when both ids are empty: they would compare equal, and a player
      // outside any club would count as visiting their own.
      if (!where.visitingClubId.empty() && where.visitingClubId == clubs.MyClubId()) {
        where.visitingClubMemberState = where.ownClubMemberState;
      }
    } else if (type == SegmentType::MaritalHouse) {
      where.segmentType = SegmentType::MaritalHouse;
      where.isOwnMaritalHouse = MaritalHouseManager::CheckPermissionEditMyRoom(AreaData::CurrentAreaId);
    } else if (zone.starts_with(TravelController::kMyRoomZonePrefix)) {
      where.segmentType = SegmentType::MyRoom;
      where.mapId = std::string(TravelController::kMyRoomMapId);
      const auto& activity = PlayerData::Activities();
      // Only the player's own room with the activity loaded gets a count, and it is at least one:
      // a PurchasedFloor of 0 gives 1, and 3 gives 3. In another player's room the default stays.
      if (where.ownerId == PlayerData::UserId && activity) where.floorCount = std::max(1, activity->PurchasedFloor);
    }
    // In any other place the segment type keeps its default, and only the zone, the owner and the
    // onsen flag are filled in.
    return where;
  };
  // Only a player's room has floors to warp to. For other kinds the request is logged and the
  // player stays where they are.
  travel.travelToFloor = [](const HudLocation& where, int floor) {
    if (where.segmentType == SegmentType::MyRoom) {
      TravelController::WarpToFloor(where.ownerId, floor);
    } else {
      lv::engine::Debug::LogWarning("[UiMainGame] No travel to a floor of this kind of room");
    }
  };
  return travel;
}

// Builds and lays out everything in one go. The object belongs to the scene under the parent, and
// the returned pointer is not the caller's to delete. The menu's buttons do nothing until
// InitializeModule has run.
UiMainGame* UiMainGame::Create(lv::engine::Transform* parent) {
  GameObject* root = setting_page::MakePage("UiMainGame", parent);
  auto* hud = root->AddComponent<UiMainGame>();
  CurrentHud() = hud;
  hud->world = WorldOfTravel();
  hud->uiMainGameCanvas = root->AddComponent<lv::engine::ui::Canvas>();
  setting_page::FitToScreen(root);
  // Starts off, so that the first OpenUiMainGame sees a closed canvas and does its full work; it
  // returns early when the canvas is already on.
  hud->uiMainGameCanvas->SetEnabled(false);
  // The pointer finds the HUD's buttons through the canvas's raycaster (a touch past them reaches the world).
  root->AddComponent<lv::engine::ui::GraphicRaycaster>();
  GameObject* safeArea = setting_page::MakePage("SafeArea", root->transform());
  hud->uiMainGameSafeArea = safeArea->GetComponent<lv::engine::RectTransform>();
  lv::engine::Transform* area = safeArea->transform();
  hud->topPanel = setting_page::MakePage("TopPanel", area);
  hud->topLeftPanel = setting_page::MakePage("TopLeftPanel", area);
  hud->topRightPanel = setting_page::MakePage("TopRightPanel", area);
  hud->bottomPanel = setting_page::MakePage("BottomPanel", area);
  // Stays hidden until OpenUiMainGame shows it together with the canvas.
  hud->bottomPanel->SetActive(false);
  hud->characterControlPanelObject = setting_page::MakePage("CharacterControlPanel", area);
  hud->questFloatPanel = setting_page::MakePage("QuestFloatPanel", hud->bottomPanel->transform());
  hud->questFloat = QuestFloatPanel::Create(hud->questFloatPanel.Get(), QuestManager::Instance());
  // The panel asks each time, so the answer follows the messages: Minigame closes the gate and
  // Playing opens it. The Ref is tested first, so once the HUD is gone the answer is no.
  hud->questFloat->canOpenQuestPanel = [hud = Ref<UiMainGame>(hud)] { return hud && hud->CanOpenQuestPanel; };
  hud->characterControlPanel = CharacterControlPanel::Build(hud->characterControlPanelObject->transform());
  hud->characterSelect = setting_page::MakePage("CharacterSelect", area);
  hud->characterSelect->SetActive(false);
  hud->fadeBlackObject = setting_page::MakePage("FadeBlack", root->transform());
  hud->fadeBlackObject->SetActive(false);

  // The holder stands between the safe area and the menu so that ResizeMenuPanelToSafeArea can
  // scale it while the panel's own scale stays as it is.
  GameObject* menuHolder = setting_page::MakePage("MenuHolder", area);
  hud->menuPanel = setting_page::MakePage("MenuPanel", menuHolder->transform());
  hud->menuAnimation = hud->menuPanel->AddComponent<lv::engine::UIAnimation>();
  hud->menuAnimation->duration = kMenuAnimationSeconds;
  hud->menuPanel->SetActive(false);
  hud->closeMenuOnMenuPanelButton = setting_page::MakeButton("CloseMenuInPanel", hud->menuPanel->transform());
  hud->openMenuPanelButton = setting_page::MakeButton("OpenMenu", hud->topRightPanel->transform());
  // Made after the holder, it would lie on top of the menu. Taking over the holder's sibling index
  // puts it in front in the list and so underneath: with the holder at 6 and the catcher at 7, the
  // two change places.
  hud->closeMenuPanelButton = setting_page::MakeButton("CloseMenu", area);
  // The tap beside the open menu closes it: the catcher lies under the menu, so the menu's own
  // buttons take their taps.
  hud->closeMenuPanelButton->transform()->SetSiblingIndex(menuHolder->transform()->GetSiblingIndex());
  // It stretches over the whole safe area, so it may be active only while the menu is open;
  // otherwise it would take the taps meant for what lies below.
  hud->closeMenuPanelButton->gameObject()->SetActive(false);
  hud->closeCharacterSelectionButton = setting_page::MakeButton("CloseCharacterSelection", hud->characterSelect->transform());

  hud->characterInfo->Build(hud->topLeftPanel->transform());
  hud->roomEditorUiButton->Build(hud->topRightPanel->transform());
  hud->uiMainGameSkillDropdown->Build(hud->topLeftPanel->transform());
  hud->uiMaingameMapZone->Build(hud->topPanel->transform());
  hud->uiMaingameMegaphone->Build(hud->bottomPanel->transform());
  hud->uIConfirmationController->Build(area);
  hud->workingButton = WorkingButton::Build(hud->topRightPanel->transform());

  // The feature buttons: the menu's and the side column's.
  GameObject* features = setting_page::MakePage("FeatureButtons", hud->menuPanel->transform());
  // The order of this list is the order on the screen, because LayOutHud goes by sibling order:
  // Bag at 0, Craft at -116, Costume at -232.
  for (Node node : {Node::Bag, Node::Craft, Node::Costume, Node::WorkBoard, Node::PrivateGameBoard, Node::BoardGameCollection, Node::Mails,
                    Node::Community, Node::Setting, Node::CameraMode}) {
    GoToNavigationNodeButton* button = GoToNavigationNodeButton::Build(node, features->transform());
    // The craft button's dot: recipes learnt and not yet seen in the craft book.
    if (node == Node::Craft) button->SetBadge(NotiCategory::craft);
    // The menu's buttons and the side column's go into this one list, so handleNavigatorButton
    // reaches both groups.
    hud->handleNavigatorButton->featureButtons.emplace_back(button);
  }
  // The nodes' buttons come first, then the tournament, the store's offer and the arcade; hidden
  // ones give up their place in the column.
  GameObject* side = setting_page::MakePage("SideButtons", hud->topRightPanel->transform());
  for (Node node : SideButtonUI::nodeToInitSideButton) {
    hud->handleNavigatorButton->featureButtons.emplace_back(GoToNavigationNodeButton::Build(node, side->transform()));
  }
  hud->sideButton->tournamentButton = setting_page::MakeButton("Tournament", side->transform());
  hud->iapRecommendButton = setting_page::MakeButton("IapRecommend", side->transform());
  // Hidden until SetIapRecommendButton has asked the store.
  hud->iapRecommendButton->gameObject()->SetActive(false);
  // The arcade launcher's button sits in the side column, beside the tournament's.
  GameObject* arcade = setting_page::MakePage("ArcadeLauncher", side->transform());
  arcade->SetActive(true);
  arcade->AddComponent<ArcadesGameLauncherButton>()->openButton = setting_page::MakeButton("OpenArcade", arcade->transform());
  // Built in the safe area and not in the side column, since its layout entry stretches it over
  // the whole area.
  hud->sideButton->overlayButtonGroup = setting_page::MakeButton("GroupOverlay", area);
  // The two parts point at each other with plain pointers. Neither owns the other; the HUD owns
  // both.
  hud->sideButton->handleNavigatorButton = hud->handleNavigatorButton.get();
  hud->handleNavigatorButton->sideButton = hud->sideButton.get();
  hud->cheatUiButton->cheatDateLabel = setting_page::MakeText("CheatDate", hud->topRightPanel->transform());
  BuildChat(*hud, area);
  // Has to follow all the builders above, because it can place only what already exists.
  LayOutHud(root->transform());
  AddHudTutorialMaps(*hud);
  return hud;
}

// Runs once; the guard keeps a second call from adding the listeners again, which would make one
// tap open the menu twice. It needs the parts made by Create.
void UiMainGame::InitializeModule() {
  if (initialized_) return;
  initialized_ = true;
  characterInfo->SetInfo();
  roomEditorUiButton->Initialize();
  // The handlers keep this Ref and test it before use, because the events they hang on can fire
  // after the HUD is gone.
  Ref<UiMainGame> self(this);
  if (auto* open = openMenuPanelButton.Get()) open->onClick.AddListener([self] {
      if (self) self->OpenMenuPanel();
    });
  // Two ways to close the menu, the catcher beside it and the button inside it, with the same
  // effect.
  for (lv::engine::ui::Button* close : {closeMenuPanelButton.Get(), closeMenuOnMenuPanelButton.Get()}) {
    if (close == nullptr) continue;
    close->onClick.AddListener([self] {
      if (self) self->CloseMenuPanel();
    });
  }
  if (auto* closeSelect = closeCharacterSelectionButton.Get()) closeSelect->onClick.AddListener([self] {
      if (self) SetShown(self->characterSelect.Get(), false);
    });
  // The connection is kept in a member so that OnDestroy can end it, as are the player's and the
  // match's below.
  walletUpdate_ = PlayerHub::Wallet().OnWalletUpdate.Add([self] {
    if (self) self->characterInfo->UpdateWallet();
  });
  if (auto* offer = iapRecommendButton.Get()) BindOnlyClick(offer, [] { Store::FirstStepStorePanel::Open(); });
  SetIapRecommendButton();
  uiMainGameSkillDropdown->Initialize();
  // The skill list follows the player's active skills: read now and after every accepted update.
  playerUpdate_ = PlayerData::OnFinishUpdatePlayerInfo.Add([self] {
    // Stands outside the test of self, as the effects are not part of the HUD.
    EffectManager::Instance().Refresh();
    // A pack obtained moves the first-step offer on.
    if (self) self->SetIapRecommendButton();
    // A rename shows at once: the name follows every accepted update.
    if (self && self->characterInfo && self->characterInfo->overrideNameInfo.empty()) {
      // Reached only without an override, which would otherwise be replaced by the account's name
      // at the next update.
      if (auto* name = self->characterInfo->usernameText.Get()) {
        name->SetText(NetworkService::HasMainPlayerAccount() ? NetworkService::GetMainPlayerDisplayName() : PlayerData::Name);
      }
    }
  });
  EffectManager::Instance().Refresh();
  // Looks the function up in world at the time of the tap, so a World assigned later is used as
  // well. It is set before the map zone's Initialize.
  uiMaingameMapZone->floorTravel = [self](const HudLocation& location, int floor) {
    if (self && self->world.travelToFloor) self->world.travelToFloor(location, floor);
  };
  uiMaingameMapZone->Initialize();
  handleNavigatorButton->Initialize();
  // Every match join: the onsen locks its buttons, anywhere else the locks are undone.
  matchJoined_ = MainGameMatchManager::OnJoinMatch.Add([self] {
    if (self) self->OnMatchJoined();
  });
  if (auto* animation = menuAnimation.Get()) {
    // The overlay goes up when either animation starts and comes down when it completes. The four
    // handlers belong together: with one of the last two missing, it would stay up after the menu
    // has moved.
    animation->onShowStart.Add([] { NavigatorState::ShowClearOverlay(); });
    animation->onHideStart.Add([] { NavigatorState::ShowClearOverlay(); });
    animation->onShowComplete.Add([] { NavigatorState::HideClearOverlay(); });
    animation->onHideComplete.Add([] { NavigatorState::HideClearOverlay(); });
  }
  uiMaingameMegaphone->Init();
  // Not waited for: the rest of the setup goes on while the quests are still being prepared.
  if (questFloat) questFloat->Initialize().Forget();
  ConfirmationNotificationManager::Instance().Init();
  uiMainGameSmallChat->Init(this);
  // The chat reports its opening and closing here, so that the HUD can clear the screen for it and
  // put the panels back.
  chatUiMainGame->Init(
      [self] {
        if (self) self->OnOpenChatUi();
      },
      [self] {
        if (self) self->OnCloseChatUi();
      });
  // On a restart the confirmations are cleared while their controller still exists; destroying the
  // object then leads to OnDestroy, which removes this handler too.
  restartHandler_ = RestartEvent::Add([self] {
    if (!self) return;
    self->uIConfirmationController->Clear();
    lv::engine::Object::Destroy(self->gameObject());
  });
}

// Does nothing while world has no such function.
void UiMainGame::StopCharacter() {
  if (world.stopCharacter) world.stopCharacter();
}
void UiMainGame::SetControlPanel(bool shown) { SetShown(characterControlPanelObject.Get(), shown); }
// Switches both the holder object and the quest tracker itself; RestoreQuestFloat has to undo
// both.
void UiMainGame::HideQuestFloat() {
  SetShown(questFloatPanel.Get(), false);
  if (questFloat) questFloat->SetActive(false);
}
// The tracker lies inside the bottom panel, so it becomes visible only if that panel is shown as
// well.
void UiMainGame::RestoreQuestFloat() {
  SetShown(questFloatPanel.Get(), true);
  if (questFloat) questFloat->SetActive(true);
}
void UiMainGame::SetTopPanel(bool shown) { SetShown(topPanel.Get(), shown); }
// Switches the HUD's root and with it every part, whereas SetEnableMainGameUiCanvas leaves the
// objects active. Coming back on triggers OnEnable.
void UiMainGame::SetHudObject(bool shown) { SetShown(gameObject(), shown); }

// Each message touches only the panels it names, and the others keep their state. A dialog, for
// example, hides the top panel and the controls; StopDialog shows just the root, and the two
// panels return with Playing.
void UiMainGame::OnMessageReceived(MainGameMessage message) {
  switch (message) {
    case MainGameMessage::Unknown:
    case MainGameMessage::Working:
      break;
    case MainGameMessage::Playing:
      // The root has to be on before its panels can be seen, since LoadingSegment, RoomEditing and
      // CameraMode switch it off.
      SetHudObject(true);
      // A full-screen game that plays over the town (its black cover on) keeps the town's top
      // panel (the map and the floor buttons) away.
      if (!ShowsFullScreenGame()) SetTopPanel(true);
      CanOpenQuestPanel = true;
      SetControlPanel(true);
      break;
    case MainGameMessage::LoadingSegment:
      // The HUD goes away as a whole while a place loads. The end of loading only updates the
      // buttons; a later message such as Playing shows it again.
      if (world.stopOnTravel) world.stopOnTravel();
      SetShown(characterSelect.Get(), false);
      SetHudObject(false);
      SetControlPanel(false);
      uiMaingameMegaphone->HideMegaphonePanel();
      SceneNavigator::HideMoreInfoPopup();
      break;
    case MainGameMessage::FinishLoadingSegment:
      OnFinishLoadingSegment();
      break;
    case MainGameMessage::RoomEditing:
      StopCharacter();
      SetHudObject(false);
      SceneNavigator::HideMoreInfoPopup();
      break;
    case MainGameMessage::StartDialog:
      SetTopPanel(false);
      SetControlPanel(false);
      SceneNavigator::HideMoreInfoPopup();
      break;
    case MainGameMessage::StopDialog:
      SetHudObject(true);
      break;
    case MainGameMessage::Minigame:
      // Stays false until the next Playing message, so the tracker cannot open the quest panel
      // during the game.
      CanOpenQuestPanel = false;
      SetTopPanel(false);
      SetControlPanel(false);
      SceneNavigator::HideMoreInfoPopup();
      break;
    case MainGameMessage::CameraMode:
      SetControlPanel(false);
      StopCharacter();
      uiMaingameMegaphone->HideMegaphonePanel();
      SetHudObject(false);
      break;
    case MainGameMessage::Panel:
      SetControlPanel(false);
      StopCharacter();
      uiMaingameMegaphone->HideMegaphonePanel();
      break;
    case MainGameMessage::Error:
      // Saves the time played without waiting for the result. The panels stay as they are.
      GameData::SaveOnlinePlayedTime(false).Forget();
      break;
  }
  // Runs for every message, even those that change nothing else, so the group of side buttons
  // never stays open across a change.
  sideButton->TryCloseButtonGroupPanel();
}

void UiMainGame::OnFinishLoadingSegment() {
  // Asked once and handed to all three parts, so that they agree on the place. Without a location
  // function they get a default one.
  const HudLocation location = world.location ? world.location() : HudLocation{};
  roomEditorUiButton->EnableRoomEditingButton(location);
  sideButton->SetSideNavigationButtons(location);
  uiMaingameMapZone->UpdateMapZoneUiMaingame(location);
  SetIapRecommendButton();
}

// The store decides afresh at each call: at the start, after every player update and after each
// loaded segment.
void UiMainGame::SetIapRecommendButton() {
  if (auto* offer = iapRecommendButton.Get()) SetShown(offer->gameObject(), Store::FirstStepStorePanel::ShouldShowRecommendButtonMainPage());
}

void UiMainGame::OnMatchJoined() {
  // With no location known this is false, which undoes the locks as any place other than the onsen
  // does.
  const bool onsen = world.location && world.location().isOnsenMode;
  handleNavigatorButton->HandleOnChangeMatch(onsen);
}

void UiMainGame::OpenUiMainGame() {
  // Sent on every call, even when the canvas is missing or already on; the steps below run only
  // when it goes from off to on.
  OnOpen.Invoke();
  lv::engine::ui::Canvas* canvas = uiMainGameCanvas.Get();
  if (canvas == nullptr || canvas->enabled()) return;
  canvas->SetEnabled(true);
  ResizeMenuPanelToSafeArea();
  ShowIfHidden(bottomPanel.Get());
}

// Enlarges the menu to the height of the safe area and never shrinks it. A menu 1080 high in a
// safe area of 1296 gives a scale of 1.2, while in one of 1000 the scale is left alone.
void UiMainGame::ResizeMenuPanelToSafeArea() {
  GameObject* menu = menuPanel.Get();
  if (menu == nullptr) return;
  auto* rect = menu->GetComponent<lv::engine::RectTransform>();
  const float menuHeight = rect ? rect->rect().height : 0.0f;
  const float safeHeight = lv::engine::Screen::safeArea().height;
  // The first test also keeps the division below from a height of zero, which is what a menu
  // without a rect gives.
  if (menuHeight <= 0 || menuHeight >= safeHeight) return;
  const float scale = safeHeight / menuHeight;
  // The scale is set and not multiplied, so repeated calls with the same heights do not add up.
  if (lv::engine::Transform* holder = menu->transform()->parent()) holder->SetLocalScale({scale, scale, scale});
}

// The counterpart of OpenUiMainGame: with the canvas off, the next opening runs in full and shows
// the bottom panel again.
void UiMainGame::HideUiMainGame() {
  if (auto* canvas = uiMainGameCanvas.Get()) canvas->SetEnabled(false);
  SetShown(bottomPanel.Get(), false);
}

// Touches only the canvas; unlike HideUiMainGame it leaves the bottom panel as it is.
void UiMainGame::SetEnableMainGameUiCanvas(bool isEnabled) {
  if (auto* canvas = uiMainGameCanvas.Get()) canvas->SetEnabled(isEnabled);
}

void UiMainGame::Active(bool isActive) { SetHudObject(isActive); }

// Clears the town's panels for a full-screen game. The cover is also the mark that
// ShowsFullScreenGame reads, so a Playing message that comes during the game leaves the top panel
// hidden. EnabledMainGameUi ends this state.
void UiMainGame::DisabledMainGameUi() {
  SetShown(fadeBlackObject.Get(), true);
  SetTopPanel(false);
  // The cover lies under the game's own screen, not over the player's card: the card goes with the
  // town's other panels, so that it stands over none of the game's buttons.
  SetShown(topLeftPanel.Get(), false);
  SetShown(topRightPanel.Get(), false);
  // Switched off at once, without the closing animation. EnabledMainGameUi does not bring it back;
  // the menu opens again only through its button.
  SetShown(menuPanel.Get(), false);
  if (auto* chat = chatMigrationInfo.Get()) chat->SetActiveSlot(SlotMigrationIndex::MainGame, false);
  // The megaphone goes with the town's chat: its buttons would stand over the game's own.
  if (uiMaingameMegaphone->IsOpeningInput()) uiMaingameMegaphone->HideMegaphonePanel();
  uiMaingameMegaphone->HideItneractButton();
}

// Looks at the cover's own switch and not at the hierarchy, so the answer holds even while the
// whole HUD is hidden.
bool UiMainGame::ShowsFullScreenGame() const {
  const GameObject* cover = fadeBlackObject.Get();
  return cover != nullptr && cover->activeSelf();
}

// Reverses DisabledMainGameUi except for the menu and the megaphone's input, which stay closed.
// The cover goes first, so from then on a Playing message may show the top panel again.
void UiMainGame::EnabledMainGameUi() {
  SetShown(fadeBlackObject.Get(), false);
  SetTopPanel(true);
  SetShown(topLeftPanel.Get(), true);
  SetShown(topRightPanel.Get(), true);
  if (characterControlPanel) characterControlPanel->HideInteractionPanel();
  if (auto* chat = chatMigrationInfo.Get()) chat->SetActiveSlot(SlotMigrationIndex::MainGame, true);
  uiMaingameMegaphone->ShowInteractButton();
}

// Brings back the controls and the top panel after the chat; what is already visible is left
// alone.
void UiMainGame::OpenTopPanel() {
  ShowIfHidden(characterControlPanelObject.Get());
  ShowIfHidden(topPanel.Get());
}

// The catcher, the hidden controls and the stopped character go together, so that the character
// does not walk on under the menu. TryCloseMenuPanel takes back the first two.
void UiMainGame::OpenMenuPanel() {
  if (auto* close = closeMenuPanelButton.Get()) SetShown(close->gameObject(), true);
  SetControlPanel(false);
  StopCharacter();
  if (auto* animation = menuAnimation.Get()) animation->Show();
  PlayTabSlide();
  GameData::SaveOnlinePlayedTime(true).Forget();
}

void UiMainGame::TryCloseMenuPanel() {
  GameObject* menu = menuPanel.Get();
  // Without this test, a close with no menu open would turn the controls on in a state that had
  // hidden them, such as a dialog.
  if (menu == nullptr || !menu->activeInHierarchy()) return;
  if (auto* close = closeMenuPanelButton.Get()) SetShown(close->gameObject(), false);
  SetControlPanel(true);
  // The catcher is already off and the controls are back while the menu is still sliding out.
  if (auto* animation = menuAnimation.Get()) animation->Hide();
}

// For the buttons: it plays the sound whether or not a menu was open. TryCloseMenuPanel closes
// without a sound.
void UiMainGame::CloseMenuPanel() {
  TryCloseMenuPanel();
  PlayTabSlide();
}

void UiMainGame::UpdateCharacterInfo() { characterInfo->SetInfo(); }

// The index is cast as it stands, so it has to be a value of SlotMigrationIndex. The compact chat
// and the chat panel move together.
void UiMainGame::MigrateChatPanelToExternalUiSlot(int slotIndex) {
  if (auto* chat = chatMigrationInfo.Get()) chat->MigrateAll(static_cast<SlotMigrationIndex>(slotIndex));
  // An open input is closed before the megaphone's buttons are hidden, the same pair of steps as
  // in DisabledMainGameUi.
  if (uiMaingameMegaphone->IsOpeningInput()) uiMaingameMegaphone->HideMegaphonePanel();
  uiMaingameMegaphone->HideItneractButton();
}

// Shows the megaphone's buttons again, but an input that was closed by the move stays closed.
void UiMainGame::MigrateChatPanelToMainGameUiSlot() {
  if (auto* chat = chatMigrationInfo.Get()) chat->MigrateAll(SlotMigrationIndex::MainGame);
  uiMaingameMegaphone->ShowInteractButton();
}

// Clears the panels that would stand beside the open chat. In an external game its root is told
// first.
void UiMainGame::OnOpenChatUi() {
  if (MatchPlayerManager::gameMode == GameMode::ExternalGame) {
    if (ExternalGameRoot* root = ExternalGameRoot::Instance()) root->OnOpenWorldChat();
  }
  SetTopPanel(false);
  SetShown(bottomPanel.Get(), false);
  SetShown(questFloatPanel.Get(), false);
  if (questFloat) questFloat->SetActive(false);
  SetControlPanel(false);
  // Only Playing turns into Panel. Any other state, such as Working, is kept, and OnCloseChatUi
  // reads it to know what to put back.
  if (MainGameMessageState::CurrentMessage() == MainGameMessage::Playing) {
    MainGameMessageState::SendMainGameMessage(MainGameMessage::Panel);
  }
}

void UiMainGame::OnCloseChatUi() {
  if (MatchPlayerManager::gameMode == GameMode::ExternalGame) {
    if (ExternalGameRoot* root = ExternalGameRoot::Instance()) root->OnCloseWorldChat();
  }
  // Taken once before anything is sent, so both branches judge the state the chat is closing in.
  const MainGameMessage message = MainGameMessageState::CurrentMessage();
  // Work goes on under the chat, so only the panels return. From Panel the state goes back to
  // Playing first. In other states, a dialog for example, the controls and the top panel stay
  // hidden.
  if (message == MainGameMessage::Working) {
    OpenTopPanel();
  } else if (message == MainGameMessage::Panel) {
    MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
    OpenTopPanel();
  }
  // The quest holder is shown together with the bottom panel, since opening the chat hid both; if
  // the bottom panel is already visible, neither is touched.
  if (GameObject* bottom = bottomPanel.Get(); bottom != nullptr && !bottom->activeInHierarchy()) {
    bottom->SetActive(true);
    SetShown(questFloatPanel.Get(), true);
  }
  // Done in either case, because opening the chat always switched the tracker off.
  if (questFloat) questFloat->SetActive(true);
}

// Runs the stored callback once, the next time the object is switched on.
void UiMainGame::OnEnable() {
  if (!SetUIOnEnable) return;
  std::function<void()> once = std::move(SetUIOnEnable);
  // Emptied before the call, since a moved-from function is not sure to be empty. The callback may
  // thus switch the HUD off and on without running again, or store a new one for the next time.
  SetUIOnEnable = nullptr;
  once();
}

// Also works for a HUD that was never initialized.
void UiMainGame::OnDestroy() {
  walletUpdate_.Disconnect();
  playerUpdate_.Disconnect();
  matchJoined_.Disconnect();
  // Zero means that no handler was registered, as when InitializeModule has not run.
  if (restartHandler_ != 0) RestartEvent::Remove(restartHandler_);
  // A newer HUD may have taken the place already when this one is destroyed, and it has to stay
  // the current one.
  if (CurrentHud().Get() == this) CurrentHud() = nullptr;
}

}  // namespace Lumaville
