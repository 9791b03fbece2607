// The world's party games: creation within the game's limits and the player's plays, the list of a
// game's matches without their passwords, the join attempts of a match, the lobby's ready map, the
// host's edits and start (a free play or a ticket), refusals that change nothing, and the end of a
// match when its host leaves or nobody ever came.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "protocol/party_game_records.hpp"
#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "match_inbox.hpp"
#include "world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// A connection that keeps the match messages it is sent.
using Inbox = MatchInbox;

// One connected player. The session is used for procedure calls, self.SessionId for the socket
// calls, and the inbox gathers what the server sends. The inbox is shared because the server is
// handed it at connection while the tests go on reading it.
struct Player {
  gs::Session session;
  std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
  gs::UserPresence self;
};

// The tests create and list matches by procedure call, and act inside a match by numbered socket
// messages. Request n goes out as 1000 + n, its success is looked for under 2000 + n and its
// refusal under 3000 + n: the start, 617, is sent as 1617 and answered by 2617 or 3617. The ready
// map (5616) and the start's 5671 are read from the inbox in the same way.
class PartyGamesTest : public WorldFixture {
 protected:
  // Each player lives in its own heap object, so the returned reference stays valid when a later
  // call makes the vector grow. Moving p also keeps the inbox the server was given, since only the
  // shared pointer moves.
  Player& NewPlayer(const std::string& name) {
    Player p;
    p.session = SignIn("custom-" + name);
    world->SetUpAccount(p.session.UserId);
    p.self = server.SocketConnect(p.session, false, "en", p.inbox);
    players.push_back(std::make_unique<Player>(std::move(p)));
    return *players.back();
  }
  // A refusal is recorded as a failure and gives an empty id, so tests that expect a refusal use
  // Call directly.
  std::string Create(const Player& host, const std::string& game, const std::string& payload) {
    const Reply reply = Call(host.session, "party_game_create_" + game, payload);
    EXPECT_TRUE(reply.ok) << reply.message;
    return reply.ok ? std::string(reply.data.at("matchId").as_string()) : std::string();
  }
  // Creating a match does not put its host in it; tests that need the host inside call Join
  // afterwards.
  std::string CreateKkr(const Player& host, int maxPlayer = 4) {
    return Create(host, "kkr",
                  R"({"ghostType":"ghost_030","difficulty":3,"matchName":"Room","maxPlayer":)" +
                      std::to_string(maxPlayer) + "}");
  }
  // The join's refusal text, or "" when it was admitted.
  std::string Join(const Player& p, const std::string& matchId, const std::map<std::string, std::string>& metadata = {}) {
    try {
      server.SocketJoinMatch(p.self.SessionId, matchId, metadata);
    } catch (const gs::ApiResponseException& e) {
      // The status must be PermissionDenied whatever the reason, so callers compare only the text.
      // Exceptions of another type are not caught and fail the test.
      EXPECT_EQ(e.GrpcStatusCode(), static_cast<int>(gs::GrpcCode::PermissionDenied)) << e.Message();
      return e.Message();
    }
    return "";
  }
  void Send(const Player& p, const std::string& matchId, std::int64_t code, const std::string& payload = "null") {
    // Callers pass the bare request number: 611 goes out as 1611.
    server.SocketSendMatchState(p.self.SessionId, matchId, 1000 + code, payload, {});
  }
  json::object LastReadyMap(Player& p) {
    // The inbox keeps every message, so the last one is the current map. With none received the
    // result is an empty object, and at() on it throws.
    const std::vector<std::string> maps = p.inbox->Of(5616);
    if (maps.empty()) return {};
    return json::parse(maps.back()).as_object();
  }
  json::array List(const Player& p, const std::string& gameId) {
    const Reply reply = Call(p.session, "party_game_query_match", R"({"gameId":")" + gameId + R"("})");
    EXPECT_TRUE(reply.ok) << reply.message;
    // A list without matches must still be answered as an array, because at() throws when the
    // member is missing.
    return reply.data.at("matchInfos").as_array();
  }
  // The number is plays already used, not plays left; the tests use 3 to leave none. The whole
  // record is read and written back, so its other members survive.
  void SetFreePlays(const std::string& userId, int used) {
    json::object info = PlayerInfo(userId);
    ObjectMember(info, "rewardCount")["partyGame"] = used;
    PlayerRecords(server).Write(userId, info);
  }
  // A member of a member of the player record (0 when absent).
  std::int64_t RecordCount(const std::string& userId, const char* group, const char* key) {
    // Works on a local copy that is never written back, so looking up a missing group leaves the
    // stored record as it was.
    json::object info = PlayerInfo(userId);
    return IntMember(ObjectMember(info, group), key);
  }
  std::int64_t Tickets(const std::string& userId) {
    json::object info = PlayerInfo(userId);
    // A player who never had a ticket has no such item, which counts as 0.
    json::value* ticket = ObjectMember(info, "items").if_contains("eis00054__");
    return ticket && ticket->is_object() ? IntMember(ticket->as_object(), "amount") : 0;
  }
  std::vector<std::unique_ptr<Player>> players;
};

// Each payload breaks one rule and is otherwise acceptable, so a case that passes points at the
// limit that was lost.
TEST_F(PartyGamesTest, ACreationOutsideTheGamesLimitsIsRefusedAndMakesNoMatch) {
  Player& host = NewPlayer("host");
  struct Case {
    const char* what;
    const char* game;
    const char* payload;
  };
  // Several cases sit just past a limit whose last good value is used elsewhere: 4 players,
  // difficulty 6 and a name of 20 characters are accepted for kkr, and 5 players for hideandseek.
  const Case cases[] = {
      {"five players of VuduvAdido", "kkr", R"({"ghostType":"ghost_030","difficulty":3,"maxPlayer":5})"},
      {"no players", "kkr", R"({"ghostType":"ghost_030","difficulty":3,"maxPlayer":0})"},
      {"the random ghost", "kkr", R"({"ghostType":"0","difficulty":3,"maxPlayer":4})"},
      {"an unknown ghost", "kkr", R"({"ghostType":"ghost_999","difficulty":3,"maxPlayer":4})"},
      {"difficulty 7", "kkr", R"({"ghostType":"ghost_030","difficulty":7,"maxPlayer":4})"},
      {"difficulty 0", "kkr", R"({"ghostType":"ghost_030","difficulty":0,"maxPlayer":4})"},
      {"a name of 21", "kkr", R"({"ghostType":"ghost_030","difficulty":1,"maxPlayer":2,"matchName":"abcdefghijklmnopqrstu"})"},
      {"four seekers", "hideandseek", R"({"ghostType":"ghost_002","difficulty":1,"maxPlayer":4})"},
      {"21 seekers", "hideandseek", R"({"ghostType":"ghost_002","difficulty":1,"maxPlayer":21})"},
      {"a text for a number", "kkr", R"({"ghostType":"ghost_030","difficulty":"3","maxPlayer":4})"},
  };
  for (const Case& c : cases) {
    const Reply reply = Call(host.session, std::string("party_game_create_") + c.game, c.payload);
    EXPECT_FALSE(reply.ok) << c.what;
    EXPECT_EQ(reply.code, static_cast<std::int64_t>(ReplyCode::BadRequest)) << c.what;
  }
  // Shows that no refused creation left a match behind. The accepted creation below then makes the
  // count 1, so the empty list was not merely a listing that shows nothing.
  EXPECT_TRUE(List(host, "").empty());
  // A name of twenty Thai characters (sixty bytes) is within the limit.
  EXPECT_FALSE(Create(host, "kkr", R"({"ghostType":"ghost_030","difficulty":6,"maxPlayer":1,"matchName":"ห้องผีห้องผีห้องผีห้"})")
                   .empty());
  EXPECT_EQ(List(host, "").size(), 1u);
}

// The same payload is sent three times and only the player's record changes between them: no plays
// and no ticket, a locked ticket, then an unlocked one. The last creation succeeding proves that
// the payload was not the cause of the refusals.
TEST_F(PartyGamesTest, ACreationNeedsAFreePlayOrAnUnlockedTicket) {
  Player& host = NewPlayer("host");
  SetFreePlays(host.session.UserId, 3);
  const std::string payload = R"({"ghostType":"ghost_002","difficulty":1,"maxPlayer":5,"matchName":"Seek"})";
  Reply refused = Call(host.session, "party_game_create_hideandseek", payload);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.message, "Ticket_Not_Enough");
  json::object info = PlayerInfo(host.session.UserId);
  ObjectMember(info, "items")["eis00054__"] = json::object{{"amount", 1}, {"isLocked", true}};
  PlayerRecords(server).Write(host.session.UserId, info);
  EXPECT_FALSE(Call(host.session, "party_game_create_hideandseek", payload).ok) << "a locked ticket";
  // Replaces the whole item, which drops isLocked; a ticket without that member counts as
  // unlocked.
  ObjectMember(info, "items")["eis00054__"] = json::object{{"amount", 1}};
  PlayerRecords(server).Write(host.session.UserId, info);
  EXPECT_FALSE(Create(host, "hideandseek", payload).empty());
}

// The three matches are created in the order kkr, hideandseek, kkr, so the filtered list must both
// skip the middle one and keep the other two in order.
TEST_F(PartyGamesTest, TheListGivesAGamesMatchesOldestFirstWithoutTheirPasswords) {
  Player& host = NewPlayer("host");
  Player& other = NewPlayer("other");
  const std::string first = CreateKkr(host);
  const std::string seek = Create(other, "hideandseek", R"({"ghostType":"ghost_002","difficulty":1,"maxPlayer":8,"matchName":"S"})");
  const std::string second = CreateKkr(other, 2);
  // The host joins before editing, and is the one player counted in the population below.
  ASSERT_EQ(Join(host, first), "");
  Send(host, first, 615, R"({"matchId":")" + first +
                            R"(","meta":{"maxPlayer":3,"matchName":"Locked","password":"pw-Secret","difficulty":2,"ghostType":"ghost_002"}})");
  const json::array kkr = List(other, "vuduvadidorun");
  ASSERT_EQ(kkr.size(), 2u);
  // The first match was edited after the second was created and still comes first: the order
  // follows creation, not the last change.
  EXPECT_EQ(kkr[0].at("matchId").as_string(), first);
  EXPECT_EQ(kkr[1].at("matchId").as_string(), second);
  const json::object& meta = kkr[0].at("meta").as_object();
  EXPECT_EQ(meta.at("matchName").as_string(), "Locked");
  EXPECT_TRUE(meta.at("hasPassword").as_bool());
  EXPECT_EQ(meta.at("maxPlayer").as_int64(), 3);
  EXPECT_EQ(meta.at("hostUserId").as_string(), host.session.UserId);
  EXPECT_EQ(kkr[0].at("population").as_int64(), 1);
  EXPECT_FALSE(kkr[0].at("isPlaying").as_bool());
  EXPECT_EQ(List(other, "").size(), 3u);
  EXPECT_EQ(List(other, "hideandseek").at(0).at("matchId").as_string(), seek);
  // No answer and no label carries the password (a text no match id can hold).
  EXPECT_EQ(json::serialize(List(other, "")).find("pw-Secret"), std::string::npos);
  // Labels are checked apart from the procedure's answer, since a match listing returns them
  // directly to a client.
  for (const auto& match : server.ListMatches(other.session, std::nullopt, std::nullopt, 100, true, std::nullopt).Matches) {
    EXPECT_EQ(match.Label.find("pw-Secret"), std::string::npos);
  }
}

// The listing is the shared record the client reads, its meta without the password member.
TEST_F(PartyGamesTest, TheListIsTheSharedRecordWithoutThePasswordMember) {
  // A password is set first, so the missing member below is a result of the listing and not of an
  // open room.
  Player& host = NewPlayer("host");
  const std::string id = CreateKkr(host);
  ASSERT_EQ(Join(host, id), "");
  Send(host, id, 615,
       R"({"meta":{"maxPlayer":3,"matchName":"Locked","password":"pw","difficulty":2,"ghostType":"ghost_002"}})");
  const json::array listed = List(host, "vuduvadidorun");
  ASSERT_EQ(listed.size(), 1u);
  std::vector<std::string> keys;
  for (const auto& member : listed[0].at("meta").as_object()) keys.emplace_back(member.key());
  // Compares names and order together: a member added, dropped or moved in the listing fails here.
  EXPECT_EQ(keys, (std::vector<std::string>{"maxPlayer", "matchName", "hasPassword", "hostUserId", "gameId",
                                            "isPlaying", "playerCount", "difficulty", "ghostType"}));
  // List returns only the inner array, so it is wrapped again under matchInfos to form the
  // response the shared type reads.
  const QueryMinigameMatchResponse read =
      lv::json::Read<QueryMinigameMatchResponse>(json::value(json::object{{"matchInfos", listed}}));
  ASSERT_EQ(read.matchInfos.size(), 1u);
  EXPECT_EQ(read.matchInfos[0].matchId, id);
  EXPECT_EQ(read.matchInfos[0].meta.maxPlayer, 3);
  EXPECT_TRUE(read.matchInfos[0].meta.hasPassword);
  EXPECT_EQ(read.matchInfos[0].meta.password, "");
  EXPECT_EQ(read.matchInfos[0].meta.playerCount, 1);
  EXPECT_EQ(read.matchInfos[0].population, 1);
}

// An edit whose members do not fit the shared record is refused and changes nothing.
TEST_F(PartyGamesTest, AnEditThatDoesNotFitTheRecordIsRefused) {
  Player& host = NewPlayer("host");
  const std::string id = CreateKkr(host);
  ASSERT_EQ(Join(host, id), "");
  // The first four have a wrong type inside meta, the fifth has a sound meta beside a wrong
  // population, and the last three have the wrong shape around or in place of meta.
  const char* edits[] = {
      R"({"meta":{"maxPlayer":"six","matchName":"Bad","difficulty":1,"ghostType":"ghost_030"}})",
      R"({"meta":{"maxPlayer":3,"matchName":7,"difficulty":1,"ghostType":"ghost_030"}})",
      R"({"meta":{"maxPlayer":3,"matchName":"Bad","hasPassword":"yes","difficulty":1,"ghostType":"ghost_030"}})",
      R"({"meta":{"maxPlayer":3,"matchName":"Bad","difficulty":1.5,"ghostType":"ghost_030"}})",
      R"({"meta":{"maxPlayer":3,"matchName":"Bad","difficulty":1,"ghostType":"ghost_030"},"population":"x"})",
      R"({"meta":[]})",
      R"({"matchName":"Bad"})",
      R"([1])",
  };
  std::size_t refused = 0;
  for (const char* edit : edits) {
    Send(host, id, 615, edit);
    // The count grows by exactly one for each edit, so an edit that is silently ignored fails just
    // as one that is accepted or answered twice.
    EXPECT_EQ(host.inbox->Of(3615).size(), ++refused) << edit;
    // The name from CreateKkr must survive, which also catches an edit applied in part before its
    // bad member was found.
    EXPECT_EQ(List(host, "").at(0).at("meta").at("matchName").as_string(), "Room") << edit;
  }
}

// The refusals are reached one at a time with a room of three: wrong password while seats are
// free, then full with the right password, then playing with a seat free again. The order of the
// steps keeps one reason from hiding another.
TEST_F(PartyGamesTest, JoinsAreRefusedWhileFullPlayingOrWithAnotherPassword) {
  Player& host = NewPlayer("host");
  Player& b = NewPlayer("b");
  Player& c = NewPlayer("c");
  Player& d = NewPlayer("d");
  const std::string id = CreateKkr(host, 3);
  ASSERT_EQ(Join(host, id), "");
  Send(host, id, 615, R"({"meta":{"maxPlayer":3,"matchName":"P","password":"pw","difficulty":1,"ghostType":"ghost_030"}})");
  // A password past 20 characters is refused: the room keeps the one it has.
  Send(host, id, 615, R"({"meta":{"maxPlayer":3,"matchName":"P","password":")" + std::string(21, 'p') +
                          R"(","difficulty":1,"ghostType":"ghost_030"}})");
  // The overlong password must not have been stored, not even after being refused; the old one
  // still admits b below.
  EXPECT_EQ(Join(b, id, {{"password", std::string(21, 'p')}}), "The password is incorrect.");
  EXPECT_EQ(Join(b, id), "The password is incorrect.");
  // Passwords are compared with their case: PW does not open a room set to pw.
  EXPECT_EQ(Join(b, id, {{"password", "PW"}}), "The password is incorrect.");
  EXPECT_EQ(Join(b, id, {{"password", "pw"}}), "");
  // An edit that keeps the room private without naming the password keeps it.
  Send(host, id, 615, R"({"meta":{"maxPlayer":3,"matchName":"P","hasPassword":true,"difficulty":2,"ghostType":"ghost_030"}})");
  // Had the edit cleared the password, c would get in without one here.
  EXPECT_EQ(Join(c, id), "The password is incorrect.");
  EXPECT_EQ(Join(c, id, {{"password", "pw"}}), "");
  EXPECT_EQ(Join(d, id, {{"password", "pw"}}), "Room_Is_Full");
  // Frees a seat, so that the refusal of d after the start cannot be for a full room.
  server.SocketLeaveMatch(c.self.SessionId, id);
  // Without this the host's start would be refused, as b would not be ready.
  Send(b, id, 611);
  Send(host, id, 617);
  EXPECT_EQ(Join(d, id, {{"password", "pw"}}), "Game_Has_Started");
  // A match that has started stays in the list, marked as playing.
  EXPECT_TRUE(List(d, "vuduvadidorun").at(0).at("isPlaying").as_bool());
}

// Counts of refusals per inbox carry this test: each 3617 or 3615 must come from one known
// request, so a new request added in between changes the later numbers.
TEST_F(PartyGamesTest, TheReadyMapFollowsTheRequestsAndTheHostStartsOnceAllAreReady) {
  Player& host = NewPlayer("host");
  Player& b = NewPlayer("b");
  const std::string id = CreateKkr(host);
  ASSERT_EQ(Join(host, id), "");
  ASSERT_EQ(Join(b, id), "");
  json::object map = LastReadyMap(host);
  EXPECT_TRUE(map.at(host.session.UserId).as_bool()) << "the host is always ready";
  EXPECT_FALSE(map.at(b.session.UserId).as_bool());

  // The host's not-ready changes nothing; the start waits for b.
  Send(host, id, 612);
  // Reads the latest map b holds, so this passes whether or not the ignored request caused a new
  // map to be sent.
  EXPECT_TRUE(LastReadyMap(b).at(host.session.UserId).as_bool());
  Send(host, id, 617);
  ASSERT_EQ(host.inbox->Of(3617).size(), 1u);
  EXPECT_EQ(ReadReply(host.inbox->Of(3617).back()).message, "Player_Is_Not_Ready_Yet");
  EXPECT_TRUE(b.inbox->Of(3617).empty()) << "a refusal goes to its sender only";

  // Ready, not ready and ready again: the map must follow both directions, and b must end ready
  // for the start further down.
  Send(b, id, 611);
  EXPECT_TRUE(LastReadyMap(host).at(b.session.UserId).as_bool());
  Send(b, id, 612);
  EXPECT_FALSE(LastReadyMap(host).at(b.session.UserId).as_bool());
  Send(b, id, 611);
  // A player who is not the host can neither start nor edit.
  Send(b, id, 617);
  Send(b, id, 615, R"({"meta":{"maxPlayer":2,"matchName":"Mine","difficulty":1,"ghostType":"ghost_030"}})");
  // These are b's first refusals of either kind; the host's refused start above did not reach this
  // inbox.
  EXPECT_EQ(b.inbox->Of(3617).size(), 1u);
  EXPECT_EQ(b.inbox->Of(3615).size(), 1u);
  EXPECT_EQ(List(b, "").at(0).at("meta").at("matchName").as_string(), "Room");
  // Below the players in the match.
  Send(host, id, 615, R"({"meta":{"maxPlayer":1,"matchName":"Tiny","difficulty":1,"ghostType":"ghost_030"}})");
  // Two players are inside, so a limit of 1 is refused, and this is the host's only refused edit.
  EXPECT_EQ(host.inbox->Of(3615).size(), 1u);

  Send(host, id, 617);
  EXPECT_EQ(host.inbox->Of(2617).size(), 1u);
  // The whole list is compared, so b must have received exactly one such message: the refused
  // starts sent none.
  EXPECT_EQ(b.inbox->Of(5671), std::vector<std::string>{"3"});
  // The play is charged when the match starts, and to the host alone; b's count stays 0.
  EXPECT_EQ(RecordCount(host.session.UserId, "rewardCount", "partyGame"), 1)
      << "the host's free play is counted";
  EXPECT_EQ(RecordCount(b.session.UserId, "rewardCount", "partyGame"), 0);
  // Once playing, the lobby's requests are refused.
  Send(b, id, 612);
  // The first 3612 for b: its earlier not-ready in the lobby was accepted.
  EXPECT_EQ(b.inbox->Of(3612).size(), 1u);
}

// The match is created while free plays remain, because creation itself needs a play or a ticket.
// The plays are used up afterwards, which leaves the start to find nothing to pay with.
TEST_F(PartyGamesTest, AStartWithoutPlaysTakesATicketAndWithoutEitherIsRefused) {
  Player& host = NewPlayer("host");
  // A limit of 1 lets the host start alone, so no other player's readiness matters here.
  const std::string id = CreateKkr(host, 1);
  ASSERT_EQ(Join(host, id), "");
  SetFreePlays(host.session.UserId, 3);
  Send(host, id, 617);
  EXPECT_EQ(ReadReply(host.inbox->Of(3617).back()).message, "Ticket_Not_Enough");
  json::object info = PlayerInfo(host.session.UserId);
  ObjectMember(info, "items")["eis00054__"] = json::object{{"amount", 2}};
  PlayerRecords(server).Write(host.session.UserId, info);
  Send(host, id, 617);
  EXPECT_EQ(host.inbox->Of(2617).size(), 1u);
  // Two tickets become one: the accepted start takes a single ticket, and the refused one before
  // it took nothing.
  EXPECT_EQ(Tickets(host.session.UserId), 1);
}

// The host alone is refused, and three players are enough although the room allows five, so a
// start does not need a full room.
TEST_F(PartyGamesTest, RuDiruDivoveStartsWithItsFewestPlayersOnly) {
  Player& host = NewPlayer("host");
  const std::string id = Create(host, "hideandseek", R"({"ghostType":"ghost_002","difficulty":1,"maxPlayer":5})");
  ASSERT_EQ(Join(host, id), "");
  Send(host, id, 617);
  EXPECT_EQ(ReadReply(host.inbox->Of(3617).back()).message, "Player_Is_Not_Enough");
  Player& b = NewPlayer("b");
  Player& c = NewPlayer("c");
  ASSERT_EQ(Join(b, id), "");
  ASSERT_EQ(Join(c, id), "");
  // Both guests must be ready, or the start would be refused for that instead of testing the
  // number of players.
  Send(b, id, 611);
  Send(c, id, 611);
  Send(host, id, 617);
  EXPECT_EQ(host.inbox->Of(2617).size(), 1u);
}

// The two departures use different paths: b leaves the match by request, while the host's
// connection is dropped. A lost connection must end the match just as a leave would.
TEST_F(PartyGamesTest, ALeaverLeavesTheMapAndTheHostsLeaveEndsTheMatch) {
  Player& host = NewPlayer("host");
  Player& b = NewPlayer("b");
  Player& c = NewPlayer("c");
  const std::string id = CreateKkr(host);
  ASSERT_EQ(Join(host, id), "");
  ASSERT_EQ(Join(b, id), "");
  ASSERT_EQ(Join(c, id), "");
  server.SocketLeaveMatch(b.self.SessionId, id);
  json::object map = LastReadyMap(c);
  EXPECT_FALSE(map.contains(b.session.UserId));
  // The host and c remain; b's entry is removed, not merely set to false.
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(List(c, "").at(0).at("population").as_int64(), 2);
  server.SocketDisconnect(host.self.SessionId);
  EXPECT_TRUE(List(c, "").empty());
  // Guards the back() on the next line, which needs at least one presence message.
  ASSERT_FALSE(c.inbox->presences.empty());
  EXPECT_FALSE(c.inbox->presences.back().Leaves.empty()) << "the match ended for those who stayed";
}

// The host creates the match and never joins it. After the first advance at 0, the match is still
// listed at 59'000 ms and gone at 60'000 ms, which pins the limit between the two.
TEST_F(PartyGamesTest, AMatchNobodyCameToEndsAfterAMinuteOfTicks) {
  Player& host = NewPlayer("host");
  CreateKkr(host);
  server.AdvanceMatches(0);
  server.AdvanceMatches(59'000);
  EXPECT_EQ(List(host, "").size(), 1u);
  server.AdvanceMatches(60'000);
  EXPECT_TRUE(List(host, "").empty());
}

}  // namespace
}  // namespace Lumaville::Server::test
