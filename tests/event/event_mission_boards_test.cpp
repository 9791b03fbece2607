// The event mission boards against the embedded world: the wonderland and detective pages build
// their board from the player's record of the event category, submit with that category, keep a
// card of a mission done today as claimed, show the empty marker without a record, pick the
// detective milestones by gender, claim the detective's last milestone without the reset popup,
// and refuse a reroll without the moon for it before any request.
#include <functional>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/ui/text.hpp"
#include "event/framework/event_page_templates.hpp"
#include "event/pages/event_daily_mission.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "server/player_records.hpp"
#include "server/records.hpp"
#include "tests/event/event_world_fixture.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::Event {
namespace {

namespace json = boost::json;

// The category string is both the key of the board in the player's record and the id the page's
// components report, so one constant serves the setup and the checks.
constexpr const char* kWonderland = "daily_mission_wonderland2503";
constexpr const char* kDetective = "daily_mission_detective2505";

// A test prepares the stored record first and makes its page afterwards, because a page builds its
// board while it is being shown. The checks then compare two sides: the panel's cards, and the
// record read back from the world through Board.
class EventMissionBoardsTest : public test::EventWorldFixture {
 protected:
  void SetUp() override {
    test::EventWorldFixture::SetUp();
    RegisterEventDailyMissionTemplates();
    NavigatorState::Notifications().Reset();
    LoadGameDatabase();
    // Needs the session that the base SetUp signs in, since the record is read by its UserId.
    LoadPlayer();
  }
  // Popups are cancelled while the pages still exist, and the pages are destroyed before the base
  // fixture goes, because their badge callback captures this fixture.
  void TearDown() override {
    while (NavigatorState::IsPopupShowing()) NavigatorState::CancelPopup();
    for (lv::engine::GameObject* root : roots) lv::engine::Object::DestroyImmediate(root);
    test::EventWorldFixture::TearDown();
  }
  // Copies the stored record into PlayerData by way of its JSON text. A write to the store stays
  // invisible to code reading PlayerData until this runs, and whatever a test set directly in
  // PlayerInfo may be overwritten by it.
  void LoadPlayer() {
    Server::PlayerRecords records(server);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(json::serialize(records.Read(session.UserId))));
  }
  // Reads the whole record, lets the callback edit that copy, writes it back and reloads
  // PlayerData, so that store and client agree. A page already on show keeps its cards until
  // ShowEvent is called again.
  void ChangeRecord(const std::function<void(json::object&)>& change) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    change(info);
    records.Write(session.UserId, info);
    LoadPlayer();
  }
  // Today's board of the category as the world stores it.
  void SetBoard(const std::string& category, const std::vector<std::string>& ids, std::int64_t point = 0,
                std::int64_t bar = 0, const std::vector<std::string>& claimed = {}) {
    ChangeRecord([&](json::object& info) {
      json::array missionIds(ids.begin(), ids.end());
      json::array done(claimed.begin(), claimed.end());
      // The assignment replaces this category's board as a whole, so points and claims of an
      // earlier call do not carry over, while boards of other categories stay.
      Server::ObjectMember(Server::ObjectMember(info, "activities"), "dailyMissions")[category] =
          json::object{{"categoryId", category}, {"missionIds", missionIds}, {"claimed", done}, {"point", point},
                       {"rewardBar", bar}, {"assignedUntil", "2099-01-01T00:00:00+07:00"}};
    });
  }
  void Hold(const std::string& itemId, std::int64_t amount) {
    // Sets the amount instead of adding to it, and replaces the item's entire entry.
    ChangeRecord([&](json::object& info) { Server::ObjectMember(info, "items")[itemId] = json::object{{"amount", amount}}; });
  }
  // Reads the world's store, not PlayerData, so it shows what the server really saved. Without a
  // board for the category it returns an empty object, on which at() throws; callers that use at()
  // must have set a board.
  json::object Board(const std::string& category) {
    const json::object info = Server::PlayerRecords(server).Read(session.UserId);
    const json::value* boards = info.at("activities").as_object().if_contains("dailyMissions");
    const json::value* record = boards ? boards->as_object().if_contains(category) : nullptr;
    return record ? record->as_object() : json::object();
  }
  template <class Page>
  Page* Make(SectionEventType section) {
    lv::engine::GameObject* root = lv::engine::PrefabRegistry::Instantiate(EventPageTemplates::SectionEventFactoryName(section));
    // Recorded before the page is set up, so TearDown destroys the root even if a later step
    // fails.
    roots.push_back(root);
    Page* page = root->GetComponent<Page>();
    // SetData comes before ShowEvent, which builds the board from the section and callback given
    // here.
    Await(page->SetData(section, std::nullopt, [this] { ++badgeRefreshes; }, nullptr));
    Await(page->ShowEvent());
    return page;
  }
  static std::vector<std::string> CardIds(const BaseDailyMissionPanel& panel) {
    std::vector<std::string> ids;
    for (MissionCard* card : panel.Cards()) ids.push_back(card->MissionId());
    return ids;
  }
  // No milestone table and an empty one both give an empty list.
  static std::vector<std::string> MilestoneIds(const BaseDailyMissionComponents& board) {
    std::vector<std::string> ids;
    if (const auto* milestones = board.GetMilestoneRewards()) {
      for (const auto& entry : *milestones) ids.push_back(entry.first);
    }
    return ids;
  }

  // Lets frames pass at 60 to the second, plus one: 0.2 gives 12 + 1 = 13, and the wait ends on
  // the 14th call of the predicate. It is used before checking that something did not happen, to
  // give a late popup or answer time to show.
  void Seconds(double seconds) {
    const int frames = static_cast<int>(seconds * 60) + 1;
    int done = 0;
    ASSERT_TRUE(TickUntilReal([&done, frames] { return ++done > frames; }));
  }

  std::vector<lv::engine::GameObject*> roots;
  int badgeRefreshes = 0;
};

TEST_F(EventMissionBoardsTest, TheWonderlandBoardSubmitsWithItsCategoryAndRebuildsOnEachShowing) {
  SetBoard(kWonderland, {"dms_w001", "dms_w002", "dms_w003"}, 0, 0, {"dms_w002"});
  Hold("mat00001__", 2);
  auto* page = Make<WonderlandDailyMission>(SectionEventType::sectionevent00037);
  EventDailyMissionPanel* panel = page->dailyMissionPanel.Get();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->Components(), nullptr);
  EXPECT_EQ(panel->Components()->GetCategoryId(), kWonderland);
  EXPECT_FALSE(panel->Components()->IsUpdateCurrencyUI());
  EXPECT_EQ(CardIds(*panel), (std::vector<std::string>{"dms_w001", "dms_w002", "dms_w003"}));
  EXPECT_FALSE(panel->uiModule.noItemObject->activeSelf());
  // A mission done today is claimed with a full bar; one whose items are held can be submitted.
  EXPECT_EQ(panel->FindCard("dms_w002")->ClaimState(), eRewardClaimState::alreadyClaimed);
  EXPECT_FLOAT_EQ(panel->FindCard("dms_w002")->Progress(), 1.0f);
  EXPECT_EQ(panel->FindCard("dms_w001")->ClaimState(), eRewardClaimState::canClaim);
  EXPECT_EQ(panel->FindCard("dms_w003")->ClaimState(), eRewardClaimState::cannotClaim);
  EXPECT_EQ(panel->MilestoneCells().size(), 3u) << "mre_021 to mre_023";

  panel->FindCard("dms_w001")->ClickSubmit();
  // The card is looked up anew on each poll, and may be null, because a pointer kept from before
  // the submit could be stale once the panel rebuilds its cards.
  ASSERT_TRUE(TickUntilReal([&] {
    while (NavigatorState::IsPopupShowing()) NavigatorState::ConfirmPopup();
    return !panel->IsBusy() && panel->FindCard("dms_w001") != nullptr &&
           panel->FindCard("dms_w001")->ClaimState() == eRewardClaimState::alreadyClaimed;
  }));
  const json::object board = Board(kWonderland);
  // The new claim is appended after the one already there, so the order matters in this
  // comparison.
  EXPECT_EQ(board.at("claimed").as_array(), (json::array{"dms_w002", "dms_w001"}));
  EXPECT_EQ(board.at("point").as_int64(), 20) << "the points went onto the event board";
  EXPECT_EQ(panel->uiModule.milestoneRewardProgressText->text(), "20/60");

  // The page shown again builds the board from the record as it is now, with new components.
  const BaseDailyMissionComponents* before = panel->Components();
  SetBoard(kWonderland, {"dms_w003"}, 20, 0);
  Await(page->ShowEvent());
  EXPECT_NE(panel->Components(), before);
  EXPECT_EQ(CardIds(*panel), (std::vector<std::string>{"dms_w003"}));
}

TEST_F(EventMissionBoardsTest, ABoardWithoutARecordShowsItsEmptyMarker) {
  ChangeRecord([](json::object& info) {
    Server::ObjectMember(Server::ObjectMember(info, "activities"), "dailyMissions").erase(kDetective);
  });
  auto* page = Make<DetectiveDailyMission>(SectionEventType::sectionevent00046);
  DetectiveDailyMissionPanel* panel = page->dailyMissionPanel.Get();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->uiModule.noItemObject->activeSelf());
  EXPECT_TRUE(panel->Cards().empty());
  EXPECT_TRUE(page->IsInitSectionEvent());
}

TEST_F(EventMissionBoardsTest, TheDetectiveMilestonesFollowTheGender) {
  struct Case {
    Gender gender;
    std::vector<std::string> ids;
  };
  const std::vector<std::string> female = {"mre_031", "mre_032", "mre_033", "mre_034", "mre_035"};
  for (const Case& c : {Case{Gender::male, {"mre_026", "mre_027", "mre_028", "mre_029", "mre_030"}}, Case{Gender::female, female},
                        Case{Gender::all, female}}) {
    // Set before the components are constructed, and they are constructed anew for each case, so
    // no choice is left over from the previous gender.
    PlayerData::PlayerInfo.Profile.GenderInt = static_cast<std::int32_t>(c.gender);
    DetectiveMissionComponents board(kDetective);
    EXPECT_EQ(MilestoneIds(board), c.ids) << static_cast<int>(c.gender);
  }
  // A category without milestones gives none, whatever the gender.
  DetectiveMissionComponents none("daily_mission_none");
  EXPECT_TRUE(MilestoneIds(none).empty());
}

TEST_F(EventMissionBoardsTest, TheDetectivesLastMilestoneIsClaimedWithoutTheResetPopup) {
  SetBoard(kDetective, {"dms_d001"}, 100, 80);
  // Must follow SetBoard, whose reload of PlayerData would overwrite it, and precede Make, which
  // picks the milestones.
  PlayerData::PlayerInfo.Profile.GenderInt = static_cast<std::int32_t>(Gender::female);
  auto* page = Make<DetectiveDailyMission>(SectionEventType::sectionevent00046);
  DetectiveDailyMissionPanel* panel = page->dailyMissionPanel.Get();
  ASSERT_NE(panel, nullptr);
  const std::vector<BaseDailyMissionPanel::MilestoneCell> cells = panel->MilestoneCells();
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(cells.back().state, eRewardClaimState::canClaim);
  EXPECT_EQ(cells.back().reward.itemId, "currency02") << "the female reward of mre_035";
  const std::string counterBefore = panel->uiModule.submitPerDayLabel->text();
  // The index counts from zero, so 4 is the last of the five cells.
  ASSERT_TRUE(panel->TapMilestone(4));
  // Waits for any change from 80, not for 0, so a wrong new value fails the check below instead of
  // timing out here.
  ASSERT_TRUE(TickUntilReal([&] { return !panel->IsBusy() && Board(kDetective).at("rewardBar").as_int64() != 80; }));
  Seconds(0.2);
  // The title is compared because another alert may rightly be showing after the claim.
  const bool resetPopup = NavigatorState::AlertPopup().IsShowing() &&
                          NavigatorState::AlertPopup().alertPopupData().title ==
                              LocalizationSystem::GetText("daily_mission_alert_reset_accumulate_point");
  EXPECT_FALSE(resetPopup) << "no reset popup on the detective board";
  EXPECT_EQ(panel->uiModule.submitPerDayLabel->text(), counterBefore) << "nothing refreshed after the last milestone";
  EXPECT_EQ(Board(kDetective).at("rewardBar").as_int64(), 0) << "the world starts the strip again";
}

TEST_F(EventMissionBoardsTest, ARerollWithoutTheMoonForItSendsNothing) {
  SetBoard(kWonderland, {"dms_w001", "dms_w002"});
  // Both currencies are emptied in the client's wallet before the page is made.
  PlayerHub::SetWallet(std::make_shared<WalletData>(WalletData{{CurrencyType::currency01, 0}, {CurrencyType::currency02, 0}}));
  auto* page = Make<WonderlandDailyMission>(SectionEventType::sectionevent00037);
  EventDailyMissionPanel* panel = page->dailyMissionPanel.Get();
  ASSERT_NE(panel, nullptr);
  MissionCard* card = panel->FindCard("dms_w001");
  ASSERT_NE(card, nullptr);
  // The card offers the reroll even with an empty wallet; the refusal comes only after the
  // confirmation.
  ASSERT_TRUE(card->CanReroll());
  card->ClickReroll();
  ASSERT_TRUE(NavigatorState::IsPopupShowing()) << "the reroll confirmation";
  NavigatorState::ConfirmPopup();
  // No frame runs between the confirmation and this check, so the alert must open within the
  // ConfirmPopup call itself.
  EXPECT_TRUE(NavigatorState::IsPopupShowing()) << "the wallet's not-enough alert";
  Seconds(0.2);
  EXPECT_FALSE(panel->IsBusy());
  EXPECT_EQ(Board(kWonderland).at("missionIds").as_array(), (json::array{"dms_w001", "dms_w002"}));
  EXPECT_EQ(CardIds(*panel), (std::vector<std::string>{"dms_w001", "dms_w002"}));
}

}  // namespace
}  // namespace Lumaville::Event
