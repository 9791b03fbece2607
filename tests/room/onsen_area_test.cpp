// The onsen against the embedded world on the virtual clock: entering the water pings the onsen
// match at once and every 10 seconds, the answers start the soak timer on the HUD and the stamina
// bonus; leaving the water stops the pings, leaving the match ends the bonus; the VIP skill switches
// the pings to the VIP request at once; "MAX" sends nothing; an expiry in the past ends the bonus
// at once; the day's reset clears the "MAX" flag.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "app/client_room_doors.hpp"
#include "app/hud/hud_doors.hpp"
#include "app/hud/ui_main_game.hpp"
#include "app/hud/ui_main_game_skill_dropdown.hpp"
#include "app/main_scene/main_scene_chat.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "world/match/match_fixture.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/text.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "net/realtime/match_message_receiver.hpp"
#include "protocol/op_code_const.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/quest_records.hpp"
#include "player/stamina.hpp"
#include "room/onsen/onsen_area.hpp"
#include "room/room_town.hpp"
#include "server/masterdata_world.hpp"
#include "server/match_requests.hpp"
#include "server/player_records.hpp"
#include "services/analytics/local_analytics.hpp"
#include "town/town.hpp"
#include "work/effect_manager.hpp"
#include "world/characters/local_character_control.hpp"

namespace Lumaville {
namespace {

namespace json = boost::json;
using lv::engine::GameObject;

class OnsenAreaTest : public lv::test::MatchFixture {
 protected:
  void SetUp() override {
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    UseMatchLimits("{}");
    Await(NetworkService::SyncServerTime());
    FirebaseAnalyticsManager::SetService(&analytics);
    scenes.emplace(loop_);
    ASSERT_TRUE(Await(NetworkService::UpdateLocalAccount()));
    ASSERT_TRUE(Await(NetworkService::ReconnectSocket()));
    Tick();
    EffectManager::Instance().Init();  // the main scene's service step reads the onsen steps
    hud = UiMainGame::Create();
    hud->InitializeModule();
    town.SetDoor<RoomDoors>(&roomDoors);  // as the composition root hands them
    RoomTown::Hand(&town);
    // As the composition root: the stay answers reach the onsen; each answer is counted.
    for (OpCodeConst code : {OpCodeConst::OpCodeOnsen, OpCodeConst::OpCodeOnsenVip}) {
      MatchDispatchTables::SetServerReceiver(OpCodeType::ServerResponse, code, [this, code](const ServerMessage& message) {
        answers.push_back(Code(code));
        OnsenArea::ReceiveStayAnswer(message);
      });
    }
    onsen = server.CreateAuthoritativeMatch(Server::kSegmentMatchHandler, R"({"segment":"System","zoneId":"zone_onsen01"})",
                                            {{Server::kMatchZoneParam, "zone_onsen01"}});
    ASSERT_TRUE(Await(NetworkService::nakamaService().JoinMatchAsync(onsen)));
    receiver.emplace();
    Stamina& stamina = PlayerHub::Stamina();
    stamina.StaminaCapacity = 100;
    stamina.CurrentStaminaAmount = 10;

    player = GameObject::Create("LocalPlayer");
    player->AddComponent<LocalCharacterControl>();
    playerCollider = player->AddComponent<lv::engine::BoxCollider>();
    GameObject* water = GameObject::Create("OnsenWater");
    area = water->AddComponent<OnsenArea>();
    Tick();  // the area starts and waits for the HUD
  }
  void TearDown() override {
    OnsenArea::Clear();
    RoomTown::Hand(nullptr);
    PlayerHub::Stamina().EndSimulateStaminaRegenBonus();
    if (UiMainGame::Current() != nullptr) lv::engine::Object::DestroyImmediate(hud->gameObject());
    receiver.reset();
    for (OpCodeConst code : {OpCodeConst::OpCodeOnsen, OpCodeConst::OpCodeOnsenVip}) {
      MatchDispatchTables::SetServerReceiver(OpCodeType::ServerResponse, code, nullptr);
    }
    EffectManager::Instance().ResetForTests();
    FirebaseAnalyticsManager::SetService(nullptr);
    TimeUtils::ResetForTests();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    scenes.reset();
    MatchFixture::TearDown();
  }

  void OpenHud() { hud->OnOpen.Invoke(); }
  // Seconds of virtual time in frames of a tenth of a second, with a pause for the server's threads.
  void Pass(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
      Tick(0.1);
      if (i % 10 == 0) TickUntilReal([] { return true; });
    }
  }
  // Until the answers counted reach n (the server answers on its own thread).
  bool UntilAnswers(std::size_t n) {
    return Until([this, n] { return answers.size() >= n; });
  }
  std::string SoakText() { return hud->SkillDropdown().onsenSoakText->text(); }
  bool SoakShown() { return hud->SkillDropdown().onsenSoakText->transform()->parent()->gameObject()->activeSelf(); }
  std::size_t OnsenEnterEvents() { return analytics.EventsNamed("OnsenEnter").size(); }
  void GiveVipSkill() {
    const std::string end = Server::IsoTime(TimeUtils::Now().ToUnixTimeSeconds() + 3600);
    const std::string start = Server::IsoTime(TimeUtils::Now().ToUnixTimeSeconds() - 60);
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    Server::ObjectMember(Server::ObjectMember(info, "activities"), "activeSkills")["skill0254"] =
        json::object{{"skillId", "skill0254"}, {"effectStartAt", start}, {"effectEndAt", end}};
    records.Write(session.UserId, info);
    PlayerData::PlayerInfo.Activity = std::make_shared<PlayerActivityInfo>();
    PlayerData::PlayerInfo.Activity->ActiveSkills = std::make_shared<TextMap<SkillRecieveLog>>();
    PlayerData::PlayerInfo.Activity->ActiveSkills->Set(
        "skill0254", SkillRecieveLog{"skill0254", lv::DateTimeOffset::Parse(start), lv::DateTimeOffset::Parse(end)});
    EffectManager::Instance().Refresh();
    PlayerData::OnFinishUpdatePlayerInfo.Invoke();
  }

  lv::services::analytics::LocalAnalytics analytics;
  std::optional<lv::engine::SceneManager> scenes;
  std::optional<MatchMessageManager> receiver;
  UiMainGame* hud = nullptr;
  ClientRoomDoors roomDoors;
  HudDoors hudDoors;
  MainSceneChat chat;
  Town town{hudDoors, chat};
  std::string onsen;
  std::vector<std::int64_t> answers;
  GameObject* player = nullptr;
  lv::engine::BoxCollider* playerCollider = nullptr;
  OnsenArea* area = nullptr;
};

TEST_F(OnsenAreaTest, TheWaterPingsEveryTenSecondsShowsTheSoakAndLeavingTheMatchEndsTheBonus) {
  GameObject* stranger = GameObject::Create("Stranger");
  auto* strangerCollider = stranger->AddComponent<lv::engine::BoxCollider>();
  area->OnTriggerEnter(*playerCollider);
  EXPECT_FALSE(OnsenArea::IsEntering()) << "not ready before the HUD opened";
  OpenHud();
  ASSERT_TRUE(area->IsOnsenReady());
  EXPECT_EQ(area->OnsenOpcode(), 301);
  area->OnTriggerEnter(*strangerCollider);
  EXPECT_FALSE(OnsenArea::IsEntering()) << "another character does not soak";

  area->OnTriggerEnter(*playerCollider);
  EXPECT_TRUE(OnsenArea::IsEntering());
  EXPECT_EQ(OnsenEnterEvents(), 1u);
  ASSERT_TRUE(UntilAnswers(1)) << "the first ping goes out at once";
  // 25 seconds in the water: pings at 0, 10 and 20.
  Pass(25);
  ASSERT_TRUE(UntilAnswers(3));
  EXPECT_EQ(answers.size(), 3u);
  EXPECT_TRUE(SoakShown());
  EXPECT_EQ(SoakText().substr(0, 7), "00:00:2") << SoakText();
  EXPECT_GE(OnsenArea::Duration(), 24);

  // A second onsen area of the room does not start a second soak.
  auto* second = GameObject::Create("SecondWater")->AddComponent<OnsenArea>();
  Tick();
  OpenHud();
  second->OnTriggerEnter(*playerCollider);
  Pass(1);
  EXPECT_EQ(answers.size(), 3u);

  // Out of the water: no more pings, the timer hidden; the bonus goes on (the 2-minute onsen interval).
  area->OnTriggerExit(*playerCollider);
  EXPECT_FALSE(OnsenArea::IsEntering());
  EXPECT_FALSE(SoakShown());
  EXPECT_EQ(OnsenArea::Duration(), 0);
  Pass(100);
  EXPECT_EQ(answers.size(), 3u);
  EXPECT_EQ(PlayerHub::Stamina().CollectiveStaminaRegenBonus(), 1) << "one onsen interval since the first answer";

  // Leaving the match ends the bonus.
  MainGameMatchManager::OnLeaveMatchSuccess.Invoke();
  EXPECT_EQ(PlayerHub::Stamina().CollectiveStaminaRegenBonus(), 0);
  const std::int32_t stamina = PlayerHub::Stamina().CurrentStaminaAmount;
  Pass(130);
  EXPECT_EQ(PlayerHub::Stamina().CollectiveStaminaRegenBonus(), 0);
  EXPECT_LE(PlayerHub::Stamina().CurrentStaminaAmount, stamina + 1) << "only the default regeneration";
}

TEST_F(OnsenAreaTest, GainingTheVipSkillInTheWaterSendsTheVipPingAtOnce) {
  OpenHud();
  area->OnTriggerEnter(*playerCollider);
  ASSERT_TRUE(UntilAnswers(1));
  EXPECT_EQ(answers.back(), 301);
  GiveVipSkill();
  EXPECT_EQ(area->OnsenOpcode(), 305);
  EXPECT_TRUE(OnsenArea::IsEntering()) << "the soak restarted";
  ASSERT_TRUE(UntilAnswers(2)) << "the restarted soak pings at once";
  EXPECT_EQ(answers.back(), 305);
  Pass(10);
  ASSERT_TRUE(UntilAnswers(3));
  EXPECT_EQ(answers.back(), 305);
}

TEST_F(OnsenAreaTest, WithTheDaysMaximumTheWaterShowsMaxAndSendsNothing) {
  PlayerRewardCount::IsMaxOnsen = true;
  OpenHud();
  area->OnTriggerEnter(*playerCollider);
  EXPECT_TRUE(OnsenArea::IsEntering());
  EXPECT_EQ(SoakText(), "MAX");
  Pass(12);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(OnsenEnterEvents(), 0u);

  // The day's reset clears it.
  PlayerRewardCount counts;
  counts.DailyReset();
  EXPECT_FALSE(PlayerRewardCount::IsMaxOnsen);
}

TEST_F(OnsenAreaTest, ASoakPastTheHighestThresholdTurnsToMaxAndStopsPinging) {
  OpenHud();
  area->OnTriggerEnter(*playerCollider);
  ASSERT_TRUE(UntilAnswers(1));
  // The day's earlier soak already 1800 s (the highest threshold): the timer adds this soak to it.
  OnsenArea::CancelOnsenBathing();
  area->OnTriggerEnter(*playerCollider);
  const std::string now = TimeUtils::Now().ToString("yyyy-MM-ddTHH:mm:sszzz");
  OnsenArea::ExecuteResponseStayOnsen(R"({"startedAt":")" + now + R"(","expiredAt":")" + now +
                                      R"(","lastDuration":1800000000000})");
  Pass(3);
  EXPECT_TRUE(PlayerRewardCount::IsMaxOnsen);
  EXPECT_EQ(SoakText(), "MAX");
  const std::size_t before = answers.size();
  Pass(25);
  EXPECT_LE(answers.size(), before + 1) << "the ping loop ends after the next interval";
}

TEST_F(OnsenAreaTest, AnExpiryAlreadyPastEndsTheBonusAtOnce) {
  OpenHud();
  area->OnTriggerEnter(*playerCollider);
  ASSERT_TRUE(UntilAnswers(1));
  Pass(1);
  PlayerHub::Stamina().ResetCollectiveStaminaRegenBonus();
  OnsenArea::SetEndTimeWaitingOnsen(TimeUtils::Now().AddSeconds(-5));
  Pass(125);
  EXPECT_EQ(PlayerHub::Stamina().CollectiveStaminaRegenBonus(), 0) << "no onsen interval counted after the past expiry";
}

TEST_F(OnsenAreaTest, AStayAnswerThatDoesNotReadChangesNothing) {
  OpenHud();
  for (const char* bad : {"", "[]", R"({"startedAt":1})", R"({"startedAt":"x","expiredAt":"y","lastDuration":0})"}) {
    OnsenArea::ExecuteResponseStayOnsen(bad);
  }
  EXPECT_FALSE(OnsenArea::IsEntering());
  EXPECT_EQ(PlayerHub::Stamina().CollectiveStaminaRegenBonus(), 0);
}

}  // namespace
}  // namespace Lumaville
