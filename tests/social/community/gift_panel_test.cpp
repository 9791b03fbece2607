// The gift screen and the community screen's gift mode against the embedded world: the friend gift
// from the item to the receivers' mails (the limit of 100, select all, an empty selection, a
// refused send), the gift button's state as friends get gifts, and the NPC screen that stays open
// with its points bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/game/screen_layout_check.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "player/community.hpp"
#include "social/community/friend_gift_controller.hpp"
#include "social/community/gift_fixture.hpp"
#include "support/log_capture.hpp"
#include "ui/items/usable_item_button.hpp"
#include "ui/widgets/small_widgets.hpp"

namespace Lumaville::test {
namespace {

// The community screen as gift mode sees it: the shown list and what it was asked.
class RecordingHost final : public ICommunityGiftHost {
 public:
  // Keeps both arguments as one pair, first giftMode and then refresh, so a test can compare
  // host.shows.back() with {true, false} and see in one check which list was asked for and whether
  // it was to be read again.
  void ShowUserList(bool giftMode, bool refresh) override { shows.push_back({giftMode, refresh}); }
  void RefreshCurrentSubtype() override { ++refreshes; }
  // Hands out whatever list the test has put into shown; the select all test fills it with made-up
  // ids, so those users need not exist in the world.
  std::vector<std::string> ShownUserIds() const override { return shown; }
  bool HasFriend() const override { return hasFriend; }

  std::vector<std::pair<bool, bool>> shows;
  std::vector<std::string> shown;
  int refreshes = 0;
  bool hasFriend = true;
};

// Runs the real FriendGiftController on bare buttons, with RecordingHost standing where the
// community screen would. The gift screen itself is the real one, opened through the navigator
// that GiftFixture sets up.
class FriendGifts : public GiftFixture {
 protected:
  // The base goes first because it loads the game data, the player and the main scene. A fatal
  // assertion in it returns from the base method only, so the lines below still run after such a
  // failure.
  void SetUp() override {
    GiftFixture::SetUp();
    root = lv::engine::GameObject::Create("Community");
    lv::engine::Transform* at = root->transform();
    auto button = [at](const char* name) {
      lv::engine::GameObject* object = lv::engine::GameObject::Create(name, at);
      return object->AddComponent<lv::engine::ui::Button>();
    };
    // The widget fields are filled before SetComponents is called at the end, so the controller
    // has all of its buttons and the group object by the time it gets its host.
    GiftButtonController& gift = controller.GetGiftButtonController();
    gift.giftButton = button("Gift");
    gift.giftButtonsGroupObject = lv::engine::GameObject::Create("GiftMode", at);
    controller.selectAllButton = button("SelectAll");
    controller.cancelButton = button("Cancel");
    controller.sendGiftButton = button("Send");
    controller.SetComponents(&host);
  }
  void TearDown() override {
    // Destroying the root takes the buttons and the group object with it, at once and while the
    // scene still exists, since the base resets the scene manager afterwards. The check covers a
    // SetUp that ended before the root was made.
    if (root) lv::engine::Object::DestroyImmediate(root);
    GiftFixture::TearDown();
  }

  // The gift button pressed, the screen open for friends and its first item confirmed.
  GiftPanel& OpenAndConfirmFirstItem() {
    // Leaves the controller holding a chosen item, which is the starting point of each send. The
    // returned panel closes soon after the confirm, so the reference must not be used once frames
    // have been ticked.
    controller.GetGiftButtonController().SetGiftButtonVisibility(true);
    // EXPECT is used in this helper because the fatal ASSERT macros need a function that returns
    // void, and this one returns the panel.
    EXPECT_TRUE(controller.GetGiftButtonController().giftButton->Click());
    // The click only starts the opening. The panel can be on the stack before it is ready, so the
    // wait asks for IsInit too before the item list is read.
    EXPECT_TRUE(TickUntilReal([] { return ShownGiftPanel() != nullptr && ShownGiftPanel()->IsInit(); }));
    GiftPanel& panel = *ShownGiftPanel();
    EXPECT_FALSE(panel.ShownItems().empty());
    const UsableItemButtonDataPtr first = panel.ShownItems().front();
    // Selects through the item's own callback, so no tile has to be laid out or tapped. The picker
    // and the info box must then both name this item, which proves that the two follow the same
    // selection.
    first->OnSelect(first);
    EXPECT_EQ(panel.itemPicker->CurrentSelectItemId(), first->ItemId);
    EXPECT_EQ(panel.ShownItemInfoId(), first->ItemId) << "the info box shows the selection";
    EXPECT_TRUE(panel.confirmButton->Click());
    return panel;
  }
  // Send opens a question first, and only confirming it starts the request. A fatal assertion in
  // here returns to the test, which then carries on with its own checks.
  void SendToSelection() {
    ASSERT_TRUE(controller.sendGiftButton->Click());
    ASSERT_TRUE(NavigatorState::IsPopupShowing());
    ASSERT_TRUE(NavigatorState::ConfirmPopup());
    // Waits for the end of the request, whatever its result: a refused gift also leaves gift mode,
    // so the same helper serves both outcomes. The overlay must be gone as well, otherwise the
    // test could read notices and mails too early.
    ASSERT_TRUE(TickUntilReal([this] { return !controller.IsGiftMode() && !NavigatorState::IsAlphaOverlayShown(); }));
  }

  lv::engine::GameObject* root = nullptr;
  // Declared before the controller, which keeps the address given to SetComponents. Members are
  // destroyed in reverse order, so the host outlives the controller; swapping the two lines would
  // break that.
  RecordingHost host;
  FriendGiftController controller;
};

TEST_F(FriendGifts, AConfirmedItemClosesTheScreenAndTheSendMailsItToEverySelectedFriend) {
  const Session anna = NewFriend("anna");
  const Session ben = NewFriend("ben");
  const Session cleo = NewFriend("cleo");
  // Read once after all three friendships exist, because the gift button's state depends on how
  // many of the client's known friends still lack a gift.
  ReadFriends();
  OpenAndConfirmFirstItem();
  // Taken from the controller and not from the panel, which is about to close. The mails are
  // compared with this id later, so the test does not depend on which item happens to stand first
  // in the grid.
  const std::string itemId = controller.SelectedGiftRawItemData()->itemId;
  ASSERT_TRUE(TickUntilReal([] { return ShownGiftPanel() == nullptr; })) << "the friend screen closes on confirm";
  EXPECT_TRUE(controller.IsGiftMode());
  ASSERT_FALSE(host.shows.empty());
  EXPECT_EQ(host.shows.back(), std::make_pair(true, false)) << "the friend list in gift mode, not read again";
  EXPECT_FALSE(controller.GetGiftButtonController().giftButton->gameObject()->activeSelf());
  EXPECT_TRUE(controller.GetGiftButtonController().giftButtonsGroupObject->activeSelf());

  // Ben is picked before anna although anna was made first and sorts first. The world's list
  // reading ben, anna can therefore come only from the order of selection.
  controller.UpdateUserToSendGift(ben.UserId);
  controller.UpdateUserToSendGift(anna.UserId);
  SendToSelection();
  EXPECT_EQ(MailedItems(anna.UserId), std::vector<std::string>{itemId});
  EXPECT_EQ(MailedItems(ben.UserId), std::vector<std::string>{itemId});
  EXPECT_TRUE(MailedItems(cleo.UserId).empty());
  EXPECT_EQ(Gifted(), (std::vector<std::string>{ben.UserId, anna.UserId})) << "in selection order";
  ASSERT_FALSE(NavigatorState::Notices().empty());
  EXPECT_EQ(NavigatorState::Notices().back().text, "Gift sent");
  EXPECT_TRUE(controller.UserIdsToSendGift().empty());
  EXPECT_EQ(host.refreshes, 1) << "the list drawn again";
  EXPECT_TRUE(Community().IsGift(anna.UserId)) << "the answer's counters are the player's";
  // Two of the three friends now have a gift, so one send is still possible; the button may grey
  // only when the count of friends without a gift reaches zero.
  EXPECT_TRUE(controller.GetGiftButtonController().CanSendGift()) << "cleo can still have one";
  EXPECT_FALSE(controller.GetGiftButtonController().IsGreyed());

  // The last friend: the button greys and refuses to open the screen.
  controller.GetGiftButtonController().giftButton->gameObject()->SetActive(true);
  OpenAndConfirmFirstItem();
  ASSERT_TRUE(TickUntilReal([] { return ShownGiftPanel() == nullptr; }));
  controller.UpdateUserToSendGift(cleo.UserId);
  SendToSelection();
  EXPECT_FALSE(controller.GetGiftButtonController().CanSendGift());
  EXPECT_TRUE(controller.GetGiftButtonController().IsGreyed());
  // The greyed button still takes the click and answers with an alert, so the click itself must
  // succeed here; only the opening of the screen is refused.
  ASSERT_TRUE(controller.GetGiftButtonController().giftButton->Click());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Everyone has a gift");
  EXPECT_FALSE(NavigatorState::AlertPopup().alertPopupData().canClose);
  // The alert is marked as one that cannot be closed, so the test takes it down itself.
  NavigatorState::HideAlertPopup();
  // There is no event to wait for when nothing should happen. Ten frames give a wrongly started
  // opening the time to show up before the check for null.
  Frames();
  EXPECT_EQ(ShownGiftPanel(), nullptr) << "the screen does not open";
}

// Covers the limit from both sides: select all cuts the list by itself, while a single pick asks
// CanSelect, which refuses and tells the player why.
TEST_F(FriendGifts, SelectionStopsAtAHundredAndSelectAllTakesTheFirstHundredShown) {
  struct Case {
    std::size_t shown;
    std::size_t selected;
  };
  // One list above the limit, one below and one exactly on it. The last round must end with a full
  // selection, user0 to user99, because the checks after the loop build on it.
  for (const Case c : {Case{150, 100}, Case{30, 30}, Case{100, 100}}) {
    host.shown.clear();
    for (std::size_t i = 0; i < c.shown; ++i) host.shown.push_back("user" + std::to_string(i));
    // A user who is not in the shown list is picked first. If select all added to the old
    // selection, the first round would start with this id, and the round of 30 would end with more
    // than 30.
    controller.UpdateUserToSendGift("elsewhere");
    controller.HandleAutoSelectHundredUsers();
    ASSERT_EQ(controller.UserIdsToSendGift().size(), c.selected) << c.shown;
    EXPECT_EQ(controller.UserIdsToSendGift().front(), "user0") << "the selection starts afresh, in list order";
    // With 150 shown the last one taken is user99, with 30 shown it is user29, so the selection is
    // an unbroken run from the top of the list.
    EXPECT_EQ(controller.UserIdsToSendGift().back(), "user" + std::to_string(c.selected - 1));
    EXPECT_EQ(host.shows.back(), std::make_pair(false, false)) << "refilled without switching";
  }
  // The selection is full at this point, yet user5 is part of it, and dropping someone can never
  // pass the limit. The next check makes sure that this answer raised no alert.
  EXPECT_TRUE(controller.CanSelect("user5")) << "a selected user can always be unticked";
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
  // CanSelect is more than a question: when it refuses at the limit it also opens the alert, which
  // is why the alert is hidden again before going on.
  EXPECT_FALSE(controller.CanSelect("user100")) << "a 101st";
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "At most 100");
  NavigatorState::HideAlertPopup();
  // The same call adds and removes: user5 is selected, so this drops the count from 100 to 99 and
  // makes room for user100.
  controller.UpdateUserToSendGift("user5");
  EXPECT_FALSE(controller.IsSelected("user5"));
  EXPECT_TRUE(controller.CanSelect("user100"));
  controller.UpdateUserToSendGift("user100");
  // The new pick goes to the end and not into the place user5 left, which keeps the list in
  // selection order.
  EXPECT_EQ(controller.UserIdsToSendGift().back(), "user100");

  ASSERT_TRUE(controller.cancelButton->Click());
  EXPECT_TRUE(controller.UserIdsToSendGift().empty());
  EXPECT_TRUE(controller.GetGiftButtonController().giftButton->gameObject()->activeSelf());
  EXPECT_FALSE(controller.GetGiftButtonController().giftButtonsGroupObject->activeSelf());
}

TEST_F(FriendGifts, NoSelectionAndARefusedSendGiveNothingAndLeaveGiftMode) {
  const Session anna = NewFriend("anna");
  // Made with NewPlayer alone, without BeFriends, so this player exists in the world but is no
  // friend of the sender.
  const Session stranger = NewPlayer("stranger");
  ReadFriends();
  OpenAndConfirmFirstItem();
  ASSERT_TRUE(TickUntilReal([] { return ShownGiftPanel() == nullptr; }));

  // Counted before the empty send as well as the refused one. The later check for exactly one more
  // request thus also proves that the empty selection never reached the server.
  const std::size_t calls = server.RequestLog(lv::services::gameserver::RpcOperation("gift_by_recivers")).size();
  ASSERT_TRUE(controller.sendGiftButton->Click());
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
  ASSERT_FALSE(NavigatorState::Notices().empty());
  EXPECT_EQ(NavigatorState::Notices().back().text, "Choose a friend");
  EXPECT_TRUE(controller.IsGiftMode());

  // A receiver who is no friend: the world refuses the whole gift.
  controller.UpdateUserToSendGift(anna.UserId);
  // Anna alone would be a valid receiver. Putting the stranger next to her shows that the gift is
  // all or nothing: she gets no mail and the sender's list stays empty.
  controller.UpdateUserToSendGift(stranger.UserId);
  SendToSelection();
  EXPECT_EQ(server.RequestLog(lv::services::gameserver::RpcOperation("gift_by_recivers")).size(), calls + 1);
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Request failed");
  EXPECT_TRUE(MailedItems(anna.UserId).empty());
  EXPECT_TRUE(Gifted().empty());
  EXPECT_FALSE(Community().IsGift(anna.UserId));
  EXPECT_TRUE(controller.UserIdsToSendGift().empty()) << "the selection is cleared all the same";
  // The list is drawn again after a refusal too, so the ticks of the cleared selection do not stay
  // on screen.
  EXPECT_EQ(host.refreshes, 1);
}

class NpcGifts : public GiftFixture {
 protected:
  // Replaces the whole item object in the world's record and does not merge into it, then reloads
  // the client's player. Call it before Open, so the screen is built from these items.
  void Hold(const boost::json::object& items) {
    WriteHeldItems(server, session.UserId, items);
    LoadPlayer();
  }
  GiftPanel& Open(GiftConst::eGiftTarget target, std::vector<std::string> payload) {
    // The target and the payload reach the panel through this callback. It captures copies, so it
    // does not matter on which frame the navigator runs it.
    Navigator().GoToNode(
        Node::Gift, [target, payload](NavigationNode* node) { dynamic_cast<GiftPanel*>(node)->Init(target, nullptr, payload); },
        false, true);
    EXPECT_TRUE(TickUntilReal([] { return ShownGiftPanel() != nullptr && ShownGiftPanel()->IsInit(); }));
    return *ShownGiftPanel();
  }
};

// The gift screen covers the screen: its title and tabs stand on its sheet, not over the HUD.
TEST_F(NpcGifts, TheScreenCoversTheScreenWithEverythingItShowsOnItsSheet) {
  Hold({{"mat00002__", boost::json::object{{"amount", 8}, {"isLocked", false}}}});
  GiftPanel& panel = Open(GiftConst::eGiftTarget::NPCs, {"npc001"});
  // The points bar appears later than IsInit. Measuring before it is shown would leave it out of
  // the layout check.
  ASSERT_TRUE(TickUntilReal([&panel] { return panel.npcRelationshipObject->activeSelf(); }));
  const std::vector<std::string> faults = CoverFaults(panel.gameObject(), 0);
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST_F(NpcGifts, TheNpcScreenStaysOpenAndShowsEveryGainOnItsPointsBar) {
  // Eight pieces are just enough for the two gifts that go through, 3 and then 5, with a refused
  // one between them.
  Hold({{"mat00002__", boost::json::object{{"amount", 8}, {"isLocked", false}}}});
  GiftPanel& panel = Open(GiftConst::eGiftTarget::NPCs, {"npc001"});
  EXPECT_EQ(ShownIds(panel), std::vector<std::string>{"mat00002__"});
  EXPECT_TRUE(panel.confirmButton->gameObject()->activeSelf());
  ASSERT_TRUE(TickUntilReal([&panel] { return panel.npcRelationshipObject->activeSelf(); }));
  EXPECT_EQ(panel.relationshipPointText->text(), "0/300");
  EXPECT_EQ(panel.LastDiffText(), "") << "no gain shown at opening";
  EXPECT_TRUE(panel.toolTipButton->gameObject()->activeSelf()) << "the NPC screen has its help";

  // The refresh callback holds a Ref and tests it before use, so a late answer does nothing if the
  // panel has been destroyed by then.
  lv::engine::Ref<GiftPanel> self(&panel);
  const auto refresh = [self] {
    if (self) self->RefreshPanel();
  };
  Await(GiftConst::OnConfirm("mat00002__", refresh, 3));
  // Each piece is worth 10 points to this NPC: 3 pieces give 30 of 300, which is the 0.1 fill
  // checked below.
  ASSERT_TRUE(TickUntilReal([&panel] { return panel.relationshipPointText->text() == "30/300"; }));
  EXPECT_EQ(panel.LastDiffText(), "+30");
  EXPECT_FLOAT_EQ(panel.relationshipPointFill->fillAmount(), 0.1f);
  EXPECT_EQ(Top(), Node::Gift) << "the NPC screen stays open";

  // A refused gift changes nothing and still shows the gain of nothing.
  Await(GiftConst::OnConfirm("mat00002__", refresh, 50));
  // 50 is more than the 5 pieces left, so the gift is refused. The wait is on the gain text
  // because the points stay at 30/300, and a wait on them would be over at once.
  ASSERT_TRUE(TickUntilReal([&panel] { return panel.LastDiffText() == "+0"; }));
  EXPECT_EQ(panel.relationshipPointText->text(), "30/300");

  // The last of the material given: the grid empties and the confirm goes.
  Await(GiftConst::OnConfirm("mat00002__", refresh, 5));
  // The remaining 5 pieces add 50 to the 30 points. That they are still there to give also shows
  // that the refused gift took none.
  ASSERT_TRUE(TickUntilReal([&panel] { return panel.relationshipPointText->text() == "80/300"; }));
  EXPECT_TRUE(ShownIds(panel).empty());
  EXPECT_FALSE(panel.confirmButton->gameObject()->activeSelf());
  EXPECT_EQ(Top(), Node::Gift);
}

// The screen lists what may be given as the bag does, a tile per item with its amount, and says so
// once nothing is left to give.
TEST_F(NpcGifts, TheGridShowsATileForEachItemWithItsAmountAndSaysSoWhenNoneIsLeft) {
  Hold({{"mat00002__", boost::json::object{{"amount", 5}, {"isLocked", false}}}});
  GiftPanel& panel = Open(GiftConst::eGiftTarget::NPCs, {"npc001"});
  lv::engine::ui::LoopScrollRect* grid = panel.startInfiniteLoop.loopScrollRect();
  ASSERT_NE(grid, nullptr) << "the screen has a grid of the items";
  // The tiles are made by the scroll rect, so the test waits for its cells and does not rely on
  // the panel's item list, which can be ready earlier.
  ASSERT_TRUE(TickUntilReal([grid] { return grid->cells().size() == 1; }));
  const auto* tile = grid->cells().front()->GetComponent<BaseUsableItemButton>();
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->ItemButtonData()->ItemId, "mat00002__");
  EXPECT_EQ(tile->amountText->text(), "5");
  // The empty message counts as shown only when the image is enabled and its first child is active
  // as well; either of them alone is not enough.
  const auto saysNone = [&panel] {
    const lv::engine::ui::Image* none = panel.noItemImage.Get();
    return none != nullptr && none->enabled() && none->transform()->GetChild(0)->gameObject()->activeSelf();
  };
  EXPECT_FALSE(saysNone());

  lv::engine::Ref<GiftPanel> self(&panel);
  Await(GiftConst::OnConfirm(
      "mat00002__",
      [self] {
        if (self) self->RefreshPanel();
      },
      5));
  ASSERT_TRUE(TickUntilReal([grid] { return grid->cells().empty(); }));
  EXPECT_TRUE(saysNone()) << "nothing left to give";
}

TEST_F(NpcGifts, TheExchangeScreenTradesAndKeepsThePreviousExchangeForAnUnreadablePayload) {
  lv::test::UseTexts({{"send_pineapple", "Hand in"}});
  Server::PlayerRecords records(server);
  boost::json::object info = records.Read(session.UserId);
  Server::ObjectMember(Server::ObjectMember(info, "quest"), "achievementStats")["currency02"] = 40;
  // Written before Hold, which reads the record afresh, changes only its items and then loads the
  // player. The client thus gets the 40 together with the materials; in the other order it would
  // miss the 40.
  records.Write(session.UserId, info);
  Hold({{"mat00002__", boost::json::object{{"amount", 7}, {"isLocked", false}}},
        {"mat00001__", boost::json::object{{"amount", 2}, {"isLocked", false}}}});
  // The second entry is read as the group count and the seventh is the text key of the header and
  // the button; the unreadable payload further down changes exactly these two.
  const std::vector<std::string> payload{"EventRefill0107", "1", "event00003", "1", "confirm_send_pineapple",
                                         "send_pineapple_success", "send_pineapple", "Event"};
  GiftPanel& panel = Open(GiftConst::eGiftTarget::EventExchange, payload);
  EXPECT_EQ(panel.headerText->text(), "Hand in");
  EXPECT_EQ(panel.buttonText->text(), "Hand in");
  EXPECT_FALSE(panel.toolTipButton->gameObject()->activeSelf()) << "no help for the exchange";
  ASSERT_TRUE(TickUntilReal([&panel] { return panel.relationshipPointText->text() == "40/600"; }));
  std::vector<std::string> offered = ShownIds(panel);
  // Sorted because the test asks which items are offered and not in which order the screen lists
  // them.
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (std::vector<std::string>{"mat00001__", "mat00002__"}));

  lv::engine::Ref<GiftPanel> self(&panel);
  Await(GiftConst::OnConfirm("mat00002__", [self] {
    if (self) self->RefreshPanel();
  }, 2));
  Frames();
  EXPECT_EQ(Top(), Node::Gift) << "the exchange screen stays open";
  EXPECT_EQ(ShownIds(panel), std::vector<std::string>{"mat00002__"}) << "the spent wood is no longer offered";
  ASSERT_TRUE(panel.closeButton->Click());
  // The old panel has to be gone before the next Open, whose wait would otherwise be satisfied by
  // the panel that is still closing.
  ASSERT_TRUE(TickUntilReal([] { return ShownGiftPanel() == nullptr; }));

  // A payload whose group count does not read: the previous exchange stays, with a log line.
  lv::test::LogCapture logs;
  std::vector<std::string> unreadable = payload;
  unreadable[1] = "one";
  // The header key is readable but differs from the first payload. The header staying at "Hand in"
  // proves that the payload is dropped as a whole, not field by field.
  unreadable[6] = "other_header";
  GiftPanel& again = Open(GiftConst::eGiftTarget::EventExchange, unreadable);
  EXPECT_EQ(again.headerText->text(), "Hand in");
  EXPECT_EQ(GiftConst::Exchange().GroupCount(), 1);
  EXPECT_TRUE(logs.Contains("one"));
  EXPECT_EQ(ShownIds(again), std::vector<std::string>{"mat00002__"});
}

TEST_F(NpcGifts, TheSortButtonCyclesTheOrdersAndKeepsTheSelection) {
  Hold({{"mat00002__", boost::json::object{{"amount", 8}, {"isLocked", false}}},
        {"mat00001__", boost::json::object{{"amount", 8}, {"isLocked", false}}}});
  GiftPanel& panel = Open(GiftConst::eGiftTarget::NPCs, {"npc001"});
  ASSERT_FALSE(panel.ShownItems().empty());
  const UsableItemButtonDataPtr first = panel.ShownItems().front();
  first->OnSelect(first);
  std::vector<std::string> labels{panel.sortText->text()};
  // Three orders exist, so the third click comes back to the first one, and the four labels start
  // and end with "By name".
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(panel.switchSortButton->Click());
    labels.push_back(panel.sortText->text());
    EXPECT_EQ(panel.itemPicker->CurrentSelectItemId(), first->ItemId) << "the selection survives a new order";
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"By name", "By tier", "By price", "By name"}));
  EXPECT_EQ(panel.SortIconName(), "icon_sort_name");
}

}  // namespace
}  // namespace Lumaville::test
