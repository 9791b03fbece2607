// The wardrobe on the embedded world: the owned costumes and the empty item of every slot in its
// grid, a save the match accepts (stored, and the new look pushed to a second client), a save the
// match refuses (nothing stored or pushed, the player's look unchanged) and a save that could not be
// sent (the request-failed message, the wardrobe still open, the look unchanged).
#include <gtest/gtest.h>

#include <string>

#include "avatar/emotes/emote_fixture.hpp"
#include "avatar/wardrobe/change_costume_panel.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "services/analytics/local_analytics.hpp"
#include "protocol/op_code_const.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/managers/avatar_op_code_execute.hpp"

namespace Lumaville::test {
namespace {

// Three views of a look are compared here: the server's stored record, the pushes the second
// client received, and the local player's data. A save has to move them together or leave them all
// alone.
class ChangeCostumePanelTest : public EmoteFixture {
 protected:
  // The local client's match messages reach its routing, whose response 2 is the client's step.
  void SetUp() override {
    // The base set-up runs first because the session it opens is read on the next line.
    EmoteFixture::SetUp();
    const std::string id = session.UserId;
    // The user id is copied into its lambda, while matchId is read through the fixture at each
    // call, so the receiver follows the match the fixture is in at that moment.
    localReceiver = std::make_unique<MatchMessageReceiver>(
        MatchContext{[id] { return id; }, [this](const std::string& m) { return m == matchId; }});
    // The handler holds a raw pointer to the receiver, so the receiver must live as long as
    // messages can arrive. That is why TearDown resets it only after the base fixture has shut
    // down.
    NetworkService::AddEventReceiveMatchStateMessage(
        [receiver = localReceiver.get()](const MatchMessageData& message) { receiver->ReceiveMatchStateMessage(message); });
    // This route carries the match's answer to the local player's look. The tests that watch
    // LocalHat change after a save depend on it.
    MatchDispatchTables::SetServerReceiver(OpCodeType::ServerResponse, OpCodeConst::OpCodeUpdateEquipment,
                                           &AvatarOpCodeExecute::ExecuteApplyAvatarDataToMainPlayer);
    FirebaseAnalyticsManager::SetService(&analytics);
  }
  // The player wears a hat the wardrobe will replace.
  void WearHat(const std::string& hat) {
    // The look is cloned and then swapped in whole, so anything still holding the earlier shared
    // object does not see its hat change. A player without a look starts from an empty one.
    auto look = std::make_shared<AvatarData>(PlayerData::AvatarData ? PlayerData::AvatarData->Clone() : AvatarData{});
    look->costumes.Set(ItemSubtype::hat, hat);
    PlayerData::AvatarData = look;
  }
  // The values of the "ChangeCostume" events logged.
  std::vector<std::string> CostumeChanges() const {
    std::vector<std::string> values;
    for (const auto& event : analytics.EventsNamed("ChangeCostume")) {
      // std::get throws if a parameter is not a string, so an event logged with another value type
      // fails the test instead of being skipped.
      for (const auto& parameter : event.Parameters) values.push_back(std::get<std::string>(parameter.Value));
    }
    return values;
  }
  ChangeCostumePanel& Open() {
    wardrobeObject = ChangeCostumePanel::BuildTemplate();
    wardrobe = wardrobeObject->GetComponent<ChangeCostumePanel>();
    // WhenOpen is called by hand because no navigator opens the panel here; the tabs and the grid
    // are read only after it.
    wardrobe->WhenOpen();
    return *wardrobe;
  }
  void TearDown() override {
    // The wardrobe goes first, while the session and the match it works with are still up. The
    // analytics service is a member of this fixture, so its pointer is cleared before the fixture
    // is destroyed.
    if (wardrobeObject) lv::engine::Object::DestroyImmediate(wardrobeObject);
    NavigatorState::ResetForTests();
    MatchDispatchTables::Clear();
    FirebaseAnalyticsManager::SetService(nullptr);
    EmoteFixture::TearDown();
    localReceiver.reset();
  }
  std::string StoredHat() {
    // This reads the server's record, not the client's copy. A missing avatar, a missing costumes
    // object and a missing or non-string hat all give "(none)", so a test can compare before and
    // after without caring which it was.
    const boost::json::object record = Server::PlayerRecords(server).Read(session.UserId);
    const boost::json::value* avatar = record.if_contains("avatar");
    if (avatar == nullptr || !avatar->is_object()) return "(none)";
    const boost::json::value* hat = avatar->as_object().if_contains("costumes")
                                        ? avatar->at("costumes").as_object().if_contains("hat")
                                        : nullptr;
    return hat != nullptr && hat->is_string() ? std::string(hat->as_string()) : "(none)";
  }
  std::vector<gs::IMatchState> Pushes() const {
    std::vector<gs::IMatchState> pushes;
    for (const gs::IMatchState& state : received) {
      // Other match states can arrive in the same list, so just those with this op code are kept,
      // in the order received.
      if (state.OpCode == 5002) pushes.push_back(state);
    }
    return pushes;
  }
  std::vector<std::string> GridIds() const {
    std::vector<std::string> ids;
    // The ids keep the grid's order, so the tests compare sequence as well as content.
    for (const auto& raw : wardrobe->itemPicker->itemRawDataList) ids.push_back(raw->itemId);
    return ids;
  }
  std::string LocalUpper() const {
    const std::string* upper = PlayerData::AvatarData ? PlayerData::AvatarData->costumes.Find(ItemSubtype::upper) : nullptr;
    // No top gives an empty string here, while LocalHat gives "(none)", which keeps a missing hat
    // apart from one stored as an empty id.
    return upper != nullptr ? *upper : "";
  }
  std::string LocalHat() const {
    const std::string* hat = PlayerData::AvatarData ? PlayerData::AvatarData->costumes.Find(ItemSubtype::hat) : nullptr;
    return hat != nullptr ? *hat : "(none)";
  }

  const CategoryData hats{ItemCategory::avatar, ItemType::costume, ItemSubtype::hat};
  std::unique_ptr<MatchMessageReceiver> localReceiver;
  lv::services::analytics::LocalAnalytics analytics;
  lv::engine::GameObject* wardrobeObject = nullptr;
  ChangeCostumePanel* wardrobe = nullptr;
};

TEST_F(ChangeCostumePanelTest, TheGridOffersTheOwnedCostumesAndAnEmptyItemForEverySlot) {
  ChangeCostumePanel& panel = Open();
  // This is the whole costume list of the wardrobe, not filtered by tab; the grid below shows one
  // slot's share of it.
  const ItemInstanceList& offered = panel.itemDictionaryDict[ItemType::costume];
  std::vector<std::string> ids;
  for (const auto& item : offered) ids.push_back(item->ItemId);
  EXPECT_NE(std::find(ids.begin(), ids.end(), "csh00001__"), ids.end()) << "an owned costume";
  EXPECT_NE(std::find(ids.begin(), ids.end(), "cht00000__"), ids.end()) << "the empty hat";
  // An empty item has five zeros after its three-letter prefix: cht00000__ counts, csh00001__ does
  // not. The 17 matches are one empty item per slot, so a new slot changes this number.
  EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [](const std::string& id) { return id.compare(3, 5, "00000") == 0; }), 17);
  EXPECT_EQ(panel.uiData.count(ItemCategory::avatar), 1u) << "the wardrobe's tabs from its menu file";

  // The grid of the first tab, then of the tops by the tab's button.
  ASSERT_FALSE(panel.CurrentSubtypeButtonList().empty());
  EXPECT_EQ(panel.CurrentCategoryData().subtype, ItemSubtype::hat);
  EXPECT_EQ(GridIds(), (std::vector<std::string>{"cht00000__"})) << "no hat owned: only the empty hat";
  for (const auto& tab : panel.CurrentSubtypeButtonList()) {
    if (tab && tab->CategoryData().subtype == ItemSubtype::upper) {
      // The click goes through the tab's own button, so the test covers the button's wiring along
      // with the refresh of the grid.
      ASSERT_TRUE(tab->button->Click());
    }
  }
  EXPECT_EQ(panel.CurrentCategoryData().subtype, ItemSubtype::upper);
  EXPECT_EQ(GridIds(), (std::vector<std::string>{"csh00000__", "csh00001__"}));
  EXPECT_EQ(panel.itemPicker->CurrentSelectItemId(), LocalUpper()) << "the worn top is selected";
}

TEST_F(ChangeCostumePanelTest, ASavedCostumeIsStoredAndTheSecondClientSeesTheNewLook) {
  WearHat("cht10001__");
  ChangeCostumePanel& panel = Open();
  // Equipping changes only what is tried on. The worn hat cht10001__ gives way to the slot's empty
  // item, and the top is the one already worn, so the save holds one real change.
  panel.EquipItemByItemId("cht00000__", hats, false);
  panel.EquipItemByItemId("csh00001__", CategoryData(ItemCategory::avatar, ItemType::costume, ItemSubtype::upper), false);
  Await(ChangeCostumePanel::SaveAndExit(lv::engine::Ref<ChangeCostumePanel>(&panel)));
  // The push travels to the second client separately from the save's own completion, so the test
  // waits for it before reading the record and the message.
  ASSERT_TRUE(Until([this] { return !Pushes().empty(); }));
  EXPECT_EQ(StoredHat(), "cht00000__");
  const boost::json::value pushed = boost::json::parse(Pushes().front().State);
  EXPECT_EQ(pushed.at("avatar").at("costumes").at("hat"), "cht00000__");
  EXPECT_EQ(pushed.at("avatar").at("costumes").at("upper"), "csh00001__");
  // The sender on the push must be the player who saved, since the second client needs to know
  // whose look to change.
  ASSERT_TRUE(Pushes().front().UserPresence.has_value());
  EXPECT_EQ(Pushes().front().UserPresence->UserId, session.UserId);
  EXPECT_FALSE(NavigatorState::IsPopupShowing());
  // LocalHat still gave cht10001__ before the save, and the new value arrives with the match's
  // answer, hence the wait.
  ASSERT_TRUE(Until([this] { return LocalHat() == "cht00000__"; })) << "the accepted look becomes the player's";
  // The event carries the id of the costume taken off, not of the one put on.
  EXPECT_EQ(CostumeChanges(), (std::vector<std::string>{"cht10001__"})) << "the replaced hat; the unchanged top logs nothing";
}

TEST_F(ChangeCostumePanelTest, ARefusedSaveStoresNothingShowsNothingAndLeavesThePlayersLook) {
  ChangeCostumePanel& panel = Open();
  // Both values are taken after opening and before the save, so the checks hold whatever look the
  // fixture starts with.
  const std::string before = StoredHat();
  const std::string localBefore = LocalHat();
  panel.EquipItemByItemId("cht10001__", hats, false);  // a hat the player does not own
  // The unowned hat must be in the look about to be sent. Otherwise the checks below would pass
  // simply because nothing was tried on, and the match's refusal would go untested.
  EXPECT_EQ(panel.SavedLook().costumes.Find(ItemSubtype::hat) ? *panel.SavedLook().costumes.Find(ItemSubtype::hat) : "",
            "cht10001__");
  Await(ChangeCostumePanel::SaveAndExit(lv::engine::Ref<ChangeCostumePanel>(&panel)));
  // A refusal brings no push to wait for, so the test lets pending work run before it checks that
  // nothing happened.
  Settle();
  Settle();
  EXPECT_TRUE(Pushes().empty());
  EXPECT_EQ(StoredHat(), before);
  EXPECT_EQ(LocalHat(), localBefore) << "the player's look changes only when the match accepts it";
}

TEST_F(ChangeCostumePanelTest, ASaveThatWasNotSentShowsTheRequestFailedMessageAndKeepsTheLook) {
  WearHat("cht10001__");
  ChangeCostumePanel& panel = Open();
  const std::string localBefore = LocalHat();
  panel.EquipItemByItemId("cht00000__", hats, false);
  // The match data is emptied only after the wardrobe is open and the hat tried on, so the save is
  // the first step to meet the missing match.
  Match::JoinedMatch::Data = Match::JoinMatchData();  // the client is in no match any more
  Await(ChangeCostumePanel::SaveAndExit(lv::engine::Ref<ChangeCostumePanel>(&panel)));
  Settle();
  EXPECT_TRUE(NavigatorState::IsPopupShowing()) << "the request-failed message";
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown());
  EXPECT_TRUE(Pushes().empty());
  EXPECT_EQ(LocalHat(), localBefore);
  EXPECT_TRUE(panel.gameObject()->activeSelf()) << "the wardrobe stays open";
  // The try is read from the panel's own equip data, which is kept apart from the player's look; a
  // failed save must leave the first as it is and not touch the second.
  const std::string* tried = panel.equipItemByCategoryDataDict.Find(ItemType::costume)->Find(ItemSubtype::hat);
  ASSERT_NE(tried, nullptr);
  EXPECT_EQ(*tried, "cht00000__") << "with what was tried on, to save again";
  // The hat differs from the worn one, so a successful save would have logged it. An empty list
  // shows that the event waits for the outcome.
  EXPECT_TRUE(CostumeChanges().empty()) << "nothing was changed";
}

}  // namespace
}  // namespace Lumaville::test
