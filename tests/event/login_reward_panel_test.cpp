// The login-reward screen against the embedded world: the tabs (the connection group, the online
// tab, one event tab per running section without a menu page, each event board from its template),
// the first tab by the opening's parameter, the cells' states and their claims in turn (the online
// claims judged by the world's own count of the connected time), a refused claim leaving its cell
// claimable, and the full refresh on closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "base/json/enum_names.hpp"
#include "engine/ui/button.hpp"
#include "event/login/reward_manager.hpp"
#include "event/login/sub_event_reward_panels.hpp"
#include "quest/quest_manager.hpp"
#include "event/login_reward.hpp"
#include "mail/noti_point_controller.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "server/player_records.hpp"
#include "support/log_capture.hpp"
#include "tests/room/furniture/machine_world_fixture.hpp"
#include "ui/items/category_buttons_module.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/navigation/node.hpp"
#include "ui_state/navigator_state.hpp"
#include "data/event_data_container.hpp"
#include "data/game_database.hpp"

namespace Lumaville {
namespace {

namespace json = boost::json;

class LoginRewardPanelTest : public test::MachineWorldFixture {
 protected:
  LoginRewardPanelTest() {
    // The played time the claims count must not cross a daily reset: within two hours of the next
    // one the clock goes back to two hours before it. Never forward: the session's token would expire.
    serverNow = std::min(serverNow, Server::NextDailyReset(serverNow) - 2 * 3600);
    Await(NetworkService::SyncServerTime());
    RunHiddenSections({15, 32, 40, 41, 60});
    LoginReward::RegisterTemplate();
    RewardManager::Instance().SetPlayedTimeSource([this] { return clientPlayed; });
  }
  void TearDown() override {
    RewardManager::ResetForTests();
    NavigatorState::ResetForTests();
    test::MachineWorldFixture::TearDown();
  }
  // The sections running from yesterday for a month without a menu page, for the world and the client.
  void RunHiddenSections(const std::vector<int>& sections) {
    json::array rows;
    std::vector<EventData> records;
    for (int section : sections) {
      const std::string start = Server::IsoTime(serverNow - 86400);
      const std::string end = Server::IsoTime(serverNow + 30 * 86400);
      rows.push_back(json::object{{"showUI", false}, {"eventId", 20}, {"subEventId", 30}, {"startAt", start}, {"endAt", end},
                                  {"sectionId", section}});
      records.push_back(lv::json::Parse<EventData>(json::serialize(rows.back())));
    }
    WriteStorage("Static", "EventDatas", json::object{{"datas", rows}});
    GameDatabase::Instance().EventDataContainer().InitEventData(records);
  }
  // The boards' counts in the world's record, read into the client as well (today's reset done).
  void SetBoards(const json::object& boards) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    Server::ApplyDailyReset(info, serverNow);
    info["activities"].as_object()["dailyRewards"] = boards;
    records.Write(session.UserId, info);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(json::serialize(records.Read(session.UserId))));
  }
  json::object WorldBoard(const std::string& board) {
    const json::object info = Server::PlayerRecords(server).Read(session.UserId);
    return info.at("activities").at("dailyRewards").at(board).as_object();
  }
  LoginReward* Open(OpenNodeParameters parameters = {}) {
    SceneNavigator::Instance()->GoToNode(Node::LoginReward, nullptr, false, true, std::move(parameters));
    EXPECT_TRUE(TickUntilReal([] { return Top() == Node::LoginReward; }));
    return Shown<LoginReward>(Node::LoginReward);
  }
  static std::vector<eRewardClaimState> States(const CommonLoginRewardSubPanel& board, std::size_t count) {
    std::vector<eRewardClaimState> states;
    for (std::size_t i = 0; i < count && i < board.rewardItems.size(); ++i) states.push_back(board.rewardItems[i]->ClaimStatus());
    return states;
  }
  // Taps the cell and waits for the claim to end (the blocker down again).
  void Tap(LoginReward* screen, const CommonLoginRewardSubPanel& board, std::size_t index) {
    board.rewardItems[index]->itemButton->Click();
    ASSERT_TRUE(TickUntilReal([this, screen] {
      if (NavigatorState::IsPopupShowing()) NavigatorState::CancelPopup();
      Ticks(2);
      return !screen->blockPanel->activeSelf();
    }));
  }

  std::int64_t clientPlayed = 0;
};

using S = eRewardClaimState;

TEST_F(LoginRewardPanelTest, TheTabsListTheBoardsAndTheCellsAreClaimedInTurn) {
  const std::int64_t week = Server::WeekStart(serverNow);
  SetBoards({{"rwd00002", json::object{{"number", 2}, {"claimed", 0}, {"weekStart", week}}},
             {"rwd00004", json::object{{"number", 0}, {"claimed", 0}}}});
  // The session started 2000 seconds ago as the world saw it; the client counts as much.
  Await(NetworkService::TriggerGameStart("", ""));
  Pass(2000);
  clientPlayed = 2000;

  lv::test::LogCapture log;
  LoginReward* screen = Open();
  ASSERT_NE(screen, nullptr);
  LeftCategory::CategoryButtonsModule* column = screen->categoryButtonsModule.Get();
  LeftCategory::ParentLeftCategoryToggle* group = nullptr;
  EXPECT_TRUE(column->TryGetParent(LoginReward::kConnectionGroup, group));
  EXPECT_TRUE(column->TryGetParent(LoginReward::kEventGroup, group));
  LeftCategory::SubLeftCategoryToggle* sub = nullptr;
  LeftCategory::NormalLeftCategoryToggle* normal = nullptr;
  EXPECT_TRUE(column->TryGetSub(0, sub));
  EXPECT_TRUE(column->TryGetSub(1, sub));
  EXPECT_TRUE(column->TryGet(2, normal)) << "the online tab stands at the top level";
  // The seeded hidden sections with a board, each a tab 30000 + the section.
  std::vector<std::uint32_t> eventTabs;
  for (const auto& [id, entry] : screen->panelCategoryDict) {
    if (entry.rewardType == eLoginRewardType::Event) eventTabs.push_back(id);
  }
  EXPECT_EQ(eventTabs, (std::vector<std::uint32_t>{30015, 30032, 30040, 30041, 30060}));
  for (const auto& board : screen->EventPanels()) {
    const bool sevenDays = board->selectedEventId == SectionEventType::sectionevent00060;
    EXPECT_EQ(board->rewardItems.size(), sevenDays ? 7u : 30u) << lv::EnumToString(board->selectedEventId);
  }
  EXPECT_TRUE(log.Contains("No rewards panel define for sectionevent00032"));
  EXPECT_FALSE(log.Contains("No rewards panel define for sectionevent00015"));
  EXPECT_FALSE(log.Contains("No rewards panel define for sectionevent00060"));

  // Without a parameter the online board shows: 600 and 1800 s are reached, offered one by one.
  ASSERT_EQ(screen->activePanel, screen->onlinePanel.get());
  const OnlineLoginRewardPanel& online = *screen->onlinePanel;
  EXPECT_EQ(States(online, 3), (std::vector<S>{S::canClaim, S::cannotClaim, S::cannotClaim}));
  // The board holds cells for its longest run: its three rewards show, the cells past them stand hidden.
  ASSERT_GT(online.rewardItems.size(), 3u);
  for (std::size_t i = 0; i < online.rewardItems.size(); ++i) {
    EXPECT_EQ(online.rewardItems[i]->gameObject()->activeSelf(), i < 3) << "cell " << i;
  }
  EXPECT_FALSE(online.rewardItems[1]->itemButton->Click()) << "a cell not yet offered takes no tap";
  Tap(screen, online, 0);
  EXPECT_EQ(States(online, 3), (std::vector<S>{S::alreadyClaimed, S::canClaim, S::cannotClaim}));
  Tap(screen, online, 1);
  EXPECT_EQ(States(online, 3), (std::vector<S>{S::alreadyClaimed, S::alreadyClaimed, S::cannotClaim}));
  EXPECT_EQ(WorldBoard("rwd00004").at("claimed").as_int64(), 2);

  // The weekly board: two entries claimed this week, the third offered.
  column->SetActiveSubToggle(0);
  ASSERT_EQ(screen->activePanel, screen->weeklyPanel.get());
  EXPECT_FALSE(online.panel->activeSelf());
  const WeeklyLoginRewardPanel& weekly = *screen->weeklyPanel;
  EXPECT_EQ(States(weekly, 4), (std::vector<S>{S::alreadyClaimed, S::alreadyClaimed, S::canClaim, S::cannotClaim}));
  Tap(screen, weekly, 2);
  EXPECT_EQ(weekly.rewardItems[2]->ClaimStatus(), S::alreadyClaimed);
  EXPECT_EQ(WorldBoard("rwd00002").at("number").as_int64(), 3);

  // The seven-day event board claims through its feature's request ("daily").
  column->SetActiveSubToggle(30060);
  CommonLoginRewardSubPanel* seven = screen->activePanel;
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(States(*seven, 2), (std::vector<S>{S::canClaim, S::cannotClaim}));
  Tap(screen, *seven, 0);
  EXPECT_EQ(seven->rewardItems[0]->ClaimStatus(), S::alreadyClaimed);
  EXPECT_EQ(WorldBoard("rwe00018").at("number").as_int64(), 1);

  // Closing refreshes the manager: what is still claimable (the monthly and three event boards).
  screen->OnClose();
  ASSERT_TRUE(TickUntilReal([] { return Top() != Node::LoginReward; }));
  const std::vector<std::string> kinds = RewardManager::Instance().GetClaimableRewardTypeList();
  EXPECT_EQ(kinds, (std::vector<std::string>{"Monthly", "Event"}));
  EXPECT_TRUE(NotiPointController::Instance().HasNotificationNow(NotiCategory::reward));
}

TEST_F(LoginRewardPanelTest, TheFirstTabFollowsTheOpeningsParameterAndARefusedClaimKeepsItsCell) {
  struct Case {
    std::optional<std::string> parameter;
    eLoginRewardType shown;
  };
  const Case cases[] = {
      {std::string("monthly"), eLoginRewardType::Monthly}, {std::string("WEEKLY"), eLoginRewardType::Weekly},
      {std::string("Online"), eLoginRewardType::Online},   {std::string("Event"), eLoginRewardType::Online},
      {std::string("nothing"), eLoginRewardType::Online},  {std::nullopt, eLoginRewardType::Online},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter.value_or("(none)"));
    OpenNodeParameters parameters;
    if (c.parameter) parameters.emplace_back(*c.parameter);
    LoginReward* screen = Open(std::move(parameters));
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->activePanel, nullptr);
    EXPECT_EQ(screen->activePanel->LoginType(), c.shown);
    screen->OnClose();
    ASSERT_TRUE(TickUntilReal([] { return Top() != Node::LoginReward; }));
  }

  // The world already paid the monthly board today where the client does not know it: the claim is
  // refused, its cell stays offered and the blocker comes down.
  SetBoards({{"rwd00003", json::object{{"number", 0}, {"claimed", 0}}}});
  Server::PlayerRecords records(server);
  json::object info = records.Read(session.UserId);
  info["activities"].as_object()["dailyRewards"].as_object()["rwd00003"].as_object()["claimed"] = 1;
  records.Write(session.UserId, info);
  lv::test::LogCapture log;
  LoginReward* screen = Open({std::string("monthly")});
  ASSERT_NE(screen, nullptr);
  const MonthlyLoginRewardPanel& monthly = *screen->monthlyPanel;
  ASSERT_EQ(monthly.rewardItems[0]->ClaimStatus(), S::canClaim);
  Tap(screen, monthly, 0);
  EXPECT_TRUE(log.Contains("Cannot claim reward"));
  EXPECT_EQ(monthly.rewardItems[0]->ClaimStatus(), S::canClaim);
  EXPECT_FALSE(screen->blockPanel->activeSelf());
  EXPECT_EQ(WorldBoard("rwd00003").at("number").as_int64(), 0);
}

TEST(MonthlyPageNumber, EnglishTakesOrdinalsAndThaiThePlainNumber) {
  const std::pair<int, const char*> english[] = {{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"},
                                                 {12, "12th"}, {13, "13th"}, {21, "21st"}, {22, "22nd"},
                                                 {111, "111st"}, {112, "112nd"}};
  for (const auto& [page, text] : english) EXPECT_EQ(MonthlyLoginRewardPanel::PageNumberText(page, true), text) << page;
  EXPECT_EQ(MonthlyLoginRewardPanel::PageNumberText(21, false), "21");
}

TEST(RewardCells, OnlyTheFirstClaimableIndexIsOfferedAtFirst) {
  using Base = BaseLoginRewardSubPanel;
  struct Case {
    std::int32_t lastClaimed;
    std::vector<std::int32_t> claimable;
    std::vector<S> states;  // cells 0 to 3
  };
  const Case cases[] = {
      {-1, {}, {S::cannotClaim, S::cannotClaim, S::cannotClaim, S::cannotClaim}},
      {-1, {0}, {S::canClaim, S::cannotClaim, S::cannotClaim, S::cannotClaim}},
      {0, {1, 2, 3}, {S::alreadyClaimed, S::canClaim, S::cannotClaim, S::cannotClaim}},
      {3, {}, {S::alreadyClaimed, S::alreadyClaimed, S::alreadyClaimed, S::alreadyClaimed}},
  };
  for (const Case& c : cases) {
    std::vector<S> states;
    for (std::int32_t i = 0; i < 4; ++i) states.push_back(Base::CheckClaimStatusByIndex(c.lastClaimed, i, c.claimable));
    EXPECT_EQ(states, c.states) << "last claimed " << c.lastClaimed;
  }
}

TEST(EventRewardTracks, TheClaimableCellsAreTheUnbrokenRunAfterTheClaimedOnes) {
  using Step = SubEventAchievementRewardPanel::Step;
  const auto step = [](std::uint32_t id, float progress, QuestStatus status, bool withReward = true) {
    Step s;
    s.id = id;
    s.questId = "ach" + std::to_string(id);
    s.progress = progress;
    s.status = status;
    if (withReward) s.reward = BaseReward{"item", "con00001__", static_cast<std::int32_t>(id)};
    s.firstConditionValue = 100 * id;
    return s;
  };
  constexpr QuestStatus A = QuestStatus::Active;
  constexpr QuestStatus R = QuestStatus::Rewarded;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::int32_t lastClaimed;
    std::vector<std::int32_t> claimable;
  };
  const Case cases[] = {
      {"after two claimed", {step(1, 1, R), step(2, 1, R), step(3, 1, A), step(4, 1, A), step(5, 0.5f, A)}, 1, {2, 3}},
      {"a gap stops the run", {step(1, 1, A), step(2, 1, R), step(3, 1, A)}, 0, {0}},
      {"none complete", {step(1, 0.2f, A), step(2, 0, A)}, -1, {}},
      {"almost complete", {step(1, 0.999f, A)}, -1, {}},
      {"all claimed", {step(1, 1, R), step(2, 1, R)}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SubEventAchievementRewardPanel track;
    EXPECT_EQ(track.InitializeSteps(c.steps, "milestone_format"), !c.claimable.empty());
    EXPECT_EQ(track.lastClaimedIndex, c.lastClaimed);
    std::vector<std::int32_t> claimable;
    for (const auto& [index, key] : track.claimingIdDict) {
      claimable.push_back(index);
      EXPECT_EQ(key, c.steps[static_cast<std::size_t>(index)].questId);
    }
    EXPECT_EQ(claimable, c.claimable);
    EXPECT_EQ(track.stepRewards.size(), c.steps.size());
  }
  // A step without a reward keeps an empty cell, logged, so the later cells stay with their steps.
  lv::test::LogCapture log;
  SubEventAchievementRewardPanel track;
  EXPECT_TRUE(track.InitializeSteps({step(1, 1, R), step(2, 1, A, false), step(3, 1, A)}, "milestone_format"));
  ASSERT_EQ(track.stepRewards.size(), 3u);
  EXPECT_TRUE(track.stepRewards[1].itemId.empty());
  EXPECT_EQ(track.stepRewards[2].amount, 3);
  EXPECT_TRUE(log.Contains("The track step ach2 has no reward"));
  EXPECT_EQ(track.GetPayload("ach3").AchievementId, "ach3");
  EXPECT_FALSE(track.GetPayload("ach3").LoginPayload.has_value());
  EXPECT_EQ(track.GetNotiCategory(), NotiCategory::eventMenu);
  EXPECT_EQ(track.GetRewardItemNumberText(7), "") << "no step, no number";
}

}  // namespace
}  // namespace Lumaville
