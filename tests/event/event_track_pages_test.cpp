// The milestone, pirate-fight and progress pages against the embedded world: each page made from
// its template, its steps and cells from the achievement managers, the bar and its text, claims
// through the world with the badge refresh (and a refused claim leaving the cell claimable), the
// pirate page's hours and success picture, the progress rows' order after a claim with the overlay
// down, the period words, and the fight spot hiding a standing ship when used out of hours.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "data/game_database.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "event/fight_pirate_event.hpp"
#include "event/framework/event_page_templates.hpp"
#include "event/pages/milestone_event.hpp"
#include "event/pages/milestone_track.hpp"
#include "event/pages/progress_event.hpp"
#include "event/pages/songkran_events.hpp"
#include "localization/localization_system.hpp"
#include "minigame/gathering_spot.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "quest/achievement_progress.hpp"
#include "quest/quest_manager.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "support/game/player_services.hpp"
#include "support/temp_data_dir.hpp"
#include "support/world_content.hpp"
#include "tests/room/furniture/machine_world_fixture.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui_state/navigator_state.hpp"
#include "room/room_manager.hpp"

namespace Lumaville {
namespace {

namespace json = boost::json;
using Event::EventPageTemplates;

// Wednesday 30 December 2026, 20:00 Thai time.
constexpr std::int64_t kWednesdayEvening = 1798635600;
// A page's size in the event menu: the frame's width, the height below the frame's tabs.
constexpr lv::engine::Vector2 kPageSize{1352, 760};

class EventTrackPagesTest : public test::MachineWorldFixture {
 protected:
  EventTrackPagesTest() {
    lv::test::InstallPlayerServices();
    // The reward cells load their pictures from the content.
    EXPECT_TRUE(content.Start(contentDir.Path(), loop_, [this](const std::function<bool()>& done) { return TickUntilReal(done); }));
    EventPageTemplates::RegisterAll();
    SetClock(kWednesdayEvening);
  }
  void TearDown() override {
    AchievementManager::ResetAllForTests();
    NavigatorState::ResetForTests();
    lv::test::ResetPlayerServices();
    test::MachineWorldFixture::TearDown();
    content.Stop();
  }
  void SetClock(std::int64_t now) {
    serverNow = now;
    // The session's token is checked on the moved clock: sign in again at the new time.
    session = server.AuthenticateCustom("custom-road", std::string("road"), true, {});
    NetworkService::SetSession(session);
    Await(NetworkService::SyncServerTime());
  }
  void SetPirateScore(std::int64_t score) {
    WriteStorage("SystemActivities", "EventAchievementActivity",
                 json::object{{"resetTimer", Server::IsoTime(serverNow)},
                              {"achievements", json::object{{"fight.pirate_score.sectionevent00048", score}}}});
  }
  void SetStats(const json::object& stats) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    Server::ObjectMember(Server::ObjectMember(info, "quest"), "achievementStats") = stats;
    records.Write(session.UserId, info);
  }
  // The player's record and both event managers afresh, the shared stats read.
  void LoadManagers() {
    ASSERT_TRUE(Await(PlayerHub::RefreshPlayerInfo(true)));
    PlayerData::IsInitialized = true;
    for (AchievementManager* manager : {&AchievementManager::Event(), &AchievementManager::Server()}) {
      manager->Reset();
      Await(manager->Initialize());
    }
    Await(AchievementManager::Server().RefeshData());
  }
  template <class T>
  T* OpenPage(SectionEventType section) {
    lv::engine::GameObject* root = lv::engine::PrefabRegistry::Instantiate(EventPageTemplates::SectionEventFactoryName(section));
    EXPECT_NE(root, nullptr);
    T* page = root != nullptr ? root->GetComponent<T>() : nullptr;
    EXPECT_NE(page, nullptr);
    if (page == nullptr) return nullptr;
    // The page as large as the menu's frame gives it below its tabs.
    if (auto* rect = root->GetComponent<lv::engine::RectTransform>()) rect->SetSizeDelta(kPageSize);
    refreshes = 0;
    Await(page->SetData(section, GameDatabase::Instance().EventDataContainer().GetEventData(section),
                        [this] { ++refreshes; }, nullptr));
    Await(page->ShowEvent());
    Ticks(3);  // the lists lay their cells out
    return page;
  }
  static std::vector<eRewardClaimState> States(const SubEventAchievementRewardPanel& board) {
    std::vector<eRewardClaimState> states;
    for (std::size_t i = 0; i < board.achievementData.size(); ++i) states.push_back(board.rewardItems[i]->ClaimStatus());
    return states;
  }
  // Taps the cell and waits for its claim to end, closing the reward popup.
  void Tap(const SubEventAchievementRewardPanel& board, std::size_t index) {
    RewardLoginItem* cell = board.rewardItems[index].Get();
    ASSERT_TRUE(cell->itemButton->Click());
    // The world answers on its own threads: wait (a few seconds at most, a refusal leaves the
    // offer standing) for the cell to leave its offer or for a notice.
    (void)lv::test::TickUntil(
        loop_, [cell] { return cell->ClaimStatus() != eRewardClaimState::canClaim || NavigatorState::IsPopupShowing(); },
        1.0 / 60, 3000, std::chrono::microseconds(1000));
    Settle();
  }
  void Settle() {
    for (int i = 0; i < 40; ++i) {
      if (NavigatorState::IsPopupShowing()) NavigatorState::CancelPopup();
      Ticks(3);
    }
    // A claim's overlay comes down with the world's answer, which comes on its own threads.
    (void)lv::test::TickUntil(
        loop_,
        [] {
          if (NavigatorState::IsPopupShowing()) NavigatorState::CancelPopup();
          return !NavigatorState::IsAlphaOverlayShown();
        },
        1.0 / 60, 3000, std::chrono::microseconds(1000));
    Ticks(3);
  }
  static std::string Name(const RewardLoginItem& cell) {
    return cell.textScroll.textUI ? cell.textScroll.textUI->text() : std::string();
  }

  lv::test::TempDataDir contentDir;
  lv::test::WorldContent content;
  int refreshes = 0;
  static constexpr eRewardClaimState Can = eRewardClaimState::canClaim;
  static constexpr eRewardClaimState Done = eRewardClaimState::alreadyClaimed;
  static constexpr eRewardClaimState Not = eRewardClaimState::cannotClaim;
};

TEST_F(EventTrackPagesTest, ThePirateFightCountsTheCommunityScoreAndClaimsItsStepsThroughTheWorld) {
  SetPirateScore(2500);
  LoadManagers();
  auto* page = OpenPage<FightPirateEvent>(SectionEventType::sectionevent00048);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetTooltipType(), TooltipType::sectionevent00048);
  EXPECT_TRUE(page->eventPanel->activeSelf()) << "Wednesday 20:00 is inside the fight's hours";
  EXPECT_FALSE(page->scheduleImageObject->activeSelf());
  EXPECT_FALSE(page->successImageObject->activeSelf());
  const SubEventAchievementRewardPanel& board = page->achievementRewardModule;
  ASSERT_EQ(board.achievementData.size(), 5u);
  EXPECT_EQ(States(board), (std::vector<eRewardClaimState>{Can, Not, Not, Not, Not}));
  EXPECT_EQ(Name(*board.rewardItems[0]), "1K");
  EXPECT_EQ(Name(*board.rewardItems[4]), "5K");
  EXPECT_EQ(page->milestoneRewardProgressText->text(), "2,500/5,000");
  EXPECT_EQ(page->currentIndex, 1) << "two steps reached";
  // Step 2 (2000 to 3000) at 2500: half of the third fifth of the bar.
  EXPECT_NEAR(page->milestoneRewardFillImage->fillAmount(), 0.5, 1e-4);
  EXPECT_TRUE(FightPirateEvent::HasClaimableAchievement(AchievementCategory::EventFightpirate250604));

  Tap(board, 0);
  EXPECT_EQ(refreshes, 1) << "the menu's badges follow the claim";
  EXPECT_EQ(States(board), (std::vector<eRewardClaimState>{Done, Can, Not, Not, Not}));
  EXPECT_TRUE(AchievementManager::Server().IsCompleted("sach_fightpirate_001"));
  Tap(board, 1);
  EXPECT_EQ(refreshes, 2);
  EXPECT_FALSE(FightPirateEvent::HasClaimableAchievement(AchievementCategory::EventFightpirate250604))
      << "the next step is short of its score";

  // The operator's score brings the last steps in; claiming the fifth shows the success at once.
  Server::AddPirateFightScore(server, 2500);
  Await(AchievementManager::Server().RefeshData());
  for (const char* id : {"sach_fightpirate_003", "sach_fightpirate_004"}) {
    ClaimPayload payload;
    payload.AchievementId = id;
    EXPECT_TRUE(Await(page->RequestClaimAchievement(payload, nullptr))) << id;
  }
  EXPECT_FALSE(page->successImageObject->activeSelf());
  ClaimPayload last;
  last.AchievementId = "sach_fightpirate_005";
  EXPECT_TRUE(Await(page->RequestClaimAchievement(last, nullptr)));
  EXPECT_TRUE(page->successImageObject->activeSelf());
  EXPECT_FALSE(Await(page->RequestClaimAchievement(last, nullptr))) << "a step is claimed once";
}

TEST_F(EventTrackPagesTest, OutsideTheFightsHoursThePageShowsItsScheduleAndCompletedTracksTheirSuccess) {
  struct Case {
    const char* name;
    std::int64_t now;
    bool fighting;
  };
  const Case cases[] = {
      // The page's frames move the clock on while it opens: these stand off the bounds, whose
      // seconds the schedule's own test holds.
      {"Wednesday 22:59:30", kWednesdayEvening + 3 * 3600 - 30, true},
      {"Wednesday 23:00:30", kWednesdayEvening + 3 * 3600 + 30, false},
      {"Wednesday 22:30, the ship gone", kWednesdayEvening + 9000, true},
      {"Tuesday 20:00", kWednesdayEvening - 86400, false},
  };
  SetPirateScore(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetClock(c.now);
    LoadManagers();
    auto* page = OpenPage<FightPirateEvent>(SectionEventType::sectionevent00048);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->eventPanel->activeSelf(), c.fighting);
    EXPECT_EQ(page->scheduleImageObject->activeSelf(), !c.fighting);
    EXPECT_FALSE(page->successImageObject->activeSelf());
    EXPECT_EQ(page->milestoneRewardFillImage->fillAmount(), 0) << "no score yet";
  }
  EXPECT_FALSE(FightPirateEvent::IsInSchedule(TimeUtils::ClientNowOrOverride()));
  // Every step claimed: the success picture on opening.
  SetClock(kWednesdayEvening);
  SetPirateScore(6000);
  LoadManagers();
  for (int i = 1; i <= 5; ++i) {
    const std::string id = "sach_fightpirate_00" + std::to_string(i);
    EXPECT_TRUE(Await(AchievementManager::Server().Claim(AchievementManager::Server().GetData(id)->id))) << id;
  }
  auto* done = OpenPage<FightPirateEvent>(SectionEventType::sectionevent00048);
  ASSERT_NE(done, nullptr);
  EXPECT_TRUE(done->successImageObject->activeSelf());
  EXPECT_EQ(States(done->achievementRewardModule), (std::vector<eRewardClaimState>(5, Done)));
}

TEST_F(EventTrackPagesTest, SteppedTracksLabelTheirStepsAndAFailedClaimLeavesTheCellClaimable) {
  // The octopus game's collective series: 1, then 3 beyond it, then 6 beyond those.
  SetStats(json::object{{"item.mat00001__", 4}});
  LoadManagers();
  auto* page = OpenPage<Event::OctopusGameEvent>(SectionEventType::sectionevent00057);
  ASSERT_NE(page, nullptr);
  const SubEventAchievementRewardPanel& board = page->achievementRewardModule;
  // A series opens one step at a time: the later steps wait for the claim before them.
  ASSERT_EQ(board.achievementData.size(), 1u);
  ASSERT_EQ(page->milestonePoints.size(), 1u);
  EXPECT_EQ(States(board), (std::vector<eRewardClaimState>{Can}));
  const std::string title = LocalizationSystem::GetAchievementTitle("ach_evt_octopus_001");
  EXPECT_EQ(Name(*board.rewardItems[0]), MilestoneTrack::StepLabel(title, false, 1.0, 1));
  EXPECT_EQ(page->currentIndex, 0);
  EXPECT_EQ(page->milestonePoints[0]->gameObject()->GetComponent<lv::engine::ui::Image>()->color(), lv::engine::Color(1, 1, 1, 1))
      << "the reached step's marker lit";

  // The world no longer counts the planks: its refusal leaves the cell claimable, no badge refresh.
  SetStats(json::object{});
  Tap(board, 0);
  EXPECT_EQ(refreshes, 0);
  EXPECT_EQ(board.rewardItems[0]->ClaimStatus(), Can);
  SetStats(json::object{{"item.mat00001__", 4}});
  Tap(board, 0);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(board.rewardItems[0]->ClaimStatus(), Done);
  EXPECT_TRUE(AchievementManager::Event().IsCompleted("ach_evt_octopus_001"));
}

TEST_F(EventTrackPagesTest, CategoryZeroPagesShowAnEmptyTrack) {
  LoadManagers();
  for (SectionEventType section : {SectionEventType::sectionevent00027, SectionEventType::sectionevent00039}) {
    auto* page = OpenPage<Event::MilestoneEvent>(section);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->achievementRewardModule.achievementData.empty());
    EXPECT_TRUE(page->milestoneValues.empty());
    EXPECT_TRUE(page->milestoneRewardProgressText->text().empty()) << "the text keeps its layout state";
    EXPECT_FALSE(page->achievementRewardModule.InitializeData()) << "nothing claimable";
  }
  EXPECT_EQ(OpenPage<Event::MilestoneEvent>(SectionEventType::sectionevent00039)->GetTooltipType(),
            TooltipType::sectionevent00039);
}

TEST_F(EventTrackPagesTest, ProgressRowsSinkOnceClaimedAndTheOverlayComesDown) {
  SetStats(json::object{{"refill.currency02", 350}});
  LoadManagers();
  auto* page = OpenPage<Event::Refill0107>(SectionEventType::sectionevent00056);
  ASSERT_NE(page, nullptr);
  std::vector<Event::EventQuestItem*> rows = page->Rows();
  // The refill series opens one step at a time: the later steps wait for the claim before them.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->ClaimState(), Can);
  EXPECT_EQ(rows[0]->descriptionText->text(), "") << "a step without a period shows no period word";
  EXPECT_TRUE(rows[0]->descriptionObject->activeSelf());
  const std::string first = rows[0]->titleText->text();

  ASSERT_TRUE(rows[0]->claimButton->Click());
  Settle();
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  EXPECT_EQ(refreshes, 1);
  // The claim opens the next step, fulfilled too, above the claimed row.
  rows = page->Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->ClaimState(), Can);
  EXPECT_EQ(rows[1]->titleText->text(), first) << "the claimed row sinks below the others";
  EXPECT_EQ(rows[1]->ClaimState(), Done);

  // A refused claim rebuilds nothing, but the overlay still comes down and the badges are asked again.
  SetStats(json::object{});
  ASSERT_TRUE(rows[0]->claimButton->Click());
  Settle();
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  EXPECT_EQ(refreshes, 2);
  EXPECT_EQ(page->Rows()[0]->ClaimState(), Can);
}

TEST_F(EventTrackPagesTest, SubscriberRowsShowTheirPeriodAndTheTimeTextNeedsTheSkill) {
  LoadManagers();
  auto* page = OpenPage<Event::SubscribeProgress>(SectionEventType::sectionevent00006);
  ASSERT_NE(page, nullptr);
  std::vector<std::string> periods;
  for (Event::EventQuestItem* row : page->Rows()) periods.push_back(row->descriptionText->text());
  std::sort(periods.begin(), periods.end());
  EXPECT_EQ(periods, (std::vector<std::string>{LocalizationSystem::GetText("daily"), LocalizationSystem::GetText("weekly")}));
  EXPECT_EQ(page->GetimeRemain(), "") << "no subscription skill";
}

TEST_F(EventTrackPagesTest, TheFightSpotUsedOutOfHoursHidesTheStandingShip) {
  SetClock(kWednesdayEvening - 86400);  // Tuesday
  BaseFurnitureObject* ship = PlacePiece("foe00009__", "7d0c3a10-0000-4000-8000-000000000010", 5, 16);
  level.RoomManager.SegmentSpawner()->FurnitureManager().AddNewTrackObject(ship, "7d0c3a10-0000-4000-8000-000000000010");
  auto* component = ship->gameObject()->AddComponent<PirateShip>();
  component->SetActive(true);  // loaded while the fight was on
  auto* spot = lv::engine::GameObject::Create("Pirates")->AddComponent<FightPirateSpot>();
  const std::size_t before = NavigatorState::Notices().size();
  EXPECT_TRUE(spot->ExecuteInteraction()) << "handled, no minigame";
  EXPECT_FALSE(ship->gameObject()->activeSelf());
  ASSERT_GT(NavigatorState::Notices().size(), before);
  EXPECT_EQ(NavigatorState::Notices().back().text, LocalizationSystem::GetEventMenuLocalized("pirate_flee"));
  // Again without a ship standing: only the notice.
  EXPECT_TRUE(spot->ExecuteInteraction());
  EXPECT_FALSE(ship->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Lumaville
