// The community state: the friend cap on both sides, the add/accept and remove/reject/cancel
// flows with their notices, today's gift checks and the online-status following.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "player/community.hpp"
#include "player/player_data.hpp"
#include "player_fixture.hpp"
#include "social_fakes.hpp"
#include "support/game/test_texts.hpp"
#include "support/task_fixture.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

using Sub = CommunitySubtype;

// Ids are the prefix plus an index, so Members(2) gives f0/name0 and f1/name1. The logs compared
// below contain these pairs, and other prefixes keep club lists apart from friends.
std::vector<CommunityMember> Members(int count, const std::string& prefix = "f") {
  std::vector<CommunityMember> members;
  for (int i = 0; i < count; ++i) members.emplace_back(prefix + std::to_string(i), "name" + std::to_string(i));
  return members;
}

class CommunityTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    // Clears what an earlier test installed before the fakes go in; a reset after SetServer would
    // remove them again.
    SocialServices::ResetForTests();
    SceneNavigator::ResetForTests();
    server_ = std::make_shared<test::FakeSocialServer>();
    parts_ = std::make_shared<test::FakeCommunityParts>();
    presentation_ = std::make_shared<test::FakePresentation>();
    SocialServices::SetServer(server_);
    SocialServices::SetCommunityParts(parts_);
    // Marked texts come out as their key between angle brackets, so an expected notice names its
    // key directly. The texts added below contain {0}, which is filled with the player's name.
    auto texts = lv::test::MarkedTexts({"friend_full", "noti_friend_canceled_request", "noti_friend_removed"}, "<", ">");
    texts.emplace("target_friend_full", "{0} has too many friends");
    texts.emplace("noti_send_friend", "Request sent to {0}");
    texts.emplace("noti_accepted_friend", "{0} is now your friend");
    texts.emplace("noti_broken", "{0");
    lv::test::UseTexts(std::move(texts));
    community_ = std::make_unique<Community>();
  }

  void TearDown() override {
    // The community goes first, while the services it works with are still installed.
    community_.reset();
    SocialServices::ResetForTests();
    SceneNavigator::ResetForTests();
    PlayerFixture::TearDown();
  }

  template <class T>
  T Run(lv::engine::Task<T> task) {
    // Runs the loop until the task ends. GetResult then rethrows a fault, so tests that expect an
    // error keep the task and call GetResult themselves.
    EXPECT_TRUE(lv::test::RunUntilCompleted(loop_, task));
    return task.GetResult();
  }
  void RunVoid(lv::engine::Task<void> task) {
    EXPECT_TRUE(lv::test::RunUntilCompleted(loop_, task));
    task.GetResult();
  }

  // Without ids the reward counters exist but have no gift list, which is a different case from an
  // existing empty list.
  void Gifts(std::optional<std::vector<std::string>> ids) {
    PlayerData::PlayerInfo.RewardCount = std::make_shared<PlayerRewardCount>();
    if (ids) PlayerData::PlayerInfo.RewardCount->LastGiftUids = std::make_shared<std::vector<std::string>>(*ids);
  }

  std::shared_ptr<test::FakeSocialServer> server_;
  std::shared_ptr<test::FakeCommunityParts> parts_;
  std::shared_ptr<test::FakePresentation> presentation_;
  std::unique_ptr<Community> community_;
  // The message popups shown since the last call (the last one's text), then hidden.
  std::vector<std::string> TakePopups() {
    std::vector<std::string> shown;
    // Popups are counted by comparing the show count with the last one seen. With 2 seen and a
    // count of 4, the result is the latest text plus one "(earlier popup)", so an unexpected extra
    // popup makes the comparison fail.
    const auto count = NavigatorState::AlertPopup().ShowCount();
    if (count > popupsSeen_) shown.push_back(NavigatorState::AlertPopup().alertPopupData().message);
    for (auto i = popupsSeen_ + 1; i < count; ++i) shown.push_back("(earlier popup)");
    popupsSeen_ = count;
    // Hidden again so that no alert is left over for the next step.
    NavigatorState::HideAlertPopup();
    return shown;
  }

  std::uint64_t popupsSeen_ = 0;
  std::vector<Sub> successes_;
  Community::OnSuccess Record() {
    // The callback stores the new state of each success, so a test can check both that it ran and
    // what it was given.
    return [this](Sub state) { successes_.push_back(state); };
  }
};

TEST_F(CommunityTest, OwnFriendCapIsCheckedBeforeAnyRequest) {
  struct Case {
    int friends;
    bool sent;
  };
  // The cap is 100 friends: 99 still allows one more, 100 does not.
  for (const Case c : {Case{0, true}, Case{99, true}, Case{100, false}, Case{150, false}}) {
    SCOPED_TRACE(c.friends);
    server_->calls.clear();
    // Called for its side effect: it moves the popup counter on, so popups from the previous case
    // are not counted in this one.
    TakePopups();
    parts_->friends->SetFriends(Sub::friend_, Members(c.friends));
    EXPECT_EQ(community_->CanAddMoreFriend(), c.sent);
    const auto outcome = Run(community_->RequestAddOrReceiveFriend("u1", "Ann", Sub::normal, Record()));
    EXPECT_EQ(outcome.first, c.sent);
    // A request sent from normal becomes pending; a refused one hands back the state it was given.
    EXPECT_EQ(outcome.second, c.sent ? Sub::pending : Sub::normal);
    if (c.sent) {
      // The target's friend count is asked for first, and the add follows only once that count
      // allows it.
      EXPECT_EQ(server_->calls, (std::vector<std::string>{"target_friend_count:u1", "add:u1"}));
      EXPECT_TRUE(TakePopups().empty());
    } else {
      EXPECT_TRUE(server_->calls.empty()) << "nothing is sent";
      EXPECT_EQ(TakePopups(), std::vector<std::string>{"<friend_full>"});
    }
  }
}

TEST_F(CommunityTest, TargetFriendCapAndMissingAnswersRefuseTheAdd) {
  struct Case {
    const char* name;
    std::optional<int> targetCount;
    bool added;
    const char* popup;  // null: none
  };
  // The same limit of 100 applies to the other player. A missing answer also stops the add, but
  // without a popup, since there is no full list to report.
  const std::vector<Case> cases = {
      {"target with 99 friends", 99, true, nullptr},
      {"target with 100 friends", 100, false, "Bob has too many friends"},
      {"target with more", 120, false, "Bob has too many friends"},
      {"no answer", std::nullopt, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_->calls.clear();
    TakePopups();
    server_->targetCount = c.targetCount;
    // Starts from request, so a successful add means accepting and gives friend_ rather than
    // pending.
    const auto outcome = Run(community_->RequestAddOrReceiveFriend("u2", "Bob", Sub::request, Record()));
    EXPECT_EQ(outcome, (Community::Outcome(c.added, c.added ? Sub::friend_ : Sub::request)));
    EXPECT_EQ(server_->calls.size(), c.added ? 2u : 1u) << "the add is sent only after the count";
    if (c.popup) {
      EXPECT_EQ(TakePopups(), std::vector<std::string>{c.popup});
    } else {
      EXPECT_TRUE(TakePopups().empty());
    }
  }
}

TEST_F(CommunityTest, SendingAndAcceptingGiveTheirStatesNoticesAndFollows) {
  const auto sent = Run(community_->RequestAddOrReceiveFriend("u1", "Ann", Sub::normal, Record()));
  EXPECT_EQ(sent, Community::Outcome(true, Sub::pending));
  EXPECT_EQ(presentation_->toasts, std::vector<std::string>{"Request sent to Ann"});
  EXPECT_TRUE(parts_->log.empty()) << "a sent request follows nobody";

  const auto accepted = Run(community_->RequestAddOrReceiveFriend("u2", "Bob", Sub::request, Record()));
  EXPECT_EQ(accepted, Community::Outcome(true, Sub::friend_));
  EXPECT_EQ(presentation_->toasts.back(), "Bob is now your friend");
  // The number is the kind of list followed: 0 for friends here, and in later tests 4 for followed
  // players and 11 for club members. After it comes id/name.
  EXPECT_EQ(parts_->log, std::vector<std::string>{"follow:0 u2/Bob"});
  EXPECT_EQ(successes_, (std::vector<Sub>{Sub::pending, Sub::friend_}));
  // Sending and accepting both report the same event.
  EXPECT_EQ(presentation_->events, (std::vector<std::string>{"AddFriend", "AddFriend"}));

  // The server now turns the add down: the state stays normal, and neither the callback nor a
  // toast is added to the two from before.
  server_->addOk = false;
  const auto refused = Run(community_->RequestAddOrReceiveFriend("u3", "Cid", Sub::normal, Record()));
  EXPECT_EQ(refused, Community::Outcome(false, Sub::normal));
  EXPECT_EQ(successes_.size(), 2u);
  EXPECT_EQ(presentation_->toasts.size(), 2u);
}

TEST_F(CommunityTest, NewStateAfterAnAdd) {
  EXPECT_EQ(Community::GetNewStateOnAddOrReceiveFriend(Sub::normal), Sub::pending);
  EXPECT_EQ(Community::GetNewStateOnAddOrReceiveFriend(Sub::request), Sub::friend_);
  // Any state other than normal and request comes back unchanged.
  for (Sub other : {Sub::friend_, Sub::pending, Sub::following, Sub::club, Sub::unidentified}) {
    EXPECT_EQ(Community::GetNewStateOnAddOrReceiveFriend(other), other);
  }
}

TEST_F(CommunityTest, ABrokenNoticeTextIsShownAsItStands) {
  // The placeholder is never closed, so the name cannot be filled in. The text is then shown raw,
  // because a bad translation must not turn a completed request into a failure.
  lv::test::UseTexts({{"noti_send_friend", "{0"}});
  const auto sent = Run(community_->RequestAddOrReceiveFriend("u1", "Ann", Sub::normal, Record()));
  EXPECT_EQ(sent, Community::Outcome(true, Sub::pending)) << "the friend request itself went through";
  EXPECT_EQ(presentation_->toasts, std::vector<std::string>{"{0"});
}

TEST_F(CommunityTest, RemovingRejectingAndCancelling) {
  struct Case {
    Sub state;
    const char* toast;
    bool unfollows;
  };
  // Cancelling an own pending request has its own notice and unfollows nobody, since sending it
  // followed nobody. Removing a friend and rejecting a request share one notice, and both
  // unfollow.
  for (const Case c : {Case{Sub::pending, "<noti_friend_canceled_request>", false},
                       Case{Sub::friend_, "<noti_friend_removed>", true},
                       Case{Sub::request, "<noti_friend_removed>", true}}) {
    SCOPED_TRACE(static_cast<int>(c.state));
    parts_->log.clear();
    successes_.clear();
    const auto outcome = Run(community_->RequestRemoveOrRejectFriend("u5", c.state, Record()));
    EXPECT_EQ(outcome, Community::Outcome(true, Sub::normal));
    // Toasts pile up over the cases, so only the last one belongs to this case.
    EXPECT_EQ(presentation_->toasts.back(), c.toast);
    EXPECT_EQ(parts_->log, c.unfollows ? std::vector<std::string>{"unfollow:0 u5"} : std::vector<std::string>{});
    EXPECT_EQ(successes_, std::vector<Sub>{Sub::normal});
    EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown());
  }
}

TEST_F(CommunityTest, AFailedOrBrokenRemovalKeepsTheStateAndUnblocksInput) {
  // A refusal is an ordinary result: the old state comes back with false, and nothing is
  // announced.
  server_->removeOk = false;
  const auto refused = Run(community_->RequestRemoveOrRejectFriend("u5", Sub::friend_, Record()));
  EXPECT_EQ(refused, Community::Outcome(false, Sub::friend_));
  EXPECT_TRUE(presentation_->toasts.empty());
  EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown());

  // Now the server call throws instead of answering no, and the error must reach the caller
  // through the task.
  server_->fail = true;
  auto broken = community_->RequestRemoveOrRejectFriend("u5", Sub::friend_, Record());
  ASSERT_TRUE(lv::test::RunUntilCompleted(loop_, broken));
  EXPECT_THROW(broken.GetResult(), std::runtime_error);
  // The fake noted the overlay during the call, which proves input was blocked while the request
  // ran and released afterwards.
  EXPECT_TRUE(server_->overlayDuringCall);
  EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown()) << "the overlay is hidden on an error too";
  EXPECT_TRUE(successes_.empty());
}

TEST_F(CommunityTest, GiftChecks) {
  struct Case {
    const char* name;
    int friends;
    bool hasRewardCount;
    std::optional<std::vector<std::string>> gifts;
    bool all;
  };
  // With no friends the answer is true, as nobody is left to gift. Otherwise each friend's id must
  // be in today's list: f0 alone is not enough for f0 and f1, while the stranger x and the order
  // of ids make no difference.
  const std::vector<Case> cases = {
      {"no friends", 0, false, std::nullopt, true},
      {"friends, no reward counters", 2, false, std::nullopt, false},
      {"friends, no gift list", 2, true, std::nullopt, false},
      {"friends, empty gift list", 2, true, std::vector<std::string>{}, false},
      {"one friend missing", 2, true, std::vector<std::string>{"f0", "x"}, false},
      {"every friend and more", 2, true, std::vector<std::string>{"x", "f1", "f0"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    parts_->friends->SetFriends(Sub::friend_, Members(c.friends));
    // Drops the counters of the previous case, so that a case without them really has none.
    PlayerData::PlayerInfo.RewardCount.reset();
    if (c.hasRewardCount) Gifts(c.gifts);
    EXPECT_EQ(community_->HadGiftAllFriends(), c.all);
    // IsGift looks at the gift list alone, so the expected answer is worked out from the case's
    // list and not from the friends.
    const bool gifted = c.gifts && std::find(c.gifts->begin(), c.gifts->end(), "f0") != c.gifts->end();
    EXPECT_EQ(community_->IsGift("f0"), gifted);
  }
}

TEST_F(CommunityTest, InitLoadsTheListsAndFollowsFriendsAndFollowedPlayers) {
  parts_->following = {"g1", "g2"};
  // The follow part exists only after Init; until then a follow request ends quietly without doing
  // anything.
  EXPECT_EQ(community_->Follow(), nullptr);
  RunVoid(community_->FollowFollowingOnlineStatus());
  EXPECT_TRUE(parts_->log.empty()) << "before Init nobody is followed";

  parts_->friends->SetFriends(Sub::friend_, Members(2));
  RunVoid(community_->Init());
  ASSERT_NE(community_->Follow(), nullptr);
  // The order matters: the lists are refreshed and the online status is set up before anyone is
  // followed. Followed players are known by id only, so their names are empty, as in "g1/".
  EXPECT_EQ(parts_->log, (std::vector<std::string>{"friends:refresh", "follow:update", "status:init",
                                                   "follow:0 f0/name0 f1/name1", "follow:4 g1/ g2/"}));
}

TEST_F(CommunityTest, ClubMembersAreFollowedOnceAndAgainAfterAResume) {
  RunVoid(community_->Init());
  // Removes the entries written by Init, leaving only the club calls to compare.
  parts_->log.clear();
  RunVoid(community_->InitClubMemberOnlineStatus(Members(2, "c")));
  RunVoid(community_->InitClubMemberOnlineStatus(Members(3, "d")));
  EXPECT_EQ(parts_->log, std::vector<std::string>{"follow:11 c0/name0 c1/name1"}) << "the second call does nothing";
  EXPECT_TRUE(community_->IsInitClubMemberOnlineStatus());

  parts_->log.clear();
  // A refresh clears the status and follows all lists anew, even the empty ones. The club members
  // come from the remembered first list, c0 and c1, not from the ignored second one.
  RunVoid(community_->RefreshFollowOnlineStatus());
  EXPECT_EQ(parts_->log,
            (std::vector<std::string>{"status:clear", "follow:0", "follow:4", "follow:11 c0/name0 c1/name1"}));

  parts_->log.clear();
  // Unfollowing must drop both the flag and the remembered ids; otherwise the refresh at the end
  // would follow the club again.
  RunVoid(community_->UnFollowAllClubMember());
  EXPECT_EQ(parts_->log, std::vector<std::string>{"unfollow:11"});
  EXPECT_FALSE(community_->IsInitClubMemberOnlineStatus());
  EXPECT_FALSE(community_->ClubMemberIds().has_value());
  RunVoid(community_->UnFollowAllClubMember());
  EXPECT_EQ(parts_->log.size(), 1u) << "off stays off";

  parts_->log.clear();
  RunVoid(community_->RefreshFollowOnlineStatus());
  EXPECT_EQ(parts_->log, (std::vector<std::string>{"status:clear", "follow:0", "follow:4"}));
}

TEST_F(CommunityTest, AFailedClubFollowRaisesAndLeavesTheFollowingOff) {
  parts_->status->failFollow = true;
  auto follow = community_->InitClubMemberOnlineStatus(Members(1, "c"));
  ASSERT_TRUE(lv::test::RunUntilCompleted(loop_, follow));
  EXPECT_THROW(follow.GetResult(), std::runtime_error);
  EXPECT_FALSE(community_->IsInitClubMemberOnlineStatus());
  EXPECT_FALSE(community_->ClubMemberIds().has_value()) << "a resume must not follow a list never followed";

  parts_->status->failFollow = false;
  // After a failed follow the same call works again, because the failure did not mark the club as
  // followed.
  RunVoid(community_->InitClubMemberOnlineStatus(Members(1, "c")));
  ASSERT_TRUE(community_->IsInitClubMemberOnlineStatus());
  // The opposite failure: if the unfollow does not go through, the members are still followed, so
  // the flag and the ids must stay for a later refresh or another try.
  parts_->status->failFollow = true;
  auto unfollow = community_->UnFollowAllClubMember();
  ASSERT_TRUE(lv::test::RunUntilCompleted(loop_, unfollow));
  EXPECT_THROW(unfollow.GetResult(), std::runtime_error);
  EXPECT_TRUE(community_->IsInitClubMemberOnlineStatus()) << "a failed unfollow leaves the following on";
  EXPECT_TRUE(community_->ClubMemberIds().has_value());
}

TEST_F(CommunityTest, RequestsWithoutAnInstalledServerFaultClearly) {
  SocialServices::SetServer(nullptr);
  // The call itself returns normally; the missing server shows up as a logic_error when the result
  // is read.
  auto add = community_->RequestAddOrReceiveFriend("u1", "Ann", Sub::normal, Record());
  ASSERT_TRUE(lv::test::RunUntilCompleted(loop_, add));
  EXPECT_THROW(add.GetResult(), std::logic_error);
  auto remove = community_->RequestRemoveOrRejectFriend("u1", Sub::friend_, Record());
  ASSERT_TRUE(lv::test::RunUntilCompleted(loop_, remove));
  EXPECT_THROW(remove.GetResult(), std::logic_error);
  // The removal must not leave input blocked when it fails before reaching a server.
  EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown());
}

TEST_F(CommunityTest, FriendListsOfTheDefaultPart) {
  // Uses the base class directly, without the fake, to pin down its built-in behaviour.
  IFriendLists lists;
  EXPECT_EQ(lists.GetFriendCountBySubtype(Sub::friend_), 0);
  // Zero means an empty list and -1 means there is no list at all, so callers can tell the two
  // apart.
  EXPECT_EQ(lists.GetFriendCountBySubtype(Sub::following), -1) << "no list for that subtype";
  EXPECT_TRUE(lists.GetFriendsBySubtype(Sub::club).empty());
  // Reading a subtype without a list gives an empty result, but storing to one is an error.
  EXPECT_THROW(lists.SetFriends(Sub::club, Members(1)), std::invalid_argument);
  lists.SetFriends(Sub::block, Members(2));
  EXPECT_EQ(lists.GetFriendCountBySubtype(Sub::block), 2);
}

}  // namespace
}  // namespace Lumaville
