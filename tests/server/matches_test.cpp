// The world's match look-ups: one real segment match per channel of a public map's zone, per owner
// and zone of a room, per club and per couple, found again on the next ask with its players now;
// board-game matches labelled with their meta; and each refusal.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "server/area_data.hpp"
#include "server/reply.hpp"
#include "services/gameserver/socket.hpp"
#include "world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// Drives the world's match look-up procedures and checks both the reply and what the server then
// holds: the list of match ids and the label of a match. The fixture supplies one player, me, with
// an account set up; tests that need somebody inside a match join through Enter, because a look-up
// by itself joins nobody. Most refusals come back as a Reply with a code, but a group that is
// missing or of the wrong kind surfaces as an exception, so those tests call the server directly.
// The last tests need no world: they load the area data from the source tree, or from small files
// written to a temporary directory.
class MatchesTest : public WorldFixture {
 protected:
  // Test bodies start with me signed in and set up; a test that wants a second player does the
  // same two steps itself.
  MatchesTest() {
    me = SignIn("custom-me");
    world->SetUpAccount(me.UserId);
  }
  // A realtime connection that drops what it is sent.
  struct NoSink final : gs::RealtimeSink {
    // The tests read matches from replies and from the server's list, not from pushed events, so
    // nothing checked here is lost by dropping them.
    void Deliver(gs::RealtimeEvent) override {}
  };
  // A presence of the player in the match (its own connection).
  void Enter(const gs::Session& session, const std::string& matchId) {
    // The session id of the presence just made, not the user id, says which connection joins. The
    // helper does not close that connection, so a Population or Size read afterwards counts the
    // player.
    gs::UserPresence self = server.SocketConnect(session, false, "en", std::make_shared<NoSink>());
    server.SocketJoinMatch(self.SessionId, matchId, {});
  }
  // A group of mine of that name: a club as the world makes one when it begins with "Club:", a
  // couple's when with "Couple:", else a plain group of my own.
  gs::Group MakeGroup(const std::string& name) {
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test: "Club:Lotus" passes, while "friends-of-me" falls through to the plain group below.
    if (name.rfind(kClubMark, 0) == 0) return WorldGroup(server, kClubKind, me.UserId, name);
    if (name.rfind(kCoupleMark, 0) == 0) return WorldGroup(server, kCoupleKind, me.UserId, name);
    gs::GroupCreate create;
    create.Name = name;
    return server.CreateGroup(me, create);
  }
  std::string Label(const std::string& matchId) {
    for (const auto& match : server.ListMatches(me, std::nullopt, std::nullopt, 100, true, std::nullopt).Matches) {
      if (match.MatchId == matchId) return match.Label;
    }
    return "";
  }
  // The caller in most tests, and the user for whom MakeGroup makes its groups.
  gs::Session me;
};

TEST_F(MatchesTest, AChannelQueryGivesOneMatchPerZoneAndChannelWithItsPlayersNow) {
  const Reply first = Call(me, "query_system_match", R"({"areas":["zone_town01","zone_town02"]})");
  ASSERT_TRUE(first.ok) << first.message;
  // A reference into first.data, so first must stay alive and unchanged while infos is read.
  const json::array& infos = first.data.at("matchInfos").as_array();
  // The infos follow the order of the asked areas and, within an area, the channel numbers from 1:
  // index 0 is zone_town01 channel 1, index 1 its channel 2, and index 2 the first of zone_town02.
  ASSERT_EQ(infos.size(), 4u) << "two zones of two channels";
  EXPECT_EQ(infos[0].at("Area").as_string(), "zone_town01");
  EXPECT_EQ(infos[0].at("ChannelNumber").as_int64(), 1);
  EXPECT_EQ(infos[1].at("ChannelNumber").as_int64(), 2);
  EXPECT_EQ(infos[2].at("Area").as_string(), "zone_town02");
  EXPECT_FALSE(infos[0].at("IsTerminated").as_bool());
  for (const json::value& info : infos) EXPECT_EQ(info.at("Population").as_int64(), 0);

  // Channel 2 is entered rather than 1, so a look-up that ignored ChannelNumber would return
  // another id with a population of 0 and fail the checks below.
  const std::string channelTwo(infos[1].at("Id").as_string());
  Enter(me, channelTwo);
  const Reply one = Call(me, "query_system_match", R"({"area":"zone_town01","ChannelNumber":2})");
  ASSERT_TRUE(one.ok);
  const json::array& only = one.data.at("matchInfos").as_array();
  ASSERT_EQ(only.size(), 1u);
  EXPECT_EQ(only[0].at("Id").as_string(), channelTwo) << "the same match again";
  EXPECT_EQ(only[0].at("Population").as_int64(), 1);
  EXPECT_EQ(server.MatchIds().size(), 4u) << "no match made twice";
  EXPECT_EQ(json::parse(Label(channelTwo)).at("zoneId").as_string(), "zone_town01");
}

// A look-up whose claim in the directory of the world processes gets no answer yet (a silent
// directory or holder) holds up the look-ups of its own label only: another zone's channel is found
// meanwhile, and the held one ends with its match once the directory answers.
TEST_F(MatchesTest, ALookUpWaitingForTheDirectoryHoldsUpNoLookUpOfAnotherLabel) {
  // The mutex guards the three flags, which the claim callback on a look-up's thread and the
  // test's own thread share. One condition variable serves both directions, so each wait names its
  // flag in a predicate.
  std::mutex mutex;
  std::condition_variable changed;
  bool stall = true;
  bool stalled = false;
  bool answered = false;
  gs::LocalServer::MatchDirectory directory;
  directory.claim = [&](const std::string&, const std::string& holder) {
    std::unique_lock lock(mutex);
    // Only the first claim stalls. It clears stall before it sleeps, and the wait releases the
    // mutex, so the claim of the second look-up can enter, find stall false and return at once.
    if (stall) {
      stall = false;
      stalled = true;
      changed.notify_all();
      changed.wait(lock, [&] { return answered; });
    }
    // The directory names the asker itself as the holder, so each look-up goes on to its own match
    // in this process.
    return holder;
  };
  // The rest of the directory is neutral: no label has a known holder, each renewal succeeds and a
  // release does nothing. The delay in claim is thus the only thing that can tell the two look-ups
  // apart.
  directory.holderOf = [](const std::string&) { return std::optional<std::string>(); };
  directory.renew = [](const std::string&, const std::string&) { return true; };
  directory.release = [](const std::string&, const std::string&) {};
  // The last callback gives no answer but an exception; both look-ups are expected to succeed
  // without a reply from it.
  server.SetMatchHome("alpha", directory, [](const std::string&, const std::string&) -> std::string {
    throw std::runtime_error("no responders");
  });
  const auto answer = [&] {
    std::lock_guard lock(mutex);
    answered = true;
    changed.notify_all();
  };

  // The async policy is essential. A deferred task would run only at get(), so no claim would be
  // made while the test waits for one below.
  std::future<Reply> held = std::async(std::launch::async, [&] {
    return Call(me, "query_system_match", R"({"area":"zone_town01","ChannelNumber":1})");
  });
  {
    // The second look-up may start only once the first is known to sit in claim. Otherwise the
    // claim for zone_town02 could arrive first and become the stalled one, and the test would
    // measure the wrong look-up.
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return stalled; })) << "no claim was made";
  }
  std::future<Reply> other = std::async(std::launch::async, [&] {
    return Call(me, "query_system_match", R"({"area":"zone_town02","ChannelNumber":1})");
  });
  // The result is kept and asserted only after answer(). A failing ASSERT leaves the test at once,
  // and the destructor of held waits for its task, which would sleep in claim for good if nobody
  // had answered.
  const bool otherEnded = other.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  answer();
  ASSERT_TRUE(otherEnded) << "the other zone's look-up waited for the silent claim";
  const Reply found = other.get();
  ASSERT_TRUE(found.ok) << found.message;
  EXPECT_EQ(found.data.at("matchInfos").as_array().at(0).at("Area").as_string(), "zone_town02");
  // This get() can finish only because answer() has run; it shows that the delayed look-up still
  // ends with a proper match of its own zone.
  const Reply late = held.get();
  ASSERT_TRUE(late.ok) << late.message;
  const std::string town(late.data.at("matchInfos").as_array().at(0).at("Id").as_string());
  EXPECT_EQ(json::parse(Label(town)).at("zoneId").as_string(), "zone_town01");
  // One match for each label: the wait made the first look-up neither give up nor make a second
  // match.
  EXPECT_EQ(server.MatchIds().size(), 2u);
}

// Asked at one moment for one label, a process finds or makes one match.
TEST_F(MatchesTest, LookUpsOfOneLabelAtOneMomentGiveOneMatch) {
  // Six threads ask with the same session and the same payload, so their look-ups of one label can
  // overlap.
  std::vector<std::future<Reply>> asks;
  for (int i = 0; i < 6; ++i) {
    asks.push_back(std::async(std::launch::async, [&] {
      return Call(me, "query_system_match", R"({"area":"zone_town01","ChannelNumber":1})");
    }));
  }
  std::set<std::string> ids;
  for (std::future<Reply>& ask : asks) {
    const Reply reply = ask.get();
    ASSERT_TRUE(reply.ok) << reply.message;
    ids.insert(std::string(reply.data.at("matchInfos").as_array().at(0).at("Id").as_string()));
  }
  // Equal ids collapse in the set, so six agreeing answers leave a size of 1. The server's own
  // count is checked as well, because a surplus match that no reply names would not show in the
  // set.
  EXPECT_EQ(ids.size(), 1u);
  EXPECT_EQ(server.MatchIds().size(), 1u);
}

TEST_F(MatchesTest, ARoomIsOneMatchPerOwnerAndZone) {
  const gs::Session other = SignIn("custom-other");
  world->SetUpAccount(other.UserId);
  // The owner stands in the payload, not in the caller. The same text is sent by me as a visitor
  // and later by the owner, and both must get the same room.
  const std::string payload = R"({"userId":")" + other.UserId + R"(","areaId":"zone_myroom01"})";
  const Reply visit = Call(me, "get_or_create_my_room_match", payload);
  ASSERT_TRUE(visit.ok) << visit.message;
  const std::string room(visit.data.at("MatchId").as_string());
  EXPECT_EQ(visit.data.at("Size").as_int64(), 0);
  // The look-up above made the room but joined nobody, hence its Size of 0; after this join the
  // owner's look-up reads 1.
  Enter(other, room);
  const Reply owner = Call(other, "get_or_create_my_room_match", payload);
  EXPECT_EQ(owner.data.at("MatchId").as_string(), room);
  EXPECT_EQ(owner.data.at("Size").as_int64(), 1);
  // Same caller and zone as the first visit, with only the owner changed, so a different id shows
  // that the owner is part of what tells rooms apart.
  const Reply mine = Call(me, "get_or_create_my_room_match", R"({"userId":")" + me.UserId + R"(","areaId":"zone_myroom01"})");
  EXPECT_NE(mine.data.at("MatchId").as_string(), room) << "another owner, another room";
}

TEST_F(MatchesTest, AClubRoomAndAMaritalHouseNeedTheirGroup) {
  const gs::Group club = MakeGroup("Club:Lotus");
  const gs::Group couple = MakeGroup("Couple:Me and Mine");
  const gs::Group plain = MakeGroup("friends-of-me");

  const Reply clubRoom = Call(me, "club_get_or_create_my_club", R"({"groupId":")" + club.Id + R"(","areaId":"zone_myclub01"})");
  ASSERT_TRUE(clubRoom.ok) << clubRoom.message;
  // The club reply spells its members "matchId" and "size", the personal room reply "MatchId" and
  // "Size". The spelling matters, since at() throws for a key that is not there.
  EXPECT_FALSE(clubRoom.data.at("matchId").as_string().empty());
  EXPECT_EQ(clubRoom.data.at("size").as_int64(), 0);
  const Reply house = Call(me, "marry_get_or_create_marry", R"({"groupId":")" + couple.Id + R"(","areaId":"zone_coupleroom01"})");
  ASSERT_TRUE(house.ok) << house.message;
  // The group was made for me alone, whatever its name says, so the house has a single owner.
  EXPECT_EQ(house.data.at("owners").as_array().size(), 1u);
  EXPECT_EQ(house.data.at("owners").as_array()[0].as_string(), me.UserId);

  // A group that is not there, or not of that kind, fails the call as a missing group.
  const std::string wrong[] = {
      R"({"groupId":"no-such-group","areaId":"zone_myclub01"})",
      R"({"groupId":")" + couple.Id + R"(","areaId":"zone_myclub01"})",
  };
  // The failure is thrown out of the call, so it is caught here to look at its text. ADD_FAILURE
  // marks a call that wrongly succeeds and lets the loop go on to the next payload.
  for (const std::string& payload : wrong) {
    try {
      server.CallRpc(me, "club_get_or_create_my_club", payload);
      ADD_FAILURE() << payload;
    } catch (const gs::ApiResponseException& error) {
      EXPECT_NE(std::string(error.what()).find("group not found"), std::string::npos) << error.what();
    }
  }
  // Together with the payloads above and the check below, each wrong pairing is tried: a couple or
  // a plain group for the club room, a club or a plain group for the house.
  for (const gs::Group* group : {&club, &plain}) {
    SCOPED_TRACE(group->Name);
    EXPECT_THROW(server.CallRpc(me, "marry_get_or_create_marry",
                                R"({"groupId":")" + group->Id + R"(","areaId":"zone_coupleroom01"})"),
                 gs::ApiResponseException);
  }
  EXPECT_THROW(server.CallRpc(me, "club_get_or_create_my_club", R"({"groupId":")" + plain.Id + R"(","areaId":"zone_myclub01"})"),
               gs::ApiResponseException);
}

TEST_F(MatchesTest, ABoardGameMatchIsLabelledWithItsMeta) {
  const Reply created = Call(me, "create_boardgame_match", R"({"meta":{"GameType":"SpyfallVoiceMode"}})");
  ASSERT_TRUE(created.ok) << created.message;
  const std::string id(created.data.at("id").as_string());
  // The meta from the request is nested under "metadata" in the label, beside members the world
  // adds itself, such as gameId and isPlaying.
  EXPECT_EQ(json::parse(Label(id)).at("metadata").at("GameType").as_string(), "SpyfallVoiceMode");
  EXPECT_EQ(json::parse(Label(id)).at("gameId").as_string(), "boardgame");
  EXPECT_FALSE(json::parse(Label(id)).at("isPlaying").as_bool());
  // The board-game match still exists at this point, so the two empty lists show that it is not
  // reported as a wedding or as a party game.
  const Reply weddings = Call(me, "query_wedding_match", "{}");
  EXPECT_TRUE(weddings.data.at("matchInfos").as_array().empty());
  const Reply parties = Call(me, "party_game_query_match", R"({"gameId":"All"})");
  EXPECT_TRUE(parties.data.at("matchInfos").as_array().empty());
}

TEST_F(MatchesTest, EachRefusalMakesNoMatch) {
  struct Case {
    const char* what;
    const char* procedure;
    std::string payload;
    ReplyCode code;
  };
  // The first case puts a valid zone before the unknown one: the whole request must be refused
  // before a match is made for zone_town01, or the count after the loop would not be zero.
  const Case cases[] = {
      {"a zone no public map has", "query_system_match", R"({"areas":["zone_town01","zone_nowhere"]})", ReplyCode::NotFound},
      {"no zone at all", "query_system_match", R"({"area":""})", ReplyCode::BadRequest},
      {"a channel number that is not a number", "query_system_match", R"({"area":"zone_town01","ChannelNumber":"2"})",
       ReplyCode::BadRequest},
      {"a room of nobody", "get_or_create_my_room_match", R"({"userId":"nobody","areaId":"zone_myroom01"})",
       ReplyCode::NotFound},
      {"a room in a public zone", "get_or_create_my_room_match",
       R"({"userId":")" + me.UserId + R"(","areaId":"zone_town01"})", ReplyCode::NotFound},
      {"a board game of another type", "create_boardgame_match", R"({"meta":{"GameType":"Chess"}})",
       ReplyCode::BadRequest},
      {"a board game without meta", "create_boardgame_match", R"({})", ReplyCode::BadRequest},
  };
  for (const Case& c : cases) {
    const Reply reply = Call(me, c.procedure, c.payload);
    EXPECT_FALSE(reply.ok) << c.what;
    EXPECT_EQ(reply.code, static_cast<std::int64_t>(c.code)) << c.what;
  }
  // One check covers all the cases, as a match left behind by any of them would still be listed.
  EXPECT_TRUE(server.MatchIds().empty());
}

TEST_F(MatchesTest, AClubRoomOrAMaritalHouseInAZoneOfAnotherKindIsRefused) {
  const gs::Group club = MakeGroup("Club:Lotus");
  const gs::Group couple = MakeGroup("Couple:Me and Mine");
  struct Case {
    const char* what;
    const char* procedure;
    std::string payload;
  };
  // Here the groups are right and only the zone is wrong. That is answered with a NotFound reply,
  // unlike a wrong group, which throws.
  const Case cases[] = {
      {"a club room in a public zone", "club_get_or_create_my_club",
       R"({"groupId":")" + club.Id + R"(","areaId":"zone_town01"})"},
      {"a club room in the marital house's zone", "club_get_or_create_my_club",
       R"({"groupId":")" + club.Id + R"(","areaId":"zone_coupleroom01"})"},
      {"a marital house in a club's zone", "marry_get_or_create_marry",
       R"({"groupId":")" + couple.Id + R"(","areaId":"zone_myclub01"})"},
      {"a marital house in no zone of the world", "marry_get_or_create_marry",
       R"({"groupId":")" + couple.Id + R"(","areaId":"zone_coupleroom99"})"},
  };
  for (const Case& c : cases) {
    const Reply reply = Call(me, c.procedure, c.payload);
    EXPECT_FALSE(reply.ok) << c.what;
    EXPECT_EQ(reply.code, static_cast<std::int64_t>(ReplyCode::NotFound)) << c.what;
  }
  EXPECT_TRUE(server.MatchIds().empty());
}

TEST(AreaDataTest, TheShippedAreasHaveEveryKindOfPlaceWithItsLayout) {
  // Reads the area file of the source tree itself, so an edit of that data which drops one of
  // these zones or changes the town's channels fails here.
  const AreaData areas = AreaData::Load(AreaData::SourceTreeFile());
  EXPECT_TRUE(areas.IsRoomZone("zone_myroom01"));
  ASSERT_NE(areas.MapOfZone("zone_town02"), nullptr);
  EXPECT_EQ(areas.MapOfZone("zone_town02")->channels, 2);
  // A room zone belongs to no public map, and the look-up says so with a null pointer; callers
  // have to test for it before they use the map.
  EXPECT_EQ(areas.MapOfZone("zone_myroom01"), nullptr);
  // The onsen is a zone of the public map; clubs and couples have their own zones.
  ASSERT_NE(areas.MapOfZone("zone_onsen01"), nullptr);
  EXPECT_GE(areas.MapOfZone("zone_onsen01")->zones.size(), 3u);
  EXPECT_TRUE(areas.IsClubZone("zone_myclub01"));
  EXPECT_TRUE(areas.IsMaritalZone("zone_coupleroom01"));
  EXPECT_FALSE(areas.IsClubZone("zone_coupleroom01"));
  for (const char* zone : {"zone_myroom01", "zone_town01", "zone_onsen01", "zone_myclub01", "zone_coupleroom01"}) {
    const ZoneLayoutSummary* layout = areas.LayoutOf(zone);
    ASSERT_NE(layout, nullptr) << zone;
    // These minimums are demanded of the shipped places only. The loader itself accepts less: the
    // AreaDataFiles test below loads a zone with a single spawn point.
    EXPECT_GE(layout->walkableRects, 1) << zone;
    EXPECT_GE(layout->spawnPoints, 2) << zone;
  }
}

// Builds a small copy of the source layout under one root. Load receives only the path of
// areas.json and has to find ZoneLayouts.json from there, so the two relative paths must keep this
// shape.
class AreaDataFiles : public ::testing::Test {
 protected:
  AreaDataFiles() {
    // The test's name in the path keeps tests of this fixture apart; the current test is already
    // known when its fixture is constructed.
    dir = std::filesystem::temp_directory_path() /
          ("lv-areas-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Opening an output stream does not create directories, so both parents must exist before
    // Write is used.
    std::filesystem::create_directories(dir / "server");
    std::filesystem::create_directories(dir / "resources" / "Data" / "Room");
  }
  ~AreaDataFiles() override { std::filesystem::remove_all(dir); }
  void Write(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream is flushed and closed at the end of the statement, so a Load that
    // follows sees the full text. Opening truncates, so each case replaces the layouts of the one
    // before.
    std::ofstream(file) << text;
  }
  std::filesystem::path Areas() const { return dir / "server" / "areas.json"; }
  std::filesystem::path Layouts() const { return dir / "resources" / "Data" / "Room" / "ZoneLayouts.json"; }
  std::filesystem::path dir;
};

TEST_F(AreaDataFiles, AZoneWithoutASoundLayoutIsRefused) {
  Write(Areas(), R"({"roomZones":["zone_a"],"clubZones":["zone_b"]})");
  // A sound layout for zone_a, shared by the cases that hold valid JSON, so that zone_b is the
  // only zone that can be at fault there.
  const std::string a = R"({"zoneId":"zone_a","walkable":[{"x":0,"z":0,"width":2,"depth":2}],"spawnPoints":[{"id":1}]})";
  struct Case {
    const char* what;
    std::string layouts;
    const char* reason;
  };
  // An empty rectangle is enough to count as floor, so each zone_b entry breaks one rule at a
  // time. In the gap case two points carry the ids 1 and 3 where 1 and 2 are needed.
  const Case cases[] = {
      {"a zone without a layout", "[" + a + "]", "zone_b has no layout"},
      {"a zone without a walkable floor", "[" + a + R"(,{"zoneId":"zone_b","spawnPoints":[{"id":1}]}])",
       "zone_b has no layout"},
      {"a zone without a spawn point", "[" + a + R"(,{"zoneId":"zone_b","walkable":[{}]}])", "zone_b has no layout"},
      {"spawn points with a gap", "[" + a + R"(,{"zoneId":"zone_b","walkable":[{}],"spawnPoints":[{"id":1},{"id":3}]}])",
       "not numbered"},
      {"no layouts file that reads", "not json", "ZoneLayouts.json"},
  };
  for (const Case& c : cases) {
    Write(Layouts(), c.layouts);
    try {
      AreaData::Load(Areas());
      ADD_FAILURE() << c.what;
    } catch (const std::runtime_error& error) {
      // The message must name the zone or the file concerned, as a bare failure would not tell
      // which data to mend.
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.what << ": " << error.what();
    }
  }
  // The ids 2 and 1 fill the range 1 to 2 without a gap, so the zone loads: their order in the
  // file does not matter.
  Write(Layouts(), "[" + a + R"(,{"zoneId":"zone_b","walkable":[{}],"spawnPoints":[{"id":2},{"id":1}]}])");
  EXPECT_TRUE(AreaData::Load(Areas()).IsClubZone("zone_b"));
}

}  // namespace
}  // namespace Lumaville::Server::test
