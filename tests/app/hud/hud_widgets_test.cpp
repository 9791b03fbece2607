// The HUD's smaller widgets on the embedded world: the side buttons by segment, level and date,
// the button groups and the onsen locks, the level display with its one review prompt at level
// 10, the megaphone input with its checks and a line sent by one player and shown to another,
// and the work button's auto-working mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "app/hud/handle_navigator_button.hpp"
#include "app/hud/hud_fixture.hpp"
#include "app/hud/megaphone_message_display.hpp"
#include "app/hud/side_button_ui.hpp"
#include "app/hud/ui_level_and_exp.hpp"
#include "app/hud/ui_maingame_megaphone.hpp"
#include "app/hud/ui_maingame_map_zone.hpp"
#include "app/hud/working_button.hpp"
#include "player/player_records.hpp"
#include "data/records/avatar_data.hpp"
#include "store/premium/first_step_store.hpp"
#include "engine/tags.hpp"
#include "net/realtime/join_match_data.hpp"
#include "room/function/room_editor_info.hpp"
#include "social/club/club_manager.hpp"
#include "ui_state/navigator_state.hpp"
#include "localization/localized_text_ui.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "support/notification_sink.hpp"
#include "core/time_utils.hpp"
#include "data/event_data_container.hpp"
#include "data/game_database.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville::test {
namespace {

namespace gs = lv::services::gameserver;

// The item's key both in the record's "items" and in the client's inventory, so tests can count it
// on either side.
constexpr const char* kMegaphoneItem = "con00010__";

// Each test starts in the town, in Playing, with the HUD already open, so the edits it makes to
// the record meet a live HUD.
class HudWidgetsTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only. Without this check
    // MakeHud would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    // Place and message come before MakeHud, which passes the current message on and lets the HUD
    // read the place.
    location = Town();
    MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
    MakeHud();
  }
  // A node without a button counts as not shown. activeSelf looks at the button's own switch and
  // ignores hidden parents.
  bool SideShown(Node node) {
    lv::engine::GameObject* object = hud->HandleNavigatorButtons().GetFirstButtonObjectByNode(node);
    return object != nullptr && object->activeSelf();
  }
  // The result follows the order of nodeToInitSideButton, so an expected list has to be written in
  // that order too, for example Club before Manual before RingBell.
  std::vector<Node> ShownSideButtons() {
    std::vector<Node> shown;
    for (Node node : SideButtonUI::nodeToInitSideButton) {
      if (SideShown(node)) shown.push_back(node);
    }
    return shown;
  }
  // Reloads the client as well, yet the side buttons keep their state until the next Arrive; the
  // level display reacts without one.
  void SetLevel(int level) {
    EditRecord([level](boost::json::object& info) { Server::ObjectMember(info, "baseLevel")["level"] = level; });
  }
  void SetMegaphones(int amount) {
    EditRecord([amount](boost::json::object& info) {
      Server::ObjectMember(info, "items")[kMegaphoneItem] = boost::json::object{{"amount", amount}};
    });
  }
  // Counts in the world's record, to prove that a megaphone was really spent there. An item
  // without an entry counts as 0, but the record must have "items", since at() throws without it.
  int WorldMegaphones() {
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    const boost::json::value* item = info.at("items").as_object().if_contains(kMegaphoneItem);
    return item ? static_cast<int>(Server::IntMember(item->as_object(), "amount")) : 0;
  }
  UiMaingameMegaphone& Megaphone() { return *hud->uiMaingameMegaphone; }
  // Gives the popup's data without checking that a popup is showing; where its absence matters,
  // tests ask IsPopupShowing.
  std::string PopupMessage() { return NavigatorState::AlertPopup().alertPopupData().message; }
};

TEST_F(HudWidgetsTest, SideButtonsFollowTheSegmentTheLevelAndTheDate) {
  // No event runs: the event button stays hidden (its own test follows).
  GameDatabase::Instance().EventDataContainer().InitEventData({});
  // 200 is the last level at which the manual shows; 201 below takes it away. Staying on the limit
  // lets the segment cases list Node::Manual throughout.
  SetLevel(200);
  struct Case {
    const char* name;
    SegmentType segment;
    std::int32_t clubState;
    std::vector<Node> shown;
  };
  // Of the club states, 2 alone brings GachaClub; a pending request (3) sees the same buttons as a
  // visitor. RingBell is missing in the public area only.
  const Case cases[] = {
      {"a public area", SegmentType::System, HudLocation::kNoMemberState, {Node::Manual}},
      {"the own room", SegmentType::MyRoom, HudLocation::kNoMemberState, {Node::Manual, Node::RingBell}},
      {"a club room as a member", SegmentType::MyClub, 2, {Node::Club, Node::GachaClub, Node::Manual, Node::RingBell}},
      {"a club room with a join request", SegmentType::MyClub, 3, {Node::Club, Node::Manual, Node::RingBell}},
      {"a club room as a visitor", SegmentType::MyClub, HudLocation::kNoMemberState,
       {Node::Club, Node::Manual, Node::RingBell}},
      {"a marital house", SegmentType::MaritalHouse, HudLocation::kNoMemberState, {Node::Manual, Node::RingBell}},
  };
  // One HUD goes through all the cases, so each also proves that the buttons of the one before are
  // taken away: GachaClub, shown to the member, must be gone for the join request.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HudLocation where = Town();
    where.segmentType = c.segment;
    where.visitingClubMemberState = c.clubState;
    Arrive(where);
    EXPECT_EQ(ShownSideButtons(), c.shown);
  }

  SetLevel(201);
  EXPECT_TRUE(SideShown(Node::Manual)) << "the level counts at the next segment load";
  Arrive(Town());
  EXPECT_FALSE(SideShown(Node::Manual));

  // The sticker book from its release on (the game's clock).
  TimeUtils::SetServerTime(Config::StickerBookRelease() - lv::TimeSpan(0, 0, 1));
  Arrive(Town());
  EXPECT_FALSE(SideShown(Node::StickerBook));
  // The release moment itself counts as released: one second earlier the button is hidden, at the
  // exact time it shows.
  TimeUtils::SetServerTime(Config::StickerBookRelease());
  Arrive(Town());
  // The sticker book stands alone, because level 201 still hides the manual and the town hides the
  // ring bell.
  EXPECT_EQ(ShownSideButtons(), std::vector<Node>{Node::StickerBook});
  EXPECT_FALSE(hud->sideButton->tournamentButton->gameObject()->activeSelf());
}

TEST_F(HudWidgetsTest, TheFirstStepOfferShowsWhileTheStarterChainHasAPackLeft) {
  if (!PlayerData::PlayerInfo.RewardCount) PlayerData::PlayerInfo.RewardCount = std::make_shared<PlayerRewardCount>();
  // No limits at all stands for a player who has obtained no pack yet.
  PlayerData::PlayerInfo.RewardCount->PackageLimits = nullptr;
  // The chain of a male player (a player of neither gender is sold no pack of it).
  if (!PlayerData::PlayerInfo.AvatarData) PlayerData::PlayerInfo.AvatarData = std::make_shared<AvatarData>();
  // The offer depends on the gender, so the player's own is kept and put back at the end.
  const Gender own = PlayerData::PlayerInfo.AvatarData->info.gender;
  PlayerData::PlayerInfo.AvatarData->info.gender = Gender::male;
  // The panel keeps static state, so it is reset before the chain is asked for with the new
  // gender.
  Store::FirstStepStorePanel::Reset();
  Arrive(Town());
  ASSERT_TRUE(Store::FirstStepStorePanel::ShouldShowRecommendButtonMainPage()) << "a new player has the chain's first pack";
  EXPECT_TRUE(hud->iapRecommendButton->gameObject()->activeSelf());

  // Every pack of the chain obtained: the next accepted player update takes the offer away.
  auto limits = std::make_shared<TextMap<std::int32_t>>();
  // A count of 1 under a product's limit key marks that pack as obtained; doing so for every valid
  // product leaves the chain nothing to offer.
  for (const StoreProductRawData* product : Store::FirstStepStorePanel::ValidProducts()) {
    limits->Set(product->package.limitKey, 1);
  }
  PlayerData::PlayerInfo.RewardCount->PackageLimits = limits;
  // Writing the fields directly tells nobody, so the update event is raised by hand. The button
  // must go at this point, without a segment load.
  PlayerData::OnFinishUpdatePlayerInfo.Invoke();
  EXPECT_FALSE(hud->iapRecommendButton->gameObject()->activeSelf());
  Arrive(Town());
  EXPECT_FALSE(hud->iapRecommendButton->gameObject()->activeSelf()) << "nor does a segment load bring it back";
  PlayerData::PlayerInfo.RewardCount->PackageLimits = nullptr;
  PlayerData::PlayerInfo.AvatarData->info.gender = own;
  // The fixture's TearDown does not reset this panel, so the test does it here, after the player's
  // data is restored.
  Store::FirstStepStorePanel::Reset();
}

TEST_F(HudWidgetsTest, TheEventButtonShowsWhileTheEventMenuHasAnEventToList) {
  EventData row;
  row.IsShowUi = true;
  row.MainEventType = MainEventType::event00029;
  row.SubEventType = SubEventType::subevent00044;
  row.SectionEventType = SectionEventType::sectionevent00032;
  // The event began an hour ago and ends in a day, so it is running for the whole test and its
  // dates cannot be what hides the button.
  row.StartAt = TimeUtils::Now().AddSeconds(-3600);
  row.EndAt = TimeUtils::Now().AddSeconds(86400);
  // A copy that differs in IsShowUi alone, so that this flag decides the second case.
  EventData hidden = row;
  hidden.IsShowUi = false;
  struct Case {
    const char* name;
    std::vector<EventData> rows;
    bool shown;
  };
  // The listed event comes first, so the second case starts with the button shown and has to take
  // it away.
  const Case cases[] = {{"a listed event", {row}, true}, {"a row without a menu page", {hidden}, false}, {"no event", {}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameDatabase::Instance().EventDataContainer().InitEventData(c.rows);
    Arrive(Town());
    // The button waits for the server-wide stats before it decides.
    EXPECT_TRUE(TickUntilReal([this, &c] { return SideShown(Node::EventMenu) == c.shown; }));
    // When the button is expected hidden, the wait above can succeed on its first look, before the
    // stats have arrived. Five more frames and a second check catch a button that a late answer
    // would switch on.
    Ticks(5);
    EXPECT_EQ(SideShown(Node::EventMenu), c.shown);
  }
}

TEST_F(HudWidgetsTest, AtMostOneGroupPanelIsOpenAndAGroupOfHiddenButtonsIsHidden) {
  SideButtonUI& side = *hud->sideButton;
  // Builds a group around an existing side button: the badge sits under that button and is listed
  // with the group, so the group's visibility and light can be tested through a button the HUD
  // itself shows or hides. The node must have a button, since `inside` is used without a null
  // check.
  auto makeGroup = [this](Node node) {
    ButtonGroupMatch group;
    group.button = setting_page::MakeButton("Group", hud->topRightPanel->transform());
    group.notiPoint = group.button->gameObject()->AddComponent<NotiPoint>();
    group.groupPanel = setting_page::MakePage("GroupPanel", hud->topRightPanel->transform());
    lv::engine::GameObject* inside = hud->HandleNavigatorButtons().GetFirstButtonObjectByNode(node);
    auto* badge = setting_page::MakePage("Badge", inside->transform())->AddComponent<NotiPoint>();
    badge->categories = {NotiCategory::bag};
    group.sideButtonNotiPoints.emplace_back(badge);
    return group;
  };
  // Index 0 is the ring bell's group and index 1 the manual's in all the checks below.
  side.buttonGroups.push_back(makeGroup(Node::RingBell));
  side.buttonGroups.push_back(makeGroup(Node::Manual));
  // The category is lit throughout, so whether a group lights depends on its inner button being
  // shown and not on the badge's status.
  NotiPoint::SetCategoryStatus(NotiCategory::bag, [] { return true; });
  Arrive(Town());  // the ring bell hides in a public area, the manual shows
  EXPECT_FALSE(side.buttonGroups[0].button->gameObject()->activeSelf());
  EXPECT_TRUE(side.buttonGroups[0].notiPoint->categories.empty());
  EXPECT_TRUE(side.buttonGroups[1].button->gameObject()->activeSelf());
  EXPECT_TRUE(side.buttonGroups[1].notiPoint->IsShown()) << "the group lights with a shown button inside";

  // Both the ring bell and the manual show in the own room, so both groups have a button to press.
  // Opening the second must close the first, and the overlay stays up as long as a panel is open.
  Arrive(OwnRoom(1));
  side.buttonGroups[0].button->Click();
  side.buttonGroups[1].button->Click();
  EXPECT_FALSE(side.buttonGroups[0].groupPanel->activeSelf());
  EXPECT_TRUE(side.buttonGroups[1].groupPanel->activeSelf());
  EXPECT_TRUE(side.overlayButtonGroup->gameObject()->activeSelf());
  // Pressing the button of the open group closes its panel, and the overlay goes with it.
  side.buttonGroups[1].button->Click();
  EXPECT_FALSE(side.buttonGroups[1].groupPanel->activeSelf());
  EXPECT_FALSE(side.overlayButtonGroup->gameObject()->activeSelf());

  // The onsen locks its buttons and the groups; twice puts each lock twice, one unlock undoes all.
  location = Town();
  location.isOnsenMode = true;
  // The onsen state is read from `location` when a match is joined, so the place is changed first
  // and no segment load is needed.
  hud->OnMatchJoined();
  hud->OnMatchJoined();
  EXPECT_FALSE(side.buttonGroups[1].button->interactable());
  std::vector<GoToNavigationNodeButton*> costume;
  ASSERT_TRUE(hud->HandleNavigatorButtons().TryGetNavigatorbuttons(Node::Costume, costume));
  EXPECT_FALSE(costume.front()->IsInteractable());
  EXPECT_EQ(hud->HandleNavigatorButtons().LockedCount(), 8u);
  location = Town();
  // One join outside the onsen has to clear the locks of both joins above, down to a count of 0.
  hud->OnMatchJoined();
  EXPECT_TRUE(costume.front()->IsInteractable());
  EXPECT_TRUE(side.buttonGroups[1].button->interactable());
  EXPECT_EQ(hud->HandleNavigatorButtons().LockedCount(), 0u);
  // A node without a button answers null, the case SideShown allows for.
  EXPECT_EQ(hud->HandleNavigatorButtons().GetFirstButtonObjectByNode(Node::Radio), nullptr);
  // The status callback set above is static and the fixture's TearDown leaves it alone, so it is
  // removed here.
  NotiPoint::ResetForTests();
}

TEST_F(HudWidgetsTest, TheLevelDisplayFollowsUpdatesAndOffersTheReviewOnceAtLevelTen) {
  UILevelAndExp& level = *hud->CharacterInfo().uILevelAndExp;
  EXPECT_TRUE(level.isInitialize());
  hud->UpdateCharacterInfo();  // a second fill subscribes no second time
  SetLevel(9);
  // At 60 ticks a second this is 2.5 seconds, longer than the two-second delay of the review
  // prompt, so the 0 below means level 9 asks for none and not that it is still to come.
  Ticks(150);
  EXPECT_EQ(level.levelText->text(), "9");
  EXPECT_EQ(lv::engine::PlayerPrefs::GetInt(UILevelAndExp::kReviewFirstTimes, 0), 0);

  SetLevel(10);
  // No tick has passed since the edit: the number changes at once, while the prompt waits.
  EXPECT_EQ(level.levelText->text(), "10");
  Ticks(60);  // one second
  EXPECT_EQ(lv::engine::PlayerPrefs::GetInt(UILevelAndExp::kReviewFirstTimes, 0), 0) << "two seconds later";
  // 60 and 90 ticks make 150, or 2.5 seconds since level 10, so the two-second wait is over and
  // the preference goes from 0 to 1.
  Ticks(90);
  EXPECT_EQ(lv::engine::PlayerPrefs::GetInt(UILevelAndExp::kReviewFirstTimes, 0), 1);

  lv::engine::PlayerPrefs::SetInt(UILevelAndExp::kReviewFirstTimes, 1);
  // Calls the handler directly with the level unchanged and the bar at half, so that a fill of 0.5
  // can come from this update alone.
  level.OnPlayerLevelAndExpUpdate(10, 0.5f);
  Ticks(150);
  EXPECT_FLOAT_EQ(level.expImage->fillAmount(), 0.5f) << "later updates at level 10 move only the bar";

  // The number in the address is padded to two digits: 0 gives 00 and 5 gives 05.
  EXPECT_EQ(UILevelAndExp::LevelBgAddress(0), "UI[Level00]");
  EXPECT_EQ(UILevelAndExp::LevelBgAddress(5), "UI[Level05]");
  // Level 50 gives picture index 1 and level 250 gives index 5, which fits one step for every 50
  // levels.
  SetLevel(50);
  Ticks(5);
  EXPECT_EQ(level.currentIndex(), 1) << "a picture that does not load still counts as shown";
  SetLevel(250);
  Ticks(5);
  EXPECT_EQ(level.currentIndex(), 5);
}


TEST_F(HudWidgetsTest, TheMegaphoneChecksTheLevelAndTheItemBeforeItSends) {
  // One below the required level 10, which the popup text takes as its {0}.
  SetLevel(9);
  Megaphone().showButton->Click();
  EXPECT_FALSE(Megaphone().IsOpeningInput());
  EXPECT_EQ(PopupMessage(), "The megaphone opens at level 10");
  NavigatorState::DismissPopup();

  SetLevel(10);
  Megaphone().showButton->Click();
  ASSERT_TRUE(Megaphone().IsOpeningInput());
  // The player has no megaphone here, so an item check would raise the purchase popup; its absence
  // shows that the empty line is turned away earlier.
  Megaphone().sendTextButton->Click();
  EXPECT_FALSE(NavigatorState::IsPopupShowing()) << "an empty line does nothing, not even the item check";

  Megaphone().inputText->SetText("hello town");
  Megaphone().sendTextButton->Click();
  EXPECT_EQ(PopupMessage(), "Buy a megaphone?");
  NavigatorState::DismissPopup();
  // Text and items are the same as before and only the game's message differs, so the other popup
  // comes from Working alone.
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Working);
  Megaphone().sendTextButton->Click();
  EXPECT_EQ(PopupMessage(), "Not now") << "no shop while working";
  NavigatorState::DismissPopup();
  EXPECT_EQ(Megaphone().inputText->text(), "hello town") << "nothing is sent and the line is kept";
  // Asks the server itself, so a line that went out in spite of the popup would be found.
  EXPECT_TRUE(server.ListNotifications(session, 10, "").Notifications.empty());

  // The shop's offer keeps the typed line across the trip to the shop.
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  Megaphone().sendTextButton->Click();
  // Confirming sets isGoToCashShop, and with it set the Panel message that follows must neither
  // close the input nor empty it.
  NavigatorState::ConfirmPopup();
  EXPECT_TRUE(Megaphone().isGoToCashShop);
  hud->OnMessageReceived(MainGameMessage::Panel);
  EXPECT_TRUE(Megaphone().IsOpeningInput());
  EXPECT_EQ(Megaphone().inputText->text(), "hello town");
}

TEST_F(HudWidgetsTest, AFullScreenGameTakesTheMegaphoneAwayAndGivesItBack) {
  SetLevel(10);
  Megaphone().showButton->Click();
  Megaphone().inputText->SetText("typed");
  hud->MigrateChatPanelToExternalUiSlot(1);
  // Unlike the trip to the shop, the move to a full-screen game closes the input and drops the
  // typed text.
  EXPECT_FALSE(Megaphone().IsOpeningInput());
  EXPECT_EQ(Megaphone().inputText->text(), "");
  EXPECT_FALSE(Megaphone().showButton->gameObject()->activeSelf());
  EXPECT_FALSE(Megaphone().sendTextButton->gameObject()->activeSelf());
  hud->MigrateChatPanelToMainGameUiSlot();
  // The buttons come back, but the input stays closed, as it was after the move; the hide button
  // therefore stays hidden.
  EXPECT_TRUE(Megaphone().showButton->gameObject()->activeSelf());
  EXPECT_TRUE(Megaphone().sendTextButton->gameObject()->activeSelf());
  EXPECT_FALSE(Megaphone().hideButton->gameObject()->activeSelf()) << "the hide button follows the closed input";
}

TEST_F(HudWidgetsTest, AMegaphoneLineSentByOnePlayerIsShownToAnother) {
  // Built without a parent and before anything is sent, so the banner exists when the notification
  // is handed over. Its component is read through `display`.
  lv::engine::GameObject* banner = MegaphoneMessageDisplay::Build(nullptr);
  auto* display = banner->GetComponent<MegaphoneMessageDisplay>();
  const gs::Session other = server.AuthenticateCustom("custom-hud-other", std::string("otherone"), true, {});
  auto otherSocket = std::make_shared<lv::test::NotificationSink>();
  // The other player connects before the line is sent; the sink keeps what the server delivers to
  // that socket, so the test can read it back.
  server.SocketConnect(other, true, "en", otherSocket);

  SetLevel(12);
  // Two megaphones, one for the first line and one for the 100-character line further down.
  SetMegaphones(2);
  Megaphone().showButton->Click();
  Megaphone().inputText->SetText("Party at the pier!");
  Megaphone().sendTextButton->Click();
  // The overlay is up while the request runs, so its disappearance marks the answer. The checks on
  // the input, the world's record and the inventory rely on that.
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsAlphaOverlayShown(); }));
  EXPECT_EQ(Megaphone().inputText->text(), "") << "a sent line empties the input";
  EXPECT_EQ(WorldMegaphones(), 1);
  EXPECT_EQ(PlayerData::Inventory.GetItemAmount(kMegaphoneItem), 1) << "the answer is merged";

  // The other player's client hands the notification to its banner.
  const auto received = otherSocket->Received();
  // An ASSERT, because the next step reads the first element.
  ASSERT_EQ(received.size(), 1u);
  // The client in this process belongs to the sender, so the other player's notification is passed
  // in by hand with the code and content its socket received.
  MegaphoneHandle::HandleNotification(received[0].Code, received[0].Content);
  EXPECT_EQ(display->usernameText->text(), "hudplayer : ");
  EXPECT_EQ(display->messageText->text(), "Party at the pier!");

  // The input takes the world's longest line, 100 characters, and goes out whole.
  Megaphone().inputText->SetText(std::string(150, 'a'));
  // 150 characters are cut to 100 as they are entered, so what is sent is already within the
  // limit.
  EXPECT_EQ(Megaphone().inputText->text(), std::string(100, 'a'));
  Megaphone().sendTextButton->Click();
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsAlphaOverlayShown(); }));
  ASSERT_EQ(otherSocket->Received().size(), 2u);
  EXPECT_EQ(boost::json::parse(otherSocket->Received()[1].Content).at("Message").as_string(), std::string(100, 'a'));

  // A line the world refuses (its item is gone) keeps the text.
  Server::PlayerRecords records(server);
  boost::json::object info = records.Read(session.UserId);
  Server::ObjectMember(info, "items")[kMegaphoneItem] = boost::json::object{{"amount", 0}};
  records.Write(session.UserId, info);  // the world's record only: the client still sees one
  Megaphone().inputText->SetText("second");
  Megaphone().sendTextButton->Click();
  ASSERT_TRUE(TickUntilReal([] { return !NavigatorState::IsAlphaOverlayShown(); }));
  EXPECT_EQ(Megaphone().inputText->text(), "second");
  // The request road posts its popup to the main thread: it may show a frame after the overlay goes.
  EXPECT_TRUE(TickUntilReal([] { return NavigatorState::IsPopupShowing(); })) << "the refusal ends with its popup";
  // Still the two lines sent earlier: the refused one reached nobody.
  EXPECT_EQ(otherSocket->Received().size(), 2u);
  // The banner is not part of the HUD, so the fixture's TearDown would not remove it.
  lv::engine::Object::DestroyImmediate(banner);
}

TEST_F(HudWidgetsTest, TheRoomEditorButtonShowsWhereThePlayerMayEdit) {
  struct Case {
    const char* name;
    SegmentType segment;
    bool owner;
    std::int32_t ownClubState;
    bool ownMaritalHouse;
    bool gameMaster;
    bool shown;
    const char* label;
  };
  // Rows come in pairs that differ mainly in the right to edit. A game master gains the button in
  // another player's room and in a public area, but not in another couple's marital house. An
  // empty label means that the button's text must stay as it was, even where the button shows.
  const Case cases[] = {
      {"the own room", SegmentType::MyRoom, true, 99, false, false, true, "main_build"},
      {"another player's room", SegmentType::MyRoom, false, 99, false, false, false, ""},
      {"another player's room as a game master", SegmentType::MyRoom, false, 99, false, true, true, ""},
      {"a club room as its leader", SegmentType::MyClub, false, 0, false, false, true, "main_build_club"},
      {"a club room as a member", SegmentType::MyClub, false, 2, false, false, false, ""},
      {"the own marital house", SegmentType::MaritalHouse, false, 99, true, false, true, "main_build_marital"},
      {"another marital house as a game master", SegmentType::MaritalHouse, false, 99, false, true, false, ""},
      {"a public area", SegmentType::System, false, 99, false, false, false, ""},
      {"a public area as a game master", SegmentType::System, false, 99, false, true, true, ""},
  };
  RoomEditorUiButton& editor = *hud->roomEditorUiButton;
  int edits = 0;
  // Replaces the real editor with a counter, so a click can be checked without opening a level.
  editor.startEditMode = [&edits] { ++edits; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::PlayerInfo.IsGameMaster = c.gameMaster;
    HudLocation where = Town();
    where.segmentType = c.segment;
    where.ownerId = c.owner ? session.UserId : "someone-else";
    where.ownClubMemberState = c.ownClubState;
    where.isOwnMaritalHouse = c.ownMaritalHouse;
    // A marker that no segment uses. If it is still there after Arrive, the button left the label
    // alone, which is what the rows with an empty label expect.
    editor.roomEditorLocalizedText->SetKey("none");
    Arrive(where);
    EXPECT_EQ(editor.IsShown(), c.shown);
    EXPECT_EQ(editor.roomEditorLocalizedText->key, *c.label ? std::string(c.label) : std::string("none"));
    const int before = edits;
    if (c.shown) {
      editor.roomEditorButton->Click();
      EXPECT_EQ(edits, before + 1) << "the editor opens at once";
    }
  }
  PlayerData::PlayerInfo.IsGameMaster = false;
}

TEST_F(HudWidgetsTest, TheRoomEditorButtonClaimsASharedRoomBeforeItOpensTheEditor) {
  RoomEditorUiButton& editor = *hud->roomEditorUiButton;
  // Checked before the callback is replaced, since afterwards the default could no longer be seen.
  ASSERT_TRUE(editor.startEditMode) << "the button opens the level's editor unless told otherwise";
  int edits = 0;
  editor.startEditMode = [&edits] { ++edits; };
  struct Case {
    const char* name;
    int players;
    const char* otherEditor;  // who the club's record names as editing, "" for nobody
    bool opens;
    bool recordedSelf;
    bool overlay;
    bool popup;
  };
  // Alone, the player is recorded as editor and the editor opens within the click. With three
  // present the click only sends a claim, so nothing opens or is recorded yet and the screen is
  // dimmed. If someone else is recorded, a popup answers and no claim is started.
  const Case cases[] = {
      {"alone in the club room", 1, "", true, true, false, false},
      {"with others present", 3, "", false, false, true, false},
      {"another member already editing", 3, "someone-else", false, false, false, true},
  };
  HudLocation where = Town();
  where.segmentType = SegmentType::MyClub;
  where.ownClubMemberState = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record is set anew for each row, because the first one leaves the player recorded as
    // editing and that would carry over into the second.
    RoomEditorInfo& info = ClubManager::Instance().EditorInfo();
    if (*c.otherEditor) {
      info.SetInfo(true, c.otherEditor);
    } else {
      info.ResetInfo();
    }
    Match::JoinedMatch::PlayerCount = c.players;
    Arrive(where);
    ASSERT_TRUE(editor.IsShown());
    const int before = edits;
    editor.roomEditorButton->Click();
    EXPECT_EQ(edits, before + (c.opens ? 1 : 0));
    // Both halves are needed: in the third row somebody is editing, but under another id, so the
    // result has to be false.
    EXPECT_EQ(info.IsEditing() && info.UserId() == PlayerData::UserId, c.recordedSelf);
    EXPECT_EQ(NavigatorState::IsAlphaOverlayShown(), c.overlay) << "dimmed until the claim comes back";
    EXPECT_EQ(NavigatorState::IsPopupShowing(), c.popup);
    // Overlay and popup are taken down by hand, so that the next row's checks see only what its
    // own click raised.
    NavigatorState::HideAlphaOverlay();
    NavigatorState::HideAlertPopup();
  }
  // The club manager and the player count are global and not reset by the fixture, so they are put
  // back for the tests that follow.
  ClubManager::Instance().EditorInfo().ResetInfo();
  Match::JoinedMatch::PlayerCount = 0;
}

TEST_F(HudWidgetsTest, TheDeveloperStripKeepsTheAurasItFoundUntilItShowsThemAgain) {
  CheatUiButton& strip = *hud->cheatUiButton;
  lv::engine::GameObject* decoration = setting_page::MakePage("Decoration", hud->topPanel->transform());
  strip.hideObject.emplace_back(decoration);
  strip.showUIButton = setting_page::MakeButton("ShowUI", hud->topPanel->transform());
  // Created outside the HUD: the strip finds auras by their tag, while the decoration is hidden
  // because it is on the strip's own list.
  lv::engine::GameObject* aura = lv::engine::GameObject::Create("Aura");
  aura->SetTag(lv::engine::Tags::NameToTag(CheatUiButton::kAuraTag));
  strip.SetShowUI(false);
  EXPECT_FALSE(decoration->activeSelf());
  EXPECT_TRUE(strip.showUIButton->gameObject()->activeSelf());
  EXPECT_FALSE(aura->activeSelf());
  EXPECT_TRUE(strip.HasKeptAuras());
  // Made after the first hide, so it is not on the kept list. The second hide does not search
  // again and leaves it visible.
  lv::engine::GameObject* late = lv::engine::GameObject::Create("LateAura");
  late->SetTag(lv::engine::Tags::NameToTag(CheatUiButton::kAuraTag));
  strip.SetShowUI(false);
  EXPECT_TRUE(late->activeSelf()) << "a second hide reuses the kept list";
  strip.SetShowUI(true);
  EXPECT_TRUE(aura->activeSelf());
  EXPECT_TRUE(decoration->activeSelf());
  EXPECT_FALSE(strip.HasKeptAuras()) << "showing forgets the list";

  strip.UpdateCheatDate();
  const std::string first = strip.cheatDateLabel->text();
  EXPECT_FALSE(first.empty());
  // The server time jumps five seconds and 70 ticks are a little over one second, so the label
  // gets one refresh in which its text has to differ.
  TimeUtils::SetServerTime(TimeUtils::Now() + lv::TimeSpan(0, 0, 5));
  Ticks(70);
  EXPECT_NE(strip.cheatDateLabel->text(), first) << "the clock ticks every second";
  strip.StopClock();
  // Neither aura has a parent in the HUD, so both are destroyed here and cannot be found by tag in
  // a later test.
  lv::engine::Object::DestroyImmediate(aura);
  lv::engine::Object::DestroyImmediate(late);
}

TEST_F(HudWidgetsTest, AutoWorkingGivesTheWorkButtonOneListenerThatOpensTheWorkBoard) {
  WorkingButton& working = *hud->workingButton;
  // A listener from before, to show that auto-working replaces what is there: with it and two
  // setups the count is 1, not 3.
  working.AddListener([] {});
  working.SetupOnStartAutoWorking();
  working.SetupOnStartAutoWorking();
  EXPECT_EQ(working.ListenerCount(), 1u);
  EXPECT_TRUE(working.autoImage->activeSelf());
  EXPECT_EQ(working.canvas->sortingOrder(), 0);
  EXPECT_FALSE(working.IsShow());
  // 100 ticks are about 1.67 seconds, just past the 1.5-second delay; right after the setup the
  // button was still hidden.
  Ticks(100);  // 1.5 s later
  EXPECT_TRUE(working.IsShow());
  working.SetOnEndAutoWorking();
  EXPECT_FALSE(working.autoImage->activeSelf());
  // Ending the mode brings back the default sorting order, which the setup had lowered to 0.
  // Hiding the button is a separate step.
  EXPECT_EQ(working.canvas->sortingOrder(), WorkingButton::DefaultSortinOrder);
  working.Hide();
  EXPECT_FALSE(working.IsShow());
}

}  // namespace
}  // namespace Lumaville::test
