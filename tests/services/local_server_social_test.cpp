// LocalServer friends and groups: the state changes of invites, acceptance and blocks, and group
// membership with roles, closed-group join requests and paged listings.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "local_server_fixture.hpp"
#include "services/gameserver/local_server_groups.hpp"

namespace {

using namespace lv::services::gameserver;
using lv::test::LocalServerTest;

// Runs the friend and group calls of one server as several signed-in users and reads the outcome
// back through the listing calls. The fixture signs in three users before a test body starts, and
// its two helpers turn a listing into a map from user id to state, so a single comparison checks
// both who is present and in which state. The steps of a test build on each other: a later
// expectation counts on the invites, roles and free places that earlier calls left behind. The
// last tests add calls that take no session (Admin at the front of the name, or As at its end) and
// set them against the client calls on the same groups.
class SocialTest : public LocalServerTest {
 protected:
  // The caller's friend states by user id.
  std::map<std::string, FriendState> States(const Session& s) {
    // Only the first page is read and its cursor is dropped, so a test that uses this helper must
    // keep its friend list short. No state filter is passed, so blocked users and open invites
    // show up beside friends.
    std::map<std::string, FriendState> out;
    for (auto& f : server.ListFriends(s, std::nullopt, 0, "").Friends) out[f.User.Id] = f.State;
    return out;
  }
  // Group states by user id, as the given session is shown them. Pending join requests are in the
  // map too, because no state filter is passed; a test that wants real members only has to look at
  // the state.
  std::map<std::string, GroupUserState> Members(const Session& s, const std::string& groupId) {
    std::map<std::string, GroupUserState> out;
    for (auto& m : server.ListGroupUsers(s, groupId, std::nullopt, 0, "").GroupUsers) {
      out[m.User.Id] = m.State;
    }
    return out;
  }

  // These initialisers run while the fixture is constructed, after its base class and before any
  // SetUp, so SignIn has to work by then.
  Session ann = SignIn("firebase-uid-ann", "Ann");
  Session bob = SignIn("firebase-uid-bob", "Bob");
  Session cid = SignIn("firebase-uid-cid", "Cid");
};

TEST_F(SocialTest, InviteThenMutualAddMakesFriends) {
  server.AddFriends(ann, {bob.UserId}, {});
  EXPECT_EQ(States(ann),
            (std::map<std::string, FriendState>{{bob.UserId, FriendState::InviteSent}}));
  EXPECT_EQ(States(bob),
            (std::map<std::string, FriendState>{{ann.UserId, FriendState::InviteReceived}}));
  server.AddFriends(ann, {bob.UserId}, {});  // again: nothing changes
  // A repeated invite is neither an error nor an acceptance: only an add from the other side turns
  // the pair into friends.
  EXPECT_EQ(States(ann)[bob.UserId], FriendState::InviteSent);

  server.AddFriends(bob, {}, {"Ann"});  // accepts, by name
  EXPECT_EQ(States(ann)[bob.UserId], FriendState::Friend);
  EXPECT_EQ(States(bob)[ann.UserId], FriendState::Friend);
  // The edge count of a user counts friends, and Ann is the only one Bob has here.
  EXPECT_EQ(server.GetUsers(ann, {bob.UserId}, {}, {})[0].EdgeCount, 1);

  // One side's delete ends the friendship for both; Bob makes no call, yet his list is empty as
  // well.
  server.DeleteFriends(ann, {bob.UserId}, {});
  EXPECT_TRUE(States(ann).empty());
  EXPECT_TRUE(States(bob).empty());
}

TEST_F(SocialTest, BlockHidesTheBlockerAndStopsInvites) {
  server.AddFriends(ann, {bob.UserId}, {});
  // Bob holds a received invite at this point. Blocking overwrites his side with Blocked and
  // removes Ann's side altogether, so the two lists no longer mirror each other as they do for
  // invites and friends.
  server.BlockFriends(bob, {ann.UserId}, {});
  EXPECT_EQ(States(bob), (std::map<std::string, FriendState>{{ann.UserId, FriendState::Blocked}}));
  EXPECT_TRUE(States(ann).empty());  // the invite is gone on Ann's side

  // Ann's new invite quietly goes nowhere; her delete does not lift Bob's block.
  server.AddFriends(ann, {bob.UserId}, {});
  // Neither of Ann's two calls throws, so she gets no error that would tell her of the block.
  server.DeleteFriends(ann, {bob.UserId}, {});
  EXPECT_TRUE(States(ann).empty());
  EXPECT_EQ(States(bob)[ann.UserId], FriendState::Blocked);

  // Bob's own invite lifts his block; his delete would too.
  server.AddFriends(bob, {ann.UserId}, {});
  // The state goes from Blocked to InviteSent and not to Friend: Ann's invites were dropped, not
  // kept for later, so there is nothing for Bob's add to accept.
  EXPECT_EQ(States(bob)[ann.UserId], FriendState::InviteSent);
  EXPECT_EQ(States(ann)[bob.UserId], FriendState::InviteReceived);
  // Blocking again puts Bob's side back to Blocked, so the delete that follows is tried on a block
  // and not on an open invite.
  server.BlockFriends(bob, {ann.UserId}, {});
  server.DeleteFriends(bob, {ann.UserId}, {});
  EXPECT_TRUE(States(bob).empty());
}

TEST_F(SocialTest, FriendTargetsAreCheckedBeforeAnythingChanges) {
  ExpectApiError(
      [&] {
        // Bob is a valid target and comes first, Ann's own id comes second. If targets were
        // handled one by one, Bob would already be invited when the call fails, and the empty list
        // at the end of the test would show it.
        server.AddFriends(ann, {bob.UserId, ann.UserId}, {});
      },
      GrpcCode::InvalidArgument, "yourself");
  // Ids and names are checked together before any change: the good id in the first list must not
  // be acted on when the name in the second list has no account.
  ExpectApiError([&] { server.AddFriends(ann, {bob.UserId}, {"Nobody"}); }, GrpcCode::NotFound,
                 "User account not found.");
  // Text that does not have the form of an id is an invalid argument, while a well-formed target
  // without an account is reported as not found.
  ExpectApiError([&] { server.AddFriends(ann, {"not-an-id"}, {}); }, GrpcCode::InvalidArgument,
                 "is not a valid system ID");
  EXPECT_TRUE(States(ann).empty());
}

TEST_F(SocialTest, FriendListFiltersByStateAndPagesWithACursor) {
  std::vector<Session> others;
  for (int i = 0; i < 7; ++i) {
    others.push_back(SignIn("firebase-uid-f" + std::to_string(i)));
    server.AddFriends(others.back(), {ann.UserId}, {});
  }
  // Of the seven invites two are accepted, which leaves five received and two friends. With the
  // blocked Cid below, Ann's list holds 5 + 2 + 1 = 8 entries, the total that the paging loop must
  // reach.
  server.AddFriends(ann, {others[0].UserId, others[1].UserId}, {});  // accepts two
  server.BlockFriends(ann, {cid.UserId}, {});

  auto received = server.ListFriends(ann, FriendState::InviteReceived, 0, "");
  EXPECT_EQ(received.Friends.size(), 5u);
  EXPECT_EQ(server.ListFriends(ann, FriendState::Friend, 0, "").Friends.size(), 2u);

  std::set<std::string> seen;
  std::string cursor;
  int pages = 0;
  do {
    auto page = server.ListFriends(ann, std::nullopt, 3, cursor);
    // The insert reports false for an id seen before, so a page that repeats an entry of an
    // earlier page fails here, which the final count alone would not show.
    for (auto& f : page.Friends) EXPECT_TRUE(seen.insert(f.User.Id).second);
    cursor = page.Cursor;
    // The page count also bounds the loop: a cursor that never became empty would end the test
    // with a failed count instead of hanging it.
    ++pages;
  } while (!cursor.empty() && pages < 10);
  EXPECT_EQ(seen.size(), 8u);
  // Eight entries at three a page come as 3, 3 and 2, and the last page has no cursor.
  EXPECT_EQ(pages, 3);
  // Ordered by state: friends first.
  auto first = server.ListFriends(ann, std::nullopt, 2, "").Friends;
  EXPECT_EQ(first[0].State, FriendState::Friend);
  EXPECT_EQ(first[1].State, FriendState::Friend);
}

TEST_F(SocialTest, OpenGroupJoinLeaveKickAndPromote) {
  // The creator takes one of the three places as superadmin, so two more users fit. No value for
  // Open is given, and the group comes out open.
  auto g = server.CreateGroup(ann, {.Name = "Club:Anglers", .Description = "fish", .MaxCount = 3});
  EXPECT_EQ(g.CreatorId, ann.UserId);
  EXPECT_EQ(g.EdgeCount, 1);
  EXPECT_TRUE(g.Open);

  server.JoinGroup(bob, g.Id);
  server.JoinGroup(bob, g.Id);  // already in: nothing changes
  EXPECT_EQ(Members(ann, g.Id),
            (std::map<std::string, GroupUserState>{{ann.UserId, GroupUserState::Superadmin},
                                                   {bob.UserId, GroupUserState::Member}}));

  // A member may not kick or promote.
  ExpectApiError([&] { server.PromoteGroupUsers(bob, g.Id, {bob.UserId}); },
                 GrpcCode::PermissionDenied, "permission");
  // Promotion moves a user up one step at a time: Bob goes from member to admin here, and a second
  // call further down makes him superadmin.
  server.PromoteGroupUsers(ann, g.Id, {bob.UserId});
  EXPECT_EQ(Members(ann, g.Id)[bob.UserId], GroupUserState::Admin);
  // An admin may add and kick members but not touch a superadmin.
  server.AddGroupUsers(bob, g.Id, {cid.UserId});
  EXPECT_EQ(Members(ann, g.Id)[cid.UserId], GroupUserState::Member);
  ExpectApiError([&] { server.KickGroupUsers(bob, g.Id, {ann.UserId}); },
                 GrpcCode::PermissionDenied, "permission");
  ExpectApiError([&] { server.PromoteGroupUsers(bob, g.Id, {bob.UserId}); },
                 GrpcCode::PermissionDenied, "permission");
  // The kick frees the place that Cid held, and it does not bar him: he joins again below and the
  // group is full once more.
  server.KickGroupUsers(bob, g.Id, {cid.UserId});
  // Absence is tested with count because indexing the map would insert the missing id with a zero
  // state and hide that it was not there.
  EXPECT_EQ(Members(ann, g.Id).count(cid.UserId), 0u);

  // Full: a third member may come in, a fourth may not.
  server.JoinGroup(cid, g.Id);
  auto dan = SignIn("firebase-uid-dan");
  // Ann, Bob and Cid fill the three places, so Dan is the fourth and is refused even though the
  // group is open.
  ExpectApiError([&] { server.JoinGroup(dan, g.Id); }, GrpcCode::FailedPrecondition,
                 "Group is full.");

  // The last superadmin cannot leave while others stay; after a promotion she can.
  ExpectApiError([&] { server.LeaveGroup(ann, g.Id); }, GrpcCode::FailedPrecondition,
                 "last superadmin");
  // Bob is already an admin, so this second promotion makes him superadmin. It must come before
  // Ann leaves, since the group may not be left with members but no superadmin.
  server.PromoteGroupUsers(ann, g.Id, {bob.UserId});
  server.LeaveGroup(ann, g.Id);
  EXPECT_EQ(Members(bob, g.Id),
            (std::map<std::string, GroupUserState>{{bob.UserId, GroupUserState::Superadmin},
                                                   {cid.UserId, GroupUserState::Member}}));
  // An empty user id asks for the caller's own groups; other tests pass the id of the user they
  // mean.
  auto mine = server.ListUserGroups(cid, "", std::nullopt, 0, "").UserGroups;
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].Group.Name, "Club:Anglers");
  EXPECT_EQ(mine[0].State, GroupUserState::Member);
  EXPECT_EQ(mine[0].Group.EdgeCount, 2);
}

TEST_F(SocialTest, ClosedGroupTakesJoinRequestsThatAdminsAccept) {
  // Open = false is what turns a join into a request: the same JoinGroup call that makes a member
  // at once in an open group leaves Bob and Cid waiting here.
  auto g = server.CreateGroup(ann, {.Name = "Club:Quiet", .Open = false});
  server.JoinGroup(bob, g.Id);
  server.JoinGroup(cid, g.Id);
  EXPECT_EQ(Members(ann, g.Id)[bob.UserId], GroupUserState::JoinRequest);
  auto requests = server.ListGroupUsers(ann, g.Id, GroupUserState::JoinRequest, 0, "").GroupUsers;
  EXPECT_EQ(requests.size(), 2u);
  // Ann asks for Bob's groups by his id, and his pending request is listed there, so a request can
  // be found from the user's side as well as from the group's.
  auto bobsGroups =
      server.ListUserGroups(ann, bob.UserId, GroupUserState::JoinRequest, 0, "").UserGroups;
  ASSERT_EQ(bobsGroups.size(), 1u);
  // Join requests do not count as members.
  EXPECT_EQ(server.ListGroups(ann, {.Name = "Club:Quiet"}).Groups[0].EdgeCount, 1);

  // Requests have no calls of their own. Promoting moves a request up to plain member, not to
  // admin, and kicking deletes it, so Cid is missing from the map below and not left pending.
  server.PromoteGroupUsers(ann, g.Id, {bob.UserId});  // accept
  server.KickGroupUsers(ann, g.Id, {cid.UserId});     // reject
  EXPECT_EQ(Members(ann, g.Id),
            (std::map<std::string, GroupUserState>{{ann.UserId, GroupUserState::Superadmin},
                                                   {bob.UserId, GroupUserState::Member}}));
}

TEST_F(SocialTest, GroupNamesAreUniqueAndListedByWildcard) {
  // The names are created out of alphabetical order, so the sorted listing further down cannot
  // come from the order of creation.
  for (auto name : {"Club:Bakers", "Club:Anglers", "Guild:Miners", "Club:Cooks"}) {
    server.CreateGroup(ann, {.Name = name, .LangTag = "th"});
  }
  // Bob is refused a name that Ann took: names are unique across all groups, not for each creator.
  ExpectApiError([&] { server.CreateGroup(bob, {.Name = "Club:Cooks"}); }, GrpcCode::AlreadyExists,
                 "name is already in use");
  ExpectApiError([&] { server.CreateGroup(bob, {.Name = ""}); }, GrpcCode::InvalidArgument,
                 "Group name");

  std::vector<std::string> names;
  std::string cursor;
  do {
    // Three names match, so a limit of 2 gives a page of two and a page of one. The filter has to
    // be sent again with the cursor for the next page.
    auto page = server.ListGroups(bob, {.Name = "Club:%", .Limit = 2, .Cursor = cursor});
    for (auto& g : page.Groups) names.push_back(g.Name);
    cursor = page.Cursor;
  } while (!cursor.empty() && names.size() < 10);
  EXPECT_EQ(names, (std::vector<std::string>{"Club:Anglers", "Club:Bakers", "Club:Cooks"}));

  // A percent sign stands for any run of characters, and a name without one must match whole, so
  // "Club" finds nothing. "%:%ers" finds Bakers, Anglers and Miners but not Cooks. An empty name
  // sets no filter and gives all four.
  const std::pair<std::string, std::size_t> filters[] = {
      {"%", 4}, {"", 4}, {"%:%ers", 3}, {"Club:Cooks", 1}, {"Club", 0}, {"%Miners", 1}};
  for (auto& [filter, count] : filters) {
    EXPECT_EQ(server.ListGroups(bob, {.Name = filter}).Groups.size(), count) << filter;
  }
  EXPECT_EQ(server.ListGroups(bob, {.LangTag = "en"}).Groups.size(), 0u);

  auto id = server.ListGroups(bob, {.Name = "Club:Cooks"}).Groups[0].Id;
  // Bob has no role in this group; being able to find it in a listing gives him no right to change
  // it.
  ExpectApiError([&] { server.UpdateGroup(bob, id, {.Name = "Mine"}); }, GrpcCode::PermissionDenied,
                 "permission");
  // Fields left out of an update keep their values: the language tag is not named here and still
  // reads "th" afterwards.
  server.UpdateGroup(ann, id, {.Name = "Club:Chefs", .AvatarUrl = "icon_7", .Open = false});
  auto updated = server.ListGroups(bob, {.Name = "Club:Chefs"}).Groups;
  ASSERT_EQ(updated.size(), 1u);
  EXPECT_EQ(updated[0].AvatarUrl, "icon_7");
  EXPECT_EQ(updated[0].LangTag, "th");  // unchanged
  EXPECT_FALSE(updated[0].Open);
  server.CreateGroup(bob, {.Name = "Club:Cooks"});  // the old name is free again

  server.DeleteGroup(ann, id);
  ExpectApiError([&] { server.JoinGroup(bob, id); }, GrpcCode::NotFound, "Group not found.");
}

TEST_F(SocialTest, LastMemberLeavingRemovesTheGroup) {
  auto g = server.CreateGroup(ann, {.Name = "Solo", .Open = false});
  server.JoinGroup(bob, g.Id);  // a pending request only
  // Ann is the last superadmin, yet she may leave: Bob's request does not make him a member, so
  // nobody stays behind. The group goes, and the pending request with it.
  server.LeaveGroup(ann, g.Id);
  ExpectApiError([&] { server.ListGroupUsers(bob, g.Id, std::nullopt, 0, ""); }, GrpcCode::NotFound,
                 "Group not found.");
  // The name is released together with the group, so another user can take it.
  server.CreateGroup(bob, {.Name = "Solo"});
}

TEST_F(SocialTest, AServerMadeGroupHasItsOwnerAndMembersAndIsDisbandedWhole) {
  GroupCreate spec;
  spec.Name = "Couple:ann:bob";
  spec.Open = false;
  spec.MaxCount = 2;
  // The owner and the listed members are put in at once, with no request to accept even though the
  // group is closed. The owner counts towards the size, so the two places are both taken.
  const Group made = AdminCreateGroup(server, ann.UserId, spec, {bob.UserId});
  EXPECT_EQ(made.EdgeCount, 2);
  EXPECT_EQ(Members(ann, made.Id), (std::map<std::string, GroupUserState>{{ann.UserId, GroupUserState::Superadmin},
                                                                         {bob.UserId, GroupUserState::Member}}));
  // Refused as a whole: the name in use, an unknown member, more members than the size.
  struct Case {
    const char* what;
    std::string name;
    std::vector<std::string> members;
    std::int32_t size;
  };
  // Each row breaks one rule only. In the first two the owner and one more member fit the size of
  // 2, so the name or the id must be the cause; in the third the owner and two members make 3.
  const Case refusals[] = {
      {"a name in use", "Couple:ann:bob", {cid.UserId}, 2},
      {"an unknown member", "Couple:ann:nobody", {"00000000-0000-4000-8000-000000000000"}, 2},
      {"too many members", "Couple:ann:both", {bob.UserId, cid.UserId}, 2},
  };
  for (const Case& c : refusals) {
    // Starting from a copy of the accepted spec keeps the group closed as before and lets only the
    // name and size vary.
    GroupCreate bad = spec;
    bad.Name = c.name;
    bad.MaxCount = c.size;
    EXPECT_THROW(AdminCreateGroup(server, ann.UserId, bad, c.members), ApiResponseException) << c.what;
    // Cid is in the member lists of the first and last rows, so a group half made would show up
    // among his. The next line does the same for the owner, who must still have just the first
    // group.
    EXPECT_EQ(server.ListUserGroups(cid, cid.UserId, std::nullopt, 0, "").UserGroups.size(), 0u) << c.what;
    EXPECT_EQ(server.ListUserGroups(ann, ann.UserId, std::nullopt, 0, "").UserGroups.size(), 1u) << c.what;
  }
  AdminDeleteGroup(server, made.Id);
  EXPECT_TRUE(server.ListUserGroups(ann, ann.UserId, std::nullopt, 0, "").UserGroups.empty());
  EXPECT_TRUE(server.ListUserGroups(bob, bob.UserId, std::nullopt, 0, "").UserGroups.empty());
  EXPECT_THROW(AdminDeleteGroup(server, made.Id), ApiResponseException);
}

// A group of a kind changes only through the server side: each client call that would change it is
// refused, whatever the caller's role in it, while the same calls made for the user by the server
// side go through with the user's own checks.
TEST_F(SocialTest, AGroupOfAKindChangesOnlyThroughTheServerSide) {
  GroupCreate spec;
  spec.Name = "Club:Reef";
  const Group club = AdminCreateGroup(server, ann.UserId, spec, {bob.UserId}, "club");
  EXPECT_EQ(club.Kind, "club");
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  // The calls are stored here and run in the loop below. They refer to locals of this test by
  // reference, so they must not outlive its body.
  const Case refused[] = {
      {"a join of an open group", [&] { server.JoinGroup(cid, club.Id); }},
      {"a member's leave", [&] { server.LeaveGroup(bob, club.Id); }},
      {"the owner's addition", [&] { server.AddGroupUsers(ann, club.Id, {cid.UserId}); }},
      {"the owner's kick", [&] { server.KickGroupUsers(ann, club.Id, {bob.UserId}); }},
      {"the owner's promotion", [&] { server.PromoteGroupUsers(ann, club.Id, {bob.UserId}); }},
      {"the owner's update", [&] { server.UpdateGroup(ann, club.Id, {.Name = "Club:Mine", .Open = false}); }},
      {"the owner's disband", [&] { server.DeleteGroup(ann, club.Id); }},
  };
  // Taken before the refused calls and compared after each one, so a call that throws but still
  // changes a member is caught at its own row.
  const std::map<std::string, GroupUserState> members = Members(ann, club.Id);
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    // The text tells this refusal from a lack of rights, which has the same code but says "You do
    // not have permission". Ann is superadmin, so her role cannot be what stops her.
    ExpectApiError(c.call, GrpcCode::PermissionDenied, "changed by the server only");
    EXPECT_EQ(Members(ann, club.Id), members);
  }
  const UserGroupList bobs = server.ListUserGroups(bob, bob.UserId, std::nullopt, 0, "");
  ASSERT_EQ(bobs.UserGroups.size(), 1u);
  EXPECT_EQ(bobs.UserGroups[0].Group.Name, "Club:Reef") << "the update changed nothing";
  EXPECT_TRUE(bobs.UserGroups[0].Group.Open);
  EXPECT_EQ(bobs.UserGroups[0].Group.Kind, "club") << "a client reads the group as before";

  // The As calls take the acting user's id where client calls take a session. They pass the check
  // on the kind but keep the one on roles: Bob, a plain member, still cannot kick Cid.
  JoinGroupAs(server, cid.UserId, club.Id);
  EXPECT_EQ(Members(ann, club.Id)[cid.UserId], GroupUserState::Member);
  ExpectApiError([&] { KickGroupUsersAs(server, bob.UserId, club.Id, {cid.UserId}); }, GrpcCode::PermissionDenied,
                 "You do not have permission");
  // Kick, add, rename and leave end where they began: Cid goes, comes back and leaves by himself,
  // so the members equal the snapshot of Ann and Bob again.
  KickGroupUsersAs(server, ann.UserId, club.Id, {cid.UserId});
  AddGroupUsersAs(server, ann.UserId, club.Id, {cid.UserId});
  UpdateGroupAs(server, ann.UserId, club.Id, {.Name = "Club:Lagoon"});
  LeaveGroupAs(server, cid.UserId, club.Id);
  EXPECT_EQ(Members(ann, club.Id), members);
  ExpectApiError([&] { DeleteGroupAs(server, bob.UserId, club.Id); }, GrpcCode::PermissionDenied, "You do not have permission");
  DeleteGroupAs(server, ann.UserId, club.Id);
  EXPECT_FALSE(AdminGetGroup(server, club.Id).has_value());
}

// A mark of names reserved to a kind: no client's group name holds it, and a client's listing
// shows a group whose name holds it (one made before the reservation) only when it is of that kind.
TEST_F(SocialTest, AReservedNameIsTheKindsAloneInAClientsCallsAndListings) {
  // This group and the next must be created before the reservation below, which would refuse both
  // names to a client.
  const Group before = server.CreateGroup(bob, {.Name = "Club:Made Before"});
  server.CreateGroup(bob, {.Name = "My Club:Corner"});
  const Group plain = server.CreateGroup(bob, {.Name = "Garden"});
  GroupCreate spec;
  spec.Name = "Club:Reef";
  const Group club = AdminCreateGroup(server, ann.UserId, spec, {}, "club");
  ReserveGroupNames(server, "Club:", "club");

  // The mark is refused at the start of a name, in the middle and as the whole name, both for a
  // new group and for a rename, so a rename is no way around the rule.
  for (const char* name : {"Club:Forged", "The Club:Forged", "Club:"}) {
    SCOPED_TRACE(name);
    ExpectApiError([&] { server.CreateGroup(cid, {.Name = name}); }, GrpcCode::InvalidArgument, "Group name is reserved.");
    ExpectApiError([&] { server.UpdateGroup(bob, plain.Id, {.Name = name}); }, GrpcCode::InvalidArgument,
                   "Group name is reserved.");
  }
  // The reserved text includes the colon directly after "Club", so this name does not hold it and
  // is accepted.
  server.CreateGroup(cid, {.Name = "Clubhouse: the corner"});
  const auto names = [](const GroupList& list) {
    std::vector<std::string> out;
    for (const Group& group : list.Groups) out.push_back(group.Name);
    return out;
  };
  EXPECT_EQ(names(server.ListGroups(cid, {.Name = "Club:%"})), std::vector<std::string>{"Club:Reef"});
  // "Club:Made Before" sorts ahead of "Club:Reef". Hidden groups therefore have to be skipped
  // before the limit is applied, or the single place on this page would go to a group that is then
  // left out.
  EXPECT_EQ(names(server.ListGroups(cid, {.Name = "Club:%", .Limit = 1})), std::vector<std::string>{"Club:Reef"});
  EXPECT_EQ(names(server.ListGroups(cid, {.Name = "%Club:%"})), std::vector<std::string>{"Club:Reef"});
  EXPECT_EQ(names(AdminListGroups(server, {.Name = "%Club:%"})),
            (std::vector<std::string>{"Club:Made Before", "Club:Reef", "My Club:Corner"}));
  // The server side names a group so; a group made before keeps its name and stays the client's.
  UpdateGroupAs(server, ann.UserId, club.Id, {.Name = "Club:Lagoon"});
  // Only the listing by name hides the older group. Its id still works for a client, and joins are
  // not refused, because the group has no kind.
  server.JoinGroup(cid, before.Id);
  EXPECT_EQ(Members(bob, before.Id)[cid.UserId], GroupUserState::Member);
  // The three are both groups made before the reservation and "Garden": a user's own list is not
  // filtered by reserved names.
  EXPECT_EQ(server.ListUserGroups(bob, bob.UserId, std::nullopt, 0, "").UserGroups.size(), 3u) << "its members list it";

  // Reserving the same text for an empty kind removes the reservation.
  ReserveGroupNames(server, "Club:", "");
  EXPECT_EQ(server.CreateGroup(cid, {.Name = "Club:Free Again"}).Kind, "") << "the reservation lifted";
}

}  // namespace
