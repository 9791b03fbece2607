// The community screen's six lists against the embedded world with three accounts and more: the
// friend and follow lists with other players' saves, the change records of profiles and of the
// invitation list, and the wallets read on demand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "community_fixture.hpp"
#include "social/community/community_raw_data.hpp"

namespace lv::test {
namespace {

using Lumaville::CommunityUI::CommunityActionData;
using Lumaville::CommunityUI::CommunityRawData;

// Sets up friendships, follow lists, saves and wallets on the embedded server, has
// CommunityRawData load them, and compares the ids and entries it then holds for each subtype.
// SetUp connects the socket and finishes the community's Init first; what a test changes on the
// server afterwards is picked up by its own RefreshRawData. Change records and wallet reads work
// on the lists that refresh built, so they come after it. Entries are shared between lists and
// with Friends(), which is why several checks compare pointers and look for one list's change in
// another.
class CommunityRawDataTest : public CommunityFixture {
 protected:
  void SetUp() override {
    ConnectSocket();
    Await(Community().Init());
  }
  // Keeps the order in which the dictionary iterates, so the comparisons check order as well as
  // membership. A subtype without a list and one with an empty list both give an empty vector.
  std::vector<std::string> Ids(Sub subtype) {
    std::vector<std::string> ids;
    if (const auto* dict = raw.GetDataOrDefault(subtype)) {
      for (const auto& [id, entry] : *dict) ids.push_back(id);
    }
    return ids;
  }

  CommunityRawData raw;
};

TEST_F(CommunityRawDataTest, WithNoOneTheListsAreEmptyAndNoSaveIsRead) {
  Await(raw.RefreshRawData());
  EXPECT_EQ(raw.GetFriendCountBySubtype(Sub::friend_), 0);
  EXPECT_EQ(raw.GetFriendCountBySubtype(Sub::search), 0) << "0, not -1, for a subtype without a list";
  EXPECT_FALSE(raw.HasFriend());
  // The size counts subtypes, not users: after a refresh the six lists exist even when nobody is
  // in them.
  EXPECT_EQ(raw.FriendDataDict.size(), 6u);
  EXPECT_EQ(server.RequestCount(services::gameserver::operation::ReadStorage), 0);
  EXPECT_EQ(server.RequestCount(services::gameserver::operation::GetUsers), 0);
}

TEST_F(CommunityRawDataTest, TheSixListsComeFromTheFriendAndFollowListsWithTheFriendsLastPlayedTimes) {
  const Session bob = NewPlayer("bob"), carol = NewPlayer("carol"), dave = NewPlayer("dave"), eve = NewPlayer("eve");
  // The false makes an account without a display name. Its id is put in the follow list below, so
  // the refresh has to drop it by itself.
  const Session nameless = NewPlayer("nameless", false);
  BeFriends(session, bob);
  BeFriends(session, carol);
  // Dave alone adds the other, so the local player sees a request from him and no friendship. With
  // the two follow lists below he ends up in three lists: request, following and follower.
  server.AddFriends(dave, {session.UserId}, {});
  server.BlockFriends(session, {eve.UserId}, {});
  SetFollowings(session.UserId, {bob.UserId, dave.UserId, nameless.UserId});
  SetFollowings(dave.UserId, {session.UserId});
  // Bob alone gets a save, which leaves carol as the friend whose time has to come from her
  // account.
  WriteSave(bob.UserId, "2026-12-20T08:30:00+07:00");

  Await(raw.RefreshRawData());
  EXPECT_EQ(Ids(Sub::friend_), (std::vector<std::string>{bob.UserId, carol.UserId}));
  EXPECT_EQ(Ids(Sub::request), std::vector<std::string>{dave.UserId});
  EXPECT_EQ(Ids(Sub::block), std::vector<std::string>{eve.UserId});
  EXPECT_TRUE(Ids(Sub::pending).empty());
  EXPECT_EQ(Ids(Sub::following), (std::vector<std::string>{bob.UserId, dave.UserId})) << "no display name: left out";
  EXPECT_EQ(Ids(Sub::follower), std::vector<std::string>{dave.UserId});
  EXPECT_TRUE(raw.HasFriend());
  EXPECT_EQ(raw.GetFriendCountBySubtype(Sub::friend_), 2);

  // A followed friend is listed with the friend list's own entry.
  const auto& bobs = *raw.GetDataOrDefault(Sub::following)->Find(bob.UserId);
  // This compares the pointers, not the contents. Because both lists hold one object, a state or
  // wallet set through one tab shows in the other without a second update.
  EXPECT_EQ(bobs.get(), Friends().GetFriendDataByUserId(bob.UserId).get());
  EXPECT_EQ(bobs->State, Sub::friend_);
  EXPECT_EQ(bobs->LastUpdateTime, *lv::DateTimeOffset::TryParse("2026-12-20T08:30:00+07:00"));
  // Carol has no save: the account's update time stays.
  const auto& carols = *raw.GetDataOrDefault(Sub::friend_)->Find(carol.UserId);
  EXPECT_EQ(carols->LastUpdateTime, carols->User.UpdateTime);
  EXPECT_EQ(server.RequestCount(services::gameserver::operation::ReadStorage), 1) << "one read for every friend";
  // A refresh does not fetch wallets; the flag turns true after a successful InitWalletData.
  EXPECT_FALSE(raw.IsWalletInit);
}

// The two failures differ in effect. Bob comes from the friend list, so losing the save read costs
// him just the last played time. Carol is known from the follow list by her id alone, so without
// the user read there is no entry to show.
TEST_F(CommunityRawDataTest, AFailedReadOfTheSavesOrTheUsersLeavesWhatItCannotFill) {
  const Session bob = NewPlayer("bob"), carol = NewPlayer("carol");
  BeFriends(session, bob);
  SetFollowings(session.UserId, {carol.UserId});
  WriteSave(bob.UserId, "2026-12-20T08:30:00+07:00");
  services::gameserver::Fault always;
  // The fault has to outlast every retry, or a later attempt would fill the lists after all. It
  // stays in place until ClearFaults.
  always.times = -1;
  server.InjectFault(services::gameserver::operation::ReadStorage, always);
  server.InjectFault(services::gameserver::operation::GetUsers, always);
  // The refresh is expected to finish normally although both reads fail; an exception here would
  // fail the test.
  AwaitDecliningRetries(raw.RefreshRawData());
  server.ClearFaults();
  ASSERT_EQ(Ids(Sub::friend_), std::vector<std::string>{bob.UserId});
  const auto& bobs = *raw.GetDataOrDefault(Sub::friend_)->Find(bob.UserId);
  EXPECT_EQ(bobs->LastUpdateTime, bobs->User.UpdateTime) << "the account's time is kept";
  EXPECT_TRUE(Ids(Sub::following).empty()) << "nobody listed without the user read";
}

TEST_F(CommunityRawDataTest, ChangeRecordsMoveUsersAndTellWhetherTheShownTabChanges) {
  const Session bob = NewPlayer("bob"), carol = NewPlayer("carol"), dave = NewPlayer("dave");
  BeFriends(session, bob);
  server.AddFriends(carol, {session.UserId}, {});
  Await(raw.RefreshRawData());
  // The account id differs from dave's user id on purpose, so the check on the block list can tell
  // that the entry was built from this profile.
  const Lumaville::User profileOf("dave-profile", "dave", Lumaville::Metadata());

  // The state pair counts when isUpdate is true. The follow cases below pass friend_ twice for
  // dave, who is no friend, and he does not enter the friend list.
  auto action = [](const std::string& userId, Sub from, Sub to, bool isUpdate, bool add, bool remove) {
    CommunityActionData data;
    data.UserId = userId;
    data.CurrentFriendState = from;
    data.ReplaceFriendState = to;
    data.IsUpdateFriendState = isUpdate;
    data.IsAddFollowing = add;
    data.IsRemoveFollowing = remove;
    return data;
  };
  struct Case {
    const char* what;
    CommunityActionData data;
    Sub shown;
    bool redraw;
  };
  // The cases run in order on the same lists, so each starts from what the one before left. Bob is
  // followed while still a friend, then removed as a friend, and stays in the following list. The
  // expected flag is true just where the shown tab's own list changes: following bob alters the
  // following list, so neither the follower nor the friend tab needs drawing again.
  const std::vector<Case> cases{
      {"accepting carol on the request tab", action(carol.UserId, Sub::request, Sub::friend_, true, false, false),
       Sub::request, true},
      {"following dave on the following tab", action(dave.UserId, Sub::friend_, Sub::friend_, false, true, false),
       Sub::following, true},
      {"following bob on the follower tab", action(bob.UserId, Sub::friend_, Sub::friend_, false, true, false),
       Sub::follower, false},
      {"following bob on the friend tab", action(bob.UserId, Sub::friend_, Sub::friend_, false, true, false),
       Sub::friend_, false},
      {"removing bob", action(bob.UserId, Sub::friend_, Sub::normal, true, false, false), Sub::friend_, true},
      {"a user absent from the old list", action(dave.UserId, Sub::request, Sub::block, true, false, false),
       Sub::block, true},
  };
  for (const Case& c : cases) EXPECT_EQ(raw.TryUpdateDataByActionData(&c.data, c.shown, profileOf), c.redraw) << c.what;
  // A null record is accepted and reports that nothing is to be redrawn.
  EXPECT_FALSE(raw.TryUpdateDataByActionData(nullptr, Sub::friend_, profileOf));

  EXPECT_EQ(Ids(Sub::friend_), std::vector<std::string>{carol.UserId}) << "carol accepted, bob removed";
  EXPECT_TRUE(Ids(Sub::request).empty());
  // Carol's move from request to friend keeps the list on the friend list's own object, so later
  // changes there still reach this screen.
  EXPECT_EQ(raw.GetDataOrDefault(Sub::friend_)->Find(carol.UserId)->get(), Friends().GetFriendDataByUserId(carol.UserId).get());
  // New followings are appended: dave's case ran before bob's.
  EXPECT_EQ(Ids(Sub::following), (std::vector<std::string>{dave.UserId, bob.UserId}));
  // Bob's removal set the state on the object that the following list holds too, so it reads
  // normal there although no record touched that list.
  EXPECT_EQ((*raw.GetDataOrDefault(Sub::following)->Find(bob.UserId))->State, Sub::normal) << "the shared entry";
  ASSERT_EQ(Ids(Sub::block), std::vector<std::string>{dave.UserId});
  EXPECT_EQ((*raw.GetDataOrDefault(Sub::block)->Find(dave.UserId))->User.Id, "dave-profile") << "the profile's account";
  EXPECT_TRUE(Ids(Sub::follower).empty()) << "never changed by a record";

  // Kept out of the table because the checks above need dave still in the following list.
  const CommunityActionData unfollow = action(dave.UserId, Sub::friend_, Sub::friend_, false, false, true);
  EXPECT_TRUE(raw.TryUpdateDataByActionData(&unfollow, Sub::following, profileOf));
  EXPECT_EQ(Ids(Sub::following), std::vector<std::string>{bob.UserId});
}

TEST_F(CommunityRawDataTest, WalletsAreReadOnceForEveryListedUserAndAFailureSetsNone) {
  const Session bob = NewPlayer("bob"), carol = NewPlayer("carol");
  BeFriends(session, bob);
  SetFollowings(session.UserId, {bob.UserId, carol.UserId});
  // The first amount is Mint and the second Moon: bob's 700 and 5 give Mint 700, and carol's 20
  // and 90 give Moon 90.
  SetWallet(bob.UserId, 700, 5);
  SetWallet(carol.UserId, 20, 90);
  Await(raw.RefreshRawData());

  auto row = std::make_shared<Lumaville::UserButtonData>();
  // A row is matched to its wallet by userId. Bob has no row here, yet his shared entry is filled
  // as well.
  row->userId = carol.UserId;
  Lumaville::UserButtonList rows{row};
  server.InjectFault(services::gameserver::RpcOperation("get_accounts"), services::gameserver::Fault{});
  // The failing call must use up both faults, because the next InitWalletData has to succeed
  // without ClearFaults.
  server.InjectFault(services::gameserver::RpcOperation("get_accounts"), services::gameserver::Fault{});
  // Unlike a failed refresh, a failed wallet read reaches the caller as an exception. The flag and
  // the wallets stay unset, so the same call can simply be made again.
  EXPECT_THROW(AwaitDecliningRetries(raw.InitWalletData(rows)), std::runtime_error);
  EXPECT_FALSE(raw.IsWalletInit);
  EXPECT_EQ(row->wallet, nullptr);
  EXPECT_EQ(Friends().GetFriendDataByUserId(bob.UserId)->Wallet, nullptr);

  const auto answered = Await(raw.InitWalletData(rows));
  ASSERT_TRUE(answered.has_value());
  EXPECT_TRUE(raw.IsWalletInit);
  ASSERT_NE(row->wallet, nullptr);
  EXPECT_EQ(row->wallet->Moon(), 90);
  const auto bobs = Friends().GetFriendDataByUserId(bob.UserId);
  ASSERT_NE(bobs->Wallet, nullptr) << "the shared entry of two tabs";
  EXPECT_EQ(bobs->Wallet->Mint(), 700);
  EXPECT_EQ((*raw.GetDataOrDefault(Sub::following)->Find(bob.UserId))->Wallet, bobs->Wallet);

  std::map<std::string, std::vector<Sub>> binds;
  // Each user is returned once however many lists hold them: bob is in two, so he gives one id and
  // two subtypes in binds.
  EXPECT_EQ(raw.GetFriendUserTypeBindDict(binds), (std::vector<std::string>{bob.UserId, carol.UserId}));
  EXPECT_EQ(binds.at(bob.UserId), (std::vector<Sub>{Sub::friend_, Sub::following}));

  // The next refresh asks for the wallets again; with nobody listed there is nothing to read.
  SetFollowings(session.UserId, {});
  server.DeleteFriends(session, {bob.UserId}, {});
  Await(raw.RefreshRawData());
  EXPECT_FALSE(raw.IsWalletInit);
  // Carol's row is still passed in, so the empty answer follows from the lists being empty and not
  // from a lack of rows.
  EXPECT_FALSE(Await(raw.InitWalletData(rows)).has_value());
}

}  // namespace
}  // namespace lv::test
