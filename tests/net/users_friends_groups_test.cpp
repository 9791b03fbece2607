// Users, friends and groups through the executor against the in-process server: the reads and
// their empty answers, the paged friend list and its failures, the friend writes, the groups.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/request_road_fixture.hpp"
#include "services/crash/local_crash_reporter.hpp"
#include "net/nakama_service.hpp"
#include "ui_state/navigator_state.hpp"
#include "net/realtime/network_service.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "net/network_environment.hpp"

namespace {

namespace gs = lv::services::gameserver;
using Lumaville::NetworkService;
using Lumaville::NavigatorState;
using Lumaville::SceneNavigator;

class UsersFriendsGroupsTest : public lv::test::RequestRoadFixture {
 protected:
  // Makes the account on first use. The name passed here is the one GetUserIdFromDisplayName finds
  // later, and the prefix keeps the custom id apart from it.
  gs::Session NewUser(const std::string& name) {
    return server.AuthenticateCustom("custom-" + name, name, true, {});
  }
  // A friendship both ways.
  void Befriend(const gs::Session& other) {
    // The first call alone would only leave an invitation sent; the other user's call in return
    // accepts it.
    server.AddFriends(session, {other.UserId}, {});
    server.AddFriends(other, {session.UserId}, {});
  }
  Lumaville::NakamaService& Service() { return NetworkService::nakamaService(); }
};

TEST_F(UsersFriendsGroupsTest, UserReadsAndTheirEmptyAnswers) {
  const gs::Session anna = NewUser("anna");
  server.AdminSetMetadata(anna.UserId, R"({"level":3})");

  auto byName = Service().GetUserIdFromDisplayName("anna");
  ASSERT_TRUE(Drive(byName));
  EXPECT_EQ(byName.GetResult(), anna.UserId);
  // An unknown name gives an empty id, not an error, so callers have to test for the empty string.
  auto unknownName = Service().GetUserIdFromDisplayName("nobody");
  ASSERT_TRUE(Drive(unknownName));
  EXPECT_EQ(unknownName.GetResult(), "");

  auto metadata = Service().GetMetadata(anna.UserId);
  ASSERT_TRUE(Drive(metadata));
  EXPECT_EQ(metadata.GetResult(), R"({"level":3})");

  // A well-formed id that belongs to no user, so the requests succeed and simply find nobody.
  const std::string ghost = "00000000-0000-0000-0000-000000000000";
  auto users = Service().GetUsersById({ghost});
  ASSERT_TRUE(Drive(users));
  EXPECT_FALSE(users.GetResult().has_value());  // nothing, not an empty list
  // The unknown user is skipped without a placeholder: two ids go in and one text comes out. The
  // results cannot be matched to the ids by position.
  auto metadatas = Service().GetMetadatas({anna.UserId, ghost});
  ASSERT_TRUE(Drive(metadatas));
  EXPECT_EQ(metadatas.GetResult(), std::vector<std::string>{R"({"level":3})"});
  // For a single user the same case gives an empty text.
  auto none = Service().GetMetadata(ghost);
  ASSERT_TRUE(Drive(none));
  EXPECT_EQ(none.GetResult(), "");
}

TEST_F(UsersFriendsGroupsTest, TheFriendListReadsEveryPageAndKeepsWhatCameBeforeAFailure) {
  // With pages of 10, the 23 friends take three requests: 10, 10 and 3.
  for (int i = 0; i < 23; ++i) Befriend(NewUser("friend" + std::to_string(i)));
  auto all = Service().GetFriendsList(10, std::nullopt);
  ASSERT_TRUE(Drive(all));
  EXPECT_EQ(all.GetResult().size(), 23u);
  EXPECT_EQ(server.RequestCount(gs::operation::ListFriends), 3);

  // The third page fails (every try of it): the first two pages stay.
  auto hides = std::make_shared<int>(0);
  // Set only after the full listing is done, so the counter starts with the listing below. The
  // second hide ends its second page, and the fault then meets the request for the third.
  NavigatorState::SetOverlayPresenter([this, hides](bool shown) {
    if (!shown && ++*hides == 2) {
      gs::Fault fault;
      fault.code = static_cast<int>(gs::GrpcCode::InvalidArgument);
      fault.times = -1;
      server.InjectFault(gs::operation::ListFriends, fault);
    }
  });
  auto partial = Service().GetFriendsList(10, std::nullopt);
  ASSERT_TRUE(Drive(partial));
  // Two full pages of 10 are kept and the last three friends are missing; the caller gets no sign
  // of that beyond the shorter list.
  EXPECT_EQ(partial.GetResult().size(), 20u);
}

TEST_F(UsersFriendsGroupsTest, FriendWritesRoundTrip) {
  const gs::Session bob = NewUser("bob");
  auto add = NetworkService::AddFriendAsync(bob.UserId);
  ASSERT_TRUE(Drive(add));
  EXPECT_TRUE(add.GetResult());
  // Bob has not added the player back, so the friendship is still an invitation and is found under
  // InviteSent. Passing no state, as the paged test does, lists friends without this filter.
  auto sent = Service().GetFriendsList(100, gs::FriendState::InviteSent);
  ASSERT_TRUE(Drive(sent));
  ASSERT_EQ(sent.GetResult().size(), 1u);

  auto remove = NetworkService::RemoveFriendAsync(bob.UserId);
  ASSERT_TRUE(Drive(remove));
  EXPECT_TRUE(remove.GetResult());
  // The invitation was removed just before, so this also shows that a user who is not a friend can
  // be blocked.
  auto block = Service().BlockUserByIdAsync(bob.UserId);
  ASSERT_TRUE(Drive(block));
  EXPECT_TRUE(block.GetResult());
  // A blocked user stays in the friend list under a state of its own, so it can be read back with
  // the same call.
  auto blocked = Service().GetFriendsList(100, gs::FriendState::Blocked);
  ASSERT_TRUE(Drive(blocked));
  const auto list = blocked.GetResult();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].User.Id, bob.UserId);

  auto crash = std::make_shared<lv::services::crash::LocalCrashReporter>();
  Lumaville::NetworkEnvironment::SetCrashReporter(crash);
  // The fault is injected after the successful writes above, so it hits only the add below.
  gs::Fault fault;
  fault.message = "odd";
  fault.code = static_cast<int>(gs::GrpcCode::InvalidArgument);
  server.InjectFault(gs::operation::AddFriends, fault);
  auto failed = Service().AddFriendByIdAsync(bob.UserId);
  ASSERT_TRUE(Drive(failed));
  // The refusal ends in false, and its cause is found only in the crash report.
  EXPECT_FALSE(failed.GetResult());
  bool labelled = false;
  for (const auto& line : crash->Lines()) {
    // The label carries the method's name and the user id, so a report tells which friend request
    // failed.
    labelled = labelled || line.find("AddFriendByIdAsync " + bob.UserId + " - odd") != std::string::npos;
  }
  EXPECT_TRUE(labelled);
}

TEST_F(UsersFriendsGroupsTest, GroupsRoundTrip) {
  std::vector<gs::Group> clubs;
  // Three names share the "Club:" prefix and one does not, which lets the search below prove that
  // it filters.
  for (const char* name : {"Club:one", "Club:two", "Club:three", "Other"}) {
    gs::GroupCreate create;
    create.Name = name;
    create.Description = std::string("about ") + name;
    create.LangTag = "th";
    clubs.push_back(server.CreateGroup(session, create));
  }
  const gs::Session carl = NewUser("carl");
  // Gives the first club a second member besides its creator, for the member list and for the
  // leave at the end.
  server.JoinGroup(carl, clubs[0].Id);

  auto mine = Service().GetUserGroupByUserId(session.UserId);
  ASSERT_TRUE(Drive(mine));
  const auto entries = mine.GetResult();
  ASSERT_TRUE(entries.has_value());
  // Creating a group makes the player a member, so all four are listed, "Other" included.
  EXPECT_EQ(entries->size(), 4u);

  // The % matches any ending. Three clubs fit and the page size is 2, so the first page is full
  // and the second holds one.
  auto firstPage = Service().GetUserGroups("Club:%", 2, "");
  ASSERT_TRUE(Drive(firstPage));
  const auto [groups, cursor] = firstPage.GetResult();
  ASSERT_TRUE(groups.has_value());
  EXPECT_EQ(groups->size(), 2u);
  ASSERT_FALSE(cursor.empty());
  // The cursor continues only the search it came from, so the same pattern and page size are
  // passed again.
  auto secondPage = Service().GetUserGroups("Club:%", 2, cursor);
  ASSERT_TRUE(Drive(secondPage));
  const auto second = secondPage.GetResult();
  ASSERT_TRUE(second.first.has_value());
  EXPECT_EQ(second.first->size(), 1u);
  // A search without a match gives no list at all, not an empty one, and an empty cursor.
  auto emptyPage = Service().GetUserGroups("Nothing:%", 2, "");
  ASSERT_TRUE(Drive(emptyPage));
  const auto empty = emptyPage.GetResult();
  EXPECT_FALSE(empty.first.has_value());
  EXPECT_EQ(empty.second, "");

  auto members = Service().GetUserGroupMemberList(clubs[0].Id, 60, "");
  ASSERT_TRUE(Drive(members));
  const auto memberPage = members.GetResult();
  ASSERT_TRUE(memberPage.first.has_value());
  EXPECT_EQ(memberPage.first->size(), 2u);

  // Only the avatar is new. The update takes the whole group, and the checks below make sure that
  // its name, description and language survive the write.
  auto update = Service().UpdateGroupDetail(clubs[1], "avatar-7");
  ASSERT_TRUE(Drive(update));
  EXPECT_TRUE(update.GetResult());
  auto mineAgain = Service().GetUserGroupByUserId(session.UserId);
  ASSERT_TRUE(Drive(mineAgain));
  // Without this flag the test would pass even if the updated club were missing from the list, as
  // the loop would then check nothing.
  bool checked = false;
  const auto updated = mineAgain.GetResult();
  ASSERT_TRUE(updated.has_value());
  for (const auto& entry : *updated) {
    if (entry.Group.Id != clubs[1].Id) continue;
    checked = true;
    EXPECT_EQ(entry.Group.AvatarUrl, "avatar-7");
    EXPECT_EQ(entry.Group.Name, "Club:two");
    EXPECT_EQ(entry.Group.Description, "about Club:two");
    EXPECT_EQ(entry.Group.LangTag, "th");
  }
  EXPECT_TRUE(checked);

  // The request to leave names only the group and acts for the player of the current session, so
  // Carl's session has to be set first.
  NetworkService::SetSession(carl);
  auto leave = Service().LeaveUserGroup(clubs[0].Id);
  ASSERT_TRUE(Drive(leave));
  EXPECT_TRUE(leave.GetResult());
  auto carlsGroups = Service().GetUserGroupByUserId(carl.UserId);
  ASSERT_TRUE(Drive(carlsGroups));
  // That was Carl's only group. As with the searches, being in none gives no value rather than an
  // empty list.
  EXPECT_FALSE(carlsGroups.GetResult().has_value());
}

}  // namespace
