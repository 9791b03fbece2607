// The community of the world: following and unfollowing with the follower counts, the cap on
// mutual friends, another player's friend count, and the sample players around the married pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// Checks what players see of each other: follows, friend counts, staff flags, the personality
// search and the friends suggested at a game start. Tests act through procedure calls and through
// the server's friend functions, then compare the stored record, the metadata others read and the
// lists the procedures return. The constructor signs in alice and bob and sets up their accounts,
// and each test builds on that pair. A derived fixture adds players with a look and scores for the
// search and suggestion tests. Several tests depend on the order of their calls, because an
// invitation has to exist before the other side can accept it.
class CommunityWorld : public WorldFixture {
 protected:
  CommunityWorld() {
    alice = SignIn("custom-alice");
    bob = SignIn("custom-bob");
    world->SetUpAccount(alice.UserId);
    world->SetUpAccount(bob.UserId);
  }

  // Reads the count from the player's own record. A missing followerCount is taken as 0, but the
  // profile itself must exist, because at throws without it.
  std::int64_t FollowerCount(const std::string& userId) {
    const json::object info = PlayerInfo(userId);
    const json::value* count = info.at("profile").as_object().if_contains("followerCount");
    return count ? count->to_number<std::int64_t>() : 0;
  }
  // Asks with the player's own session about that same player, and keeps the ids in the order of
  // the answer.
  std::vector<std::string> Followings(const gs::Session& of) {
    const Reply reply = Call(of, "list_followings", R"({"sourceId":")" + of.UserId + R"("})");
    std::vector<std::string> ids;
    for (const json::value& id : reply.data.at("followings").as_array()) ids.emplace_back(id.as_string());
    return ids;
  }
  // The id is pasted in as it is, so it must hold no quote or backslash. Follow and unfollow take
  // it as uid, while the friend count takes it as targetId, hence the second helper.
  std::string Uid(const std::string& id) { return R"({"uid":")" + id + R"("})"; }
  std::string Target(const std::string& id) { return R"({"targetId":")" + id + R"("})"; }

  gs::Session alice, bob;
};

// One follow is looked at from four sides: alice's list, the count in bob's record, the count in
// his metadata and bob's list of followers. All four have to agree after two identical calls.
TEST_F(CommunityWorld, AFollowIsKeptOnceAndCountedOnTheFollowedPlayer) {
  ASSERT_TRUE(Call(alice, "follow", Uid(bob.UserId)).ok);
  ASSERT_TRUE(Call(alice, "follow", Uid(bob.UserId)).ok) << "a second follow is no error";
  EXPECT_EQ(Followings(alice), std::vector<std::string>{bob.UserId});
  EXPECT_EQ(FollowerCount(bob.UserId), 1) << "counted once";
  EXPECT_EQ(Metadata(bob.UserId).at("profile").at("followerCount").as_int64(), 1) << "other players read it";
  const Reply followers = Call(bob, "list_followers", R"({"destinationId":")" + bob.UserId + R"("})");
  EXPECT_EQ(followers.data.at("followers"), (json::array{json::string(alice.UserId)}));

  // One unfollow ends it; a second changes nothing and never takes the count below 0.
  ASSERT_TRUE(Call(alice, "unfollow", Uid(bob.UserId)).ok);
  EXPECT_TRUE(Followings(alice).empty());
  EXPECT_EQ(FollowerCount(bob.UserId), 0);
  ASSERT_TRUE(Call(alice, "unfollow", Uid(bob.UserId)).ok);
  EXPECT_EQ(FollowerCount(bob.UserId), 0);

  // A count that the world never raised (an edge written beside it) does not go negative either.
  SetFollowings(*world, alice.UserId, {bob.UserId});
  // The edge exists while the count is already 0, so removing the edge must not take one off.
  ASSERT_TRUE(Call(alice, "unfollow", Uid(bob.UserId)).ok);
  EXPECT_EQ(FollowerCount(bob.UserId), 0);
}

TEST_F(CommunityWorld, FollowsOfOneselfOrOfNobodyAreRefusedWithNothingChanged) {
  struct Case {
    const char* what;
    const char* name;
    std::string payload;
    ReplyCode code;
  };
  const std::vector<Case> cases{
      {"following oneself", "follow", Uid(alice.UserId), ReplyCode::Forbidden},
      {"unfollowing oneself", "unfollow", Uid(alice.UserId), ReplyCode::Forbidden},
      {"following nobody", "follow", Uid("no-such-player"), ReplyCode::NotFound},
      {"unfollowing nobody", "unfollow", Uid("no-such-player"), ReplyCode::NotFound},
      {"no uid", "follow", "{}", ReplyCode::BadRequest},
      {"a uid that is no text", "unfollow", R"({"uid":7})", ReplyCode::BadRequest},
  };
  // A real follow is made first, so that there is an edge and a count which a refused call could
  // disturb.
  ASSERT_TRUE(Call(alice, "follow", Uid(bob.UserId)).ok);
  // Taken after the setup and before the refusals; the comparison at the end covers all six cases
  // together.
  const std::string before = Snapshot({alice.UserId, bob.UserId});
  for (const Case& c : cases) {
    const Reply reply = Call(alice, c.name, c.payload);
    EXPECT_FALSE(reply.ok) << c.what;
    // The code is compared too, since each kind of refusal has its own: oneself, an unknown player
    // and a malformed payload.
    EXPECT_EQ(reply.code, static_cast<std::int64_t>(c.code)) << c.what;
  }
  EXPECT_EQ(Snapshot({alice.UserId, bob.UserId}), before);
  EXPECT_EQ(Followings(alice), std::vector<std::string>{bob.UserId});
}

TEST_F(CommunityWorld, AnAcceptancePastOneHundredFriendsOnEitherSideIsRefused) {
  // Alice has 99 friends; bob asks her, so her acceptance makes 100.
  for (int i = 0; i < 99; ++i) {
    // The number in the custom id makes each sign-in a different account; a repeated id would not
    // add a friend.
    const gs::Session other = SignIn("custom-friend" + std::to_string(i));
    // A friendship takes two calls: the first is an invitation, and the same call from the other
    // side accepts it.
    server.AddFriends(alice, {other.UserId}, {});
    server.AddFriends(other, {alice.UserId}, {});
  }
  server.AddFriends(bob, {alice.UserId}, {});
  // Alice accepts as the one with 99 friends and reaches exactly 100, so the limit itself is still
  // allowed.
  server.AddFriends(alice, {bob.UserId}, {});
  EXPECT_EQ(Call(bob, "target_friend_count", Target(alice.UserId)).data.at("count").as_int64(), 100);

  // A hundred-and-first: carol's invitation stays an invitation.
  const gs::Session carol = SignIn("custom-carol");
  // The invitation to alice goes through although she is full; the cap applies when it is
  // accepted, on the next line.
  server.AddFriends(carol, {alice.UserId}, {});
  EXPECT_THROW(server.AddFriends(alice, {carol.UserId}, {}), gs::ApiResponseException);
  // After the refusal the invitation must still be listed as received. It is the only one, because
  // the 99 others and bob have become friends.
  const gs::FriendList aliceRequests = server.ListFriends(alice, gs::FriendState::InviteReceived, 100, "");
  ASSERT_EQ(aliceRequests.Friends.size(), 1u);
  EXPECT_EQ(aliceRequests.Friends[0].User.Id, carol.UserId);
  // The other side full: carol may not accept an invitation of alice either.
  const gs::Session dave = SignIn("custom-dave");
  // Alice can still invite with 100 friends. Dave has none, so the refusal of his acceptance comes
  // from her side of the pair.
  server.AddFriends(alice, {dave.UserId}, {});
  EXPECT_THROW(server.AddFriends(dave, {alice.UserId}, {}), gs::ApiResponseException);
  EXPECT_EQ(Call(bob, "target_friend_count", Target(dave.UserId)).data.at("count").as_int64(), 0);

  // Invitations, sent or received, are not friends.
  EXPECT_EQ(Call(bob, "target_friend_count", Target(carol.UserId)).data.at("count").as_int64(), 0);
}

TEST_F(CommunityWorld, ANewWorldHasOneGameMasterAndOneHelperWhoseFlagsOthersRead) {
  // Seeded twice on purpose: a second run must not make a second pair of staff or raise any count.
  SeedSampleWorld(*world);
  SeedSampleWorld(*world);
  std::vector<std::string> masters, helpers;
  for (const std::string& id : server.AdminListUserIds()) {
    // Accounts with empty metadata have no flags to read and are passed over.
    if (server.AdminGetAccount(id)->User.Metadata.empty()) continue;
    const json::object metadata = Metadata(id);
    const json::value* gm = metadata.if_contains("isGameMaster");
    const json::value* cs = metadata.if_contains("isCustomerService");
    // A flag counts only as a boolean true; an absent member, another kind or false does not make
    // the account staff.
    if (gm && gm->is_bool() && gm->as_bool()) masters.push_back(id);
    if (cs && cs->is_bool() && cs->as_bool()) helpers.push_back(id);
  }
  // An ASSERT, because the first element is read below and an empty list must stop the test here.
  ASSERT_EQ(masters.size(), 1u) << "seeded once, however often the seeding runs";
  ASSERT_EQ(helpers.size(), 1u);
  EXPECT_NE(masters[0], helpers[0]);
  EXPECT_EQ(server.AdminGetAccount(masters[0])->User.DisplayName, "Anan");
  EXPECT_EQ(server.AdminGetAccount(helpers[0])->User.DisplayName, "Ploy");
  // Nobody signs in as them: the players' own sign-ins make new accounts.
  for (const char* guess : {"staff", "staff-", "staff-anan", "Anan"}) {
    EXPECT_FALSE(server.AdminFindUserByCustomId(guess)) << guess;
  }
  // The sample players carry no staff flag.
  for (const char* customId : {"sample-player-somchai", "sample-player-malee", "sample-player-prasert"}) {
    const json::object metadata = Metadata(*server.AdminFindUserByCustomId(customId));
    // The key itself must be absent, which is stricter than a flag that is false.
    EXPECT_FALSE(metadata.contains("isGameMaster")) << customId;
    EXPECT_FALSE(metadata.contains("isCustomerService")) << customId;
  }
}

TEST_F(CommunityWorld, TheSamplePlayersHaveProfilesPersonalitiesAndFollowsThatAddUp) {
  SeedSampleWorld(*world);
  SeedSampleWorld(*world);
  // Filled in the order of the custom ids, and read by position below: 2 is kittipong, 3 siriporn,
  // 4 wanida and 5 prasert.
  std::vector<std::string> ids;
  for (const char* customId : {"sample-player-somchai", "sample-player-malee", "sample-player-kittipong",
                               "sample-player-siriporn", "sample-player-wanida", "sample-player-prasert"}) {
    const auto id = server.AdminFindUserByCustomId(customId);
    ASSERT_TRUE(id) << customId;
    ids.push_back(*id);
  }

  // Each follower count is the number of sample players who follow that one.
  const gs::Session reader = SignIn("custom-reader");
  for (const std::string& id : ids) {
    const Reply followers = Call(reader, "list_followers", R"({"destinationId":")" + id + R"("})");
    ASSERT_TRUE(followers.ok) << followers.message;
    // The count in the metadata and the number of followers listed come from different places, and
    // the seeding has to keep them equal.
    EXPECT_EQ(Metadata(id).at("profile").at("followerCount").as_int64(), followers.data.at("count").as_int64()) << id;
  }
  // The neighbours read as players with their own profile, level and personality.
  const json::object siriporn = Metadata(ids[3]);
  EXPECT_EQ(siriporn.at("profile").at("gender").as_int64(), 2);
  EXPECT_EQ(siriporn.at("baseLevel").at("level").as_int64(), 37);
  EXPECT_EQ(siriporn.at("personality").at("artistic").as_int64(), 45);
  // At least one count is above 0, so the comparison in the loop cannot pass on zeros alone.
  EXPECT_GT(Metadata(ids[5]).at("profile").at("followerCount").as_int64(), 0);
  // Kittipong and Siriporn are friends; Wanida's invitation waits for Kittipong.
  EXPECT_EQ(Call(reader, "target_friend_count", Target(ids[2])).data.at("count").as_int64(), 1);
  EXPECT_EQ(Call(reader, "target_friend_count", Target(ids[4])).data.at("count").as_int64(), 0);
}


// Players with a look and personality scores for the personality search.
class PersonalitySearchWorld : public CommunityWorld {
 protected:
  // Replaces the avatar and the scores as a whole and writes the record straight to the store,
  // without a procedure. Without costumes the avatar is still there but its costumes object is
  // empty, which is what the tests mean by a player who is not dressed.
  void Dress(const std::string& userId, bool costumes, std::int64_t realistic, std::int64_t social) {
    json::object info = PlayerInfo(userId);
    info["avatar"] = json::object{
        {"costumes", costumes ? json::object{{"upper", "item-upper-1"}} : json::object()}};
    info["equipmentPersonality"] = json::object{{"realistic", realistic}, {"social", social}};
    PlayerRecords(server).Write(userId, info);
  }
  // Gives later players the same start as alice and bob get in the constructor.
  gs::Session Player(const std::string& customId) {
    gs::Session session = SignIn(customId);
    world->SetUpAccount(session.UserId);
    return session;
  }
  // The search answers with a bare list; its order is kept because the tests check the ranking.
  std::vector<std::string> HitIds(const Reply& reply) {
    std::vector<std::string> ids;
    for (const json::value& hit : reply.data.as_array()) ids.emplace_back(hit.at("userId").as_string());
    return ids;
  }
};

// The difference is the sum of the distances of the scores. For alice at 10 and 10, carol at 12
// and 9 gives 2 + 1 = 3 and bob at 30 and 10 gives 20 + 0 = 20.
TEST_F(PersonalitySearchWorld, ClosestDressedPlayersComeFirstWithoutTheCallerOrBlocks) {
  Dress(alice.UserId, true, 10, 10);
  Dress(bob.UserId, true, 30, 10);  // diff 20
  const gs::Session carol = Player("custom-carol");
  Dress(carol.UserId, true, 12, 9);  // diff 3
  const gs::Session dave = Player("custom-dave");
  Dress(dave.UserId, false, 10, 10);  // no costumes: never listed
  const gs::Session erin = Player("custom-erin");
  Dress(erin.UserId, true, 10, 10);  // diff 0, but blocks alice
  const gs::Session frank = Player("custom-frank");
  Dress(frank.UserId, true, 10, 11);  // diff 1, blocked by alice
  // One block in each direction: both players would rank ahead of carol, and both must be missing
  // from alice's list.
  server.BlockFriends(erin, {alice.UserId}, {});
  server.BlockFriends(alice, {frank.UserId}, {});

  const Reply reply = Call(alice, "query_psn", "{}");
  ASSERT_TRUE(reply.ok);
  EXPECT_EQ(HitIds(reply), (std::vector<std::string>{carol.UserId, bob.UserId}));
  const json::object& first = reply.data.as_array().front().as_object();
  EXPECT_EQ(first.at("diff").as_int64(), 3);
  EXPECT_EQ(first.at("user").at("displayName").as_string(), server.AdminGetAccount(carol.UserId)->User.DisplayName);
  EXPECT_TRUE(first.at("user").at("metadata").as_object().contains("avatar")) << "the public metadata";

  // Bob is blocked by nobody: carol (diff 19) first, then alice, erin (20) and frank (21).
  const std::vector<std::string> bobs = HitIds(Call(bob, "query_psn", "{}"));
  // Dave is undressed and bob is the caller, which leaves four. The blocks between alice and the
  // others do not matter to bob.
  ASSERT_EQ(bobs.size(), 4u);
  // Only the two ends are checked, because alice and erin tie at 20 and this test sets no order
  // between them.
  EXPECT_EQ(bobs.front(), carol.UserId);
  EXPECT_EQ(bobs.back(), frank.UserId);
}

TEST_F(PersonalitySearchWorld, AWorldWithoutOtherDressedPlayersAnswersAnEmptyList) {
  // Alice is dressed but is the caller, and bob was never given a look, so nobody is left. The
  // answer is a success with an empty list, not an error.
  Dress(alice.UserId, true, 1, 1);
  const Reply reply = Call(alice, "query_psn", "{}");
  ASSERT_TRUE(reply.ok);
  EXPECT_TRUE(reply.data.as_array().empty());
}


TEST_F(PersonalitySearchWorld, AGameStartSuggestsDressedPlayersWithoutAnyRelationClosestFirst) {
  Dress(alice.UserId, true, 10, 10);
  Dress(bob.UserId, true, 10, 10);  // a friend
  server.AddFriends(alice, {bob.UserId}, {});
  // Bob's half completes the friendship. His difference is 0, so he would come first if friends
  // were suggested.
  server.AddFriends(bob, {alice.UserId}, {});
  const gs::Session carol = Player("custom-carol");
  Dress(carol.UserId, true, 10, 12);  // asked alice: an invitation counts as a relation
  // Left unanswered. Carol's difference is 2, so without this invitation she would stand between
  // erin with 1 and dave with 10.
  server.AddFriends(carol, {alice.UserId}, {});
  const gs::Session dave = Player("custom-dave");
  Dress(dave.UserId, true, 20, 10);
  const gs::Session erin = Player("custom-erin");
  Dress(erin.UserId, true, 11, 10);
  const gs::Session frank = Player("custom-frank");
  Dress(frank.UserId, false, 10, 10);  // never dressed

  const Reply reply = Call(alice, "trigger_game_start", "{}");
  ASSERT_TRUE(reply.ok);
  const json::value& suggested = reply.data.at("playerInfo").at("activities").at("suggestFriends");
  EXPECT_EQ(suggested, (json::array{json::string(erin.UserId), json::string(dave.UserId)}));
  // The list in the answer must also be the one stored in the record.
  EXPECT_EQ(PlayerInfo(alice.UserId).at("activities").at("suggestFriends"), suggested) << "kept with the record";

  // At most five, and a new friend leaves the list at the next start.
  for (int i = 0; i < 6; ++i) Dress(Player("custom-extra" + std::to_string(i)).UserId, true, 50, 50);
  // An invitation from alice alone, which is already enough of a relation to take erin off the
  // list.
  server.AddFriends(alice, {erin.UserId}, {});
  // Copied into an array of its own, because the reply it comes from is gone at the end of the
  // statement.
  const json::array next =
      Call(alice, "trigger_game_start", "{}").data.at("playerInfo").at("activities").at("suggestFriends").as_array();
  // Dave and the six extra players make seven candidates, cut to five. Each extra differs by 40 +
  // 40 = 80, so dave with 10 stays in front.
  ASSERT_EQ(next.size(), 5u);
  EXPECT_EQ(next.front(), json::string(dave.UserId));
}

}  // namespace
}  // namespace Lumaville::Server::test
