// The achievement claims against the embedded world and its seeds: personal steps of a collective
// series accepted and refused with the next step, the badge and the trophy following; the daily
// login the world counts; a foreign club refused; the server-wide claim over shared stats with a
// stale "resetTimer"; the Christmas tree's hand-ins at and above the per-request cap; the event NPCs'
// services by their events: the counters they say and the decorations handed in through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "world/match/match_fixture.hpp"
#include "core/time_utils.hpp"
#include "dialog/dialog_feature.hpp"
#include "dialog/dialog_manager.hpp"
#include "dialog/event_dialog_features.hpp"
#include "data/game_database.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_social.hpp"
#include "player/quest_records.hpp"
#include "player/trophy.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "quest/achievement_progress.hpp"
#include "quest/quest_manager.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "social/club/club_manager.hpp"
#include "support/game/player_services.hpp"
#include "support/temp_data_dir.hpp"

namespace Lumaville {
namespace {

namespace json = boost::json;

// The constructor seeds the embedded server with master data from the source tree, and SetUp then
// brings up the client side against it. Much of the client state is static or held in singletons
// and outlives a test, so it is reset before and after each one. Tests reach the world in two
// ways: Claim goes through a client manager, Ask calls the procedure directly.
class AchievementWorldTest : public lv::test::MatchFixture {
 protected:
  AchievementWorldTest() { MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder()); }
  void SetUp() override {
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    lv::test::InstallPlayerServices();
    // Both sets of storage hooks are in place before the master data loads. A fatal failure in
    // SetUp makes gtest skip the test body, so no test runs on a half-loaded database.
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    AchievementManager::ResetAllForTests();
    ClubManager::ResetForTests();
    // The badge's trophies read the seen ones from the local save.
    LocalSaveSettings save;
    save.iterations = 1000;
    save.file = dir_.Path() / "saves.db";
    // The settings go in before Initialize so that the save opens in this test's temporary folder.
    // TearDown takes them back, because the folder goes away with the fixture.
    LocalSaveManager::SetSettings(save);
    LocalSaveManager::Instance().Initialize();
    TimeUtils::ResetForTests();
    Await(NetworkService::SyncServerTime());
  }
  void TearDown() override {
    AchievementManager::ResetAllForTests();
    ClubManager::ResetForTests();
    LocalSaveManager::ResetForTests();
    LocalSaveManager::ResetSettings();
    GameDatabase::ResetForTests();
    lv::test::ResetPlayerServices();
    // The base fixture is torn down last, so the resets above still run with everything it set up
    // in place.
    MatchFixture::TearDown();
  }
  // The player's stats as the world keeps them, then the client's record and managers afresh.
  void SetStats(const json::object& stats) {
    Server::PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    // The whole achievementStats object is replaced: a counter missing from the argument is gone
    // from the record, while the rest is written back as it was read. SetStats does not tell the
    // client, so a test has to refresh the player info before the client can see the new counts.
    Server::ObjectMember(Server::ObjectMember(info, "quest"), "achievementStats") = stats;
    records.Write(session.UserId, info);
  }
  void Load() {
    // A failed ASSERT in a helper returns from the helper only; the test body goes on with the
    // failure recorded.
    ASSERT_TRUE(Await(PlayerHub::RefreshPlayerInfo(true)));
    // The managers wait for the player's load, which the refresh stands in for here.
    PlayerData::IsInitialized = true;
    // Reset comes before Initialize so that a manager rebuilds its lists from the record just
    // refreshed instead of keeping those of an earlier Load. The manager returned by Event() is
    // not covered here; a test that uses it has to do the same for it.
    for (AchievementManager* manager : {&personal, &AchievementManager::Server()}) {
      manager->Reset();
      Await(manager->Initialize());
    }
  }
  // Looks up the master row by its text id and claims by the row's numeric id. An unknown id is a
  // test failure as well as a false result, so a mistyped id cannot pass as an expected refusal.
  bool Claim(AchievementManager& manager, const std::string& id) {
    const auto master = manager.GetData(id);
    EXPECT_TRUE(master) << id;
    return master && Await(manager.Claim(master->id));
  }
  // Sends the payload as the session's user and returns the envelope's "ok". No client manager
  // takes part, so a refusal seen here is the world's own. Ask does not refresh the client's
  // record after a call that changes it.
  bool Ask(const std::string& procedure, const json::object& payload) {
    const json::object envelope =
        json::parse(server.CallRpc(session, procedure, json::serialize(payload)).Payload).as_object();
    return envelope.at("ok").as_bool();
  }
  // Reads the stored wallet afresh on each call, so differences between two calls show what the
  // world paid, not what the client believes.
  std::int64_t Mint() {
    return Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency01");
  }
  // True only when the id has a master row and the personal manager holds a progress row for it.
  // An unknown id therefore reads as not listed.
  bool Listed(const std::string& id) {
    const auto master = personal.GetData(id);
    return master && personal.GetProgressData(master->id) != nullptr;
  }

  // The folder is a member, so it is deleted after TearDown, when the local save kept in it has
  // already been reset.
  lv::test::TempDataDir dir_;
  AchievementManager& personal = AchievementManager::Instance();
};

TEST_F(AchievementWorldTest, TheStepsOfACollectiveSeriesAreClaimedThroughTheWorld) {
  // The stats are written before Load so that the managers' first lists are built with 12 planks.
  SetStats(json::object{{"item.mat00001__", 12}});
  Load();
  EXPECT_TRUE(Listed("ach_growth_101"));
  EXPECT_FALSE(Listed("ach_growth_102"));
  EXPECT_TRUE(AchievementManager::Instance().HasFinishableByType(AchievementManager::AllTypes));
  // The generic manager's lists: the first step active, the later ones waiting on their
  // requirements; the controller holds the manager's master map.
  const std::uint32_t first = personal.GetData("ach_growth_101")->id;
  const std::uint32_t second = personal.GetData("ach_growth_102")->id;
  EXPECT_EQ(std::count(personal.activeQuestIndices.begin(), personal.activeQuestIndices.end(), first), 1);
  EXPECT_EQ(std::count(personal.activeQuestIndices.begin(), personal.activeQuestIndices.end(), second), 0);
  EXPECT_TRUE(personal.requirementDict.contains(second));
  EXPECT_EQ(personal.Controller().masterDict, personal.masterDict);
  struct Case {
    const char* id;
    std::int64_t planks;  // the world's count before the claim
    bool accepted;
    std::int64_t mint;  // the reward paid
  };
  // 5, then 10 beyond them, then 20 beyond those: each step measures past the earlier ones.
  const Case cases[] = {
      {"ach_growth_101", 12, true, 50},  {"ach_growth_101", 12, false, 0}, {"ach_growth_102", 14, false, 0},
      {"ach_growth_102", 15, true, 50},  {"ach_growth_103", 34, false, 0}, {"ach_growth_103", 35, true, 50},
  };
  // The cases build on each other: the managers are not reset between them, so every accepted
  // claim opens the way for the next row. In total counts the steps need 5, 5 + 10 = 15 and 15 +
  // 20 = 35, hence a refusal at 14 and 34 and a claim at 15 and 35.
  for (const Case& c : cases) {
    SetStats(json::object{{"item.mat00001__", c.planks}});
    // The count was changed on the world's side only; without this refresh the manager would judge
    // the claim by the previous row's planks.
    ASSERT_TRUE(Await(PlayerHub::RefreshPlayerInfo(true)));
    const std::int64_t before = Mint();
    const auto master = personal.GetData(c.id);
    ASSERT_TRUE(master) << c.id;
    const bool accepted = Await(personal.Claim(master->id));
    EXPECT_EQ(accepted, c.accepted) << c.id << " at " << c.planks;
    EXPECT_EQ(Mint() - before, c.mint) << c.id << " at " << c.planks;
    // Completed is not the same as accepted: in the second row the repeated claim of the first
    // step is refused, yet the step stays completed from the row before. The refused rows of the
    // later steps expect false, since those are not claimed yet.
    EXPECT_EQ(personal.IsCompleted(c.id), c.accepted || std::string(c.id) == "ach_growth_101") << c.id;
  }
  // The next step followed each claim; the last one's trophy is the player's.
  EXPECT_FALSE(Listed("ach_growth_103"));
  // The second step was waiting in requirementDict at the start; after its claim it has moved to
  // the completed list, and stands there once.
  EXPECT_EQ(std::count(personal.completedQuestIndices.begin(), personal.completedQuestIndices.end(), second), 1);
  EXPECT_FALSE(personal.requirementDict.contains(second)) << "a claimed step is evaluated no more";
  const std::vector<TrophyData> trophies = PlayerSocial::Trophy().GetMyTrophies(false);
  EXPECT_TRUE(std::any_of(trophies.begin(), trophies.end(), [](const TrophyData& t) { return t.id == "trp00403"; }));
  // Nothing of the series is left to claim; a new run reads the same from the world's record.
  Load();
  // Load has rebuilt the manager, so these answers come from the world's record and not from lists
  // left over from the claims above.
  EXPECT_FALSE(Listed("ach_growth_101"));
  EXPECT_TRUE(personal.IsCompleted("ach_growth_103"));
}

TEST_F(AchievementWorldTest, TheWorldCountsTheDailyLoginAndRefusesWhatDoesNotHold) {
  Load();
  // The first answer of the day counts the login (a refusal counts nothing): the daily step is reached.
  EXPECT_FALSE(Ask("achievement_claim", json::object{{"achievementId", "no_such_001"}}));
  EXPECT_TRUE(Claim(personal, "ach_daily_001"));
  ASSERT_TRUE(PlayerData::PlayerInfo.Quest && PlayerData::PlayerInfo.Quest->AchievementStats);
  // A refused and an accepted claim have both been sent by now, and the counter stands at 1, not
  // 2.
  EXPECT_EQ(*PlayerData::PlayerInfo.Quest->AchievementStats->Find("login.login_daily"), 1);
  struct Case {
    const char* name;
    const char* procedure;
    json::object payload;
  };
  // The rows go straight to the procedures. The first one needs the daily claim made above; the
  // others need a player who has claimed no growth step and has no couple.
  const Case cases[] = {
      {"a second daily claim", "achievement_claim", {{"achievementId", "ach_daily_001"}}},
      {"an unknown id", "achievement_claim", {{"achievementId", "ach_growth_999"}}},
      {"a club achievement as a personal one", "achievement_claim", {{"achievementId", "ach_club_daily_001"}}},
      {"a step whose previous one is not claimed", "achievement_claim", {{"achievementId", "ach_growth_102"}}},
      {"a couple achievement without a couple", "achievement_claim", {{"achievementId", "ach_marry_001"}}},
      {"a foreign club", "club_achievement_claim", {{"achievementId", "ach_club_daily_001"}, {"groupId", "nope"}}},
      {"a personal achievement as a server one", "server_achievement_claim", {{"achievementId", "ach_daily_001"}}},
  };
  for (const Case& c : cases) {
    // The whole record is compared before and after, so a refusal that leaves any trace in it
    // fails. The mint is checked separately because it is read from the wallet and not from this
    // record.
    const json::object before = Server::PlayerRecords(server).Read(session.UserId);
    const std::int64_t mint = Mint();
    EXPECT_FALSE(Ask(c.procedure, c.payload)) << c.name;
    EXPECT_EQ(Server::PlayerRecords(server).Read(session.UserId), before) << c.name;
    EXPECT_EQ(Mint(), mint) << c.name;
  }
}

TEST_F(AchievementWorldTest, ServerWideClaimsReadTheSharedStatsOncePerPlayer) {
  lv::test::WriteSystemObject(server, "SystemActivities", "EventAchievementActivity",
                              R"({"resetTimer":"2020-01-01T00:00:00+07:00","achievements":)"
                              R"({"collect.evt00001.sectionevent00054":100000,"collect.evt00002_daily.sectionevent00054":90}})");
  Load();
  AchievementManager& shared = AchievementManager::Server();
  Await(shared.RefeshData());
  // A stale day: the daily counter reads 0 on both sides; the lasting one stands.
  EXPECT_EQ(shared.GetStat("collect.evt00002_daily.sectionevent00054"), 0);
  EXPECT_EQ(shared.GetStat("collect.evt00001.sectionevent00054"), 100000);
  EXPECT_FALSE(Claim(shared, "sach_goldenpie_002"));
  EXPECT_TRUE(Claim(shared, "sach_goldenpie_001"));
  // Nothing but the accepted claim lies between the two calls, so it is that claim which turns the
  // second one down.
  EXPECT_FALSE(Claim(shared, "sach_goldenpie_001"));
  std::vector<AchievementManager::MasterPtr> masters;
  std::vector<AchievementManager::DataPtr> rows;
  shared.GetActiveAchievementProgressByCategory(AchievementCategory::EventGoldenPie2506, masters, rows);
  // The size is asserted first because rows[0] is read next. The claimed step stays in its
  // category's list with the status Rewarded instead of dropping out.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->status, QuestStatus::Rewarded);
}

TEST_F(AchievementWorldTest, ThePirateFightsScoreIsSharedAndTheOperatorAddsToIt) {
  lv::test::WriteSystemObject(server, "SystemActivities", "EventAchievementActivity",
                              R"({"resetTimer":"2020-01-01T00:00:00+07:00","achievements":)"
                              R"({"fight.pirate_score.sectionevent00048":2500}})");
  Load();
  AchievementManager& shared = AchievementManager::Server();
  Await(shared.RefeshData());
  std::vector<AchievementManager::MasterPtr> masters;
  std::vector<AchievementManager::DataPtr> rows;
  shared.GetActiveAchievementProgressByCategory(AchievementCategory::EventFightpirate250604, masters, rows,
                                                AchievementManager::eSortMode::Id);
  ASSERT_EQ(masters.size(), 5u) << "five steps of the fight's track";
  EXPECT_TRUE(Claim(shared, "sach_fightpirate_001"));
  EXPECT_TRUE(Claim(shared, "sach_fightpirate_002"));
  EXPECT_FALSE(Claim(shared, "sach_fightpirate_003")) << "3000 is not reached at 2500";
  // The score is added on the server and the new total returned: 2500 + 600 = 3100. The shared
  // manager learns of it through RefeshData below, after which the step at 3000 can be claimed.
  EXPECT_EQ(Server::AddPirateFightScore(server, 600), 3100);
  Await(shared.RefeshData());
  EXPECT_EQ(shared.GetStat("fight.pirate_score.sectionevent00048"), 3100);
  EXPECT_TRUE(Claim(shared, "sach_fightpirate_003"));
  EXPECT_FALSE(Claim(shared, "sach_fightpirate_004"));
  // The total of 3100 is above the 2500 at which this step was claimed, so the refusal comes from
  // the earlier claim and not from the score.
  EXPECT_FALSE(Claim(shared, "sach_fightpirate_002")) << "once per player";
}

TEST_F(AchievementWorldTest, TheEventStepsCountTheMoonBoughtAndSpent) {
  SetStats(json::object{{"refill.currency02", 350}});
  Server::PlayerRecords records(server);
  json::object wallet = records.Wallet(session.UserId);
  wallet["currency02"] = 1000;
  // The wallet is written on its own, apart from the record that SetStats changes, and before Load
  // so that the client starts with the 1000.
  records.WriteWallet(session.UserId, wallet);
  Load();
  AchievementManager& event = AchievementManager::Event();
  // Load does not touch this manager, so it is reset and initialized here, once the player's
  // record is there to read.
  event.Reset();
  Await(event.Initialize());
  EXPECT_TRUE(Claim(event, "ach_evt_refill0306_001"));
  EXPECT_TRUE(Claim(event, "ach_evt_refill0306_002"));
  EXPECT_FALSE(Claim(event, "ach_evt_refill0306_003")) << "600 is not reached at 350";
  // The moon a purchase takes counts toward the spending steps; a refused purchase counts nothing.
  EXPECT_FALSE(Ask("bag_capacity_increase", json::object{{"count", 100000}}));
  EXPECT_FALSE(Claim(event, "ach_evt_spend_001"));
  ASSERT_TRUE(Ask("bag_capacity_increase", json::object{{"count", 1}}));
  // The price is measured from the wallet instead of being written into the test, so a changed
  // price in the master data does not break the checks below.
  const std::int64_t spent =
      1000 - Server::IntMember(Server::PlayerRecords(server).Wallet(session.UserId), "currency02");
  ASSERT_GT(spent, 0);
  const json::object info = Server::PlayerRecords(server).Read(session.UserId);
  EXPECT_EQ(Server::IntMember(info.at("quest").as_object().at("achievementStats").as_object(), "spend.currency02"), spent);
  ASSERT_TRUE(Await(PlayerHub::RefreshPlayerInfo(true)));
  // The step needs 50 spent, so the expected answer follows the price: 50 would be accepted, 49
  // refused. The refresh above brings the world's new counter to the client first.
  EXPECT_EQ(Claim(event, "ach_evt_spend_001"), spent >= 50);
}

TEST_F(AchievementWorldTest, ChristmasHandInsStayWithinTheCapAndWhatIsHeld) {
  Server::PlayerRecords records(server);
  json::object info = records.Read(session.UserId);
  Server::ObjectMember(info, "items")["mat00440__"] = json::object{{"amount", 1200}};
  Server::ObjectMember(info, "items")["mat00553__"] = json::object{{"amount", 1200}};
  records.Write(session.UserId, info);
  lv::test::WriteSystemObject(server, "SystemActivities", "EventChismasActivity", R"({"count":10})");
  struct Case {
    std::int64_t count;
    bool accepted;
  };
  // The cap is 1000 for one request: 1001 is refused and 1000 taken. That leaves 200 of the item
  // used, the next row takes 1, and the last row's 200 is refused against the remaining 199. The
  // other item's 1200 does not make up the difference.
  const Case cases[] = {{0, false}, {1001, false}, {-3, false}, {1000, true}, {1, true}, {200, false}};
  std::int64_t tree = 10;
  std::int64_t held = 1200;
  for (const Case& c : cases) {
    EXPECT_EQ(Ask("event_christmas_submit", json::object{{"count", c.count}}), c.accepted) << c.count;
    if (c.accepted) {
      tree += c.count;
      held -= c.count;
    }
    // The tree is read after refused rows too, where it has to stand unchanged.
    const json::object stored = Server::SystemObject(server, "SystemActivities", "EventChismasActivity");
    EXPECT_EQ(Server::IntMember(stored, "count"), tree) << c.count;
    const json::object now = records.Read(session.UserId);
    // The two items are summed, so the test does not fix which one is used. After the first
    // accepted row the sum is 200 + 1200 = 1400.
    const std::int64_t left = Server::IntMember(now.at("items").as_object().at("mat00440__").as_object(), "amount") +
                              Server::IntMember(now.at("items").as_object().at("mat00553__").as_object(), "amount");
    EXPECT_EQ(left, held + 1200) << c.count;
  }
}

TEST_F(AchievementWorldTest, TheEventServicesSayTheCountersAndHandDecorationsInWithinTheCap) {
  Server::PlayerRecords records(server);
  json::object info = records.Read(session.UserId);
  Server::ObjectMember(info, "items")["mat00553__"] = json::object{{"amount", 1500}};
  records.Write(session.UserId, info);
  lv::test::WriteSystemObject(server, "SystemActivities", "EventChismasActivity", R"({"count":12345})");
  lv::test::WriteSystemObject(server, "SystemActivities", "EventAchievementActivity",
                              R"({"resetTimer":"2020-01-01T00:00:00+07:00","achievements":{)"
                              R"("activity_game.score_mining.sectionevent00023":5,)"
                              R"("activity_game.score_mining.sectionevent00025":7}})");
  ASSERT_TRUE(Await(PlayerHub::RefreshPlayerInfo(true)));

  // The seeded events: the Christmas of section 13 and the chef of section 54 run now, the
  // fishing days of sections 23 to 25 are over; "check_star" and "give_all_star" are never listed.
  DialogFeatureManager table;
  table.Init({"check_star", "give_all_star", "give_all_xmas2024", "check_xmas2024", "hot_time_ev2024_d1",
              "hot_time_ev2024_d2", "hot_time_ev2024_d3", "chef_of_paradise", "fusion_shop"});
  // The order of the requested list is kept in the result; unavailable entries are simply left
  // out.
  EXPECT_EQ(table.GetAvailableFeature(),
            (std::vector<std::string>{"give_all_xmas2024", "check_xmas2024", "chef_of_paradise", "fusion_shop"}));
  EXPECT_EQ(ChefOfParadiseFeature::GiftPayload(),
            (std::vector<std::string>{"EventChefOfParadise", "1", "sectionevent00054", "1", "confirm_send_food",
                                      "send_food_success", "send_food", "Event"}));

  // The unique_ptr makes a case movable but not copyable, so the rows are built in place in a
  // plain array; a vector's initializer list would have to copy them.
  struct Case {
    std::unique_ptr<CheckStarFeature> feature;
    std::int64_t count;
  };
  DialogQuests* quests = QuestManager::Instance().dialogManager().Quests();
  // The first feature says the tree's count. Both fishing dialogs say 5 + 7 = 12, the sum over the
  // sections' counters and not their own day's share. The one built with the dialog quests says 0,
  // not the tree's 12345.
  Case cases[] = {{std::make_unique<CheckStarFeature>(), 12345},
                  {std::make_unique<HotTimeFishingDay1Dialog>(), 12},
                  {std::make_unique<HotTimeFishingDay3Dialog>(), 12},
                  {std::make_unique<CheckDecoratives2024Feature>(quests), 0}};
  for (Case& c : cases) {
    // The task stays in a local while Drive runs it, and LastCount is read only once it has
    // finished.
    lv::engine::Task<void> read = c.feature->ReadAndShowSubmitCount();
    ASSERT_TRUE(Drive(read));
    read.GetResult();
    EXPECT_EQ(c.feature->LastCount(), c.count) << c.feature->localizeKeyNpcTalk();
  }
  EXPECT_EQ(HotTimeFishingDay3Dialog().localizeKeyNpcTalk(), "ev_dialog_sectionevent00025");

  // 1,500 held: 1,000 in the first hand-in, the other 500 in the next; then none is left.
  GiveDecoratives2024Feature give;
  const std::int64_t expected[] = {1000, 500};
  std::int64_t tree = 12345;
  for (std::int64_t sent : expected) {
    std::int32_t amount = 0;
    // IsItemAvailable also fills in how much to send, and that amount goes into the hand-in
    // unchanged. With 1500 held it gives 1000, the cap, then the remaining 500; the tree goes from
    // 12345 to 13345 and 13845.
    ASSERT_TRUE(give.IsItemAvailable(amount));
    EXPECT_EQ(amount, sent);
    ASSERT_TRUE(Await(give.GiveAllDecoratives(amount)));
    tree += sent;
    EXPECT_EQ(Server::IntMember(Server::SystemObject(server, "SystemActivities", "EventChismasActivity"), "count"), tree);
  }
  std::int32_t amount = 0;
  EXPECT_FALSE(give.IsItemAvailable(amount));
  // The test makes no refresh after the hand-ins, so the client's inventory has to be brought up
  // to date by the hand-in itself.
  EXPECT_EQ(PlayerData::Inventory.GetItemAmount("mat00553__"), 0);
}

}  // namespace
}  // namespace Lumaville
