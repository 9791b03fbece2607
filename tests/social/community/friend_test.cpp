// The friend relationships against the embedded world: the whole list of every state read over
// pages, the per-state dictionaries and the queries, the local changes through change records,
// one user's state read again, and the red-dot tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "community_fixture.hpp"
#include "data/records/community_records.hpp"
#include "support/log_capture.hpp"

namespace lv::test {
namespace {

using Lumaville::CommunityUI::CommunityActionData;
using Lumaville::NotiCategory;

// Fills only the friend part of a record. With isUpdate false the two states are still set, but
// UpdateState must leave the lists alone, so a test can tell the flag's effect from that of the
// states.
CommunityActionData Change(const std::string& userId, Lumaville::CommunitySubtype from, Lumaville::CommunitySubtype to,
                           bool isUpdate = true) {
  CommunityActionData action;
  action.UserId = userId;
  action.CurrentFriendState = from;
  action.ReplaceFriendState = to;
  action.IsUpdateFriendState = isUpdate;
  return action;
}

class FriendTest : public CommunityFixture {
 protected:
  // bob a friend, carol asked the player, the player asked dave, eve blocked.
  void MakeRelations() {
    // The world decides each state by who calls: the first argument of AddFriends is the inviter.
    // carol inviting the player therefore loads as request, and the player inviting dave loads as
    // pending. The load comes last because Friends() answers from what it has read, not from the
    // world.
    bob = NewPlayer("bob");
    carol = NewPlayer("carol");
    dave = NewPlayer("dave");
    eve = NewPlayer("eve");
    BeFriends(session, bob);
    server.AddFriends(carol, {session.UserId}, {});
    server.AddFriends(session, {dave.UserId}, {});
    server.BlockFriends(session, {eve.UserId}, {});
    Await(Community().UpdateFriendsData());
  }
  // Gives -1 for a subtype without a dictionary and 0 for an empty one, so the two must not be
  // treated alike in a sum or a comparison.
  std::int32_t Count(Sub subtype) { return Friends().GetFriendCountBySubtype(subtype); }

  // Filled by MakeRelations. A test that skips it must create its own sessions, as the metadata
  // test does with a local bob that hides this one.
  Session bob, carol, dave, eve;
};

TEST_F(FriendTest, AFreshListKnowsNobody) {
  EXPECT_EQ(Count(Sub::friend_), 0);
  EXPECT_EQ(Count(Sub::following), -1) << "no dictionary for following";
  EXPECT_EQ(Friends().GetFriendSubtypeByUserId("anyone"), Sub::normal);
  EXPECT_FALSE(Friends().HasFriendRequest());
  // A subtype without a dictionary answers with null here but with an empty list from
  // GetUserIdsBySubtype, so a caller of this getter has to check before using the result.
  EXPECT_EQ(Friends().GetFriendDataDictBySubtype(Sub::follower), nullptr);
  EXPECT_TRUE(Friends().GetUserIdsBySubtype(Sub::search).empty());
  // The dictionaries for friend_, pending, request and block exist before the first load, which is
  // why their counts start at 0.
  EXPECT_EQ(Friends().FriendsDataBySubtype.size(), 4u);
  EXPECT_TRUE(Community().CanAddMoreFriend());
}

TEST_F(FriendTest, EveryStateIsLoadedIntoItsDictionaryWithSharedEntries) {
  MakeRelations();
  EXPECT_EQ(Friends().GetUserIdsBySubtype(Sub::friend_), std::vector<std::string>{bob.UserId});
  EXPECT_EQ(Friends().GetUserIdsBySubtype(Sub::pending), std::vector<std::string>{dave.UserId});
  EXPECT_EQ(Friends().GetUserIdsBySubtype(Sub::request), std::vector<std::string>{carol.UserId});
  EXPECT_EQ(Friends().GetUserIdsBySubtype(Sub::block), std::vector<std::string>{eve.UserId});
  EXPECT_EQ(Friends().FriendsDataDict.size(), 4u);
  EXPECT_TRUE(Friends().IsFriend(bob.UserId));
  EXPECT_FALSE(Friends().IsFriend(carol.UserId));
  EXPECT_EQ(Friends().GetFriendSubtypeByUserId(eve.UserId), Sub::block);
  EXPECT_TRUE(Friends().HasFriendRequest()) << "carol's invitation";
  // The entry carries the account: names and metadata as other players read them.
  const auto entry = Friends().GetFriendDataByUserId(bob.UserId);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->User.Display_name, "bob");
  EXPECT_EQ(entry->Metadata.BaseLevel.Level, 1);
  EXPECT_EQ(entry->Wallet, nullptr);
  // Compares addresses, not contents: a state changed through one dictionary has to show through
  // the other, which the test of local changes relies on.
  EXPECT_EQ(entry.get(), Friends().GetFriendDataDictBySubtype(Sub::friend_)->Find(bob.UserId)->get())
      << "one object in both dictionaries";
  EXPECT_EQ(Community().Friend().GetFriendsBySubtype(Sub::friend_),
            (std::vector<Lumaville::CommunityMember>{{bob.UserId, "bob"}}));

  // The next load replaces everything.
  server.DeleteFriends(session, {bob.UserId}, {});
  // The deletion above went straight to the world, so the local list still holds bob until this
  // load.
  Await(Community().UpdateFriendsData());
  EXPECT_EQ(Count(Sub::friend_), 0);
  EXPECT_EQ(Friends().GetFriendDataByUserId(bob.UserId), nullptr);
}

TEST_F(FriendTest, AListLongerThanAPageIsReadWhole) {
  // The world caps mutual friends at 100: the list grows past a page with invitations.
  for (int i = 0; i < 100; ++i) BeFriends(session, NewPlayer("friend" + std::to_string(i), false));
  // Makes 100 friends and 30 requests, 130 entries in all. The first page takes 100 and the second
  // the remaining 30, hence the two ListFriends calls counted below.
  for (int i = 0; i < 30; ++i) server.AddFriends(NewPlayer("fan" + std::to_string(i), false), {session.UserId}, {});
  Await(Community().UpdateFriendsData());
  EXPECT_EQ(Count(Sub::friend_), 100);
  EXPECT_EQ(Count(Sub::request), 30);
  EXPECT_EQ(server.RequestCount(services::gameserver::operation::ListFriends), 2) << "pages of 100";
  // The 100 friends reach the limit and no more can be added, while a fresh list with none answers
  // true.
  EXPECT_FALSE(Community().CanAddMoreFriend());
}

TEST_F(FriendTest, AFailedReadLeavesTheListEmpty) {
  // The four relations are loaded first so that an empty list at the end shows the failed load
  // dropped old entries; starting from nothing would prove nothing.
  MakeRelations();
  services::gameserver::Fault always;
  // The fault stays in force until ClearFaults, so no attempt of this load can get through.
  always.times = -1;
  server.InjectFault(services::gameserver::operation::ListFriends, always);
  AwaitDecliningRetries(Community().UpdateFriendsData());
  server.ClearFaults();
  EXPECT_TRUE(Friends().FriendsDataDict.empty()) << "the load clears first";
  EXPECT_EQ(Count(Sub::request), 0);
}

TEST_F(FriendTest, AFriendWhoseMetadataDoesNotReadIsListedWithoutIt) {
  const Session bob = NewPlayer("bob");
  BeFriends(session, bob);
  // The level is a text where a number is expected. One such field empties the friend's whole
  // metadata, not just the level, while the entry and its friend state stay. The capture is set up
  // before the load so that it sees the message.
  server.AdminSetMetadata(bob.UserId, R"({"baseLevel":{"level":"high"}})");
  LogCapture log;
  Await(Community().UpdateFriendsData());
  const auto entry = Friends().GetFriendDataByUserId(bob.UserId);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->Metadata.IsEmpty());
  EXPECT_TRUE(Friends().IsFriend(bob.UserId));
  EXPECT_TRUE(log.Contains("does not read"));
}

TEST_F(FriendTest, AFriendRequestNoticeCountsUntilTheNextLoad) {
  // The flag and the request dictionary are separate sources for HasFriendRequest. The load resets
  // the flag, and as nobody has invited the player the answer turns false.
  Friends().HasNotiFriendRequest = true;
  EXPECT_TRUE(Friends().HasFriendRequest()) << "with no request listed";
  Await(Community().UpdateFriendsData());
  EXPECT_FALSE(Friends().HasFriendRequest());
}

TEST_F(FriendTest, LocalChangesMoveUsersBetweenStatesWhileTheLoadedSubtypeStays) {
  MakeRelations();
  const Lumaville::User stranger("stranger-id", "stranger", Lumaville::Metadata());
  struct Case {
    const char* what;
    CommunityActionData action;
    std::int32_t friends, pending, request, block;
  };
  // The rows run in order on one list, so each expects the sum of all changes so far: friends go
  // 1, 2 when carol is accepted, then 1 when bob is removed. A move to normal just takes the entry
  // out. A move from normal adds nothing, while a user absent from an existing old dictionary gets
  // a new entry, as the last row shows.
  const std::vector<Case> cases{
      {"a record without a relationship change", Change(carol.UserId, Sub::request, Sub::friend_, false), 1, 1, 1, 1},
      {"accepting carol", Change(carol.UserId, Sub::request, Sub::friend_), 2, 1, 0, 1},
      {"removing bob", Change(bob.UserId, Sub::friend_, Sub::normal), 1, 1, 0, 1},
      {"inviting a stranger (normal has no dictionary)", Change("stranger-id", Sub::normal, Sub::pending), 1, 1, 0, 1},
      {"unblocking eve", Change(eve.UserId, Sub::block, Sub::normal), 1, 1, 0, 0},
      {"a user not in the old dictionary", Change("stranger-id", Sub::request, Sub::block), 1, 1, 0, 1},
  };
  for (const Case& c : cases) {
    Friends().UpdateState(&c.action, stranger);
    EXPECT_EQ(Count(Sub::friend_), c.friends) << c.what;
    EXPECT_EQ(Count(Sub::pending), c.pending) << c.what;
    EXPECT_EQ(Count(Sub::request), c.request) << c.what;
    EXPECT_EQ(Count(Sub::block), c.block) << c.what;
  }
  // A null record has to be accepted without effect; the checks that follow would show a change.
  Friends().UpdateState(nullptr, stranger);
  // The loaded subtypes answer as loaded; the shared entry shows the new state.
  EXPECT_EQ(Friends().GetFriendSubtypeByUserId(carol.UserId), Sub::request);
  EXPECT_FALSE(Friends().IsFriend(carol.UserId));
  EXPECT_TRUE(Friends().IsFriend(bob.UserId));
  EXPECT_EQ(Friends().GetFriendDataByUserId(carol.UserId)->State, Sub::friend_);
  EXPECT_EQ(Friends().GetFriendDataByUserId("stranger-id"), nullptr) << "a new entry goes only to its state";
  EXPECT_EQ(Friends().GetFriendDataDictBySubtype(Sub::block)->Find("stranger-id")->get()->User.Username, "stranger");
  // Still the four loaded users: bob and eve left their state dictionaries but not the whole list,
  // and the stranger never entered it.
  EXPECT_EQ(Friends().FriendsDataDict.size(), 4u);
}

TEST_F(FriendTest, OneUsersStateIsReadAgainIntoItsNewState) {
  MakeRelations();
  server.AddFriends(dave, {session.UserId}, {});  // dave accepts the player's invitation
  // Unlike a local change, this also updates the subtype that IsFriend answers from. dave then
  // stands in two dictionaries, so friends count 2 (bob and dave) while pending still counts him.
  EXPECT_EQ(Await(Friends().UpdateFriendAndGetState(dave.UserId)), Sub::friend_);
  EXPECT_TRUE(Friends().IsFriend(dave.UserId));
  EXPECT_EQ(Count(Sub::friend_), 2);
  EXPECT_EQ(Count(Sub::pending), 1) << "the old entry stays until the next full load";
  // A user without a relationship reads as normal and is not added, so the whole list keeps its
  // four entries.
  EXPECT_EQ(Await(Friends().UpdateFriendAndGetState("someone-else")), Sub::normal);
  EXPECT_EQ(Friends().FriendsDataDict.size(), 4u);
}

TEST_F(FriendTest, AChangeRecordStartsEmptyAndTheRedDotsFollowTheirTables) {
  const CommunityActionData action;
  EXPECT_FALSE(action.IsFollowListUpdate());
  EXPECT_FALSE(Lumaville::Friend::IsStateUpdate(&action));
  // A fresh record already names friend_ as its current state, so that field alone cannot tell
  // whether a change is meant; IsStateUpdate has to be asked.
  EXPECT_EQ(action.CurrentFriendState, Sub::friend_);
  EXPECT_TRUE(action.UserId.empty());

  const auto& categories = Lumaville::NotiCategoryConst::NotiCommunityCategory();
  // The category gathers both notices, and the subtypes below split them: gifts under friend_, new
  // requests under request. Categories and subtypes without red dots have no key at all, so at()
  // would throw for them.
  EXPECT_EQ(categories.at(Lumaville::CommunityCategory::friend_),
            (std::vector<NotiCategory>{NotiCategory::friendAdded, NotiCategory::friendGift}));
  EXPECT_EQ(categories.count(Lumaville::CommunityCategory::add_friend), 0u);
  const auto& subtypes = Lumaville::NotiCategoryConst::NotiCommunitySubtype();
  EXPECT_EQ(subtypes.at(Sub::friend_), std::vector<NotiCategory>{NotiCategory::friendGift});
  EXPECT_EQ(subtypes.at(Sub::request), std::vector<NotiCategory>{NotiCategory::friendAdded});
  EXPECT_EQ(subtypes.count(Sub::pending), 0u);
}

}  // namespace
}  // namespace lv::test
