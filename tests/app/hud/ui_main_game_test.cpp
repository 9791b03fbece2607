// The HUD on the embedded world, opened through the navigator once the player is loaded: its
// reactions to each main-game message, the menu and the chat's hand-back, the header for each kind
// of segment, the floor buttons, a floor warp, and floor purchases accepted and refused with the
// wallet and the floors read back from the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/widgets/ui_confirmation_controller.hpp"
#include "app/hud/ui_level_and_exp.hpp"
#include "app/hud/ui_maingame_megaphone.hpp"
#include "app/hud/handle_navigator_button.hpp"
#include "app/hud/hud_fixture.hpp"
#include "app/hud/side_button_ui.hpp"
#include "app/hud/ui_maingame_map_zone.hpp"
#include "dialog/tutorial_controller.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui_animation.hpp"
#include "localization/localized_text_ui.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "player/player_records.hpp"
#include "world/level/segment.hpp"
#include "world/level/level_controller.hpp"
#include "social/club/club_manager.hpp"
#include "app/detail/small_buttons.hpp"
#include "mail/noti_point_controller.hpp"
#include "ui/widgets/noti_point.hpp"
#include "room/room_manager.hpp"

namespace Lumaville::test {
namespace {

// A case starts with the player in an own room of one floor and the HUD open. Cases then act on
// that HUD through its handlers, its buttons or a new arrival, and read the outcome from active
// flags, texts and the message state. The purchase cases compare the world's record with the HUD
// as well, since the two can disagree. The layout case works on screen rectangles instead. Message
// state, the current floor and the managers are reached through static calls, so the order of
// messages and arrivals inside a case matters.
class UiMainGameTest : public HudFixture {
 protected:
  // The location and the Playing message are set before MakeHud, so the HUD opens on a known room
  // and state; cases that need another one change it afterwards with Arrive or a message.
  void SetUp() override {
    HudFixture::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check a
    // HUD would be made on a half-built fixture.
    if (HasFatalFailure()) return;
    location = OwnRoom(1);
    MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
    MakeHud();
  }
  UiMaingameMapZone& Zone() { return *hud->uiMaingameMapZone; }
  // What each floor button is: "1".."n" for a warp, "+" for the buy button, "" hidden.
  std::vector<std::string> FloorButtons() {
    // Holds one entry per button, hidden ones included, so an index in the result is the button's
    // index and the expected lists need their trailing empty strings. A hidden button is not asked
    // for its floor, so a number left on it cannot show up.
    std::vector<std::string> shown;
    for (const auto& button : Zone().floorButtons) {
      if (!button->gameObject()->activeSelf()) {
        shown.push_back("");
      } else {
        shown.push_back(button->IsAddFloor() ? "+" : std::to_string(button->floor()));
      }
    }
    return shown;
  }
  // Reads the object's own flag, not activeInHierarchy, so a panel can count as shown while the
  // HUD object is inactive. The LoadingSegment row relies on this: it expects the HUD off and the
  // top panel on together.
  bool Shown(const lv::engine::Ref<lv::engine::GameObject>& object) { return object->activeSelf(); }
  // Presses the buy button and confirms the price; true once the request has ended.
  bool BuyFloor() {
    // The group is toggled only when it is closed, because the same call would shut an open list.
    if (!Zone().floorSelectGroup->activeSelf()) Zone().ToggleFloorButtonGroup();
    // Stops at the first visible buy button. When there is none, nothing is clicked, and the popup
    // check below makes the helper return false unless an earlier popup is still up.
    for (const auto& button : Zone().floorButtons) {
      if (button->gameObject()->activeSelf() && button->IsAddFloor()) {
        button->button->Click();
        break;
      }
    }
    if (!NavigatorState::IsPopupShowing()) return false;
    NavigatorState::ConfirmPopup();
    Ticks(2);  // the purchase starts in the frame after the confirmation
    // True means only that the overlay is gone, not that a floor was bought: an unaffordable and a
    // refused purchase return true too, so callers check the world afterwards. Waiting before the
    // purchase has started could find no overlay and end at once.
    return TickUntilReal([] { return !NavigatorState::IsAlphaOverlayShown(); });
  }
};

TEST_F(UiMainGameTest, EachMainGameMessageSetsTheHudAsItsRowSays) {
  // The four flags on one line are the expected states after the message, in the order of the
  // checks below. LoadingSegment, for instance, reads as HUD off, top panel on, character controls
  // off, quest panel allowed and megaphone input closed.
  struct Row {
    MainGameMessage message;
    bool hud, top, control, quest;
    // Written as closed rather than open, so the check compares IsOpeningInput with its negation.
    bool megaphoneClosed;
  };
  // From the playing state with the megaphone input open and a group panel open.
  const Row rows[] = {
      {MainGameMessage::Unknown, true, true, true, true, false},
      {MainGameMessage::Playing, true, true, true, true, false},
      {MainGameMessage::LoadingSegment, false, true, false, true, true},
      {MainGameMessage::RoomEditing, false, true, true, true, false},
      {MainGameMessage::StartDialog, true, false, false, true, false},
      {MainGameMessage::StopDialog, true, true, true, true, false},
      {MainGameMessage::Minigame, true, false, false, false, false},
      {MainGameMessage::CameraMode, false, true, false, true, true},
      {MainGameMessage::Working, true, true, true, true, false},
      {MainGameMessage::Panel, true, true, false, true, true},
      {MainGameMessage::Error, true, true, true, true, false},
  };
  EditRecord([](boost::json::object& info) { Server::ObjectMember(info, "baseLevel")["level"] = 10; });
  // The test adds a panel of its own to the side button's groups, so the closing check does not
  // depend on which groups the HUD was built with.
  lv::engine::Ref<lv::engine::GameObject> groupPanel = lv::engine::GameObject::Create("GroupPanel");
  ButtonGroupMatch group;
  group.groupPanel = groupPanel;
  hud->sideButton->buttonGroups.push_back(group);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(MainGameMessageName(row.message)));
    // Starting each row from Playing keeps one row's result out of the next. Minigame leaves the
    // quest panel blocked, and the CameraMode row after it expects the quest panel allowed.
    hud->OnMessageReceived(MainGameMessage::Playing);
    hud->uiMaingameMegaphone->ShowMegaphonePanel();
    ASSERT_TRUE(hud->uiMaingameMegaphone->IsOpeningInput());
    groupPanel->SetActive(true);

    hud->OnMessageReceived(row.message);
    EXPECT_EQ(hud->gameObject()->activeSelf(), row.hud);
    EXPECT_EQ(Shown(hud->topPanel), row.top);
    EXPECT_EQ(Shown(hud->characterControlPanelObject), row.control);
    EXPECT_EQ(hud->CanOpenQuestPanel, row.quest);
    EXPECT_EQ(hud->uiMaingameMegaphone->IsOpeningInput(), !row.megaphoneClosed);
    EXPECT_FALSE(groupPanel->activeSelf()) << "every message closes the group panels";
    // Rows such as Playing and Minigame leave the input open, so it is closed by hand before the
    // next row opens it again.
    hud->uiMaingameMegaphone->HideMegaphonePanel();
  }
  lv::engine::Object::DestroyImmediate(groupPanel.Get());
}

TEST_F(UiMainGameTest, OpeningThroughTheNavigatorShowsThePlayerAndASecondOpenChangesNothing) {
  EXPECT_TRUE(hud->uiMainGameCanvas->enabled());
  EXPECT_TRUE(Shown(hud->bottomPanel));
  EXPECT_EQ(hud->CharacterInfo().usernameText->text(), NetworkService::GetMainPlayerDisplayName());
  EXPECT_EQ(hud->CharacterInfo().moonCurrencyText->text(), PlayerHub::Wallet().MoonText());
  EXPECT_EQ(hud->CharacterInfo().uILevelAndExp->levelText->text(), "1");

  // The callback is added after SetUp has already opened the HUD, so a count of 1 belongs to the
  // second open alone.
  int opened = 0;
  hud->OnOpen.Add([&opened] { ++opened; });
  // The panel is hidden by hand as a marker: if opening an already open canvas ran the first-open
  // work again, the panel would come back and the check below would fail.
  hud->bottomPanel->SetActive(false);
  NavigatorFeatures::Current().OpenMainGameUi();
  EXPECT_EQ(opened, 1) << "OnOpen runs at every open";
  EXPECT_FALSE(Shown(hud->bottomPanel)) << "an open canvas is left as it is";

  SetMoons(777);
  PlayerHub::SetWallet(PlayerHub::Wallet().CurrentWalletData);
  EXPECT_EQ(hud->CharacterInfo().moonCurrencyText->text(), PlayerHub::Wallet().MoonText());
  hud->CharacterInfo().SetOverrideNameInfo("Someone else");
  EXPECT_NE(hud->CharacterInfo().usernameText->text(), "Someone else") << "the override waits for the next fill";
  hud->UpdateCharacterInfo();
  EXPECT_EQ(hud->CharacterInfo().usernameText->text(), "Someone else");
}

TEST_F(UiMainGameTest, TheGuideMapPointsEachStepAtItsHudButton) {
  auto* guide = hud->gameObject()->GetComponent<TutorialGuide>();
  ASSERT_NE(guide, nullptr);
  // Steps are compared by object address, so the guide must hold the HUD's very button and not a
  // lookalike. Both first steps expect the menu button; the second ones expect the costume button
  // and the room editor button.
  const struct {
    const char* step;
    lv::engine::GameObject* expected;
  } steps[] = {
      {"ttrcsg0001", hud->openMenuPanelButton->gameObject()},
      {"ttrcsg0002", hud->HandleNavigatorButtons().GetFirstButtonObjectByNode(Node::Costume)},
      {"ttrbdg0001", hud->openMenuPanelButton->gameObject()},
      {"ttrbdg0002", hud->roomEditorUiButton->roomEditorButton->gameObject()},
  };
  for (const auto& row : steps) {
    const TutorialGuideObject* entry = guide->GetGuideObjectById(row.step);
    ASSERT_NE(entry, nullptr) << row.step;
    ASSERT_NE(row.expected, nullptr) << row.step;
    EXPECT_EQ(entry->uiObject, row.expected) << row.step;
  }
}

// A part's rectangle on the screen: left, bottom, right, top.
struct ScreenBox {
  float left, bottom, right, top;
  // Allows half a unit on each edge, so with an outer left edge of 10 a part starting at 9.5 still
  // counts as inside and one at 9.4 does not.
  bool Within(const ScreenBox& outer) const {
    return left >= outer.left - 0.5f && bottom >= outer.bottom - 0.5f && right <= outer.right + 0.5f &&
           top <= outer.top + 0.5f;
  }
  // The comparisons are strict, so boxes that merely share an edge do not overlap: for spans 0 to
  // 100 and 100 to 200, the test 100 < 100 is false. Unlike Within, there is no tolerance here.
  bool Overlaps(const ScreenBox& other) const {
    return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
  }
};

// Corners 0 and 2 are opposite ones, bottom left and top right, which is enough for an upright
// rectangle. The cast gives null for an object whose transform is not a RectTransform, so pass
// only UI objects.
ScreenBox BoxOf(const lv::engine::GameObject* object) {
  const auto* rect = dynamic_cast<const lv::engine::RectTransform*>(object->transform());
  lv::engine::Vector3 corners[4];
  lv::engine::ui::RectTransformUtility::GetWorldCorners(rect, corners);
  return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

TEST_F(UiMainGameTest, ThePartsSitInTheirPlacesOnTheScreenAndTheCardsTextsApart) {
  const lv::engine::Vector2 screen = lv::engine::ui::Canvas::ScreenSize();
  const ScreenBox whole{0, 0, screen.x, screen.y};
  struct Part {
    const char* name;
    lv::engine::GameObject* object;
    // A false flag is a requirement too, because the checks test for equality: TopPanel must reach
    // the top quarter and must stay out of the left and right quarters.
    bool left, right, top, bottom;  // the screen edges it keeps to
  };
  const Part parts[] = {
      {"TopLeftPanel", hud->topLeftPanel.Get(), true, false, true, false},
      {"TopPanel", hud->topPanel.Get(), false, false, true, false},
      {"TopRightPanel", hud->topRightPanel.Get(), false, true, true, false},
      {"Megaphone", hud->bottomPanel->transform()->Find("Megaphone")->gameObject(), false, false, false, true},
      {"QuestFloatPanel", hud->questFloatPanel.Get(), true, false, false, false},
      {"CharacterControlPanel", hud->characterControlPanelObject.Get(), true, false, false, true},
  };
  std::vector<ScreenBox> boxes;
  for (const Part& part : parts) {
    SCOPED_TRACE(part.name);
    ASSERT_NE(part.object, nullptr);
    const ScreenBox box = BoxOf(part.object);
    EXPECT_TRUE(box.Within(whole));
    // A collapsed panel would pass the Within check and could slip past the overlap check, so a
    // minimum width is required as well.
    EXPECT_GT(box.right - box.left, 100.0f);
    // Edges are judged by quarters of the screen. On a width of 1600, a part keeps to the left
    // when its left edge is below 400 and to the right when its right edge is above 1200.
    EXPECT_EQ(box.left < screen.x / 4, part.left);
    EXPECT_EQ(box.right > screen.x * 3 / 4, part.right);
    EXPECT_EQ(box.top > screen.y * 3 / 4, part.top);
    EXPECT_EQ(box.bottom < screen.y / 4, part.bottom);
    // Comparing only with the boxes collected so far covers each pair once: six parts make
    // 0+1+2+3+4+5 = 15 comparisons.
    for (const ScreenBox& other : boxes) EXPECT_FALSE(box.Overlaps(other));
    boxes.push_back(box);
  }
  // The player's card: its name, level and currencies each in a place of their own on the card.
  const ScreenBox card = BoxOf(hud->topLeftPanel.Get());
  std::vector<ScreenBox> texts;
  for (lv::engine::ui::Text* text :
       {hud->CharacterInfo().usernameText.Get(), hud->CharacterInfo().moonCurrencyText.Get(),
        hud->CharacterInfo().uILevelAndExp->levelText.Get()}) {
    ASSERT_NE(text, nullptr);
    SCOPED_TRACE(text->gameObject()->name());
    const ScreenBox box = BoxOf(text->gameObject());
    EXPECT_TRUE(box.Within(card));
    EXPECT_GE(text->fontSize(), 24.0f);
    for (const ScreenBox& other : texts) EXPECT_FALSE(box.Overlaps(other));
    texts.push_back(box);
  }
  // The level reads as one: its caption before the number, the number on its band's picture, the
  // bar after them on a track of its own.
  UILevelAndExp& level = *hud->CharacterInfo().uILevelAndExp;
  const ScreenBox number = BoxOf(level.levelText->gameObject());
  EXPECT_TRUE(number.Within(BoxOf(level.levelBgImage->gameObject())));
  // Caption and track are not members of the level widget here; they are looked up by name under
  // the level text's parent, so renaming or moving them in the layout breaks this case.
  lv::engine::Transform* widget = level.levelText->transform()->parent();
  lv::engine::Transform* caption = widget->Find("Caption");
  lv::engine::Transform* track = widget->Find("ExpTrack");
  ASSERT_NE(caption, nullptr);
  ASSERT_NE(track, nullptr);
  EXPECT_FALSE(caption->gameObject()->GetComponent<lv::engine::ui::Text>()->text().empty());
  EXPECT_LE(BoxOf(caption->gameObject()).right, number.left + 0.5f);
  const ScreenBox bar = BoxOf(level.expImage->gameObject());
  EXPECT_TRUE(bar.Within(BoxOf(track->gameObject())));
  // The bar may touch the number's right edge but not start before it, while the caption above is
  // allowed half a unit of overlap.
  EXPECT_GE(bar.left, number.right);
}

TEST_F(UiMainGameTest, TheMenuSlidesInBehindTheClearOverlayAndClosingAClosedMenuChangesNothing) {
  hud->openMenuPanelButton->Click();
  EXPECT_TRUE(hud->closeMenuPanelButton->gameObject()->activeSelf());
  EXPECT_FALSE(Shown(hud->characterControlPanelObject));
  EXPECT_TRUE(NavigatorState::IsClearOverlayShown()) << "input waits while the menu slides";
  // Gives the slide time to finish; IsShown and the removal of the overlay are results of its end,
  // not of the click.
  Ticks(30);
  EXPECT_TRUE(hud->menuAnimation->IsShown());
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());

  hud->closeMenuPanelButton->Click();
  Ticks(30);
  EXPECT_FALSE(Shown(hud->menuPanel));
  EXPECT_TRUE(Shown(hud->characterControlPanelObject));
  // Hidden by hand after the menu has closed. Closing the open menu brought this panel back, so a
  // second close that did its work again would show it and be noticed.
  hud->characterControlPanelObject->SetActive(false);
  hud->CloseMenuPanel();
  EXPECT_FALSE(Shown(hud->characterControlPanelObject)) << "a closed menu is not closed again";
}

TEST_F(UiMainGameTest, ClosingTheChatHandsTheGameBackByTheMessage) {
  hud->OnOpenChatUi();
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Panel) << "the chat is a panel over play";
  EXPECT_FALSE(Shown(hud->bottomPanel));
  hud->OnCloseChatUi();
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Playing);
  EXPECT_TRUE(Shown(hud->topPanel));
  EXPECT_TRUE(Shown(hud->bottomPanel));
  EXPECT_TRUE(Shown(hud->questFloatPanel));

  // Unlike Playing, Working is not replaced by Panel when the chat opens, so there is no message
  // to restore on closing, yet the panels must still return.
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Working);
  hud->OnOpenChatUi();
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Working);
  hud->OnCloseChatUi();
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Working) << "work goes on";
  EXPECT_TRUE(Shown(hud->topPanel));
  EXPECT_TRUE(Shown(hud->characterControlPanelObject));

  // Minigame itself hides the top panel. Closing the chat must not bring it back, or the panel
  // would appear in the middle of the game.
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Minigame);
  hud->OnOpenChatUi();
  hud->OnCloseChatUi();
  EXPECT_FALSE(Shown(hud->topPanel)) << "in other states only the bottom panel comes back";
  EXPECT_TRUE(Shown(hud->bottomPanel));
}

TEST_F(UiMainGameTest, TheRestartClearsTheConfirmationBarAndTakesTheHudAway) {
  CreateElementRequest request;
  request.id = "engage-1";
  request.featureType = FeatureType::engage;
  bool called = false;
  request.onReject = [&called](UIConfirmationElement*) { called = true; };
  hud->UiConfirmationController().CreateWaittingRequestElement(request);
  ASSERT_EQ(hud->UiConfirmationController().Count(), 1u);
  EXPECT_EQ(RestartEvent::Raise(), nullptr);
  EXPECT_EQ(hud->UiConfirmationController().Count(), 0u);
  // The HUD is still allowed to exist right after the event; its removal is checked one frame
  // later.
  Tick();
  EXPECT_EQ(UiMainGame::Current(), nullptr) << "the HUD is destroyed";
  // Runs 1200 more frames so that a delayed reject from the removed element would have had time to
  // set the flag. The callback captures a local by reference, which stays valid until the test
  // body ends.
  Ticks(20 * 60);
  EXPECT_FALSE(called) << "a cleared element calls nobody back";
}

TEST_F(UiMainGameTest, TheHeaderFollowsTheKindOfSegment) {
  Arrive(Town());
  EXPECT_TRUE(Shown(Zone().mapZoneUiObject));
  EXPECT_FALSE(Shown(Zone().roomFloorUiObject));
  EXPECT_EQ(Zone().mapText->lastText(), "Town");
  EXPECT_EQ(Zone().zoneText->text(), "Square ch.3");

  Arrive(OwnRoom(2));
  EXPECT_TRUE(Shown(Zone().roomFloorUiObject));
  EXPECT_EQ(Zone().HeaderText(), "My room");
  EXPECT_EQ(Zone().roomMapText->lastText(), "Home");

  // The visit differs from the own room only in its owner and the visited name, so the change of
  // header comes from those two fields.
  HudLocation visit = OwnRoom(2);
  visit.ownerId = "someone-else";
  visit.visitedPlayerName = "Malee";
  Arrive(visit);
  EXPECT_EQ(Zone().HeaderText(), "Malee's room");

  HudLocation club = OwnRoom(1);
  club.segmentType = SegmentType::MyClub;
  club.ownerId = "club-1";
  // The name contains a placeholder and a colon on purpose: if it were treated as a format string
  // or a text key instead of plain text, the header would no longer match.
  club.visitingClubName = "Club:Lotus {0} Garden";
  Arrive(club);
  EXPECT_EQ(Zone().HeaderText(), "Club:Lotus {0} Garden") << "a club's name is shown as it is";

  // Built from Town, so it has no room floors to show; the zone text takes its channel, 1, from
  // the location.
  HudLocation house = Town();
  house.segmentType = SegmentType::MaritalHouse;
  house.zoneId = "zone_couple";
  house.channel = 1;
  Arrive(house);
  EXPECT_TRUE(Shown(Zone().mapZoneUiObject));
  EXPECT_FALSE(Shown(Zone().roomFloorUiObject));
  EXPECT_EQ(Zone().mapText->lastText(), "Couple house");
  EXPECT_EQ(Zone().zoneText->text(), "Sweet home ch.1");
}

// The travel's location of a club room names the visited club and the player's role in the
// player's own club, which decides the build button; a room of another club gives no role there.
TEST_F(UiMainGameTest, AClubRoomsLocationCarriesTheVisitedClubAndThePlayersRole) {
  LevelController level{&RoomManager::MakeLevelRoom};
  lv::engine::GameObject* segmentObject = lv::engine::GameObject::Create("Segment");
  auto* segment = segmentObject->AddComponent<Segment>();
  segment->SetSegmentOwnerId(std::string(Segment::kSystemOwnerId));
  // The suffix makes the zone id longer than the club constant, so the type has to be recognised
  // from an id that only begins with it.
  segment->SetZoneId(std::string(Segment::kMyClubZoneId) + "01");
  level.SetCurrentSegment(segment);
  ClubManager& clubs = ClubManager::Instance();
  struct Case {
    ClubMemberState role;
    const char* visited;
    // The player's role in the club being visited. In their own club, club-1, it equals the role's
    // number 0, 1 or 2; in club-2 it is kNoMemberState, while the own-club role stays known.
    std::int32_t visitingState;
    bool managesRoom;
  };
  for (const Case c : {Case{ClubMemberState::Superadmin, "club-1", 0, true}, Case{ClubMemberState::Admin, "club-1", 1, true},
                       Case{ClubMemberState::Member, "club-1", 2, false},
                       Case{ClubMemberState::Admin, "club-2", HudLocation::kNoMemberState, true}}) {
    SCOPED_TRACE(std::string(c.visited) + " " + std::to_string(static_cast<int>(c.role)));
    clubs.SetMyClub("club-1", c.role);
    clubs.SetVisitingClub(c.visited, nullptr);
    // WorldOfTravel takes no argument, so the segment and the clubs set up above reach it through
    // shared state and must be in place before this call.
    const HudLocation where = UiMainGame::WorldOfTravel().location();
    EXPECT_EQ(where.segmentType, SegmentType::MyClub);
    EXPECT_EQ(where.visitingClubId, c.visited);
    EXPECT_EQ(where.ownClubMemberState, static_cast<std::int32_t>(c.role));
    EXPECT_EQ(where.visitingClubMemberState, c.visitingState);
    // Depends on the own-club role alone: the Admin visiting club-2 still gets true, so this
    // answer by itself does not say that the room shown is the player's own club's.
    EXPECT_EQ(where.OwnClubRoleManagesRoom(), c.managesRoom);
  }
  // The manager is a shared instance that outlives this test, so the clubs set here would
  // otherwise leak into later cases.
  ClubManager::ResetForTests();
  lv::engine::Object::DestroyImmediate(segmentObject);
}

TEST_F(UiMainGameTest, TheFloorButtonsOfferTheNextFloorOnlyToTheOwnerWithinTheLimit) {
  // The configuration: at most 3 floors beyond the ground floor of the own room, 2 of a club room.
  struct Case {
    const char* name;
    HudLocation where;
    std::vector<std::string> buttons;
  };
  HudLocation visit = OwnRoom(2);
  visit.ownerId = "someone-else";
  // The club cases derive from one another so that one field decides each result: the member
  // differs from the leader only in role, the full club only in floor count. A full club has 1 + 2
  // = 3 floors, an own room 1 + 3 = 4, and there the buy button goes.
  HudLocation leader = OwnRoom(2);
  leader.segmentType = SegmentType::MyClub;
  leader.ownClubMemberState = 0;
  HudLocation member = leader;
  member.ownClubMemberState = 2;
  HudLocation fullClub = leader;
  fullClub.floorCount = 3;
  const Case cases[] = {
      {"own room, 1 floor", OwnRoom(1), {"1", "+", "", "", ""}},
      {"own room, 3 floors", OwnRoom(3), {"1", "2", "3", "+", ""}},
      {"own room, 4 floors", OwnRoom(4), {"1", "2", "3", "4", ""}},
      {"another player's room", visit, {"1", "2", "", "", ""}},
      {"club room, a leader", leader, {"1", "2", "+", "", ""}},
      {"club room, a member", member, {"1", "2", "", "", ""}},
      {"club room at its limit", fullClub, {"1", "2", "3", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arrive(c.where);
    EXPECT_EQ(FloorButtons(), c.buttons);
  }
}

TEST_F(UiMainGameTest, AFloorWarpTravelsAndTheLoadItCausesKeepsTheFloor) {
  Arrive(OwnRoom(3));
  EXPECT_EQ(UiMaingameMapZone::CurrentFloor(), 1);
  Zone().ToggleFloorButtonGroup();
  EXPECT_TRUE(Shown(Zone().floorSelectGroup));
  // Buttons count from 0 and floors from 1, so index 2 is floor 3 and the recorded travel ends in
  // #3.
  Zone().floorButtons[2]->button->Click();
  EXPECT_EQ(travels, std::vector<std::string>{session.UserId + "#3"});
  EXPECT_EQ(UiMaingameMapZone::CurrentFloor(), 3);
  EXPECT_FALSE(Shown(Zone().floorSelectGroup)) << "the floor list closes";
  // This arrival stands for the load that the warp started, so it has to come directly after the
  // click. The next one, to the town, was not caused by a warp and resets the floor to 1.
  Arrive(OwnRoom(3));
  EXPECT_EQ(UiMaingameMapZone::CurrentFloor(), 3) << "the warp's own load keeps the floor";
  Arrive(Town());
  EXPECT_EQ(UiMaingameMapZone::CurrentFloor(), 1) << "any other load starts on the ground floor";
}

TEST_F(UiMainGameTest, AFloorIsBoughtFromTheWorldAndTheButtonsFollow) {
  SetMoons(1200);
  Arrive(OwnRoom(1));
  ASSERT_TRUE(BuyFloor());
  // The record holds the total number of floors, not the number bought: one purchase takes it to
  // 2, whereas a room with no purchase reads 0.
  EXPECT_EQ(WorldOwnFloors(), 2);
  // The floor costs 500, so 1200 - 500 = 700; the same figure is then expected in the client's
  // wallet.
  EXPECT_EQ(WorldMoons(), 700);
  EXPECT_EQ(PlayerHub::Wallet().Moon(), 700) << "the answer's wallet is merged";
  EXPECT_EQ(FloorButtons(), (std::vector<std::string>{"1", "2", "+", "", ""}));
  EXPECT_TRUE(std::any_of(NavigatorState::Notices().begin(), NavigatorState::Notices().end(),
                          [](const NavigatorNotice& notice) { return notice.text == "A new floor!"; }));
}

TEST_F(UiMainGameTest, AFloorThePlayerCannotPayIsNotSentAndOneTheWorldRefusesChangesNothing) {
  // 100 is below the price of 500, so the purchase ends on the client, and BuyFloor still returns
  // true because no overlay remains.
  SetMoons(100);
  Arrive(OwnRoom(1));
  ASSERT_TRUE(BuyFloor());
  EXPECT_TRUE(NavigatorState::IsPopupShowing()) << "the wallet reports the shortage";
  // The popup must go before the next purchase, since BuyFloor only asks whether any popup is
  // showing and would take this one for its price question.
  NavigatorState::DismissPopup();
  EXPECT_EQ(WorldOwnFloors(), 0);
  EXPECT_EQ(WorldMoons(), 100);

  // The world's room already has every floor it may have, though the HUD shows one.
  SetMoons(5000);
  // The world is set to 4 floors while the arrival below reports 1, so the HUD still offers the
  // button and the refusal has to come from the world.
  EditRecord([](boost::json::object& info) { Server::ObjectMember(info, "activities")["purchasedFloor"] = 4; });
  Arrive(OwnRoom(1));
  ASSERT_TRUE(BuyFloor());
  EXPECT_EQ(WorldOwnFloors(), 4);
  EXPECT_EQ(WorldMoons(), 5000);
  EXPECT_EQ(FloorButtons(), (std::vector<std::string>{"1", "+", "", "", ""})) << "the buttons stay as they were";
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown()) << "the HUD stays usable";
  // The request road posts its popup to the main thread: it may show a frame after the overlay goes.
  EXPECT_TRUE(TickUntilReal([] { return NavigatorState::IsPopupShowing(); })) << "the refusal ends with its popup";
  EXPECT_FALSE(std::any_of(NavigatorState::Notices().begin(), NavigatorState::Notices().end(),
                           [](const NavigatorNotice& notice) { return notice.text == "A new floor!"; }));
}

// The craft button's dot: a recipe learnt and not yet seen lights it, the book's saved seen ids
// put it out, and a menu shown after a change shows the change though the dot missed its update.
TEST_F(UiMainGameTest, TheCraftButtonsDotShowsLearntRecipesUntilTheyAreSeen) {
  NotiPointController::Install();
  // A destructor does the reset so that it also runs when a fatal assertion leaves the test early.
  struct Uninstall {
    ~Uninstall() { NotiPoint::ResetForTests(); }
  } uninstall;
  GoToNavigationNodeButton* craft = nullptr;
  for (const auto& button : hud->HandleNavigatorButtons().featureButtons) {
    if (button && button->GetNode() == Node::Craft && craft == nullptr) craft = button.Get();
  }
  ASSERT_NE(craft, nullptr);
  ASSERT_TRUE(craft->notiPoint);
  // Adds the id to the world's record first and then waits for the refresh, so the client's
  // recipes are current when the lambda returns. Earlier ids stay in the array, so recipes add up
  // over the test.
  auto learn = [this](const char* itemId) {
    EditRecord([itemId](boost::json::object& info) {
      Server::ArrayMember(Server::ObjectMember(info, "activities"), "craftUnlocked").emplace_back(itemId);
    });
    Await(NotiPointController::Instance().RefreshAndGetNotiStatusAysnc(NotiCategory::craft, false));
  };
  // The first known recipe is the seen list's start (an empty list takes what is known as seen).
  learn("fid00001__");
  NotiPointController::Instance().SaveProgressAndSetUpdateStatus(NotiCategory::craft, {"fid00001__"});
  craft->notiPoint->InitNoti();
  EXPECT_FALSE(craft->IsBadgeShown()) << "nothing new learnt";
  learn("cgs00001__");
  EXPECT_TRUE(craft->IsBadgeShown()) << "a learnt recipe not yet seen";
  // Only the new id is passed, yet the dot must go out although the first recipe is learnt as
  // well: saved ids add to those already seen.
  NotiPointController::Instance().SaveProgressAndSetUpdateStatus(NotiCategory::craft, {"cgs00001__"});
  EXPECT_FALSE(craft->IsBadgeShown()) << "seen in the book";

  // Shown and hidden with the menu, the dot is off its updates; the next show evaluates it.
  hud->OpenMenuPanel();
  // Complete ends the slide at once, so the menu is fully shown or hidden before the next step
  // without running frames.
  hud->menuAnimation->Complete();
  hud->CloseMenuPanel();
  hud->menuAnimation->Complete();
  // Learnt while the menu is hidden, so the dot gets no update now; the check after reopening
  // passes only if showing the menu evaluates it again.
  learn("cht10001__");
  hud->OpenMenuPanel();
  hud->menuAnimation->Complete();
  EXPECT_TRUE(craft->IsBadgeShown());
  NotiPointController::Instance().SaveProgressAndSetUpdateStatus(NotiCategory::craft, {"cht10001__"});
  EXPECT_FALSE(craft->IsBadgeShown());
}

}  // namespace
}  // namespace Lumaville::test
