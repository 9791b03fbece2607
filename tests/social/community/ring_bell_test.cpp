// The ring bell with two clients in one room of the embedded world: the visitor's bell reaches
// the owner in the match, the period rules close the buttons, fame ranks at their edges, the log
// in its order, and the texts of the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "app/client_town.hpp"
#include "world/match/match_fixture.hpp"
#include "base/json/json.hpp"
#include "core/config.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/network_service.hpp"
#include "protocol/match_codes.hpp"
#include "player/player_data.hpp"
#include "server/masterdata_world.hpp"
#include "server/match_requests.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "social/club/club_manager.hpp"
#include "social/community/house_info.hpp"
#include "net/network_api.hpp"
#include "player/reward_set_data.hpp"
#include "ui/widgets/radar_chart.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"
#include "world/areas/area_data.hpp"
#include "world/level/level_controller.hpp"
#include "world/level/segment.hpp"
#include "social/community/ring_bell_panel.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/noti_point.hpp"
#include "engine/ui/button.hpp"
#include "social/community/base_ring_bell_info.hpp"
#include "social/community/house_log.hpp"
#include "services/gameserver/local_server_groups.hpp"
#include "social/community/ring_bell_button.hpp"
#include "support/game/local_save_store.hpp"
#include "support/game/test_texts.hpp"
#include "support/temp_data_dir.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::test {
namespace {

namespace gs = lv::services::gameserver;

// The local player is the visitor and "owner" is a second client with a socket of its own, both
// joined to one match. Rings go through the client code under test, and what the owner's socket
// receives shows whether they were broadcast.
class RingBellScene : public lv::test::MatchFixture {
 protected:
  // The master data has to be in the server before SetUp loads the game data from it.
  RingBellScene() { MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder()); }

  void SetUp() override {
    // The save store lives in the temporary folder, so it is created first here and released last
    // in TearDown.
    save.emplace(data.Path());
    // The club's and the couples' houses come through the client's doors, as in the client.
    HandClientTown();
    // The clock is set to noon at UTC+7 before anything is loaded, so that the period checks and
    // log times do not depend on when the test runs.
    TimeUtils::SetServerTime(lv::DateTimeOffset(2026, 12, 27, 12, 0, 0, lv::TimeSpan(7, 0, 0)));
    // The hooks go in before LoadAllGameData and SyncServerConfig, which need a way to reach the
    // world's storage.
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    ASSERT_TRUE(Await(Config::SyncServerConfig()));
    // Level 2 is the lowest at which a compliment is allowed. It is written on the server first
    // and then copied to the client by LoadPlayer; one without the other would leave the two sides
    // with different levels.
    SetLevel(session.UserId, 2);
    LoadPlayer();
    ConnectSocket();
    ASSERT_TRUE(Await(NetworkService::nakamaService().LoadAccoutAsync()));
    OtherPlayer& owner = AddOtherPlayer("owner");
    ownerId = owner.session.UserId;
    ownerSocket = owner.socket;
    // Subscribed before either client joins the match, so no message sent there can be missed.
    subscriptions.emplace_back(
        ownerSocket->ReceivedMatchState().Add([this](const gs::IMatchState& e) { ownerReceived.push_back(e); }));
    matchId = server.CreateAuthoritativeMatch(Server::kSegmentMatchHandler, R"({"segment":1})");
    ASSERT_TRUE(Await(NetworkService::JoinMatchAsync(matchId)));
    Await(ownerSocket->JoinMatchAsync(matchId));
    // The count is set by hand because the owner joins through its bare socket, not through this
    // client's own code for arriving players.
    Match::JoinedMatch::PlayerCount = 2;
    Ticks(5, 0.02);
  }

  void TearDown() override {
    // The subscription's handler writes into this fixture, so it is dropped before the sockets go
    // down in the base TearDown. The resets clear static state that the next test would otherwise
    // inherit.
    TakeBackClientTown();
    subscriptions.clear();
    NavigatorState::HideAlertPopup();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    TimeUtils::ResetForTests();
    MatchFixture::TearDown();
    save.reset();
  }

  // Changes the server's record only; the client keeps its old level until LoadPlayer. The whole
  // record is read and written back, so its other members survive.
  void SetLevel(const std::string& userId, std::int64_t level) {
    Server::PlayerRecords records(server);
    boost::json::object info = records.Read(userId);
    info["baseLevel"] = boost::json::object{{"level", level}, {"exp", 0}};
    records.Write(userId, info);
  }
  // Takes the record straight from the server object and passes it through JSON into PlayerData,
  // the state the bell and compliment conditions are checked against.
  void LoadPlayer() {
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(boost::json::serialize(info)));
  }
  // The fame points are given to the model directly, so ranks can be tested without collecting
  // compliments on the server.
  std::shared_ptr<BaseRingBellInfo> Room(const std::string& owner, float points = 0) {
    return std::make_shared<RingBell::RoomInfo>(owner, points);
  }
  // Lets a few frames pass before counting, so that a bell that should not have been sent has time
  // to show up. Use it for exact counts, after UntilBells has waited for the expected ones.
  int BellsHeard() {
    Ticks(5, 0.02);
    return BellsReceived();
  }
  // The RingBell messages the owner's socket has received so far.
  int BellsReceived() const {
    // Counts everything received since SetUp and is never reset, so the numbers expected in a test
    // add up from ring to ring.
    int bells = 0;
    for (const gs::IMatchState& state : ownerReceived) {
      if (MatchOpCode::CodeOf(state.OpCode) == static_cast<std::int64_t>(MatchOperationCode::RingBell)) ++bells;
    }
    return bells;
  }
  // Until the owner's socket has received that many bells.
  bool UntilBells(int count) {
    // At least that many is enough, so an extra bell passes here; the exact check is left to
    // BellsHeard.
    return Until([this, count] { return BellsReceived() >= count; });
  }
  double OwnerPoint(const char* name) {
    boost::json::object info = Server::PlayerRecords(server).Read(ownerId);
    // A point never given has no member in the record and reads as 0, the same as a stored 0.
    const boost::json::value* value = Server::ObjectMember(info, "profile").if_contains(name);
    return value ? value->to_number<double>() : 0;
  }

  lv::test::TempDataDir data;
  std::optional<lv::test::ScopedLocalSaveStore> save;
  std::string matchId;
  std::string ownerId;
  std::shared_ptr<gs::ISocket> ownerSocket;
  std::vector<gs::IMatchState> ownerReceived;
  // Declared last, hence destroyed first: the handler never outlives the list of messages it
  // appends to.
  std::vector<lv::ScopedConnection> subscriptions;
};

TEST_F(RingBellScene, ARingReachesTheOwnerInTheMatchOncePerPeriod) {
  const std::shared_ptr<BaseRingBellInfo> room = Room(ownerId);
  EXPECT_TRUE(room->IsPassRingBellCondition());
  EXPECT_TRUE(room->CanGiveRingOrCompliment());
  ASSERT_TRUE(Await(RingBell::RingBellButton::RingBell(room)));
  // The broadcast arrives on the other socket some ticks after the ring was answered, so wait for
  // it first and then check that it came once.
  EXPECT_TRUE(UntilBells(1));
  EXPECT_EQ(BellsHeard(), 1);
  EXPECT_DOUBLE_EQ(OwnerPoint("visitPoint"), 1);
  // The answer's player info closes the bell of this room for the period; the compliment stays open.
  EXPECT_FALSE(room->IsPassRingBellCondition());
  EXPECT_TRUE(room->IsPassComplimentCondition());
  EXPECT_TRUE(room->CanGiveRingOrCompliment());

  // A refused ring (the server's period rule) is not heard.
  EXPECT_FALSE(Await(RingBell::RingBellButton::RingBell(room)));
  EXPECT_EQ(BellsHeard(), 1);
  // A refusal must leave the owner's points alone as well, not merely stay silent.
  EXPECT_DOUBLE_EQ(OwnerPoint("visitPoint"), 1);

  ASSERT_TRUE(Await(RingBell::ComplimentButton::Compliment(room)));
  EXPECT_DOUBLE_EQ(OwnerPoint("complimentPoint"), 1);
  EXPECT_FALSE(room->IsPassComplimentCondition());
  EXPECT_FALSE(room->CanGiveRingOrCompliment());
  // The room compliment of the period is used up in every room.
  EXPECT_FALSE(Room("another-owner")->IsPassComplimentCondition());
  // Bells are counted per room and compliments across rooms: after one of each, another owner's
  // room can still be rung at but not complimented.
  EXPECT_TRUE(Room("another-owner")->IsPassRingBellCondition());
}

TEST_F(RingBellScene, TheHouseLogListsTheVisitsAndComplimentsLastFirst) {
  const std::shared_ptr<BaseRingBellInfo> room = Room(ownerId);
  ASSERT_TRUE(Await(RingBell::RingBellButton::RingBell(room)));
  ASSERT_TRUE(Await(RingBell::ComplimentButton::Compliment(room)));
  ASSERT_TRUE(Await(room->TryLoadActivityDatasAsync()));
  // True once the loaded house has something recorded, here the visit and the compliment.
  EXPECT_TRUE(room->IsInitZoneActivity());
  const std::vector<HouseLog::RingBellLog> logs = room->Logs();
  ASSERT_EQ(logs.size(), 2u);
  // The model keeps the entries oldest first, as the server wrote them; ShownOrder turns them
  // round for display and leaves this list as it is.
  EXPECT_EQ(logs[0].Type, HouseLog::LogType::visit);
  EXPECT_EQ(logs[1].Type, HouseLog::LogType::compliment);
  EXPECT_EQ(logs[0].UserId, session.UserId);
  const std::vector<HouseLog::RingBellLog> shown = HouseLog::ShownOrder(logs);
  EXPECT_EQ(shown.front().Type, HouseLog::LogType::compliment);

  // A house without a record reads as an empty one: no chart, no personality.
  const std::shared_ptr<BaseRingBellInfo> quiet = Room("nobody-here");
  // A missing record is a successful load, not a failure. IsInitZoneActivity is what tells it from
  // a house with entries.
  ASSERT_TRUE(Await(quiet->TryLoadActivityDatasAsync()));
  EXPECT_FALSE(quiet->IsInitZoneActivity());
  EXPECT_TRUE(quiet->Logs().empty());
  EXPECT_FALSE(quiet->GetChartValues());
  EXPECT_EQ(quiet->GetPersonalityPoint(), 0);
}

TEST_F(RingBellScene, TooLowALevelSendsNothing) {
  SetLevel(session.UserId, 1);
  LoadPlayer();
  // The size of the server's request log is the baseline: if it does not grow, the refusal was
  // decided on the client.
  const std::size_t requests = server.RequestLog().size();
  // The compliment asks for level 2.
  EXPECT_FALSE(Await(RingBell::ComplimentButton::Compliment(Room(ownerId))));
  EXPECT_EQ(server.RequestLog().size(), requests);
  // The player is told why by a popup, which is closed so that it does not stay up during the next
  // attempt.
  EXPECT_TRUE(NavigatorState::IsPopupShowing());
  NavigatorState::HideAlertPopup();
  // No target: nothing either.
  EXPECT_FALSE(Await(RingBell::RingBellButton::RingBell(Room(""))));
  EXPECT_EQ(server.RequestLog().size(), requests);
  EXPECT_EQ(BellsHeard(), 0);
}

TEST_F(RingBellScene, FameRanksAtTheirEdges) {
  // The player's fame steps: 0, 100, 1000.
  struct Case {
    float points;
    std::int32_t rank;
  };
  // 99.9 is not rounded up to the step at 100, and points far beyond the last step stay at rank 2.
  const Case cases[] = {{0, 0}, {99.9f, 0}, {100, 1}, {999, 1}, {1000, 2}, {50000, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(Room(ownerId, c.points)->GetCurrentRank(), c.rank) << c.points;
    // In another's room nothing is claimable.
    EXPECT_FALSE(Room(ownerId, c.points)->HasUnClaimReward()) << c.points;
  }
  // The own room: a rank above the claimed ones is a reward to claim, and the only interaction.
  const auto own = Room(session.UserId, 100);
  // Nobody rings at or compliments their own room, so CanInteract depends on the reward alone.
  // With 100 points the rank is 1 and no step is claimed, which leaves one to take.
  EXPECT_FALSE(own->CanGiveRingOrCompliment());
  EXPECT_TRUE(own->HasUnClaimReward());
  EXPECT_TRUE(own->CanInteract());
  // With 0 points the rank is 0, which does not exceed the 0 claimed steps, so nothing is left to
  // do in the own room.
  EXPECT_FALSE(Room(session.UserId, 0)->CanInteract());
}

TEST_F(RingBellScene, ChartValuesOfSixScores) {
  const auto room = Room(ownerId);
  BaseRingBellInfo::ZoneAreaActivity activity =
      lv::json::Parse<BaseRingBellInfo::ZoneAreaActivity>(
          R"({"psn":{"realistic":4,"artistic":2,"enterprising":0,"social":1,"conventional":0,"investigative":3}})");
  room->SetActivity(activity);
  const std::optional<std::vector<float>> values = room->GetChartValues();
  ASSERT_TRUE(values);
  ASSERT_EQ(values->size(), 6u);
  // The plain sum of the scores: 4 + 2 + 0 + 1 + 0 + 3.
  EXPECT_EQ(room->GetPersonalityPoint(), 10);
  // The chart values are scaled by the largest score, so the 4 becomes 1.0.
  EXPECT_FLOAT_EQ(*std::max_element(values->begin(), values->end()), 1.0f);

  room->SetActivity(lv::json::Parse<BaseRingBellInfo::ZoneAreaActivity>(
      R"({"psn":{"realistic":0,"artistic":0,"enterprising":0,"social":0,"conventional":0,"investigative":0}})"));
  // With every score at 0 there is no largest one to divide by. The result is six zeros and not an
  // empty optional, which is kept for a house without a personality.
  EXPECT_EQ(room->GetChartValues(), std::vector<float>(6, 0.0f));
  EXPECT_EQ(room->GetPersonalityPoint(), 0);
}

// A fame claim's payload, as the fame sheet sends it.
struct ClaimPayload {
  // Empty for the first fame step; later steps are named by their id.
  std::string RewardId;
  std::string GroupId;
};
LV_JSON_STRUCT(ClaimPayload, (), (RewardId, GroupId))

// The sample club and couple of the world, which the local player visits.
class SharedHouses : public RingBellScene {
 protected:
  void SetUp() override {
    RingBellScene::SetUp();
    // Runs after the base SetUp, which has the world ready, and before the ids are looked up
    // below.
    Server::SeedSamplePair(*world);
    for (const gs::StorageObject& object : server.AdminListStorage("ClubMetadata", "", 100, "").Objects) {
      // The key is the club's id followed by ":ClubInfo", whose 9 characters are cut off:
      // "abc:ClubInfo" gives "abc". The couple's suffix below is one character longer. If several
      // keys match, the last one listed is used.
      if (object.Key.ends_with(":ClubInfo")) clubId = object.Key.substr(0, object.Key.size() - 9);
    }
    for (const gs::StorageObject& object : server.AdminListStorage("MarryMetadata", "", 100, "").Objects) {
      if (object.Key.ends_with(":MarryInfo")) coupleId = object.Key.substr(0, object.Key.size() - 10);
    }
    // A fatal failure here keeps the test body from running. With an empty id the models would
    // behave as if there were no target, and the refusals expected below would prove nothing.
    ASSERT_FALSE(clubId.empty());
    ASSERT_FALSE(coupleId.empty());
    lv::test::UseTexts({{"and", "and"}, {"request_failed", "Request failed"}});
  }
  // Club, area and text state is static, so it is reset here for the tests that follow.
  void TearDown() override {
    lv::test::ResetTexts();
    ClubManager::ResetForTests();
    AreaData::ResetForTests();
    RingBellScene::TearDown();
  }
  std::shared_ptr<BaseRingBellInfo> House(SegmentType kind) {
    // Any kind other than MyClub gives the couple's house. Each call makes a new model with
    // nothing loaded, so RefreshAllData has to run before its points or names are read.
    if (kind == SegmentType::MyClub) return std::make_shared<RingBell::ClubInfo>(clubId);
    return std::make_shared<RingBell::MaritalInfo>(coupleId);
  }
  // A fame claim as the fame sheet sends it.
  bool Claim(eNetworkApi api, const std::string& rewardId, const std::string& groupId) {
    const auto answer = Await(NetworkService::SendAndReceiveRpcAsyncAndGetResponse<CommonResponse>(
        api, ClaimPayload{rewardId, groupId}));
    // A refusal may have raised an alert; it is closed on both paths so that one claim does not
    // affect the next.
    NavigatorState::HideAlertPopup();
    if (answer.second != ResponseErrorType::None) return false;
    // A granted claim is written into PlayerData, as the client does with its answers. A refused
    // one returns earlier and changes nothing.
    PlayerData::UpdatePlayerInfoData(answer.first.PlayerInfo, answer.first.RewardSetData);
    return true;
  }

  static std::string AlertMessage() {
    // The popup's data is read only while one is showing; without a popup the result is an empty
    // string.
    return NavigatorState::IsPopupShowing() ? NavigatorState::AlertPopup().alertPopupData().message : std::string();
  }

  std::string clubId;
  std::string coupleId;
};

TEST_F(SharedHouses, TheClubAndTheCoupleHouseTakeBellsAndComplimentsOncePerPeriod) {
  for (SegmentType kind : {SegmentType::MyClub, SegmentType::MaritalHouse}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::shared_ptr<BaseRingBellInfo> house = House(kind);
    ASSERT_TRUE(Await(house->RefreshAllData(true)));
    EXPECT_FALSE(house->IsOwnRoom());
    EXPECT_FLOAT_EQ(house->GetVisitorPoint(), 0);
    ASSERT_TRUE(Await(RingBell::RingBellButton::RingBell(house)));
    ASSERT_TRUE(Await(RingBell::ComplimentButton::Compliment(house)));
    EXPECT_FALSE(Await(RingBell::RingBellButton::RingBell(house))) << "one bell a period";
    EXPECT_FALSE(Await(RingBell::ComplimentButton::Compliment(house))) << "one compliment a period";
    NavigatorState::HideAlertPopup();
    ASSERT_TRUE(Await(house->RefreshAllData(false)));
    // Read after a second refresh, since the points come from the server. Each is 1 although both
    // actions were tried twice.
    EXPECT_FLOAT_EQ(house->GetVisitorPoint(), 1);
    EXPECT_FLOAT_EQ(house->GetComplimentPoint(), 1);
    EXPECT_FALSE(house->CanGiveRingOrCompliment());
    // Two entries for four attempts: refused ones are not logged.
    ASSERT_EQ(house->Logs().size(), 2u);
    EXPECT_EQ(house->Logs().back().Type, HouseLog::LogType::compliment);
  }
  // The room compliment of the period is still open: the kinds count apart.
  EXPECT_TRUE(Room(ownerId)->IsPassComplimentCondition());
  // One bell from each of the two houses. The second client hears them as a player in the same
  // match, although neither house is its own.
  EXPECT_TRUE(UntilBells(2));
  EXPECT_EQ(BellsHeard(), 2);
  // The couple's name from its two owners.
  const std::shared_ptr<BaseRingBellInfo> couple = House(SegmentType::MaritalHouse);
  ASSERT_TRUE(Await(couple->RefreshAllData(true)));
  EXPECT_EQ(couple->GetNameText(), "Somchai and Malee");
}

TEST_F(SharedHouses, AnUnknownHouseShowsTheFailureAndClosesItsScene) {
  for (SegmentType kind : {SegmentType::MyClub, SegmentType::MaritalHouse}) {
    // The two branches yield shared pointers to different classes, which have no common type by
    // themselves; converting the first to the base pointer lets the second follow.
    const std::shared_ptr<BaseRingBellInfo> unknown = kind == SegmentType::MyClub
                                                          ? std::shared_ptr<BaseRingBellInfo>(std::make_shared<RingBell::ClubInfo>("no-club"))
                                                          : std::make_shared<RingBell::MaritalInfo>("no-couple");
    EXPECT_FALSE(Await(unknown->RefreshAllData(true)));
    EXPECT_EQ(AlertMessage(), "Request failed");
    NavigatorState::HideAlertPopup();
    // Taken after the failed refresh, so only the ring's own request can raise the number. Unlike
    // a level that is too low, an unknown house is not noticed on the client.
    const std::size_t before = server.RequestLog().size();
    EXPECT_FALSE(Await(RingBell::RingBellButton::RingBell(unknown)));
    NavigatorState::HideAlertPopup();
    EXPECT_GT(server.RequestLog().size(), before) << "the world refuses it";
  }
  // The bell is broadcast only after the server has accepted the visit.
  EXPECT_EQ(BellsHeard(), 0) << "a refused ring is not broadcast";
}

TEST_F(SharedHouses, AMemberClaimsTheFameStepsOfItsOwnClubInOrder) {
  const std::shared_ptr<BaseRingBellInfo> club = House(SegmentType::MyClub);
  // Not a member: no claim.
  EXPECT_FALSE(Claim(eNetworkApi::RpcRingRewardClub, "", clubId));
  // A member, as the club's own request takes one in.
  gs::JoinGroupAs(server, session.UserId, clubId);
  // The empty id asks for the first step, which needs 0 points. The only thing that changed since
  // the refusal above is the membership.
  EXPECT_TRUE(Claim(eNetworkApi::RpcRingRewardClub, "", clubId)) << "the first step at 0 points";
  EXPECT_FALSE(Claim(eNetworkApi::RpcRingRewardClub, "", clubId)) << "claimed";
  EXPECT_FALSE(Claim(eNetworkApi::RpcRingRewardClub, "rrb00001", clubId)) << "500 points not reached";
  // The model was made before the claims and is not refreshed, yet it counts the one step that
  // Claim put into PlayerData.
  EXPECT_EQ(club->GetClaimedComplimentRank(), 1);
  // A member rings no bell of its own club.
  const std::size_t bells = static_cast<std::size_t>(BellsHeard());
  // JoinGroupAs changed the server only. The client learns its club from PlayerInfo, so it is set
  // by hand before IsOwnRoom can be true.
  PlayerData::PlayerInfo.Club = std::make_shared<PlayerClubInfo>();
  PlayerData::PlayerInfo.Club->ClubUid = clubId;
  EXPECT_TRUE(club->IsOwnRoom());
  EXPECT_FALSE(club->CanGiveRingOrCompliment());
  EXPECT_EQ(static_cast<std::size_t>(BellsHeard()), bells);
}

TEST_F(SharedHouses, TheModelOfEachKindOfSegment) {
  EXPECT_EQ(BaseRingBellInfo::GetInfo(SegmentType::System), nullptr) << "a public map has none";
  // GetInfo takes only the kind of segment. Which house is meant comes from static state, this id
  // for a couple and the visited club in ClubManager, so both are set before the call.
  AreaData::LastVisitedMaritalHouseId = coupleId;
  const auto marital = BaseRingBellInfo::GetInfo(SegmentType::MaritalHouse);
  ASSERT_TRUE(marital);
  EXPECT_EQ(marital->GetRequestTargetId(), coupleId);
  EXPECT_EQ(marital->GetGroupId(), coupleId);
  EXPECT_EQ(marital->RingBellApi(), eNetworkApi::RpcVisitMarry);
  ClubManager::Instance().SetVisitingClub(clubId, nullptr);
  const auto club = BaseRingBellInfo::GetInfo(SegmentType::MyClub);
  ASSERT_TRUE(club);
  EXPECT_EQ(club->GetRequestTargetId(), clubId);
  EXPECT_EQ(club->ComplimentApi(), eNetworkApi::RpcComplimentClub);
  const auto room = BaseRingBellInfo::GetInfo(SegmentType::MyRoom);
  ASSERT_TRUE(room);
  // A player's room belongs to no group, unlike the other two kinds, where the group id is the
  // house's own id.
  EXPECT_EQ(room->GetGroupId(), "");
}

TEST_F(RingBellScene, TheHouseInfoShowsTheFrameOfTheRankThePointsAndTheChart) {
  struct Case {
    float points;
    const char* frame;
  };
  // The player's fame steps: 0 (no trophy), 100, 1000.
  const Case cases[] = {{0, "icon_pop_00"}, {99, "icon_pop_00"}, {100, "trp00301"}, {1000, "trp00302"}};
  // The frame changes exactly at a step: 99 points still show the frame of 0 points, and 1000 show
  // the second trophy.
  for (const Case& c : cases) EXPECT_EQ(HouseInfo::FrameIconKey(*Room(ownerId, c.points)), c.frame) << c.points;

  lv::engine::GameObject* object = lv::engine::GameObject::Create("HouseInfo");
  // The view is put together by hand: Setup writes into these texts and this chart, so each must
  // be assigned before it is called.
  auto* view = object->AddComponent<HouseInfo>();
  auto text = [object](const char* name) {
    return lv::engine::GameObject::Create(name, object->transform())->AddComponent<lv::engine::ui::Text>();
  };
  view->nameText = text("Name");
  view->personalPointText = text("Personality");
  view->visitorPointText = text("Visitors");
  view->houseFramePointText = text("Fame");
  view->radarChart = lv::engine::GameObject::Create("Chart", object->transform())->AddComponent<RadarChart>();

  const std::shared_ptr<BaseRingBellInfo> room = Room(ownerId);
  ASSERT_TRUE(Await(RingBell::RingBellButton::RingBell(room)));
  // The ring raised the number on the server; the refresh brings it into the model, and only then
  // can Setup show it.
  ASSERT_TRUE(Await(room->RefreshAllData(true)));
  view->Setup(*room);
  EXPECT_EQ(view->nameText->text(), "owner");
  EXPECT_EQ(view->visitorPointText->text(), "1");
  // A bell counts as a visit and gives no fame, so the frame stays that of 0 points.
  EXPECT_EQ(view->houseFramePointText->text(), "0");
  EXPECT_EQ(view->personalPointText->text(), "0");
  EXPECT_EQ(view->ShownFrameIconKey(), "icon_pop_00");
  // A log without a personality: six zero values, each drawn as a sliver.
  ASSERT_TRUE(view->radarChart->Parameters());
  EXPECT_EQ(*view->radarChart->Parameters(), std::vector<float>(6, RadarChart::MinimumVisibleValue));
  // A house that has recorded nothing: the same zero chart, not the chart's whole rectangle.
  const std::shared_ptr<BaseRingBellInfo> quiet = Room("nobody-here");
  ASSERT_TRUE(Await(quiet->TryLoadActivityDatasAsync()));
  // The same view is set up a second time, so the values of the previous house must be replaced
  // and not left standing.
  view->Setup(*quiet);
  ASSERT_TRUE(view->radarChart->Parameters()) << "the graphic would draw its full rectangle";
  EXPECT_EQ(*view->radarChart->Parameters(), std::vector<float>(6, RadarChart::MinimumVisibleValue));
}

// The ring-bell scene opened through the navigator in the room the player stands in.
class RingBellPanelScene : public RingBellScene {
 protected:
  void SetUp() override {
    RingBellScene::SetUp();
    // The scene has to be registered before Open can navigate to it.
    RingBellPanel::RegisterScene(*levelScenes);
    lv::test::UseTexts({{"log_ringbell", "{0} rang the bell"}, {"log_receivePoint", "+{0} from {1}"}});
  }
  void TearDown() override {
    // The navigator is a singleton that holds the opened scene, so it is reset before the base
    // fixture takes the world down.
    SceneNavigator::ResetForTests();
    lv::test::ResetTexts();
    RingBellScene::TearDown();
  }
  // Stands in the room of ownerId and opens the scene; null when it did not set up.
  RingBellPanel* Open(const std::string& roomOwner) {
    auto* segment = lv::engine::GameObject::Create("Segment")->AddComponent<Segment>();
    segment->SetZoneId("zone_myroom01");
    // The owner decides which case is tested: another player's id makes a visit, the local
    // player's id the own room.
    segment->SetSegmentOwnerId(roomOwner);
    // The segment must be current before GoTo, because the scene takes the house it shows from
    // where the player stands.
    level->SetCurrentSegment(segment);
    SceneNavigator::Instance()->GoTo(Node::RingBell);
    NodeData& record = SceneNavigator::Instance()->Record(Node::RingBell);
    TickUntilReal([&record] {
      // The record has no scene until the navigation has created one. The cast of a null pointer
      // gives null, so the wait simply goes on.
      auto* panel = dynamic_cast<RingBellPanel*>(record.navigationScene);
      return panel && panel->IsInitialized();
    });
    auto* panel = dynamic_cast<RingBellPanel*>(record.navigationScene);
    // The wait may also end because time ran out, so the panel is checked once more; callers
    // assert that the result is not null.
    return panel && panel->IsInitialized() ? panel : nullptr;
  }
  // Taps the button and waits for its action to end (the overlay comes down).
  bool Tap(lv::engine::ui::Button& button) {
    // A button that does not take the click fails at once, so that waiting for an overlay that was
    // never raised cannot pass for a finished action.
    if (!button.Click()) return false;
    return TickUntilReal([] { return !NavigatorState::IsAlphaOverlayShown(); });
  }
  static std::vector<HouseLog::LogType> Shown(const RingBellPanel& panel) {
    std::vector<HouseLog::LogType> types;
    // Read from the list the panel displays, top row first, and not from the model's own order.
    for (const HouseLog::RingBellLog& log : panel.houseLog->Shown()) types.push_back(log.Type);
    return types;
  }
};

TEST_F(RingBellPanelScene, AVisitorRingsAndComplimentsFromTheSceneAndTheOwnerHearsTheBell) {
  RingBellPanel* panel = Open(ownerId);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->currentSegmentType, SegmentType::MyRoom);
  EXPECT_EQ(panel->houseInfo->nameText->text(), "owner");
  // The references stay in use after the taps: the panel updates the same buttons in place, so
  // they show the state after each action.
  lv::engine::ui::Button& ring = *panel->ringBellButton->button;
  lv::engine::ui::Button& compliment = *panel->complimentButton->button;
  ASSERT_TRUE(ring.interactable());
  ASSERT_TRUE(compliment.interactable());
  EXPECT_TRUE(panel->ringBellButton->notiPoint->IsShown());
  ASSERT_NE(panel->houseLog->emptyText.Get(), nullptr);
  EXPECT_TRUE(panel->houseLog->emptyText->gameObject()->activeSelf()) << "a house nobody rang at says so";

  ASSERT_TRUE(Tap(ring));
  EXPECT_TRUE(UntilBells(1));
  EXPECT_EQ(BellsHeard(), 1);
  EXPECT_FALSE(ring.interactable()) << "one bell a period";
  EXPECT_FALSE(panel->ringBellButton->notiPoint->IsShown());
  EXPECT_TRUE(compliment.interactable());
  // No refresh is called in the test: the tap alone has to ring, reload the house and redraw the
  // points and the log.
  EXPECT_EQ(panel->houseInfo->visitorPointText->text(), "1");
  EXPECT_EQ(Shown(*panel), std::vector<HouseLog::LogType>{HouseLog::LogType::visit});
  EXPECT_FALSE(panel->houseLog->emptyText->gameObject()->activeSelf()) << "the words go with the first row";

  ASSERT_TRUE(Tap(compliment));
  EXPECT_FALSE(compliment.interactable());
  // Fame comes from the compliment; the bell before it raised the visitors only.
  EXPECT_EQ(panel->houseInfo->houseFramePointText->text(), "1");
  // The last entry at the top.
  EXPECT_EQ(Shown(*panel), (std::vector<HouseLog::LogType>{HouseLog::LogType::compliment, HouseLog::LogType::visit}));
  EXPECT_EQ(BellsHeard(), 1) << "a compliment is not broadcast";
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown()) << "the overlay is down after each action";
}

TEST_F(RingBellPanelScene, InTheOwnRoomOnlyTheFameFrameIsUsable) {
  RingBellPanel* panel = Open(session.UserId);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->ringBellButton->button->interactable());
  EXPECT_FALSE(panel->complimentButton->button->interactable());
  // The frame stays usable with nothing to claim; only its notification point depends on a reward.
  EXPECT_TRUE(panel->houseFrameButton->button->interactable());
  // Rank 0 reached and nothing claimed yet counts as nothing to claim (the rank must pass the count).
  EXPECT_FALSE(panel->houseFrameButton->notiPoint->IsShown());
}

TEST_F(RingBellPanelScene, ALevelBelowTheMinimumStopsTheComplimentAndSendsNothing) {
  // The level is lowered before the scene opens, so the panel is built for a player who is already
  // below the minimum.
  SetLevel(session.UserId, 1);
  LoadPlayer();
  RingBellPanel* panel = Open(ownerId);
  ASSERT_NE(panel, nullptr);
  // Taken after opening, which loads the house, so that only requests caused by the tap would
  // count.
  const std::size_t requests = server.RequestLog().size();
  // The tap is accepted: the button starts out enabled even at level 1, and the level is checked
  // only when it is pressed.
  ASSERT_TRUE(Tap(*panel->complimentButton->button));
  EXPECT_TRUE(NavigatorState::IsPopupShowing()) << "ring_level_notpassed";
  NavigatorState::HideAlertPopup();
  EXPECT_EQ(server.RequestLog().size(), requests);
  EXPECT_FALSE(panel->complimentButton->button->interactable()) << "until the scene opens again";
  EXPECT_TRUE(panel->houseLog->Shown().empty());
}

TEST(HouseLogTexts, EachKindOfEntryHasItsText) {
  // The compliment's text takes two values, the amount as {0} and the name as {1}, while the
  // bell's text has the name as {0}.
  lv::test::UseTexts({{"log_ringbell", "{0} rang the bell"}, {"log_receivePoint", "+{0} from {1}"}});
  struct Case {
    HouseLog::LogType type;
    const char* text;
  };
  const Case cases[] = {{HouseLog::LogType::visit, "Malee rang the bell"},
                        {HouseLog::LogType::compliment, "+1 from Malee"},
                        {HouseLog::LogType::unknown, ""}};
  for (const Case& c : cases) {
    HouseLog::RingBellLog log;
    log.Type = c.type;
    log.Username = "Malee";
    // The amount in a compliment's line is 1 although the entry carries none. An unknown kind
    // gives an empty text, so entries of other types do not break the list.
    EXPECT_EQ(HouseLog::GetLogText(log), c.text);
  }
  const HouseLog::RingBellLog read = lv::json::Parse<HouseLog::RingBellLog>(
      R"({"type":2,"userId":"u1","username":"Somchai","at":"2026-12-27T12:00:00+07:00"})");
  // The kind is stored as a number, and 2 is a compliment.
  EXPECT_EQ(read.Type, HouseLog::LogType::compliment);
  EXPECT_EQ(read.Username, "Somchai");
  // Only the part from the line break on is compared, so the test does not depend on how the time
  // before it is written.
  EXPECT_EQ(HouseLog::GetRowText(read).substr(HouseLog::GetRowText(read).find("<br>")), "<br>+1 from Somchai");
  // This test has no fixture whose TearDown would do it, so it puts the texts back itself.
  lv::test::ResetTexts();
}

}  // namespace
}  // namespace Lumaville::test
