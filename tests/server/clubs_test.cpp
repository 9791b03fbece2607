// A club's life in the world: creation with its gates, join requests and their approval, kicks,
// leaving and disbanding with the rejoin delay, ranks with the hand-over of the headship; check-in,
// donations, upgrades and warehouse slots; the activity log, the summary and the daily counters;
// the club gacha paid by its member with the guarantee counted for the club.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "base/json/json.hpp"
#include "protocol/club_records.hpp"
#include "server/club_memberships.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "services/gameserver/local_server_groups.hpp"
#include "world_fixture.hpp"

namespace Lumaville::Server {
namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

// Drives the club procedures of an in-process world and checks their effects in the stores rather
// than in the replies alone. Player makes funded accounts, Create founds a club and Admit brings a
// player in by request and approval; Ask sends the other requests. Membership is kept in several
// places that must agree: the group's member list, the club part of the player's record and the
// ClubInfo document. A state of 0 is the head, 1 an admin, 2 a member and 3 an applicant. The
// clock is shared with the world, and tests that move it sign their players in again before the
// next request.
class ClubsTest : public test::WorldFixture {
 protected:
  // A player of the given level with moon and mint to spend.
  gs::Session Player(const std::string& customId, std::int64_t level = 20) {
    // The account must exist before its record is read; only baseLevel is replaced in that record.
    // The default level 20 is enough to found a club, while 19 is refused in the creation test.
    const gs::Session session = SignIn("player-" + customId);
    world->SetUpAccount(session.UserId);
    PlayerRecords records(server);
    json::object info = records.Read(session.UserId);
    info["baseLevel"] = json::object{{"level", level}, {"exp", 0}};
    records.Write(session.UserId, info);
    records.WriteWallet(session.UserId, json::object{{"currency01", 100000}, {"currency02", 5000}});
    return session;
  }
  // Taking an object lets the tests spell a payload as pairs in braces; it is sent as JSON text,
  // the form a client sends.
  test::Reply Ask(const gs::Session& session, const std::string& name, json::object payload) {
    return Call(session, name, json::serialize(payload));
  }
  // A refusal is reported here but does not stop the caller, which gets an empty id. Tests that
  // cannot go on without a club assert that the id is not empty.
  std::string Create(const gs::Session& head, const std::string& name) {
    const test::Reply reply = Ask(head, "club_create", {{"name", name}, {"description", ""}});
    EXPECT_TRUE(reply.ok) << reply.message;
    return reply.ok ? std::string(reply.data.as_object().at("groupId").as_string()) : std::string();
  }
  // The user's state in the club; -1 when not in it.
  int StateIn(const std::string& userId, const std::string& groupId) {
    // Asks the group store, not the player's record, so that a test can check both and notice when
    // one of them was not updated.
    for (const gs::UserGroup& entry : server.AdminListUserGroups(userId).UserGroups) {
      if (entry.Group.Id == groupId) return static_cast<int>(entry.State);
    }
    return -1;
  }
  // Reads the limit the group itself enforces, which is stored apart from memberCapacity in
  // ClubInfo. The group is looked up in a user's list, so memberId must belong to it; otherwise
  // the result is -1.
  std::int32_t GroupMaxCount(const std::string& memberId, const std::string& groupId) {
    for (const gs::UserGroup& entry : server.AdminListUserGroups(memberId).UserGroups) {
      if (entry.Group.Id == groupId) return entry.Group.MaxCount;
    }
    return -1;
  }
  // Returns a copy, as PlayerInfo gives a temporary. A record without a club part makes as_object
  // throw, which fails the test instead of passing for "no club".
  json::object ClubPart(const std::string& userId) { return PlayerInfo(userId)["club"].as_object(); }
  json::object ClubInfo(const std::string& groupId) {
    return StoredObject(server, "ClubMetadata", groupId + ":ClubInfo", "");
  }
  // Entries are in the order they were written, the newest last. A missing document, as after a
  // disband, reads as an empty list.
  json::array Logs(const std::string& groupId) {
    json::object logs = StoredObject(server, "ClubMetadata", groupId + ":ClubActivityLogs", "");
    return logs.contains("activityLogs") ? logs["activityLogs"].as_array() : json::array();
  }
  // A member by request and approval.
  void Admit(const gs::Session& head, const gs::Session& player, const std::string& groupId) {
    // ASSERT in a helper leaves only the helper, so the calling test runs on after a failure here
    // and may report further ones that follow from it.
    ASSERT_TRUE(Ask(player, "club_request", {{"groupId", groupId}}).ok);
    const test::Reply approved = Ask(head, "club_approve", {{"groupId", groupId}, {"approveIds", json::array{player.UserId}}});
    ASSERT_TRUE(approved.ok) << approved.message;
  }
};

// What a member uses (the items its record holds fewer of after a request) counts in its own stats
// and in its club's; a request that takes nothing counts nothing.
TEST_F(ClubsTest, WhatAMemberUsesCountsForTheMemberAndItsClub) {
  const gs::Session head = Player("head");
  const std::string id = Create(head, "Lotus");
  ASSERT_FALSE(id.empty());
  PlayerRecords records(server);
  json::object info = records.Read(head.UserId);
  // Ten of each decoration are held, twenty in all. The sum in "used" below covers both, so the
  // test does not depend on which of them a submission takes first.
  for (const char* decoration : {"mat00440__", "mat00553__"}) ObjectMember(info, "items")[decoration] = json::object{{"amount", 10}};
  records.Write(head.UserId, info);
  const auto used = [](json::object stats) {
    return IntMember(stats, "consume.mat00440__") + IntMember(stats, "consume.mat00553__");
  };
  // Lambdas rather than values, because the stored stats must be read afresh after each request.
  const auto playerStats = [&] { return PlayerInfo(head.UserId)["quest"].as_object()["achievementStats"].as_object(); };
  const auto clubStats = [&] { return ClubInfo(id)["quest"].as_object()["achievementStats"].as_object(); };
  const test::Reply taken = Ask(head, "event_christmas_submit", {{"count", 3}});
  ASSERT_TRUE(taken.ok) << taken.message;
  EXPECT_EQ(used(playerStats()), 3);
  EXPECT_EQ(used(clubStats()), 3);
  // The answer's record shows the stats where it shows the quest part.
  const boost::json::object& shown = taken.data.as_object().at("playerInfo").as_object();
  if (const boost::json::value* quest = shown.if_contains("quest")) {
    EXPECT_EQ(used(quest->as_object().at("achievementStats").as_object()), 3) << "the answer's record follows";
  }
  // Three of the twenty are gone, so seventeen remain and fifty cannot be taken. The refusal must
  // leave both stats at 3.
  EXPECT_FALSE(Ask(head, "event_christmas_submit", {{"count", 50}}).ok) << "more than held";
  // A request that succeeds without using an item; the stats staying at 3 shows that success alone
  // is not counted.
  EXPECT_TRUE(Ask(head, "club_checkin", {{"groupId", id}}).ok);
  EXPECT_EQ(used(playerStats()), 3);
  EXPECT_EQ(used(clubStats()), 3);
}

TEST_F(ClubsTest, ACreatedClubIsClosedLedByItsCreatorAndPaidInMoon) {
  const gs::Session head = Player("head");
  const std::string id = Create(head, "Lotus");
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(StateIn(head.UserId, id), 0);
  // The group store and the player's record both have to name the club; the state checked above
  // covers only the first.
  EXPECT_EQ(ClubPart(head.UserId)["clubUid"].as_string(), id);
  EXPECT_EQ(Wallet(head.UserId)["currency02"].as_int64(), 5000 - 300);
  json::object info = ClubInfo(id);
  EXPECT_EQ(info["clubLevel"].as_int64(), 1);
  EXPECT_EQ(info["name"].as_string(), "Lotus");
  EXPECT_EQ(info["memberCapacity"].as_int64(), 10);
  const json::array logs = Logs(id);
  ASSERT_EQ(logs.size(), 1u);
  // Action 1 is the founding, the one entry a new club has.
  EXPECT_EQ(logs[0].as_object().at("action").as_int64(), 1);
  // The summary in the group and the club's line on the board.
  const gs::UserGroup entry = server.AdminListUserGroups(head.UserId).UserGroups.front();
  EXPECT_FALSE(entry.Group.Open);
  EXPECT_EQ(json::parse(entry.Group.Metadata).as_object().at("memberCount").as_int64(), 1);
  // The board's record is owned by the club, not by a player, hence the group's id in the list of
  // owners.
  EXPECT_EQ(server.ListLeaderboardRecords(head, "tour0001", {id}, 1, "").OwnerRecords.size(), 1u);
}

// The club answers carry their members in the order the client has always read them: the group
// alone for a membership change, the two records (and the reward set where money moved) for a
// member's change, and the group, the records and the cost for a creation.
TEST_F(ClubsTest, TheAnswersCarryTheirMembersInTheirWireOrder) {
  const gs::Session head = Player("head");
  const gs::Session anna = Player("anna");
  // A boost::json object keeps its members in the order they were parsed, so walking it gives the
  // order on the wire. Data that is no object gives an empty list, which matches none of the
  // expected ones.
  const auto keys = [](const test::Reply& reply) {
    std::vector<std::string> names;
    if (reply.data.is_object()) {
      for (const auto& member : reply.data.as_object()) names.emplace_back(member.key());
    }
    return names;
  };
  const test::Reply created = Ask(head, "club_create", {{"name", "Lotus"}, {"description", ""}});
  ASSERT_TRUE(created.ok) << created.message;
  EXPECT_EQ(keys(created), (std::vector<std::string>{"groupId", "playerInfo", "rewardSet", "clubInfo"}));
  const std::string id(created.data.as_object().at("groupId").as_string());
  struct Case {
    const gs::Session* caller;
    const char* procedure;
    json::object payload;
    std::vector<std::string> members;
  };
  // The cases build on each other and cannot be reordered: anna asks, is approved, and only as a
  // member can she check in, donate and be promoted from state 2.
  const std::vector<Case> cases = {
      {&anna, "club_request", {{"groupId", id}}, {"groupId"}},
      {&head, "club_approve", {{"groupId", id}, {"approveIds", json::array{anna.UserId}}}, {"groupId"}},
      {&anna, "club_checkin", {{"groupId", id}}, {"playerInfo", "clubInfo"}},
      {&anna,
       "club_donate",
       {{"groupId", id}, {"mintMultiple", 3}, {"moonMultiple", 1}},
       {"playerInfo", "clubInfo", "rewardSet"}},
      {&head, "club_promote", {{"groupId", id}, {"targetId", anna.UserId}, {"currentState", 2}}, {"groupId"}},
  };
  for (const Case& c : cases) {
    const test::Reply reply = Ask(*c.caller, c.procedure, c.payload);
    // Fatal, because a refused step would make the ones after it fail for the wrong reason.
    ASSERT_TRUE(reply.ok) << c.procedure << ": " << reply.message;
    EXPECT_EQ(keys(reply), c.members) << c.procedure;
    // The first member is enough to tell the kinds apart: groupId is a text, while the records are
    // not.
    EXPECT_EQ(reply.data.as_object().at(c.members.front()).is_string(), c.members.front() == "groupId") << c.procedure;
  }
}

TEST_F(ClubsTest, CreationRefusalsChangeNothing) {
  const gs::Session head = Player("head");
  Create(head, "Lotus");
  // One level below the 20 that creation asks for.
  const gs::Session novice = Player("novice", 19);
  const gs::Session poor = Player("poor");
  // One short of the 300 moon a club costs. The player is otherwise fit to found one, so only the
  // price can refuse this case.
  PlayerRecords(server).WriteWallet(poor.UserId, json::object{{"currency02", 299}});
  const gs::Session waiting = Player("waiting");
  PlayerRecords records(server);
  json::object info = records.Read(waiting.UserId);
  // Only the club part is replaced: no club, but a time a minute ahead from which a club is
  // allowed again.
  info["club"] = json::object{{"clubUid", ""}, {"availableAt", IsoTime(clock + 60)}};
  records.Write(waiting.UserId, info);
  // Meets every condition on the player, so the cases using it are refused for the name alone.
  const gs::Session free = Player("free");
  struct Case {
    const char* what;
    const gs::Session* caller;
    std::string name;
    std::string message;
  };
  // "Fern" is a valid name that nobody holds, so the cases carrying it are refused for their
  // caller. An empty message means the text of the refusal is not checked.
  const Case cases[] = {
      {"a level-19 player", &novice, "Fern", ""},
      {"a player in a club", &head, "Fern", ""},
      {"a player waiting to rejoin", &waiting, "Fern", ""},
      {"a short name", &free, "Abc", ""},
      {"a name with a blank", &free, "Fern Hill", ""},
      {"a name with a symbol", &free, "Fern!", ""},
      {"a name in use", &free, "Lotus", "club name already exists"},
      {"too little moon", &poor, "Fern", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Snapshot({c.caller->UserId});
    // The number of groups is compared besides the records, since a creation that failed halfway
    // could leave a group the records do not show.
    const std::size_t groups = server.AdminListUserGroups(c.caller->UserId).UserGroups.size();
    const test::Reply reply = Ask(*c.caller, "club_create", {{"name", c.name}, {"description", ""}});
    EXPECT_FALSE(reply.ok);
    if (!c.message.empty()) {
      EXPECT_EQ(reply.message, c.message);
    }
    EXPECT_EQ(Snapshot({c.caller->UserId}), before);
    EXPECT_EQ(server.AdminListUserGroups(c.caller->UserId).UserGroups.size(), groups);
  }
  // Thai letters are creation characters.
  EXPECT_TRUE(Ask(free, "club_create", {{"name", "บัวบาน"}, {"description", ""}}).ok);
}

// An open club takes a player in at its request: the player's record names the club at once, as
// an approval does, and the club's log and member count follow.
TEST_F(ClubsTest, AnOpenClubsRequestMakesAMemberWhoseRecordNamesTheClub) {
  const gs::Session head = Player("head");
  const gs::Session anna = Player("anna");
  const std::string id = Create(head, "Lotus");
  ASSERT_FALSE(id.empty());
  // Clubs are created closed. The change goes through UpdateGroupAs in the head's name, because a
  // client's own UpdateGroup on a club is refused.
  gs::GroupUpdate open;
  open.Open = true;
  gs::UpdateGroupAs(server, head.UserId, id, open);
  const test::Reply joined = Ask(anna, "club_request", {{"groupId", id}});
  ASSERT_TRUE(joined.ok) << joined.message;
  // The player is a member at once, without passing through state 3 and an approval.
  EXPECT_EQ(StateIn(anna.UserId, id), 2);
  EXPECT_EQ(ClubPart(anna.UserId)["clubUid"].as_string(), id);
  const json::array logs = Logs(id);
  // The founding and the join; a separate approval entry would make it three.
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs.back().as_object().at("action").as_int64(), 2) << "a join";
  EXPECT_EQ(ClubInfo(id)["memberCount"].as_int64(), 2);
  EXPECT_FALSE(Ask(anna, "club_request", {{"groupId", id}}).ok) << "a member asks no more";
}

// A club is what the club's creation made, not a name: a player's own group is never named as a
// club, and a group of that name the club's procedures did not make (a plain group an earlier
// store kept) has no club room, floor, gacha, check-in or members, and no client's list of clubs
// shows it.
TEST_F(ClubsTest, AGroupNamedAsAClubIsNoClub) {
  const gs::Session novice = Player("novice", 1);
  gs::GroupCreate forged;
  forged.Name = "Club:Forged";
  // Refused by the name alone: the same player creates the group "Garden" just below.
  EXPECT_THROW(server.CreateGroup(novice, forged), gs::ApiResponseException);
  gs::GroupCreate garden;
  garden.Name = "Garden";
  const gs::Group own = server.CreateGroup(novice, garden);
  gs::GroupUpdate renamed;
  renamed.Name = "Club:Forged";
  // Renaming must be closed as well as creating, or a plain group could take a club's name in a
  // second step.
  EXPECT_THROW(server.UpdateGroup(novice, own.Id, renamed), gs::ApiResponseException);

  // The server-side call does not apply the name check, which puts such a group into the store for
  // the rest of the test, with the novice as its creator.
  const std::string id = gs::AdminCreateGroup(server, novice.UserId, forged, {}).Id;
  const json::object layout{{"areaId", "zone_myclub01"}, {"furnitures", json::array()}};
  struct Case {
    const char* name;
    json::object payload;
  };
  // The caller owns the group, so Forbidden does not come from missing membership in it but from
  // the group not being a club.
  const Case refused[] = {
      {"set_my_club_area", {{"groupId", id}, {"areaInfo", layout}}},
      {"gacha_club_v2", {{"boxId", "club_gasha_01"}, {"groupId", id}, {"useTicket", false}, {"multiple", 1}}},
      {"club_checkin", {{"groupId", id}}},
      {"club_purchase_floor", {{"groupId", id}}},
  };
  for (const Case& c : refused) {
    const test::Reply reply = Ask(novice, c.name, c.payload);
    EXPECT_FALSE(reply.ok) << c.name;
    EXPECT_EQ(reply.code, static_cast<std::int64_t>(ReplyCode::Forbidden)) << c.name << ": " << reply.message;
  }
  // This procedure reports its refusal as an exception and not as a reply, so it is called
  // directly instead of through Ask.
  EXPECT_THROW(server.CallRpc(novice, "club_get_or_create_my_club",
                              json::serialize(json::object{{"groupId", id}, {"areaId", "zone_myclub01"}})),
               gs::ApiResponseException)
      << "no club room";
  EXPECT_TRUE(server.AdminListStorage("ClubMetadata", "", 100, "").Objects.empty()) << "no floor, warehouse or record";
  // Level 20 and without a club, so the request is refused for the group and not for the player.
  // The message is the one a disbanded club gives.
  const gs::Session asker = Player("asker");
  EXPECT_EQ(Ask(asker, "club_request", {{"groupId", id}}).message, "group not found");
  EXPECT_EQ(StateIn(asker.UserId, id), -1);

  gs::GroupQuery clubs;
  // The percent sign matches the rest of the name. The list must hold just the club made by
  // club_create, although the forged group is still in the store.
  clubs.Name = std::string(kClubMark) + "%";
  const std::string real = Create(asker, "Lotus");
  std::vector<std::string> listed;
  for (const gs::Group& group : server.ListGroups(novice, clubs).Groups) listed.push_back(group.Id);
  EXPECT_EQ(listed, std::vector<std::string>{real}) << "the clients' list of clubs";
}

// A club takes and changes its members through its own procedures only: a client's generic group
// calls on it are refused, whatever its role (the level-1 player does not join the open sample
// club; its head neither adds, kicks, promotes, reopens nor deletes; a member does not leave past
// the rejoin delay), while the club's requests run it and its members chat in its channel.
TEST_F(ClubsTest, AClientsGenericGroupCallsLeaveAClubAlone) {
  SeedSamplePair(*world);
  gs::GroupQuery sample;
  sample.Name = "Club:Lotus Garden";
  const gs::GroupList found = gs::AdminListGroups(server, sample);
  ASSERT_EQ(found.Groups.size(), 1u);
  const gs::Group lotus = found.Groups.front();
  // A precondition: were the sample closed, the refused JoinGroup below would prove nothing about
  // clubs.
  ASSERT_TRUE(lotus.Open) << "the sample club takes players in at their request";
  const gs::Session novice = Player("novice", 1);
  EXPECT_THROW(server.JoinGroup(novice, lotus.Id), gs::ApiResponseException);
  EXPECT_EQ(StateIn(novice.UserId, lotus.Id), -1);
  EXPECT_FALSE(Ask(novice, "club_checkin", {{"groupId", lotus.Id}}).ok);
  // The club's own request applies the level gate that a generic join would have gone around.
  EXPECT_FALSE(Ask(novice, "club_request", {{"groupId", lotus.Id}}).ok) << "below the club's level";
  EXPECT_EQ(StateIn(novice.UserId, lotus.Id), -1);

  const gs::Session head = Player("head");
  const gs::Session anna = Player("anna");
  const gs::Session bo = Player("bo");
  const std::string id = Create(head, "Fern");
  Admit(head, anna, id);
  // bo is left waiting on purpose, so that the table can try the generic acceptance and an
  // applicant's generic leave.
  ASSERT_TRUE(Ask(bo, "club_request", {{"groupId", id}}).ok);
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  gs::GroupUpdate reopen;
  reopen.Open = true;
  // The calls are stored as lambdas and run in the loop below. They capture by reference, so the
  // sessions and the update must outlive the table.
  const Case refused[] = {
      {"the head's addition", [&] { server.AddGroupUsers(head, id, {bo.UserId}); }},
      {"the head's acceptance", [&] { server.PromoteGroupUsers(head, id, {bo.UserId}); }},
      {"the head's promotion", [&] { server.PromoteGroupUsers(head, id, {anna.UserId}); }},
      {"the head's kick", [&] { server.KickGroupUsers(head, id, {anna.UserId}); }},
      {"the head's update", [&] { server.UpdateGroup(head, id, reopen); }},
      {"the head's delete", [&] { server.DeleteGroup(head, id); }},
      {"a member's leave", [&] { server.LeaveGroup(anna, id); }},
      {"an applicant's leave", [&] { server.LeaveGroup(bo, id); }},
  };
  for (const Case& c : refused) {
    EXPECT_THROW(c.call(), gs::ApiResponseException) << c.what;
    // The states of all three are checked after each call, because a call could change the group
    // and throw afterwards. Head, member and applicant stay 0, 2 and 3.
    EXPECT_EQ(StateIn(head.UserId, id), 0) << c.what;
    EXPECT_EQ(StateIn(anna.UserId, id), 2) << c.what;
    EXPECT_EQ(StateIn(bo.UserId, id), 3) << c.what;
  }
  EXPECT_EQ(ClubPart(anna.UserId)["clubUid"].as_string(), id) << "no generic leave left the record behind";

  // The club's own requests and its members' chat.
  struct NoSink final : gs::RealtimeSink {
    // The connection wants a receiver for its events; this test looks only at the joined channel,
    // so they are dropped.
    void Deliver(gs::RealtimeEvent) override {}
  };
  const gs::UserPresence chat = server.SocketConnect(anna, false, "en", std::make_shared<NoSink>());
  // The club's id is the target of the group chat, and the channel returned must name the same
  // group.
  EXPECT_EQ(server.SocketJoinChat(chat.SessionId, id, gs::ChannelType::Group, true, false).GroupId, id);
  server.SocketDisconnect(chat.SessionId);
  // From here the club's procedures make the same kinds of change that were refused above: accept,
  // leave, kick and delete.
  ASSERT_TRUE(Ask(head, "club_approve", {{"groupId", id}, {"approveIds", json::array{bo.UserId}}}).ok);
  ASSERT_TRUE(Ask(anna, "club_leave", {{"groupId", id}}).ok);
  EXPECT_EQ(StateIn(anna.UserId, id), -1);
  EXPECT_EQ(ClubPart(anna.UserId)["clubUid"].as_string(), "");
  ASSERT_TRUE(Ask(head, "club_kick", {{"groupId", id}, {"kickIds", json::array{bo.UserId}}}).ok);
  ASSERT_TRUE(Ask(head, "club_disband", {{"groupId", id}}).ok);
  EXPECT_EQ(StateIn(head.UserId, id), -1);
}

TEST_F(ClubsTest, AClubsLifeFromTheRequestToTheDisband) {
  // Not const, since the sessions are replaced after the clock has moved.
  gs::Session head = Player("head");
  gs::Session anna = Player("anna");
  gs::Session bo = Player("bo");
  const std::string id = Create(head, "Lotus");

  // A request waits; withdrawn, it is gone; asked again, the head approves it.
  ASSERT_TRUE(Ask(anna, "club_request", {{"groupId", id}}).ok);
  EXPECT_EQ(StateIn(anna.UserId, id), 3);
  EXPECT_FALSE(Ask(anna, "club_request", {{"groupId", id}}).ok) << "one request per club";
  ASSERT_TRUE(Ask(anna, "club_cancel_request", {{"groupId", id}}).ok);
  EXPECT_EQ(StateIn(anna.UserId, id), -1);
  EXPECT_FALSE(Ask(anna, "club_cancel_request", {{"groupId", id}}).ok) << "nothing to withdraw";
  // Admit sends a new request right after the withdrawal, so withdrawing starts no waiting time.
  Admit(head, anna, id);
  EXPECT_EQ(StateIn(anna.UserId, id), 2);
  EXPECT_EQ(ClubPart(anna.UserId)["clubUid"].as_string(), id);

  // A rejected request goes; a member cannot approve or reject.
  ASSERT_TRUE(Ask(bo, "club_request", {{"groupId", id}}).ok);
  // Both attempts by a member must leave bo waiting; otherwise the head's rejection that follows
  // would have nobody to reject.
  EXPECT_FALSE(Ask(anna, "club_approve", {{"groupId", id}, {"approveIds", json::array{bo.UserId}}}).ok);
  EXPECT_FALSE(Ask(anna, "club_reject", {{"groupId", id}, {"rejectIds", json::array{bo.UserId}}}).ok);
  ASSERT_TRUE(Ask(head, "club_reject", {{"groupId", id}, {"rejectIds", json::array{bo.UserId}}}).ok);
  EXPECT_EQ(StateIn(bo.UserId, id), -1);
  // A rejection starts no rejoin delay either: bo can ask and be approved at once, unlike after
  // the kick below.
  Admit(head, bo, id);

  // A kicked member waits out the rejoin delay; so does one who leaves.
  EXPECT_FALSE(Ask(anna, "club_kick", {{"groupId", id}, {"kickIds", json::array{bo.UserId}}}).ok) << "a member does not kick";
  ASSERT_TRUE(Ask(head, "club_kick", {{"groupId", id}, {"kickIds", json::array{bo.UserId}}}).ok);
  EXPECT_EQ(StateIn(bo.UserId, id), -1);
  EXPECT_EQ(ClubPart(bo.UserId)["clubUid"].as_string(), "");
  EXPECT_FALSE(Ask(bo, "club_request", {{"groupId", id}}).ok) << "the rejoin delay runs";
  // The delay is one day of 86400 seconds. The clock lands exactly on its end, so a request at
  // that very second must already be accepted.
  clock += 86400;
  head = SignIn("player-head");
  anna = SignIn("player-anna");
  bo = SignIn("player-bo");
  EXPECT_TRUE(Ask(bo, "club_request", {{"groupId", id}}).ok) << "the delay has passed";
  // Withdrawn again, because Admit below sends its own request and a second one beside a waiting
  // one is refused.
  ASSERT_TRUE(Ask(bo, "club_cancel_request", {{"groupId", id}}).ok);

  EXPECT_FALSE(Ask(head, "club_leave", {{"groupId", id}}).ok) << "the head does not leave";
  ASSERT_TRUE(Ask(anna, "club_leave", {{"groupId", id}}).ok);
  EXPECT_EQ(StateIn(anna.UserId, id), -1);
  EXPECT_EQ(ClubPart(anna.UserId)["clubUid"].as_string(), "");
  // Leaving blocks the founding of a club as well as the request to join one; the name itself is
  // valid.
  EXPECT_FALSE(Ask(anna, "club_create", {{"name", "Fern"}, {"description", ""}}).ok) << "not yet";

  // The disband: every member out, the group and its documents gone.
  Admit(head, bo, id);
  EXPECT_FALSE(Ask(bo, "club_disband", {{"groupId", id}}).ok) << "a member does not disband";
  // The members' records must be cleared along with the group, or the former members would still
  // name a club that is gone.
  ASSERT_TRUE(Ask(head, "club_disband", {{"groupId", id}}).ok);
  EXPECT_EQ(StateIn(head.UserId, id), -1);
  EXPECT_EQ(StateIn(bo.UserId, id), -1);
  EXPECT_EQ(ClubPart(head.UserId)["clubUid"].as_string(), "");
  EXPECT_EQ(ClubPart(bo.UserId)["clubUid"].as_string(), "");
  EXPECT_TRUE(ClubInfo(id).empty());
  EXPECT_TRUE(Logs(id).empty());
  const test::Reply gone = Ask(bo, "club_request", {{"groupId", id}});
  EXPECT_FALSE(gone.ok);
  // The text is checked because a bare refusal could also come from another gate, such as the
  // rejoin delay.
  EXPECT_EQ(gone.message, "group not found");
}

TEST_F(ClubsTest, ApprovalTakesOnlyPendingApplicantsWithoutAClubWithinTheCapacity) {
  const gs::Session head = Player("head");
  const std::string id = Create(head, "Lotus");
  const gs::Session other = Player("other");
  const std::string otherId = Create(other, "Fern");
  const gs::Session stranger = Player("stranger");
  // A player who asked and then got into another club.
  const gs::Session taken = Player("taken");
  // The request has to come before the admission to the other club, as this is about a player who
  // was free when asking and no longer is at the approval.
  ASSERT_TRUE(Ask(taken, "club_request", {{"groupId", id}}).ok);
  Admit(other, taken, otherId);
  EXPECT_FALSE(Ask(head, "club_approve", {{"groupId", id}, {"approveIds", json::array{taken.UserId}}}).ok);
  // An approval must not work as an invitation: the stranger never asked and stays outside the
  // group.
  EXPECT_FALSE(Ask(head, "club_approve", {{"groupId", id}, {"approveIds", json::array{stranger.UserId}}}).ok)
      << "no request";
  EXPECT_EQ(StateIn(stranger.UserId, id), -1);
  // Nine more fill the ten places; the eleventh is refused.
  std::vector<gs::Session> players;
  for (int i = 0; i < 10; ++i) players.push_back(Player("p" + std::to_string(i)));
  // The head takes one of the ten places of a level 1 club, so nine admissions fill it: 1 + 9 =
  // 10.
  for (int i = 0; i < 9; ++i) Admit(head, players[static_cast<std::size_t>(i)], id);
  // Asking is still possible when the club is full; the capacity is applied at the approval, and
  // the refused applicant keeps waiting in state 3.
  ASSERT_TRUE(Ask(players[9], "club_request", {{"groupId", id}}).ok);
  const test::Reply full = Ask(head, "club_approve", {{"groupId", id}, {"approveIds", json::array{players[9].UserId}}});
  EXPECT_FALSE(full.ok);
  EXPECT_EQ(StateIn(players[9].UserId, id), 3);
}

TEST_F(ClubsTest, RanksChangeByTheHeadAloneWithTwoAdminsAtMostAndTheHeadshipHandedOver) {
  const gs::Session head = Player("head");
  const std::string id = Create(head, "Lotus");
  std::vector<gs::Session> members;
  for (const char* name : {"anna", "bo", "cid"}) {
    members.push_back(Player(name));
    Admit(head, members.back(), id);
  }
  // currentState is the rank the caller believes the target has. The server compares it with the
  // real one, so that a request based on an outdated member list is refused.
  auto rank = [&](const gs::Session& caller, const char* procedure, const gs::Session& target, int current) {
    return Ask(caller, procedure, {{"groupId", id}, {"targetId", target.UserId}, {"currentState", current}});
  };
  EXPECT_FALSE(rank(members[0], "club_promote", members[1], 2).ok) << "a member does not promote";
  // anna is still a member, state 2, while the request claims 1.
  EXPECT_FALSE(rank(head, "club_promote", members[0], 1).ok) << "the stated rank is not the target's";
  ASSERT_TRUE(rank(head, "club_promote", members[0], 2).ok);
  ASSERT_TRUE(rank(head, "club_promote", members[1], 2).ok);
  EXPECT_FALSE(rank(head, "club_promote", members[2], 2).ok) << "a third admin";
  EXPECT_FALSE(rank(members[0], "club_demote", members[1], 1).ok) << "an admin does not demote";
  // An admin kicks members only.
  EXPECT_FALSE(Ask(members[0], "club_kick", {{"groupId", id}, {"kickIds", json::array{members[1].UserId}}}).ok);
  // Demoting bo makes him a member again, which the next line uses: a member has no lower rank to
  // go to.
  ASSERT_TRUE(rank(head, "club_demote", members[1], 1).ok);
  EXPECT_EQ(StateIn(members[1].UserId, id), 2);
  EXPECT_FALSE(rank(head, "club_demote", members[1], 2).ok) << "a member is not demoted";
  // An admin promoted takes the headship; the head becomes an admin.
  ASSERT_TRUE(rank(head, "club_promote", members[0], 1).ok);
  // Promoting from 1 swaps the two: anna goes from 1 to 0 and the old head from 0 to 1, so the
  // club has one head throughout.
  EXPECT_EQ(StateIn(members[0].UserId, id), 0);
  EXPECT_EQ(StateIn(head.UserId, id), 1);
  EXPECT_TRUE(Ask(head, "club_leave", {{"groupId", id}}).ok) << "no longer the head";
  std::vector<std::int64_t> actions;
  for (const json::value& log : Logs(id)) actions.push_back(log.as_object().at("action").as_int64());
  // The founding, three approvals, two promotions, a demotion, the hand-over logged as a
  // promotion, and the old head's leave. The refused attempts in between add no entry.
  const std::vector<std::int64_t> expected{1, 3, 3, 3, 6, 6, 7, 6, 4};
  EXPECT_EQ(actions, expected);
}

TEST_F(ClubsTest, CheckInDonationUpgradeAndSlotsFollowTheirLimits) {
  gs::Session head = Player("head");
  const std::string id = Create(head, "Lotus");
  gs::Session anna = Player("anna");
  Admit(head, anna, id);
  const json::object group{{"groupId", id}};

  // Check-in: once a game day; the next day from 00:00 +07:00.
  const test::Reply checkin = Ask(anna, "club_checkin", group);
  ASSERT_TRUE(checkin.ok) << checkin.message;
  EXPECT_TRUE(checkin.data.as_object().contains("clubInfo"));
  EXPECT_FALSE(Ask(anna, "club_checkin", group).ok);
  // One second before the reset, to pin the boundary from both sides: refused here, accepted one
  // second later.
  clock = NextDailyReset(clock) - 1;
  anna = SignIn("player-anna");
  EXPECT_FALSE(Ask(anna, "club_checkin", group).ok) << "23:59:59 is still today";
  clock += 1;
  // Both sign in again, as the head acts further down in the same test.
  head = SignIn("player-head");
  anna = SignIn("player-anna");
  EXPECT_TRUE(Ask(anna, "club_checkin", group).ok) << "00:00 is a new day";

  // Donations: units of the configured amounts, five mint and three moon a day.
  json::object donate{{"groupId", id}, {"mintMultiple", 3}, {"moonMultiple", 1}};
  const test::Reply given = Ask(anna, "club_donate", donate);
  ASSERT_TRUE(given.ok) << given.message;
  // A mint unit is 1000 and a moon unit 10, so 3 and 1 units cost 3000 and 10. Each unit gives one
  // donation point: 3 + 1 = 4.
  EXPECT_EQ(Wallet(anna.UserId)["currency01"].as_int64(), 100000 - 3000);
  EXPECT_EQ(Wallet(anna.UserId)["currency02"].as_int64(), 5000 - 10);
  EXPECT_EQ(ClubInfo(id)["point"].as_object().at("donate").as_int64(), 4);
  EXPECT_FALSE(Ask(anna, "club_donate", donate).ok) << "six mint units today";
  // Two more mint units reach the daily five exactly, 3 + 2, and are accepted; repeating the first
  // donation would have made six. Zero units of moon are allowed beside them.
  EXPECT_TRUE(Ask(anna, "club_donate", {{"groupId", id}, {"mintMultiple", 2}, {"moonMultiple", 0}}).ok);

  // Upgrade: the head only, to the next level, for the row's costs.
  EXPECT_FALSE(Ask(anna, "club_upgrade", {{"groupId", id}, {"to", 2}}).ok) << "a member";
  EXPECT_FALSE(Ask(head, "club_upgrade", {{"groupId", id}, {"to", 3}}).ok) << "skipping a level";
  ASSERT_TRUE(Ask(head, "club_upgrade", {{"groupId", id}, {"to", 2}}).ok);
  EXPECT_EQ(ClubInfo(id)["clubLevel"].as_int64(), 2);
  EXPECT_EQ(ClubInfo(id)["memberCapacity"].as_int64(), 15);
  // The capacity is kept twice, in ClubInfo and as the group's own limit. If only the first rose
  // from 10 to 15, the group would still refuse the eleventh member.
  EXPECT_EQ(GroupMaxCount(head.UserId, id), 15) << "the group takes the new level's members";
  const std::int64_t mintBefore = Wallet(head.UserId)["currency01"].as_int64();
  // The price of a step stands in the row of the level being left, so going to 3 is paid by level
  // 2's row.
  ASSERT_TRUE(Ask(head, "club_upgrade", {{"groupId", id}, {"to", 3}}).ok);
  EXPECT_LT(Wallet(head.UserId)["currency01"].as_int64(), mintBefore) << "level 2's row costs mint";

  // Warehouse slots: up to the bonus limit, for moon.
  ASSERT_TRUE(Ask(anna, "club_buy_bag_slot", {{"groupId", id}, {"slot", 40}}).ok);
  EXPECT_EQ(ClubInfo(id)["itemCapacityBonus"].as_int64(), 40);
  // The bonus adds up: 40 are held and 61 more would make 101.
  EXPECT_FALSE(Ask(anna, "club_buy_bag_slot", {{"groupId", id}, {"slot", 61}}).ok) << "past the limit";

  // The texts: 60 characters; null keeps a field.
  ASSERT_TRUE(Ask(head, "club_update", {{"groupId", id}, {"notice", "Hello"}, {"announcement", nullptr}, {"avatar", nullptr}}).ok);
  ASSERT_TRUE(Ask(head, "club_update", {{"groupId", id}, {"notice", nullptr}, {"announcement", "Meet at noon"}, {"avatar", nullptr}}).ok);
  // The second update sent a null notice, and the text of the first one must still be there.
  EXPECT_EQ(ClubInfo(id)["profile"].as_object().at("notice").as_string(), "Hello");
  // One character over the 60 allowed.
  EXPECT_FALSE(Ask(head, "club_update", {{"groupId", id}, {"notice", std::string(61, 'a')}}).ok);
  EXPECT_FALSE(Ask(anna, "club_update", {{"groupId", id}, {"notice", "Mine"}}).ok) << "a member";

  // The picture: a sticker of the catalogue or the default one; any other item is refused.
  ASSERT_TRUE(Ask(head, "club_update", {{"groupId", id}, {"avatar", "ecs00001__"}}).ok);
  EXPECT_EQ(ClubInfo(id)["profile"].as_object().at("avatar").as_string(), "ecs00001__");
  EXPECT_FALSE(Ask(head, "club_update", {{"groupId", id}, {"avatar", "eis00001__"}}).ok) << "no sticker";
  EXPECT_FALSE(Ask(head, "club_update", {{"groupId", id}, {"avatar", "xxx99999__"}}).ok) << "unknown";
  ASSERT_TRUE(Ask(head, "club_update", {{"groupId", id}, {"avatar", "ecs00058__"}}).ok);
  EXPECT_EQ(ClubInfo(id)["profile"].as_object().at("avatar").as_string(), "ecs00058__");
}

TEST_F(ClubsTest, TheClubGachaIsPaidByTheMemberAndCountsItsGuaranteeForTheWholeClub) {
  gs::Session head = Player("head");
  const std::string id = Create(head, "Lotus");
  gs::Session anna = Player("anna");
  Admit(head, anna, id);
  gs::Session stranger = Player("stranger");
  // The arguments are the parts a refusal below varies one at a time; the box stays the club's
  // own.
  const auto pull = [&](const gs::Session& who, const std::string& groupId, std::int64_t multiple, bool ticket) {
    return Ask(who, "gacha_club_v2", {{"boxId", "club_gasha_01"}, {"groupId", groupId}, {"useTicket", ticket}, {"multiple", multiple}});
  };

  // Refusals change nothing: another club's id, a count of neither 1 nor 10, a gacha of another
  // kind, tickets not held, a wallet that falls short.
  const std::string walletBefore = json::serialize(Wallet(anna.UserId));
  EXPECT_FALSE(pull(stranger, id, 1, false).ok) << "not a member";
  EXPECT_FALSE(pull(anna, "another-club", 1, false).ok);
  EXPECT_FALSE(pull(anna, id, 3, false).ok);
  EXPECT_FALSE(Ask(anna, "gacha_club_v2", {{"boxId", "gacha_lucky01"}, {"groupId", id}, {"multiple", 1}}).ok);
  EXPECT_FALSE(pull(anna, id, 1, true).ok) << "no ticket";
  PlayerRecords records(server);
  // The head's wallet, not anna's, is cut down, so her text taken above can still be compared
  // after the refusals.
  records.WriteWallet(head.UserId, json::object{{"currency01", 299}, {"currency02", 0}});
  EXPECT_FALSE(pull(head, id, 1, false).ok) << "299 mint for a 300 pull";
  EXPECT_EQ(json::serialize(Wallet(anna.UserId)), walletBefore);
  // The part exists but is empty: a refused pull must not even open a count for the box.
  EXPECT_TRUE(ClubInfo(id)["activities"].at("gachaMachine").as_object().empty());

  // Ten pulls in mint: the tenth at the latest gives the first guaranteed prize, the club's target
  // moves on to the next one and its count starts again.
  const test::Reply ten = pull(anna, id, 10, false);
  ASSERT_TRUE(ten.ok) << ten.message;
  const json::array& rewards = ten.data.as_object().at("rewards").as_array();
  ASSERT_EQ(rewards.size(), 10u);
  std::int64_t mintWon = 0;
  bool guaranteed = false;
  for (const json::value& reward : rewards) {
    const std::string item(reward.at("itemId").as_string());
    // Prizes can be mint themselves. They are summed so that the wallet can be checked exactly:
    // ten pulls at 300 cost 3000, and what was won comes back.
    if (item == "currency01") mintWon += reward.at("amount").as_int64();
    guaranteed = guaranteed || item == "fii00002__";
  }
  EXPECT_TRUE(guaranteed);
  EXPECT_EQ(Wallet(anna.UserId)["currency01"].as_int64(), 100000 - 3000 + mintWon);
  // The club's count: on a guaranteed prize, below its count of pulls (the prize's own draws may
  // have moved it on).
  const json::object counter = ClubInfo(id)["activities"].at("gachaMachine").at("club_gasha_01").as_object();
  const std::string target(counter.at("target").as_string());
  // The draws are random, so two outcomes are valid: the target has moved to eis00002__, or that
  // one was drawn as well and it moved on to fii00002__.
  EXPECT_TRUE(target == "eis00002__" || target == "fii00002__") << target;
  // Ten pulls without a new start would leave the count at 10.
  EXPECT_LT(counter.at("counter").as_int64(), 10);
  EXPECT_TRUE(ten.data.as_object().contains("clubInfo"));

  // The head's ticket pull counts on the same club count, and takes one ticket.
  json::object info = records.Read(head.UserId);
  // Two tickets, so that taking one leaves a visible 1. The head has only 299 mint left, less than
  // a pull costs, so the ticket must be what pays.
  ObjectMember(info, "items")["con00031__"] = json::object{{"itemId", "con00031__"}, {"amount", 2}};
  records.Write(head.UserId, info);
  ASSERT_TRUE(pull(head, id, 1, true).ok);
  EXPECT_EQ(PlayerInfo(head.UserId)["items"].at("con00031__").at("amount").as_int64(), 1);
  const json::object after = ClubInfo(id)["activities"].at("gachaMachine").at("club_gasha_01").as_object();
  // One more pull on the club's count, unless that pull drew the target itself (the count starts again).
  if (after.at("target").as_string() == target) {
    // anna's pulls and the head's run on one count. If it were kept per player, the head's first
    // pull would not continue from hers.
    EXPECT_EQ(after.at("counter").as_int64(), counter.at("counter").as_int64() + 1);
  }
}

TEST_F(ClubsTest, TheLogKeepsTheNewestHundredAndTheDailyCountersResetAtTheDaysStart) {
  gs::Session head = Player("head");
  const std::string id = Create(head, "Lotus");
  PlayerRecords records(server);
  // With the founding there are 111 entries, of which the oldest eleven must go: the founding and
  // the notices "0" to "9". "10" is then the first one kept and "109" the last.
  for (int i = 0; i < 110; ++i) {
    ASSERT_TRUE(Ask(head, "club_update", {{"groupId", id}, {"notice", std::to_string(i)}}).ok);
  }
  const json::array logs = Logs(id);
  ASSERT_EQ(logs.size(), 100u);
  EXPECT_EQ(logs.back().as_object().at("metadata").as_object().at("message").as_string(), "109");

  // Counters: "daily" at the day's start, "weekly" from Monday, "monthly" from the first.
  json::object info = ClubInfo(id);
  // The end of the name decides when a counter is reset, so there is one of each kind and "d"
  // without an ending, which must never be reset.
  info["quest"] = json::object{{"achievementStats", json::object{{"a_daily", 5}, {"b_weekly", 6}, {"c_monthly", 7}, {"d", 8}}}};
  gs::StorageObjectWrite write;
  write.Collection = "ClubMetadata";
  write.Key = id + ":ClubInfo";
  write.Value = json::serialize(info);
  // Written straight to the storage, as the test needs these exact counters without playing for
  // them.
  server.AdminWriteStorage("", {write});
  // Sunday 2026-12-27 noon: the next day is Monday 2026-12-28, a new week in the same month.
  clock = NextDailyReset(clock) + 60;
  head = SignIn("player-head");
  // The counters are looked at only after a request has changed the club, because the reset is
  // checked in the document this request saves.
  ASSERT_TRUE(Ask(head, "club_update", {{"groupId", id}, {"notice", "Monday"}}).ok);
  const json::object stats = ClubInfo(id)["quest"].as_object().at("achievementStats").as_object();
  EXPECT_EQ(stats.at("a_daily").as_int64(), 0);
  EXPECT_EQ(stats.at("b_weekly").as_int64(), 0);
  EXPECT_EQ(stats.at("c_monthly").as_int64(), 7);
  EXPECT_EQ(stats.at("d").as_int64(), 8);
}

TEST_F(ClubsTest, TheRequestsTheClientWritesRunTheClub) {
  gs::Session head = Player("head");
  // The payloads here are written from the protocol's own request types instead of by hand, so a
  // member that the client and the world spell differently fails this test.
  const test::Reply created = Call(head, "club_create", lv::json::WriteText(CreateClubRequest{"Lotus", "By the lake"}));
  ASSERT_TRUE(created.ok) << created.message;
  const std::string id(created.data.as_object().at("groupId").as_string());
  gs::Session anna = Player("anna");
  ASSERT_TRUE(Call(anna, "club_request", lv::json::WriteText(BaseRequest{id})).ok);
  ApproveRequest approve;
  approve.groupId = id;
  approve.approveIds = {anna.UserId};
  ASSERT_TRUE(Call(head, "club_approve", lv::json::WriteText(approve)).ok);
  EXPECT_EQ(StateIn(anna.UserId, id), 2);

  DonateRequest donate;
  donate.groupId = id;
  // Only the mint is set, and moonMultiple keeps the type's default. Two units cost 2000.
  donate.mintMultiple = 2;
  const test::Reply given = Call(anna, "club_donate", lv::json::WriteText(donate));
  ASSERT_TRUE(given.ok) << given.message;
  EXPECT_EQ(Wallet(anna.UserId)["currency01"].as_int64(), 100000 - 2000);

  // The client writes the texts it keeps as null.
  UpdateRequest update;
  update.groupId = id;
  update.notice = "Hello";
  const std::string updateText = lv::json::WriteText(update);
  // Makes sure that an unset text is really sent as null, since the check below that the
  // announcement stays empty relies on it.
  ASSERT_NE(updateText.find(R"("announcement":null)"), std::string::npos) << updateText;
  ASSERT_TRUE(Call(head, "club_update", updateText).ok);
  EXPECT_EQ(ClubInfo(id)["profile"].as_object().at("notice").as_string(), "Hello");
  EXPECT_EQ(ClubInfo(id)["profile"].as_object().at("announcement").as_string(), "");

  PromoteRequest promote;
  promote.groupId = id;
  promote.targetId = anna.UserId;
  promote.currentState = 2;
  ASSERT_TRUE(Call(head, "club_promote", lv::json::WriteText(promote)).ok);
  EXPECT_EQ(StateIn(anna.UserId, id), 1);
  DemoteRequest demote;
  demote.groupId = id;
  demote.targetId = anna.UserId;
  // Still the rank from before the promotion. The refusal keeps a head with an outdated list from
  // changing a rank twice.
  demote.currentState = 2;
  EXPECT_FALSE(Call(head, "club_demote", lv::json::WriteText(demote)).ok) << "the rank the head saw has changed";
  demote.currentState = 1;
  ASSERT_TRUE(Call(head, "club_demote", lv::json::WriteText(demote)).ok);
  EXPECT_EQ(StateIn(anna.UserId, id), 2);

  BuyBagCapRequest slots;
  slots.groupId = id;
  slots.slot = 5;
  ASSERT_TRUE(Call(anna, "club_buy_bag_slot", lv::json::WriteText(slots)).ok);
  EXPECT_EQ(ClubInfo(id)["itemCapacityBonus"].as_int64(), 5);
  UpgradeRequest upgrade;
  upgrade.groupId = id;
  upgrade.to = 2;
  ASSERT_TRUE(Call(head, "club_upgrade", lv::json::WriteText(upgrade)).ok);
  EXPECT_EQ(ClubInfo(id)["memberCapacity"].as_int64(), 15);
  // Checked besides memberCapacity, because the group enforces its own limit.
  EXPECT_EQ(GroupMaxCount(head.UserId, id), 15) << "the group takes the new level's members";

  KickRequest kick;
  kick.groupId = id;
  kick.kickIds = {anna.UserId};
  ASSERT_TRUE(Call(head, "club_kick", lv::json::WriteText(kick)).ok);
  EXPECT_EQ(StateIn(anna.UserId, id), -1);
  // Compared as an exact time, which works because the clock moves only when a test moves it.
  EXPECT_EQ(ClubPart(anna.UserId)["availableAt"].as_string(), IsoTime(clock + 86400)) << "the configured rejoin delay";
  ASSERT_TRUE(Call(head, "club_disband", lv::json::WriteText(DisbandClubRequest{{id}})).ok);
  EXPECT_EQ(StateIn(head.UserId, id), -1);
}

TEST_F(ClubsTest, AClubRequestWithAMemberOfTheWrongKindIsRefusedWithItsName) {
  gs::Session head = Player("head");
  const std::string id = Create(head, "Lotus");
  gs::Session anna = Player("anna");
  Admit(head, anna, id);
  struct Case {
    const char* procedure;
    std::string payload;
    // The name as the refusal must give it, including the way into a list or an object, such as
    // "rejectIds[0]" or "items.chair".
    const char* member;
  };
  // The payloads are put together as text, because the typed requests cannot hold a value of the
  // wrong kind. The group's id is valid, so a refusal can only concern the member under test.
  const std::string group = "\"groupId\":\"" + id + "\"";
  // Among the numbers, 1.5 must not be rounded, and 4294967296 is 2^32, one past the largest
  // unsigned 32-bit value; cut to 32 bits it would silently become 0.
  const std::vector<Case> cases = {
      {"club_create", R"({"name":["Fern"],"description":""})", "name"},
      {"club_create", R"({"name":"Fernhill","description":7})", "description"},
      {"club_request", R"({"groupId":42})", "groupId"},
      {"club_cancel_request", R"({"groupId":{"id":"x"}})", "groupId"},
      {"club_approve", "{" + group + R"(,"approveIds":"someone"})", "approveIds"},
      {"club_reject", "{" + group + R"(,"rejectIds":[7]})", "rejectIds[0]"},
      {"club_kick", "{" + group + R"(,"kickIds":[true]})", "kickIds[0]"},
      {"club_promote", "{" + group + R"(,"targetId":"x","currentState":"member"})", "currentState"},
      {"club_demote", "{" + group + R"(,"targetId":3,"currentState":2})", "targetId"},
      {"club_update", "{" + group + R"(,"notice":12})", "notice"},
      {"club_donate", "{" + group + R"(,"mintMultiple":"2"})", "mintMultiple"},
      {"club_donate", "{" + group + R"(,"moonMultiple":1.5})", "moonMultiple"},
      {"club_donate", "{" + group + R"(,"mintMultiple":4294967296})", "mintMultiple"},
      {"club_upgrade", "{" + group + R"(,"to":[2]})", "to"},
      {"club_buy_bag_slot", "{" + group + R"(,"slot":"ten"})", "slot"},
      {"club_discard", "{" + group + R"(,"items":{"chair":"all"}})", "items.chair"},
      {"club_checkin", R"({"groupId":null,"x":1})", "groupId"},
      {"club_leave", R"({"groupId":false})", "groupId"},
  };
  const std::string before = Snapshot({head.UserId, anna.UserId}) + json::serialize(ClubInfo(id));
  for (const Case& c : cases) {
    // The other requests go out as the head, so that a missing rank cannot be the reason for a
    // refusal. The std::string makes == compare the text; two const char* would compare addresses.
    const test::Reply reply = Call(c.procedure == std::string("club_create") ? anna : head, c.procedure, c.payload);
    EXPECT_FALSE(reply.ok) << c.procedure << " " << c.payload;
    EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::BadRequest)) << c.procedure << " " << c.payload << ": " << reply.message;
    // The code alone would not show which member was refused, so the message has to name it.
    EXPECT_NE(reply.message.find(c.member), std::string::npos) << c.procedure << ": " << reply.message;
  }
  EXPECT_EQ(Snapshot({head.UserId, anna.UserId}) + json::serialize(ClubInfo(id)), before);
}

TEST_F(ClubsTest, AClubTableThatDoesNotFitFailsTheRequestAndChangesNothing) {
  gs::Session head = Player("head");
  const std::string id = Create(head, "Lotus");
  const gs::Session free = Player("free");
  const std::string before = Snapshot({head.UserId, free.UserId}) + json::serialize(ClubInfo(id));

  // The whole table is replaced by one row whose capacity is a text. Founding and upgrading both
  // depend on it, so both must fail.
  WriteSystemObject(server, "Static", "ClubLevels", json::parse(R"({"levels":[{"memberCapacity":"ten"}]})").as_object());
  const test::Reply created = Ask(free, "club_create", {{"name", "Fernhill"}, {"description", ""}});
  // Internal and not BadRequest: the requests are well formed, and the fault lies in the world's
  // own data.
  EXPECT_EQ(created.code, static_cast<int>(ReplyCode::Internal)) << created.message;
  const test::Reply upgraded = Ask(head, "club_upgrade", {{"groupId", id}, {"to", 2}});
  EXPECT_EQ(upgraded.code, static_cast<int>(ReplyCode::Internal)) << upgraded.message;

  // The configuration is read, changed in one member and written back, so the slot purchase fails
  // on the price and not on something else that is missing.
  json::object configs = SystemObject(server, "Configs", "ServerConfigs");
  configs["club"].as_object()["bagIncreaseCost"] = "twenty";
  WriteSystemObject(server, "Configs", "ServerConfigs", configs);
  const test::Reply slots = Ask(head, "club_buy_bag_slot", {{"groupId", id}, {"slot", 1}});
  EXPECT_EQ(slots.code, static_cast<int>(ReplyCode::Internal)) << slots.message;
  EXPECT_EQ(Snapshot({head.UserId, free.UserId}) + json::serialize(ClubInfo(id)), before);
  // The snapshot covers records, not groups. This shows that the failed founding left no group
  // with the player in it.
  EXPECT_EQ(server.AdminListUserGroups(free.UserId).UserGroups.size(), 0u);
}

}  // namespace
}  // namespace Lumaville::Server
