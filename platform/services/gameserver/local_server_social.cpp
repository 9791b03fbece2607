// LocalServer's friends (invites, acceptance, blocks) and groups (members with states, join
// requests of closed groups, roles that govern who may change what).
#include <boost/json.hpp>

#include <algorithm>
#include <set>
#include <tuple>

#include "services/gameserver/local_server_core.hpp"

namespace lv::services::gameserver {

namespace json = boost::json;
using detail::Fail;
using detail::FriendEdge;
using detail::GroupRec;
using detail::MemberRec;

namespace {

constexpr std::string_view kGroupFull = "Group is full.";
// The codes of the membership events posted into a group's channel.
constexpr std::int32_t kGroupJoined = 3;
// Posted when someone else brings the user in, by adding them or by accepting their join request;
// a user who enters an open group on their own gives kGroupJoined instead.
constexpr std::int32_t kGroupAdded = 4;
constexpr std::int32_t kGroupLeft = 5;
constexpr std::int32_t kGroupKicked = 6;
constexpr std::int32_t kGroupPromoted = 7;
// Comes only from SetGroupUserState: PromoteGroupUsers moves users upward and no other method here
// lowers a state.
constexpr std::int32_t kGroupDemoted = 9;
constexpr std::int32_t kGroupDisbanded = 11;
// The disband line: its localized line as the chat's log message.
constexpr std::string_view kDisbandContent = R"({"code":11,"message":"{\"localizeKey\":\"club_log_disband\"}"})";
constexpr std::string_view kNoPermission = "You do not have permission to do this in this group.";
constexpr std::string_view kServersGroup = "This group is changed by the server only.";
constexpr std::string_view kReservedName = "Group name is reserved.";

// Boost.JSON parses a whole number that fits into a signed 64-bit value as int64 and takes uint64
// only above that, so a seq read back from a cursor can arrive as either. Negative numbers,
// fractions and strings are refused.
std::uint64_t Unsigned(const json::value& v) {
  if (v.is_uint64()) return v.as_uint64();
  if (v.is_int64() && v.as_int64() >= 0) return static_cast<std::uint64_t>(v.as_int64());
  Fail(GrpcCode::InvalidArgument, "Malformed cursor was used.");
}

// A (state, seq) position from a cursor of the given tag, or the start.
std::pair<int, std::uint64_t> StatePosition(const std::string& cursor, std::string_view tag) {
  if (cursor.empty()) return {-1, 0};
  // The array is the one PageByState writes: the tag, then the state, then the seq, so a[0] is the
  // tag and the position starts at a[1].
  auto a = detail::ReadCursor(cursor, tag, 3);
  return {static_cast<int>(Unsigned(a[1])), Unsigned(a[2])};
}

// Pages items ordered by (state, seq): the ones after the cursor's position, up to limit, and the
// cursor of the next page when more follow.
template <class Item, class StateOf, class SeqOf>
std::pair<std::vector<Item>, std::string> PageByState(std::vector<Item> items, int limit,
                                                      const std::string& cursor,
                                                      std::string_view tag, StateOf stateOf,
                                                      SeqOf seqOf) {
  // The state's number leads and the seq breaks ties within one state. The cursor records this
  // same pair, so the sort and the search below have to compare it in the same way.
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    return std::make_pair(stateOf(a), seqOf(a)) < std::make_pair(stateOf(b), seqOf(b));
  });
  auto position = StatePosition(cursor, tag);
  auto it = items.begin();
  if (!cursor.empty()) {
    // Strictly greater, so the last item of the page before is not given twice, and the search
    // still finds its place when that item is gone by now. With (0,5), (2,3), (2,9) and a limit of
    // 2, the first page ends at (2,3) and the next one starts at (2,9).
    it = std::find_if(items.begin(), items.end(), [&](const Item& item) {
      return std::make_pair(stateOf(item), seqOf(item)) > position;
    });
  }
  std::vector<Item> page;
  std::string next;
  for (; it != items.end(); ++it) {
    // Tested before the push, so a cursor is made only when one more item really follows; a list
    // that ends exactly at the limit gives none. The limit must be at least 1 here, since with 0
    // back() would be called on an empty page.
    if (static_cast<int>(page.size()) == limit) {
      auto& last = page.back();
      next = detail::MakeCursor(json::array{tag, stateOf(last), seqOf(last)});
      break;
    }
    page.push_back(*it);
  }
  return {std::move(page), std::move(next)};
}

// SQL-like match where "%" stands for any run of characters (none included).
bool Like(std::string_view pattern, std::string_view text) {
  // Greedy match with one point to go back to: star is the last "%" seen and mark the text
  // position where its run currently ends. On a mismatch the run grows by one byte and the rest of
  // the pattern is tried again. For "%ab" on "aab", the first "a" matches, the second fails
  // against "b", the run then takes one byte and "ab" matches. Bytes are compared as they are,
  // case included, and a literal "%" cannot be asked for.
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '%') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  // The text is used up, so whatever is left of the pattern after its trailing "%" signs has no
  // counterpart. An empty pattern therefore matches only an empty text.
  return p == pattern.size();
}

void ValidateGroupName(const std::string& name) {
  if (name.empty() || name.size() > 128)
    Fail(GrpcCode::InvalidArgument, "Group name must be 1-128 bytes.");
  detail::RequireUtf8(name, "Group name");
}

// A pending join request lies in the same members map but takes no place in the group, so every
// check against maxCount must use this count and not members.size().
std::int32_t MemberCount(const GroupRec& group) {
  return static_cast<std::int32_t>(
      std::count_if(group.members.begin(), group.members.end(),
                    [](auto& m) { return m.second.state != GroupUserState::JoinRequest; }));
}

bool IsAdmin(GroupUserState s) {
  return s == GroupUserState::Superadmin || s == GroupUserState::Admin;
}

}  // namespace

// ============================================================================ friends

std::vector<std::string> LocalServer::Core::ResolveTargets(
    const Call& call, const std::vector<std::string>& ids,
    const std::vector<std::string>& usernames, std::string_view selfMessage) const {
  // Ids come first, then the users found by name, each in the order given. Everything is resolved
  // before the caller gets a list, so one bad entry fails the call while no edge has changed yet.
  std::vector<std::string> targets;
  std::set<std::string> seen;
  auto add = [&](const std::string& userId) {
    if (userId == call.userId) Fail(GrpcCode::InvalidArgument, std::string(selfMessage));
    // A user named twice, or once by id and once by username, is kept once. AddFriends relies on
    // this when it counts acceptances, as it would count a repeated target twice.
    if (seen.insert(userId).second) targets.push_back(userId);
  };
  for (auto& id : ids) {
    detail::RequireSystemId(id);
    AccountOf(id);
    add(id);
  }
  for (auto& name : usernames) {
    auto it = data.byUsername.find(name);
    if (it == data.byUsername.end()) Fail(GrpcCode::NotFound, "User account not found.");
    add(it->second);
  }
  return targets;
}

// Invites in either direction and blocks are edges too but do not count toward friendLimit; a user
// without a friends entry has 0.
std::int32_t LocalServer::Core::FriendCount(const std::string& userId) const {
  auto it = data.friends.find(userId);
  if (it == data.friends.end()) return 0;
  return static_cast<std::int32_t>(std::count_if(it->second.begin(), it->second.end(), [](auto& e) {
    return e.second.state == FriendState::Friend;
  }));
}

// Reads the caller's own edges only. What the other side holds, a block for example, does not show
// here except through what it did to the caller's edge. Without a state filter, invites and blocks
// are listed beside friends.
FriendList LocalServer::Core::ListFriends(const Call& call, std::optional<FriendState> state,
                                          int limit, const std::string& cursor) const {
  limit = detail::PageLimit(limit, 1000);
  using Item = std::pair<std::string, FriendEdge>;
  std::vector<Item> items;
  if (auto it = data.friends.find(call.userId); it != data.friends.end()) {
    for (auto& [other, edge] : it->second) {
      if (!state || edge.state == *state) items.emplace_back(other, edge);
    }
  }
  auto [page, next] = PageByState(
      std::move(items), limit, cursor, "friends",
      [](const Item& i) { return static_cast<int>(i.second.state); },
      [](const Item& i) { return i.second.seq; });
  FriendList list;
  for (auto& [other, edge] : page) {
    list.Friends.push_back({ToUser(AccountOf(other)), edge.state, ToIsoTime(edge.updateTime)});
  }
  list.Cursor = std::move(next);
  return list;
}

void LocalServer::Core::AddFriends(const Call& call, const std::vector<std::string>& targets) {
  std::int64_t now = Now();
  // A relation is two edges, one stored under each user, and each call writes one direction.
  // TouchFriend is told of the edge before it changes, as in the other methods here, and the new
  // seq gives the edge a new place within its state in a listing.
  auto set = [&](const std::string& a, const std::string& b, FriendState s) {
    TouchFriend(a, b);
    data.friends[a][b] = FriendEdge{s, now, NextSeq()};
  };
  auto find = [&](const std::string& a, const std::string& b) -> const FriendEdge* {
    auto it = data.friends.find(a);
    if (it == data.friends.end()) return nullptr;
    auto edge = it->second.find(b);
    return edge == it->second.end() ? nullptr : &edge->second;
  };
  const std::string& me = call.userId;
  // The cap is checked for every acceptance before anything changes.
  if (friendLimit > 0) {
    std::int32_t accepted = 0;
    for (auto& other : targets) {
      auto* theirs = find(other, me);
      auto* mine = find(me, other);
      // Only a target whose invite the caller holds will become a friend in this call. Sending an
      // invite is not capped, and a target who blocked the caller is passed over below, so neither
      // may use up the limit.
      if ((theirs && theirs->state == FriendState::Blocked) || !mine || mine->state != FriendState::InviteReceived)
        continue;
      ++accepted;
      // The caller may gain several friends in one call, the other side just one, hence the two
      // forms of the test. With a limit of 100 and 98 friends, accepting three invites fails at
      // the third (98 + 3 > 100) and none of the three is accepted.
      if (FriendCount(me) + accepted > friendLimit || FriendCount(other) >= friendLimit)
        Fail(GrpcCode::FailedPrecondition, "Friend limit reached.");
    }
  }
  for (auto& other : targets) {
    auto* theirs = find(other, me);
    // Someone who blocked the caller is not told: the invite quietly goes nowhere.
    if (theirs && theirs->state == FriendState::Blocked) continue;
    auto* mine = find(me, other);
    // Blocked is only a filler for a missing edge; the tests below also ask for mine, so a missing
    // edge and the caller's own block both end in the branch that sends an invite.
    FriendState current = mine ? mine->state : FriendState::Blocked;
    // Repeating an invite, or inviting a friend, leaves both edges with their time and seq, so it
    // does not move them in a listing.
    if (mine && (current == FriendState::Friend || current == FriendState::InviteSent)) continue;
    if (mine && current == FriendState::InviteReceived) {
      set(me, other, FriendState::Friend);
      set(other, me, FriendState::Friend);
    } else {
      // No edge yet, or the caller's own block, which an invite lifts.
      set(me, other, FriendState::InviteSent);
      set(other, me, FriendState::InviteReceived);
    }
    Changed();
  }
}

// One operation for ending a friendship, withdrawing or refusing an invite and lifting the
// caller's own block: the caller's edge goes whatever its state, and the other side's edge goes
// with it so that no half of the relation stays behind.
void LocalServer::Core::DeleteFriends(const Call& call, const std::vector<std::string>& targets) {
  const std::string& me = call.userId;
  for (auto& other : targets) {
    if (auto it = data.friends.find(me); it != data.friends.end() && it->second.count(other)) {
      TouchFriend(me, other);
      it->second.erase(other);
    }
    if (auto it = data.friends.find(other); it != data.friends.end()) {
      auto edge = it->second.find(me);
      // The other side's block stays: deleting cannot undo being blocked.
      if (edge != it->second.end() && edge->second.state != FriendState::Blocked) {
        TouchFriend(other, me);
        it->second.erase(edge);
      }
    }
    Changed();
  }
}

void LocalServer::Core::BlockFriends(const Call& call, const std::vector<std::string>& targets) {
  const std::string& me = call.userId;
  std::int64_t now = Now();
  for (auto& other : targets) {
    TouchFriend(me, other);
    // Written over whatever edge was there, or made anew: a user can be blocked without any
    // earlier relation. Blocking again renews the time and the seq.
    data.friends[me][other] = FriendEdge{FriendState::Blocked, now, NextSeq()};
    if (auto it = data.friends.find(other); it != data.friends.end()) {
      auto edge = it->second.find(me);
      // The other side loses its friendship or invite, but a block of its own stays, so two users
      // can block each other and each lifts only their own block.
      if (edge != it->second.end() && edge->second.state != FriendState::Blocked) {
        TouchFriend(other, me);
        it->second.erase(edge);
      }
    }
    Changed();
  }
}

// ============================================================================ groups

GroupRec& LocalServer::Core::GroupOf(const std::string& groupId) {
  // A malformed id and an unknown one give different errors: InvalidArgument for the first,
  // NotFound for the second.
  if (!detail::IsUuid(groupId)) Fail(GrpcCode::InvalidArgument, "Invalid group ID.");
  auto it = data.groups.find(groupId);
  if (it == data.groups.end()) Fail(GrpcCode::NotFound, "Group not found.");
  return it->second;
}

Group LocalServer::Core::ToGroup(const GroupRec& g) const {
  Group group;
  group.Id = g.id;
  group.CreatorId = g.creatorId;
  group.Name = g.name;
  group.Description = g.description;
  group.LangTag = g.langTag;
  group.Metadata = g.metadata;
  group.AvatarUrl = g.avatarUrl;
  group.Open = g.open;
  // Counted at each conversion and not stored, so it cannot drift from the members; pending
  // requests are left out.
  group.EdgeCount = MemberCount(g);
  group.MaxCount = g.maxCount;
  group.CreateTime = ToIsoTime(g.createTime);
  group.UpdateTime = ToIsoTime(g.updateTime);
  group.Kind = g.kind;
  return group;
}

// A non-empty kind marks a group that clients may not change. A server-side call passes here, but
// where RoleOf follows, its userId still needs an admin's role in the group.
void LocalServer::Core::RequireClientMayChange(const Call& call, const GroupRec& group) const {
  if (!call.serverSide && !group.kind.empty()) Fail(GrpcCode::PermissionDenied, std::string(kServersGroup));
}

void LocalServer::Core::RequireClientGroupName(const Call& call, const std::string& name) const {
  if (call.serverSide) return;
  // A mark counts anywhere in the name, and its kind does not matter here: a client may use none
  // of them. An empty mark would match every name.
  for (const auto& [mark, kind] : reservedGroupNames) {
    if (name.find(mark) != std::string::npos) Fail(GrpcCode::InvalidArgument, std::string(kReservedName));
  }
}

Group LocalServer::Core::CreateGroup(const Call& call, const GroupCreate& spec) {
  ValidateGroupName(spec.Name);
  RequireClientGroupName(call, spec.Name);
  // Names are unique by exact bytes; byGroupName maps each name to its group's id and must change
  // together with data.groups.
  if (data.byGroupName.count(spec.Name))
    Fail(GrpcCode::AlreadyExists, "Group name is already in use.");
  if (spec.MaxCount < 1) Fail(GrpcCode::InvalidArgument, "Max count must be at least 1.");
  GroupRec g;
  g.id = detail::NewUuid();
  g.creatorId = call.userId;
  g.name = spec.Name;
  g.description = spec.Description;
  g.langTag = spec.LangTag;
  g.avatarUrl = spec.AvatarUrl;
  g.open = spec.Open;
  g.maxCount = spec.MaxCount;
  g.createTime = g.updateTime = Now();
  // The creator starts as superadmin, so a new group has someone who may delete it and promote
  // others; LeaveGroup keeps the last superadmin from walking away from remaining members.
  g.members[call.userId] = MemberRec{GroupUserState::Superadmin, g.createTime, NextSeq()};
  Touch({detail::RowKind::Group, g.id, {}, {}});
  // The index entry is made while g still holds its name and id; the next line moves the record
  // into the map, and after that only stored may be read.
  data.byGroupName[g.name] = g.id;
  auto& stored = data.groups[g.id] = std::move(g);
  Changed();
  return ToGroup(stored);
}

namespace {

// Strangers, plain members and users with a pending request all get the same refusal, so a
// returned role is either Admin or Superadmin. Some callers use it for the check alone.
GroupUserState RoleOf(const GroupRec& g, const std::string& userId) {
  auto it = g.members.find(userId);
  if (it == g.members.end() || !IsAdmin(it->second.state)) {
    Fail(GrpcCode::PermissionDenied, std::string(kNoPermission));
  }
  return it->second.state;
}

}  // namespace

void LocalServer::Core::UpdateGroup(const Call& call, const std::string& groupId,
                                    const GroupUpdate& update) {
  auto& g = EditGroup(groupId);
  RequireClientMayChange(call, g);
  RoleOf(g, call.userId);
  // A name equal to the current one is skipped: it would find the group's own entry in byGroupName
  // and fail as already in use. The name is handled before the other fields, so a refused name
  // leaves the whole group as it was.
  if (update.Name && *update.Name != g.name) {
    ValidateGroupName(*update.Name);
    RequireClientGroupName(call, *update.Name);
    if (data.byGroupName.count(*update.Name)) {
      Fail(GrpcCode::AlreadyExists, "Group name is already in use.");
    }
    // The old entry has to go while g.name still holds its key; after the assignment it could no
    // longer be found and would keep the old name taken.
    data.byGroupName.erase(g.name);
    g.name = *update.Name;
    data.byGroupName[g.name] = g.id;
  }
  // A field that is not given keeps its value, while one given as an empty string clears it.
  if (update.Description) g.description = *update.Description;
  if (update.AvatarUrl) g.avatarUrl = *update.AvatarUrl;
  if (update.LangTag) g.langTag = *update.LangTag;
  if (update.Open) g.open = *update.Open;
  g.updateTime = Now();
  Changed();
}

void LocalServer::Core::DeleteGroup(const Call& call, const std::string& groupId) {
  auto& g = EditGroup(groupId);
  RequireClientMayChange(call, g);
  // RoleOf lets admins through as well, so the superadmin's right is tested on top of it.
  if (RoleOf(g, call.userId) != GroupUserState::Superadmin) {
    Fail(GrpcCode::PermissionDenied, std::string(kNoPermission));
  }
  groupEvents.push_back({groupId, kGroupDisbanded, call.userId, std::string(kDisbandContent)});
  // g refers into data.groups, so its name is used before the record is erased on the next line; g
  // must not be touched after that.
  data.byGroupName.erase(g.name);
  data.groups.erase(groupId);
  Changed();
}

namespace {

// A group whose name holds a mark reserved to another kind than its own: a client's listing
// leaves it out.
bool PassesForReserved(const std::map<std::string, std::string>& reserved, const GroupRec& group) {
  // A group of the mark's own kind is listed. A name that holds marks of two different kinds is
  // held back whatever the group's kind, because one of the two always differs.
  for (const auto& [mark, kind] : reserved) {
    if (group.name.find(mark) != std::string::npos && group.kind != kind) return true;
  }
  return false;
}

}  // namespace

GroupList LocalServer::Core::ListGroups(const GroupQuery& query, bool client) const {
  int limit = detail::PageLimit(query.Limit, 100);
  auto it = data.byGroupName.begin();
  if (!query.Cursor.empty()) {
    auto position = detail::ReadCursor(query.Cursor, "groups", 2);
    if (!position[1].is_string()) Fail(GrpcCode::InvalidArgument, "Malformed cursor was used.");
    // Groups are walked in the order of their names and the cursor holds the last name given.
    // Starting strictly after it works even when that group was deleted or renamed between two
    // pages.
    it = data.byGroupName.upper_bound(std::string(position[1].as_string()));
  }
  GroupList list;
  for (; it != data.byGroupName.end(); ++it) {
    // at() throws when a name points to no group, which holds only as long as each method that
    // erases or renames a group updates both maps.
    const auto& g = data.groups.at(it->second);
    if (!query.Name.empty() && !Like(query.Name, g.name)) continue;
    if (client && PassesForReserved(reservedGroupNames, g)) continue;
    if (!query.LangTag.empty() && g.langTag != query.LangTag) continue;
    if (query.Open && g.open != *query.Open) continue;
    if (query.Members && MemberCount(g) < *query.Members) continue;
    // Stands after the filters, so a cursor promises at least one more matching group. With a
    // limit of 2 and matches A, B and C, the page is full when C comes up and the cursor names B.
    // The filters are not part of the cursor, so the next query has to repeat them.
    if (static_cast<int>(list.Groups.size()) == limit) {
      list.Cursor = detail::MakeCursor(json::array{"groups", list.Groups.back().Name});
      break;
    }
    list.Groups.push_back(ToGroup(g));
  }
  return list;
}

UserGroupList LocalServer::Core::ListUserGroups(const std::string& userId,
                                                std::optional<GroupUserState> state, int limit,
                                                const std::string& cursor) const {
  detail::RequireSystemId(userId);
  AccountOf(userId);
  limit = detail::PageLimit(limit, 100);
  using Item = std::pair<const GroupRec*, MemberRec>;
  std::vector<Item> items;
  // There is no index from a user to their groups, so every group is looked at. The items point
  // into data.groups, which this const method does not change before it has converted them.
  for (auto& [id, g] : data.groups) {
    auto m = g.members.find(userId);
    if (m != g.members.end() && (!state || m->second.state == *state))
      items.emplace_back(&g, m->second);
  }
  auto [page, next] = PageByState(
      std::move(items), limit, cursor, "user_groups",
      [](const Item& i) { return static_cast<int>(i.second.state); },
      [](const Item& i) { return i.second.seq; });
  UserGroupList list;
  for (auto& [g, m] : page) list.UserGroups.push_back({ToGroup(*g), m.state});
  list.Cursor = std::move(next);
  return list;
}

GroupUserList LocalServer::Core::ListGroupUsers(const std::string& groupId,
                                                std::optional<GroupUserState> state, int limit,
                                                const std::string& cursor) {
  const auto& g = GroupOf(groupId);
  limit = detail::PageLimit(limit, 100);
  using Item = std::pair<std::string, MemberRec>;
  std::vector<Item> items;
  for (auto& [userId, m] : g.members) {
    if (!state || m.state == *state) items.emplace_back(userId, m);
  }
  auto [page, next] = PageByState(
      std::move(items), limit, cursor, "group_users",
      [](const Item& i) { return static_cast<int>(i.second.state); },
      [](const Item& i) { return i.second.seq; });
  GroupUserList list;
  for (auto& [userId, m] : page) list.GroupUsers.push_back({ToUser(AccountOf(userId)), m.state});
  list.Cursor = std::move(next);
  return list;
}

void LocalServer::Core::JoinGroup(const Call& call, const std::string& groupId) {
  auto& g = EditGroup(groupId);
  RequireClientMayChange(call, g);
  // Joining twice does nothing, and a request that is already pending keeps its place and stays a
  // request.
  if (g.members.count(call.userId)) return;
  // Only an open group is checked for room, because a join request takes no place; a full closed
  // group still collects requests, and the cap is applied when one is accepted.
  if (g.open && MemberCount(g) >= g.maxCount)
    Fail(GrpcCode::FailedPrecondition, std::string(kGroupFull));
  auto state = g.open ? GroupUserState::Member : GroupUserState::JoinRequest;
  g.members[call.userId] = MemberRec{state, Now(), NextSeq()};
  if (state == GroupUserState::Member) groupEvents.push_back({groupId, kGroupJoined, call.userId});
  Changed();
}

void LocalServer::Core::LeaveGroup(const Call& call, const std::string& groupId) {
  auto& g = EditGroup(groupId);
  RequireClientMayChange(call, g);
  auto me = g.members.find(call.userId);
  if (me == g.members.end()) return;
  // A superadmin may leave while another one remains. Alone with two plain members the call fails;
  // alone with two pending requests the whole group is removed, since requests do not count as
  // members.
  if (me->second.state == GroupUserState::Superadmin) {
    bool otherSuperadmin = false, otherMember = false;
    for (auto& [userId, m] : g.members) {
      if (userId == call.userId) continue;
      otherSuperadmin = otherSuperadmin || m.state == GroupUserState::Superadmin;
      otherMember = otherMember || m.state != GroupUserState::JoinRequest;
    }
    if (!otherSuperadmin && otherMember) {
      Fail(GrpcCode::FailedPrecondition,
           "The last superadmin cannot leave the group; promote another member first.");
    }
    if (!otherMember) {
      // The last member leaves: the group, with its pending requests, goes.
      data.byGroupName.erase(g.name);
      // Both g and me refer to what is erased here, so the method must return without reaching the
      // code below.
      data.groups.erase(groupId);
      Changed();
      return;
    }
  }
  // Read before the erase, which invalidates me. Withdrawing a pending request posts no event, as
  // the user never was in the group.
  const bool wasMember = me->second.state != GroupUserState::JoinRequest;
  g.members.erase(me);
  if (wasMember) groupEvents.push_back({groupId, kGroupLeft, call.userId});
  Changed();
}

void LocalServer::Core::AddGroupUsers(const Call& call, const std::string& groupId,
                                      const std::vector<std::string>& userIds) {
  auto& g = EditGroup(groupId);
  RequireClientMayChange(call, g);
  RoleOf(g, call.userId);
  // Holds those who will take a new place: strangers and users with a pending request, each once.
  // Users who are members already are passed over and keep their role.
  std::set<std::string> joining;
  for (auto& id : userIds) {
    detail::RequireSystemId(id);
    AccountOf(id);
    auto m = g.members.find(id);
    if (m == g.members.end() || m->second.state == GroupUserState::JoinRequest) joining.insert(id);
  }
  // The batch goes in whole or not at all: with 8 members, a maximum of 10 and three joining, 8 +
  // 3 > 10 fails and nobody is added. Pending requests are not in MemberCount, so accepting one
  // adds one.
  if (MemberCount(g) + static_cast<std::int32_t>(joining.size()) > g.maxCount) {
    Fail(GrpcCode::FailedPrecondition, std::string(kGroupFull));
  }
  std::int64_t now = Now();
  for (auto& id : joining) {
    g.members[id] = MemberRec{GroupUserState::Member, now, NextSeq()};
    groupEvents.push_back({groupId, kGroupAdded, id});
  }
  if (!joining.empty()) Changed();
}

void LocalServer::Core::KickGroupUsers(const Call& call, const std::string& groupId,
                                       const std::vector<std::string>& userIds) {
  auto& g = EditGroup(groupId);
  RequireClientMayChange(call, g);
  auto role = RoleOf(g, call.userId);
  // Ids are gathered first and removed in a second loop, so a refusal further down the list leaves
  // everyone in the group. Ids that are not in it are ignored.
  std::vector<std::string> out;
  for (auto& id : userIds) {
    detail::RequireSystemId(id);
    if (id == call.userId) {
      Fail(GrpcCode::InvalidArgument, "Cannot kick yourself; leave the group instead.");
    }
    auto m = g.members.find(id);
    if (m == g.members.end()) continue;
    // Admins may remove members and join requests; only a superadmin may remove an admin.
    if (IsAdmin(m->second.state) && role != GroupUserState::Superadmin) {
      Fail(GrpcCode::PermissionDenied, std::string(kNoPermission));
    }
    out.push_back(id);
  }
  for (auto& id : out) {
    if (g.members.at(id).state != GroupUserState::JoinRequest) groupEvents.push_back({groupId, kGroupKicked, id});
    g.members.erase(id);
  }
  if (!out.empty()) Changed();
}

void LocalServer::Core::PromoteGroupUsers(const Call& call, const std::string& groupId,
                                          const std::vector<std::string>& userIds) {
  auto& g = EditGroup(groupId);
  RequireClientMayChange(call, g);
  auto role = RoleOf(g, call.userId);
  // One step up per call for each user, even one named twice: the second mention finds the id here
  // and is skipped. The map also holds the changes back until the role and the cap are checked for
  // all.
  std::map<std::string, GroupUserState> changes;
  std::int32_t accepted = 0;
  for (auto& id : userIds) {
    detail::RequireSystemId(id);
    auto m = g.members.find(id);
    if (m == g.members.end() || changes.count(id)) continue;
    switch (m->second.state) {
      case GroupUserState::JoinRequest:
        changes[id] = GroupUserState::Member;
        ++accepted;
        break;
      case GroupUserState::Member: changes[id] = GroupUserState::Admin; break;
      case GroupUserState::Admin:
        // An admin may accept requests and make members admins, but only a superadmin makes
        // another superadmin.
        if (role != GroupUserState::Superadmin)
          Fail(GrpcCode::PermissionDenied, std::string(kNoPermission));
        changes[id] = GroupUserState::Superadmin;
        break;
      case GroupUserState::Superadmin: break;
    }
  }
  // Moving a member up takes no new place, so only accepted requests are weighed against the
  // maximum, and a full group can still promote.
  if (accepted > 0 && MemberCount(g) + accepted > g.maxCount) {
    Fail(GrpcCode::FailedPrecondition, std::string(kGroupFull));
  }
  std::int64_t now = Now();
  for (auto& [id, state] : changes) {
    // The old state decides between the two events and is read before the next line overwrites it.
    const bool accepting = g.members.at(id).state == GroupUserState::JoinRequest;
    g.members[id] = MemberRec{state, now, NextSeq()};
    groupEvents.push_back({groupId, accepting ? kGroupAdded : kGroupPromoted, id});
  }
  if (!changes.empty()) Changed();
}

// Moves a user straight to any state, not by single steps. It takes no Call and so checks neither
// a role nor the group's kind; who may do this is for the caller to settle. It does not add users,
// who must already be in the group.
void LocalServer::Core::SetGroupUserState(const std::string& groupId, const std::string& userId,
                                          GroupUserState state) {
  auto& g = EditGroup(groupId);
  auto m = g.members.find(userId);
  if (m == g.members.end()) Fail(GrpcCode::NotFound, "User not found in group.");
  const GroupUserState was = m->second.state;
  if (was == state) return;
  // Leaving the request state takes a place, whichever state comes next; changes among members do
  // not alter the count and are not held to the cap.
  if (was == GroupUserState::JoinRequest && MemberCount(g) >= g.maxCount) {
    Fail(GrpcCode::FailedPrecondition, std::string(kGroupFull));
  }
  m->second = MemberRec{state, Now(), NextSeq()};
  // A lower state has more rights.
  const std::int32_t code = was == GroupUserState::JoinRequest ? kGroupAdded
                            : static_cast<int>(state) < static_cast<int>(was) ? kGroupPromoted
                                                                              : kGroupDemoted;
  // A member put back to a pending request gets no event, though the code above is worked out for
  // that case too.
  if (state != GroupUserState::JoinRequest) groupEvents.push_back({groupId, code, userId});
  Changed();
}

}  // namespace lv::services::gameserver
