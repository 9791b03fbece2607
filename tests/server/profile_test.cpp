// The world's side of the profile: "is_ban_by" tells whether the target blocked the caller, and the
// profile save takes every one of the 21 fields a player sets.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

class ProfileProcedures : public WorldFixture {
 protected:
  ProfileProcedures() : alice(SignIn("alice-000001")), bo(SignIn("bo-0000000001")), cid(SignIn("cid-000000001")) {}
  bool IsBanned(const gs::Session& caller, const gs::Session& target) {
    const Reply reply = Call(caller, "is_ban_by", R"({"targetId":")" + target.UserId + R"("})");
    EXPECT_TRUE(reply.ok) << reply.message;
    return reply.ok && reply.data.at("isBanned").as_bool();
  }
  // The player holds one of each item and has finished the achievements.
  void Give(const gs::Session& player, const std::vector<std::string>& items, const std::vector<std::string>& finished) {
    json::object info = PlayerInfo(player.UserId);
    for (const std::string& item : items) ObjectMember(ObjectMember(info, "items"), item)["amount"] = 1;
    for (const std::string& id : finished) {
      ObjectMember(ObjectMember(info, "quest"), "achievementFinishes")[id] = "2025-01-01T00:00:00+07:00";
    }
    PlayerRecords(server).Write(player.UserId, info);
  }
  gs::Session alice, bo, cid;
};

TEST_F(ProfileProcedures, IsBanByTellsWhetherTheTargetBlockedTheCaller) {
  EXPECT_FALSE(IsBanned(alice, bo)) << "strangers";
  server.AddFriends(alice, {bo.UserId}, {});
  server.AddFriends(bo, {alice.UserId}, {});
  EXPECT_FALSE(IsBanned(alice, bo)) << "friends";

  server.BlockFriends(bo, {alice.UserId}, {});
  EXPECT_TRUE(IsBanned(alice, bo)) << "bo blocked alice";
  EXPECT_FALSE(IsBanned(bo, alice)) << "blocking someone is not being blocked";
  EXPECT_FALSE(IsBanned(cid, bo)) << "only the blocked player is banned";

  server.DeleteFriends(bo, {alice.UserId}, {});
  EXPECT_FALSE(IsBanned(alice, bo)) << "unblocked";

  const Reply unknown = Call(alice, "is_ban_by", R"({"targetId":"nobody"})");
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.code, static_cast<int>(ReplyCode::NotFound));
  EXPECT_FALSE(Call(alice, "is_ban_by", "{}").ok);
}

TEST_F(ProfileProcedures, TheProfileSaveTakesAllTwentyOneFieldsAndAnswersTheMetadata) {
  // The request the client writes: every field, lists empty and texts empty where nothing is set.
  Give(alice, {"a", "b"}, {"ach_growth_002"});
  const std::string payload =
      R"({"description":"hello","gender":2,"status":"single","genderOrientation":"straight",)"
      R"("like":["a","b"],"achievements":["trp00401"],"friends":[],"birthDate":"0004-02-29T00:00:00+07:00",)"
      R"("bloodType":"A","mbti":"INTJ","pop":"pop_01","backgroud":"bg1","frameLevel":"fl1","frameAvatar":"fa1",)"
      R"("avatarBackgroud":"ab1","avatarProfile":"ap1","headerBarColor":"c1","headerBarFrontColor":"c2",)"
      R"("subScribe":"0001-01-01T00:00:00+00:00","gift":4,"donate":["d1"]})";
  const Reply saved = Call(alice, "update_profile", payload);
  ASSERT_TRUE(saved.ok) << saved.message;
  const json::object sent = json::parse(payload).as_object();
  const json::object& profile = saved.data.at("profile").as_object();
  ASSERT_EQ(sent.size(), 21u);
  for (const auto& [name, value] : sent) EXPECT_EQ(profile.at(name), value) << name;
  EXPECT_EQ(PlayerInfo(alice.UserId).at("profile").as_object().at("mbti"), "INTJ") << "stored";
}

// The save answers the metadata the account keeps, in the very text the account keeps: the
// metadata of the record as stored, escapes and letters outside ASCII as written there.
TEST_F(ProfileProcedures, TheProfileSaveAnswersTheMetadataInTheTextTheAccountKeeps) {
  for (const char* payload :
       {R"({"description":"out fishing","gender":1})", R"({"description":"back \"home\" \u00e9"})"}) {
    SCOPED_TRACE(payload);
    const std::string answer = server.CallRpc(alice, "update_profile", payload).Payload;
    const std::string kept = server.AdminGetAccount(alice.UserId)->User.Metadata;
    EXPECT_EQ(answer, OkReply(json::parse(kept)));
    EXPECT_EQ(answer, R"({"ok":true,"code":0,"message":"","data":)" + kept + "}");
    EXPECT_EQ(kept, json::serialize(PlayerRecords::MetadataOf(PlayerInfo(alice.UserId))));
  }
}

// A frame or background changed to an item of the catalogue is the player's own; the defaults, the
// value stored already and ids the catalogue does not know are taken as they are.
TEST_F(ProfileProcedures, AFrameChangedToAnItemThePlayerDoesNotOwnIsRefused) {
  json::object info = PlayerInfo(alice.UserId);
  ObjectMember(info, "profile")["frameAvatar"] = "efl00002__";  // stored before, not owned
  PlayerRecords(server).Write(alice.UserId, info);
  Give(alice, {"efl00001__"}, {});
  struct Case {
    const char* payload;
    bool ok;
  };
  const Case cases[] = {
      {R"({"frameLevel":"efl00002__"})", false},   // in the catalogue, not owned
      {R"({"backgroud":"efl00002__"})", false},    // the same for every frame and background
      {R"({"frameLevel":"efl00001__"})", true},    // owned
      {R"({"frameLevel":"efl00000__"})", true},    // the default
      {R"({"frameAvatar":"efl00002__"})", true},   // the stored value
      {R"({"frameLevel":"no-such-item"})", true},  // not in the catalogue
      {R"({"description":"no frame"})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    const std::string before = Snapshot({alice.UserId});
    const Reply reply = Call(alice, "update_profile", c.payload);
    EXPECT_EQ(reply.ok, c.ok) << reply.message;
    if (c.ok) continue;
    EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::Forbidden));
    EXPECT_EQ(Snapshot({alice.UserId}), before) << "nothing changed";
  }
}

// A collection choice names what the player has: a held item, an earned trophy, a mutual friend.
// An entry the stored profile already holds goes back with every update and stays allowed.
TEST_F(ProfileProcedures, ACollectionChoiceThePlayerMayNotMakeRefusesTheWholeUpdate) {
  Give(alice, {"con00001__"}, {"ach_growth_002"});
  server.AddFriends(alice, {bo.UserId}, {});
  server.AddFriends(bo, {alice.UserId}, {});
  server.AddFriends(alice, {cid.UserId}, {});  // an invitation only
  struct Case {
    std::string payload;
    bool ok;
  };
  const std::vector<Case> cases = {
      {R"({"like":["","cht99999__"]})", false},
      {R"({"like":["con00001__",""]})", true},
      {R"({"achievements":["trp00402"]})", false},  // a trophy of an achievement not finished
      {R"({"achievements":["","trp00401"]})", true},
      {R"({"friends":[")" + cid.UserId + R"("]})", false},
      {R"({"friends":[")" + alice.UserId + R"("]})", false},
      {R"({"friends":["",")" + bo.UserId + R"("]})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    const std::string state = Snapshot({alice.UserId});
    const Reply reply = Call(alice, "update_profile", c.payload);
    EXPECT_EQ(reply.ok, c.ok) << reply.message;
    if (!c.ok) {
      EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::Forbidden));
      EXPECT_EQ(Snapshot({alice.UserId}), state) << "nothing changed";
    }
  }
  // Stored entries stay allowed once the item has gone; only a new one is checked.
  json::object info = PlayerInfo(alice.UserId);
  info["items"] = json::object();
  PlayerRecords(server).Write(alice.UserId, info);
  EXPECT_TRUE(Call(alice, "update_profile", R"({"like":["con00001__",""],"description":"x"})").ok);
  EXPECT_FALSE(Call(alice, "update_profile", R"({"like":["con00001__","con00001__","csh00001__"]})").ok);
}

// A list the profile keeps holds ten entries at most: the rows show four, and a list of 10,000 would
// go into every player's copy of the metadata.
TEST_F(ProfileProcedures, AProfileListPastTenEntriesIsRefusedUnlessItIsTheStoredOne) {
  auto list = [](std::size_t entries) {
    json::array ids;
    for (std::size_t i = 0; i < entries; ++i) ids.emplace_back("");
    return ids;
  };
  for (const char* field : {"like", "achievements", "friends", "donate"}) {
    SCOPED_TRACE(field);
    ASSERT_TRUE(Call(alice, "update_profile", json::serialize(json::object{{field, list(10)}})).ok);
    const std::string state = Snapshot({alice.UserId});
    for (const std::size_t entries : {std::size_t{11}, std::size_t{10'000}}) {
      const Reply refused = Call(alice, "update_profile", json::serialize(json::object{{field, list(entries)}}));
      EXPECT_FALSE(refused.ok) << entries;
      EXPECT_EQ(refused.code, static_cast<int>(ReplyCode::BadRequest)) << entries;
      EXPECT_EQ(Snapshot({alice.UserId}), state) << entries;
    }
  }
  // A longer list the profile holds from before goes back with each update and stays allowed.
  json::object info = PlayerInfo(alice.UserId);
  ObjectMember(info, "profile")["donate"] = list(12);
  PlayerRecords(server).Write(alice.UserId, info);
  EXPECT_TRUE(Call(alice, "update_profile", json::serialize(json::object{{"donate", list(12)}, {"mbti", "INTJ"}})).ok);
}

TEST_F(ProfileProcedures, TheActiveCareerChangesOnlyToAKnownCareerTheCallersLevelMeets) {
  struct Case {
    const char* payload;
    bool ok;
    const char* career;  // stored afterwards
  };
  const Case cases[] = {
      {R"({"careerId":"car_0001"})", true, "car_0001"},    // no condition
      {R"({"careerId":"car_0003"})", false, "car_0001"},   // "level>=10" at level 1
      {R"({"careerId":"car_9999"})", false, "car_0001"},   // unknown
      {R"({})", false, "car_0001"},                        // no career named
  };
  for (const Case& c : cases) {
    const Reply reply = Call(alice, "activate_career", c.payload);
    EXPECT_EQ(reply.ok, c.ok) << c.payload << " " << reply.message;
    EXPECT_EQ(PlayerInfo(alice.UserId).at("career"), c.career) << c.payload;
  }
  json::object info = PlayerInfo(alice.UserId);
  info["baseLevel"] = json::object{{"level", 10}, {"exp", 0}};
  PlayerRecords(server).Write(alice.UserId, info);
  EXPECT_TRUE(Call(alice, "activate_career", R"({"careerId":"car_0003"})").ok) << "level 10 meets it";
  EXPECT_EQ(Metadata(alice.UserId).at("career"), "car_0003") << "the public metadata follows";
}

TEST_F(ProfileProcedures, APlayerWhoBlockedTheCallerIsNotFollowedAndDropsItsFollowers) {
  const std::string followAlice = R"({"uid":")" + alice.UserId + R"("})";
  ASSERT_TRUE(Call(bo, "follow", followAlice).ok);
  const auto followers = [this] {
    const Reply reply = Call(cid, "list_followers", R"({"offset":0,"limit":100,"destinationId":")" + alice.UserId + R"("})");
    EXPECT_TRUE(reply.ok) << reply.message;
    return reply.data.at("followers").as_array().size();
  };
  EXPECT_EQ(followers(), 1u);
  server.BlockFriends(alice, {bo.UserId}, {});
  EXPECT_EQ(followers(), 0u) << "bo's follow of alice is dropped";
  ASSERT_TRUE(Call(bo, "unfollow", followAlice).ok);
  const Reply refused = Call(bo, "follow", followAlice);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.code, static_cast<int>(ReplyCode::Forbidden));
  EXPECT_TRUE(Call(cid, "follow", followAlice).ok) << "others still follow";
  server.DeleteFriends(alice, {bo.UserId}, {});
  EXPECT_TRUE(Call(bo, "follow", followAlice).ok) << "unblocked";
}

}  // namespace
}  // namespace Lumaville::Server::test
