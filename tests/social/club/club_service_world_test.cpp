// The club service against the embedded world, the other members as accounts of the world: the
// local player creates a club and leads it through requests, the approval pre-check, kicks and
// ranks, and the holder follows every step; a member's club and a player without one as the holder
// loads them; the periodic reset of the club's counters at its edges.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "world/match/match_fixture.hpp"
#include "net/network_player_server.hpp"
#include "player/player_server.hpp"
#include "player/player_social.hpp"
#include "player/social_services.hpp"
#include "social/community/community_parts.hpp"
#include "core/periodic_stats.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "player/club_records.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "quest/achievement_progress.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "social/club/club_manager.hpp"
#include "support/game/player_services.hpp"
#include "social/club/club_membership.hpp"
#include "social/club/sample_club.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

// Drives the club calls of ClubManager against an embedded server and checks what they leave in
// the client-side holder that club() returns. SetUp seeds one local player and a fixed clock. From
// there Run carries the local player's tasks through ClubManager, while Ask calls a server
// procedure directly for a given session and bypasses it. Load and the member-list refresh bring
// the holder up to date after such direct calls. The last test needs no world: it feeds a map of
// counters to the periodic reset under its own clock.
class ClubServiceWorldTest : public lv::test::MatchFixture {
 protected:
  // Seeded in the constructor, which runs before SetUp, so the server already has the master data
  // when SetUp loads the game data.
  ClubServiceWorldTest() { MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder()); }
  // The order matters: hooks and player services go in before the game data load, and the player's
  // record is written before RefreshPlayerInfo reads it. A failed ASSERT here keeps the test body
  // from running.
  void SetUp() override {
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    lv::test::InstallPlayerServices();
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    ClubManager::ResetForTests();
    // Fixes the clock that the daily check-in and the rejoin time are measured against; at noon a
    // test stays clear of the day's edge.
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00"));
    MakeClubPlayer(session.UserId);
    ASSERT_TRUE(Await(PlayerHub::RefreshPlayerInfo(true)));
  }
  // These are static states that outlive the fixture object, so they are cleared by hand or the
  // next test would start with this one's club, capacity bonus and game data.
  void TearDown() override {
    ClubManager::ResetForTests();
    ClubInventory::SetLocalClubCapacityBonus(0);
    GameDatabase::ResetForTests();
    lv::test::ResetPlayerServices();
    MatchFixture::TearDown();
  }
  // A player of the clubs' level with moon to spend.
  void MakeClubPlayer(const std::string& userId) {
    Server::PlayerRecords records(server);
    // Read, change, write back: only baseLevel is replaced, and the other fields of the record
    // stay as they were.
    json::object info = records.Read(userId);
    // 20 is the lowest level the club gate lets through; the gate test below shows 19 refused.
    info["baseLevel"] = json::object{{"level", 20}, {"exp", 0}};
    records.Write(userId, info);
    records.WriteWallet(userId, json::object{{"currency01", 100000}, {"currency02", 5000}});
  }
  // Tests hold several of these references at once, up to four, so an earlier one has to stay
  // valid while further players are added.
  OtherPlayer& Member(const std::string& name) {
    OtherPlayer& player = AddOtherPlayer(name);
    MakeClubPlayer(player.session.UserId);
    return player;
  }
  // Gives back only the envelope's ok flag, so a refusal is a plain false without its reason. An
  // answer that is not JSON, or has no "ok", throws and fails the test.
  bool Ask(const gs::Session& caller, const std::string& procedure, const json::object& payload) {
    const json::object envelope = json::parse(server.CallRpc(caller, procedure, json::serialize(payload)).Payload).as_object();
    return envelope.at("ok").as_bool();
  }
  // False covers two outcomes: Drive did not succeed, or the task itself answered false. The
  // result is read only after Drive returned true.
  bool Run(lv::engine::Task<bool> task) {
    if (!Drive(task)) return false;
    return task.GetResult();
  }
  // An ASSERT in a helper leaves only the helper: on failure the calling test is marked failed but
  // runs on.
  void Load() {
    lv::engine::Task<void> load = club().RefreshAllClubData();
    ASSERT_TRUE(Drive(load));
    load.GetResult();
  }
  // A missing dictionary, a state without an entry and an empty list all give an empty result, so
  // callers need not tell them apart.
  std::vector<std::string> IdsIn(ClubMemberState state) {
    std::vector<std::string> ids;
    if (!club().MembersDict) return ids;
    auto list = club().MembersDict->find(state);
    if (list == club().MembersDict->end()) return ids;
    for (const ClubMemberData& member : list->second) ids.push_back(member.UserId());
    return ids;
  }
  ClubData<ClubInfo>& club() { return ClubManager::Instance().PlayerClub(); }
};

// One continuous story: each step works on the server state the previous one left, and the log
// check near the end lists the successful steps in order. Adding or moving a step changes that
// expected list.
TEST_F(ClubServiceWorldTest, TheLeaderCreatesAClubAndTakesAMemberThroughRequestKickAndRanks) {
  ASSERT_TRUE(Run(ClubManager::RequestCreateClub("Lotus")));
  EXPECT_FALSE(NavigatorState::IsClearOverlayShown()) << "the clear overlay comes down after the creation";
  ASSERT_TRUE(club().HasClub());
  EXPECT_EQ(club().Name, "Lotus");
  EXPECT_EQ(club().MemberState, ClubMemberState::Superadmin);
  // The club is kept in the holder, in the player's own record and in MyClubMetadata; the creation
  // has to fill all three alike.
  EXPECT_EQ(PlayerData::ClubInfo()->ClubUid, club().Id);
  ASSERT_TRUE(ClubManager::Instance().MyClubMetadata);
  EXPECT_EQ(ClubManager::Instance().MyClubMetadata->Name(), "Lotus");
  EXPECT_TRUE(ClubMembership::IsUserJoinedClub());
  EXPECT_EQ(club().IsMember(session.UserId), true);
  // A copy, not a reference: the id is still needed after the club is disbanded and the holder
  // reloaded.
  const std::string id = club().Id;

  // Two players ask; the holder sees the requests after a member reload.
  OtherPlayer& anna = Member("anna");
  OtherPlayer& bo = Member("bo");
  ASSERT_TRUE(Ask(anna.session, "club_request", {{"groupId", id}}));
  ASSERT_TRUE(Ask(bo.session, "club_request", {{"groupId", id}}));
  lv::engine::Task<std::shared_ptr<ClubManager::MemberMap>> members = club().RefreshClubMemberList();
  ASSERT_TRUE(Drive(members));
  EXPECT_TRUE(club().IsHasRequest());
  EXPECT_EQ(IdsIn(ClubMemberState::JoinRequest).size(), 2u);
  EXPECT_FALSE(club().IsMember(anna.session.UserId)) << "a join request is no membership";

  // No reload stands between these calls and their checks, so the calls themselves must bring the
  // holder up to date. Two requests, one approved and one rejected, leave none pending.
  ASSERT_TRUE(Run(ClubManager::RequestApprovePlayer(id, {anna.session.UserId})));
  EXPECT_TRUE(club().IsMember(anna.session.UserId));
  ASSERT_TRUE(Run(ClubManager::RequestRejectPending(id, {bo.session.UserId})));
  EXPECT_FALSE(club().IsHasRequest());

  // Ranks: promoted to admin, demoted again; a refused rank change says so.
  ASSERT_TRUE(Run(ClubManager::RequestPromotePlayer(anna.session.UserId, ClubMemberState::Member, true)));
  // Comparing the whole list also shows that nobody else is in it; the creator stays in Superadmin
  // and does not count as Admin.
  EXPECT_EQ(IdsIn(ClubMemberState::Admin), std::vector<std::string>{anna.session.UserId});
  ASSERT_TRUE(Run(ClubManager::RequestDemotePlayer(anna.session.UserId, ClubMemberState::Admin)));
  EXPECT_EQ(IdsIn(ClubMemberState::Member), std::vector<std::string>{anna.session.UserId});
  // Same arguments as the demotion before, but anna is a plain member by now, so the stated Admin
  // rank no longer fits and the call is refused.
  EXPECT_FALSE(Run(ClubManager::RequestDemotePlayer(anna.session.UserId, ClubMemberState::Admin)));

  // The check-in merges the answer's club record; the kick takes the member out.
  ASSERT_TRUE(Run(ClubManager::RequestClubCheckIn()));
  EXPECT_EQ(PlayerData::ClubInfo()->Checkin, 1);
  EXPECT_FALSE(Run(ClubManager::RequestClubCheckIn())) << "once a day";
  ASSERT_TRUE(Run(ClubManager::RequestKickPlayer(anna.session.UserId)));
  EXPECT_FALSE(club().IsMember(anna.session.UserId));
  EXPECT_EQ(IdsIn(ClubMemberState::Member).size(), 0u);

  // The activity log as the info tab reads it.
  lv::engine::Task<std::vector<ClubActivityLog>> logs = ClubManager::GetClubActivityLogs(id);
  ASSERT_TRUE(Drive(logs));
  std::vector<ClubActivityAction> actions;
  for (const ClubActivityLog& log : logs.GetResult()) actions.push_back(log.action);
  using A = ClubActivityAction;
  // Oldest first, successful actions only: the second demotion and the second check-in were
  // refused and leave no entry, and the two join requests are not listed either.
  const std::vector<A> expected{A::create, A::approve, A::reject, A::promote, A::demote, A::checkin, A::kick};
  EXPECT_EQ(actions, expected);

  // Disbanded: the holder has no club; a club without a log reads as an empty board.
  ASSERT_TRUE(Run(ClubManager::RequestDisbandClub()));
  // The player's own record is cleared by the disband call itself; the holder is checked only
  // after the reload that follows.
  EXPECT_EQ(PlayerData::ClubInfo()->ClubUid, "");
  Load();
  EXPECT_FALSE(club().HasClub());
  EXPECT_FALSE(ClubManager::Instance().MyClubMetadata);
  lv::engine::Task<std::vector<ClubActivityLog>> none = ClubManager::GetClubActivityLogs(id);
  ASSERT_TRUE(Drive(none));
  EXPECT_TRUE(none.GetResult().empty());
}

// The applicants are sorted by their current club before anything is approved, so the test reads
// which ids went out in which request, not just who ended up a member.
TEST_F(ClubServiceWorldTest, TheApprovalPassesApplicantsWithoutAClubRejectsThoseInAnotherAndDropsMembers) {
  ASSERT_TRUE(Run(ClubManager::RequestCreateClub("Lotus")));
  const std::string id = club().Id;
  OtherPlayer& free = Member("free");
  OtherPlayer& taken = Member("taken");
  OtherPlayer& member = Member("member");
  OtherPlayer& head = Member("head");
  // "taken" asked here, then joined another club; "member" is already in this club.
  ASSERT_TRUE(Ask(free.session, "club_request", {{"groupId", id}}));
  ASSERT_TRUE(Ask(taken.session, "club_request", {{"groupId", id}}));
  ASSERT_TRUE(Ask(head.session, "club_create", {{"name", "Fern"}, {"description", ""}}));
  std::string fern;
  // Ask returns no id, so it is looked up on the server. The loop keeps the last group, which is
  // Fern because head belongs to no other.
  for (const gs::UserGroup& entry : server.AdminListUserGroups(head.session.UserId).UserGroups) fern = entry.Group.Id;
  ASSERT_TRUE(Ask(taken.session, "club_request", {{"groupId", fern}}));
  ASSERT_TRUE(Ask(head.session, "club_approve", {{"groupId", fern}, {"approveIds", json::array{taken.session.UserId}}}));
  ASSERT_TRUE(Ask(member.session, "club_request", {{"groupId", id}}));
  ASSERT_TRUE(Ask(session, "club_approve", {{"groupId", id}, {"approveIds", json::array{member.session.UserId}}}));

  // Marks where the log stands now, so the direct club_approve calls of the preparation are not
  // taken for those of ClubManager.
  const std::size_t before = server.RequestLog().size();
  ASSERT_TRUE(Run(ClubManager::RequestApprovePlayer(id, {free.session.UserId, taken.session.UserId, member.session.UserId})));
  // Keyed by operation, so a repeated one overwrites the earlier payload: two entries mean both
  // kinds were sent, not that each was sent once.
  std::map<std::string, std::string> sent;
  const auto log = server.RequestLog();
  for (std::size_t i = before; i < log.size(); ++i) {
    if (log[i].operation == "rpc:club_approve" || log[i].operation == "rpc:club_reject") sent[log[i].operation] = log[i].payload;
  }
  // Must be fatal: operator[] on an absent key would yield an empty payload, and the checks that
  // an id is missing would then pass for nothing.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent["rpc:club_reject"].find(taken.session.UserId), std::string::npos);
  EXPECT_EQ(sent["rpc:club_reject"].find(free.session.UserId), std::string::npos);
  EXPECT_NE(sent["rpc:club_approve"].find(free.session.UserId), std::string::npos);
  // The member is left out of the approval, which carries free alone of the three, while taken
  // goes to the rejection.
  EXPECT_EQ(sent["rpc:club_approve"].find(member.session.UserId), std::string::npos);
  EXPECT_TRUE(club().IsMember(free.session.UserId));
  // Nobody left to approve: no request.
  EXPECT_FALSE(Run(ClubManager::RequestApprovePlayer(id, {member.session.UserId})));
}

TEST_F(ClubServiceWorldTest, TheGatesAndAJoinRequestAsTheHolderKeepsIt) {
  // Level and rejoin gates.
  PlayerData::LevelAndExp.Init(ExpData{19, 0}, nullptr);
  EXPECT_FALSE(ClubManager::CheckPlayerLevelCanJoinOrCreate(false));
  PlayerData::LevelAndExp.Init(ExpData{20, 0}, nullptr);
  EXPECT_TRUE(ClubManager::CheckPlayerLevelCanJoinOrCreate(false));
  TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00"));
  // The club record may be absent for a player without a club, and the next line writes through
  // it.
  if (!PlayerData::PlayerInfo.Club) PlayerData::PlayerInfo.Club = std::make_shared<PlayerClubInfo>();
  PlayerData::ClubInfo()->AvailableAt = lv::DateTimeOffset::Parse("2026-12-27T13:00:00+07:00");
  EXPECT_FALSE(ClubManager::CheckPlayerCanRequestJoinClub(false));
  EXPECT_FALSE(ClubManager::CanCreateClub().first);
  // Equal to the current time: the wait ends at that very instant, not a moment later. It also
  // opens the gate for the join request and the creation further down.
  PlayerData::ClubInfo()->AvailableAt = lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00");
  EXPECT_TRUE(ClubManager::CheckPlayerCanRequestJoinClub(false));
  EXPECT_TRUE(ClubManager::CanCreateClub().first);
  EXPECT_FALSE(ClubManager::CanDisbandClub().first) << "no club";

  // A join request: the holder answers JoinRequest for that club, None for the others.
  OtherPlayer& head = Member("head");
  ASSERT_TRUE(Ask(head.session, "club_create", {{"name", "Fern"}, {"description", ""}}));
  std::string fern;
  for (const gs::UserGroup& entry : server.AdminListUserGroups(head.session.UserId).UserGroups) fern = entry.Group.Id;
  ASSERT_TRUE(Run(ClubManager::RequestJoinClub(fern)));
  EXPECT_FALSE(club().HasClub());
  // A pending request is remembered per club id while HasClub stays false, so the state must be
  // asked for with the id.
  EXPECT_EQ(ClubManager::Instance().GetMemberStateByClubId(fern), ClubMemberState::JoinRequest);
  EXPECT_EQ(ClubManager::Instance().GetMemberStateByClubId("other"), ClubMemberState::None);
  EXPECT_EQ(ClubManager::Instance().GetMemberStateByClubId(""), ClubMemberState::None);
  ASSERT_TRUE(Run(ClubManager::CancelJoinClub(fern)));
  Load();
  EXPECT_EQ(ClubManager::Instance().GetMemberStateByClubId(fern), ClubMemberState::None);

  // Another user's holder: that user's club from its group's summary.
  ClubData<ClubMetadata> other;
  lv::engine::Task<void> init = other.Init(head.session.UserId);
  ASSERT_TRUE(Drive(init));
  init.GetResult();
  EXPECT_EQ(other.Id, fern);
  EXPECT_EQ(other.Name, "Fern");
  EXPECT_EQ(other.GetMemberStateByClubId(fern), ClubMemberState::Superadmin) << "a new holder starts at the head's state";

  // The join refused while the player has a club, without a request.
  ASSERT_TRUE(Run(ClubManager::RequestCreateClub("Lotus")));
  // Taken after the creation, which sends requests of its own. An unchanged size afterwards shows
  // that the refusal is decided on the client.
  const std::size_t before = server.RequestLog().size();
  EXPECT_FALSE(Run(ClubManager::RequestJoinClub(fern)));
  EXPECT_EQ(server.RequestLog().size(), before);
}

// A counter goes to zero when the last time lies before the start of its period; a last time
// exactly on the start keeps it. There is no fixture here, so the test sets and resets the clock
// itself.
TEST(ClubPeriodicReset, CountersResetAtTheDayWeekAndMonthEdges) {
  // Wednesday 2026-12-30 09:00 +07:00: the day began at 00:00, the week on Monday the 28th, the
  // month on the 1st.
  TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-30T09:00:00+07:00"));
  // One row: the last time handed to the reset, and which of the three kinds of counter it should
  // clear.
  struct Case {
    const char* what;
    const char* last;
    bool daily;
    bool weekly;
    bool monthly;
  };
  // Each edge is tried from both sides. Monday the 28th at 00:00 lies before today's start, so
  // daily counters clear, but equals the week's start, so weekly ones stay; one second earlier
  // clears both.
  const Case cases[] = {
      {"today's start keeps all", "2026-12-30T00:00:00+07:00", false, false, false},
      {"a second before today resets the daily ones", "2026-12-29T23:59:59+07:00", true, false, false},
      {"Monday's start is this week", "2026-12-28T00:00:00+07:00", true, false, false},
      {"before Monday resets the weekly ones", "2026-12-27T23:59:59+07:00", true, true, false},
      {"before the 1st resets the monthly ones", "2026-11-30T23:59:59+07:00", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each row because the reset changes the map in place. The period word sits in
    // the middle, at the front and at the end of a key, so its position must not matter; "total"
    // has none and is kept.
    lv::OrderedMap<std::string, std::int32_t> stats{{"club_daily_a", 1}, {"weekly_b", 2}, {"c_monthly", 3}, {"total", 4}};
    ResetPeriodicStats(&stats, lv::DateTimeOffset::Parse(c.last));
    // Compares "is zero" with the expected flag, so one line catches both a missed reset and an
    // unwanted one; this works because the counters start above zero.
    EXPECT_EQ(stats.At("club_daily_a") == 0, c.daily);
    EXPECT_EQ(stats.At("weekly_b") == 0, c.weekly);
    EXPECT_EQ(stats.At("c_monthly") == 0, c.monthly);
    EXPECT_EQ(stats.At("total"), 4);
  }
  ResetPeriodicStats(nullptr, lv::DateTimeOffset());  // no counters: nothing
  // The server time is static and would otherwise carry over into tests that run later in the same
  // process.
  TimeUtils::ResetForTests();
}

}  // namespace
}  // namespace Lumaville
