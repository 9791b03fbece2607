// The clubs: creation, join requests and their answers, members leaving, kicked and ranked, the
// club's details, check-in, donations, upgrades, warehouse slots and discards. A club is a closed
// "Club:" group of the club kind, made and changed by these procedures only (the generic group
// calls of a client refuse it): its summary is the group's metadata (with the warehouse), its full record
// "ClubMetadata"/<id>:ClubInfo and its activity log "ClubMetadata"/<id>:ClubActivityLogs; the
// members' own club fields are the player records' "club".
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

#include "protocol/club_gacha_records.hpp"
#include "protocol/club_records.hpp"
#include "protocol/common_response_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/notification_codes.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/shop_records.hpp"
#include "protocol/storage_documents.hpp"
#include "server/amounts.hpp"
#include "server/club_memberships.hpp"
#include "server/player_names.hpp"
#include "server/item_catalogue.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/gacha_draw.hpp"
#include "server/procedures/shop_orders.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/local_server_admin_calls.hpp"
#include "services/gameserver/local_server_groups.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

// The realtime server's notification codes of a club's join requests.
constexpr std::int32_t kAcceptGroup = Code(NotificationCode::AcceptGroup);
constexpr std::int32_t kJoinGroupRequest = Code(NotificationCode::JoinGroupRequest);

constexpr const char* kClubCollection = StorageDocuments::kClubMetadata;
constexpr const char* kInfoTag = StorageDocuments::kClubInfoTag;
constexpr const char* kLogTag = StorageDocuments::kClubActivityLogTag;
constexpr const char* kAreaTag = StorageDocuments::kClubAreaTag;
constexpr const char* kLeaderboard = "tour0001";
// The clubs' level and fame boards.
constexpr const char* kClubLevelBoard = "rank0021";
constexpr const char* kClubFameBoard = "rank0036";
constexpr const char* kMint = "currency01";
// The level from which a player may create or join a club.
constexpr std::int64_t kClubLevel = 20;
// The activity log keeps the newest entries.
constexpr std::size_t kLogLimit = 100;
// The most admins a club may have.
constexpr std::int64_t kMaxAdmins = 2;
// The longest notice and announcement, in characters.
constexpr std::size_t kTextLimit = 60;

// The same action numbers as the client's ClubActivityAction.
enum class Action : std::int64_t {
  create = 1, join = 2, approve = 3, leave = 4, kick = 5, promote = 6, demote = 7, donate_mint = 8,
  donate_moon = 9, announce = 10, notice = 11, upgrade = 12, purchase = 14, buy_bag_slot = 15, checkin = 21, reject = 27,
  disband = 28, discard = 30
};

// The club section of "Configs"/"ServerConfigs".
ClubConfig ClubRules(gs::LocalServer& server) { return ConfigTable<ClubServerConfigs>(server, "ServerConfigs").club; }

std::int64_t LevelOf(const json::object& info) {
  const json::value* base = info.if_contains("baseLevel");
  return base && base->is_object() ? IntMember(base->as_object(), "level") : 0;
}

// The number of UTF-8 code points of a text.
std::size_t Characters(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The creation filter's characters: Latin letters, digits and the Thai block U+0E01 to U+0E5B.
bool IsClubNameText(const std::string& name) {
  for (std::size_t i = 0; i < name.size();) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      ++i;
      continue;
    }
    if (c != 0xE0 || i + 2 >= name.size()) return false;
    const std::uint32_t point = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(name[i + 1]) & 0x3Fu) << 6) |
                                (static_cast<unsigned char>(name[i + 2]) & 0x3Fu);
    if ((static_cast<unsigned char>(name[i + 1]) & 0xC0) != 0x80 || (static_cast<unsigned char>(name[i + 2]) & 0xC0) != 0x80) return false;
    if (point < 0x0E01 || point > 0x0E5B) return false;
    i += 3;
  }
  return true;
}

// ---- the caller's and other players' memberships

std::optional<gs::UserGroup> ClubMembershipOf(gs::LocalServer& server, const std::string& userId) {
  for (const gs::UserGroup& entry : server.AdminListUserGroups(userId).UserGroups) {
    if (IsClubGroup(entry.Group) && entry.State != gs::GroupUserState::JoinRequest) return entry;
  }
  return std::nullopt;
}

std::optional<gs::UserGroup> EntryIn(gs::LocalServer& server, const std::string& userId, const std::string& groupId) {
  for (const gs::UserGroup& entry : server.AdminListUserGroups(userId).UserGroups) {
    if (entry.Group.Id == groupId) return entry;
  }
  return std::nullopt;
}

// The club of that id; "group not found" (the client's marker of an unknown club) otherwise, also
// for a group that is no club.
gs::Group FindClub(gs::LocalServer& server, const std::string& groupId) {
  std::optional<gs::Group> group = gs::AdminGetGroup(server, groupId);
  if (!group || !IsClubGroup(*group)) throw Refusal(ReplyCode::NotFound, "group not found");
  return std::move(*group);
}

std::vector<gs::GroupUser> MembersOf(gs::LocalServer& server, const gs::Session& session, const std::string& groupId) {
  std::vector<gs::GroupUser> members;
  std::string cursor;
  for (int page = 0; page < 1000; ++page) {
    gs::GroupUserList list = server.ListGroupUsers(session, groupId, std::nullopt, 100, cursor);
    for (gs::GroupUser& user : list.GroupUsers) members.push_back(std::move(user));
    if (list.Cursor.empty()) break;
    cursor = list.Cursor;
  }
  return members;
}

const gs::Session& SessionOf(const Call& call) {
  if (call.session == nullptr) throw Refusal(ReplyCode::Forbidden, "No session");
  return *call.session;
}

// The caller's club: the payload's "groupId" must be the club the caller is a member of.
gs::UserGroup CallersClub(const Call& call, const std::string& payloadGroupId) {
  const std::string& groupId = Required(payloadGroupId, "groupId");
  SessionOf(call);
  std::optional<gs::UserGroup> membership = ClubMembershipOf(call.world.Server(), call.userId);
  if (!membership || membership->Group.Id != groupId) throw Refusal(ReplyCode::Forbidden, "The club is not the caller's");
  return *membership;
}

bool IsManager(gs::GroupUserState state) {
  return state == gs::GroupUserState::Superadmin || state == gs::GroupUserState::Admin;
}

// The players a request names: at least one, none of them empty.
const std::vector<std::string>& RequiredIds(const std::vector<std::string>& ids, std::string_view key) {
  for (const std::string& id : ids) {
    if (id.empty()) throw Refusal(ReplyCode::BadRequest, std::string(key) + " holds a bad id");
  }
  if (ids.empty()) throw Refusal(ReplyCode::BadRequest, std::string(key) + " is empty");
  return ids;
}

// ---- the player records' club part

json::object& ClubPartOf(json::object& info) { return ObjectMember(info, "club"); }

bool RejoinPassed(json::object& info, std::int64_t now) {
  const std::optional<std::int64_t> availableAt = ParseTime(ClubPartOf(info), "availableAt");
  return !availableAt || *availableAt <= now;
}

// The member leaves the club: no club id, and no joining or creating before the rejoin delay.
void LeaveClubRecord(PlayerRecords& records, const std::string& userId, std::int64_t now, const ClubConfig& rules) {
  std::optional<json::object> info = records.Find(userId);
  if (!info) return;
  json::object& club = ClubPartOf(*info);
  club["clubUid"] = "";
  club["availableAt"] = IsoTime(now + rules.rejoinDelaySeconds);
  records.Write(userId, *info);
}

void JoinClubRecord(PlayerRecords& records, const std::string& userId, const std::string& groupId) {
  std::optional<json::object> info = records.Find(userId);
  if (!info) return;
  ClubPartOf(*info)["clubUid"] = groupId;
  records.Write(userId, *info);
}

// ---- the club's documents

json::object Summary(const gs::Group& group) {
  boost::system::error_code error;
  json::value parsed = json::parse(group.Metadata.empty() ? std::string("{}") : group.Metadata, error);
  return !error && parsed.is_object() ? parsed.as_object() : json::object();
}

void WriteSystem(gs::LocalServer& server, const std::string& key, const json::object& value) {
  WriteSystemObject(server, kClubCollection, key, value);
}

// The row of a level of "Static"/"ClubLevels" (the first row is level 1); none past the last.
std::optional<ClubLevelRecord> ClubLevelRow(gs::LocalServer& server, std::int64_t level) {
  std::vector<ClubLevelRecord> rows = MasterTable<ClubLevelsRecord>(server, MasterTables::kClubLevels).levels;
  if (level < 1 || level > static_cast<std::int64_t>(rows.size())) return std::nullopt;
  return std::move(rows[static_cast<std::size_t>(level - 1)]);
}

// Unix seconds of 00:00 (+07:00) of the day, the Monday and the first of the month holding now.
struct CalendarStarts {
  std::int64_t day = 0;
  std::int64_t week = 0;
  std::int64_t month = 0;
};
CalendarStarts StartsOf(std::int64_t now) {
  using namespace std::chrono;
  const std::int64_t local = now + kCalendarOffsetSeconds;
  const sys_days today = floor<days>(sys_seconds(seconds(local)));
  const weekday wd(today);
  const sys_days monday = today - days((wd.c_encoding() + 6) % 7);
  const year_month_day ymd(today);
  const sys_days first = sys_days(ymd.year() / ymd.month() / 1);
  auto unix = [](sys_days d) { return static_cast<std::int64_t>(d.time_since_epoch() / seconds(1)) - kCalendarOffsetSeconds; };
  return CalendarStarts{unix(today), unix(monday), unix(first)};
}

// The club's counters after its last activity: "daily" ones from each day's start, "weekly" from
// Monday's, "monthly" from the first's (the same rule as the client's).
void ResetClubCounters(json::object& info, std::int64_t now) {
  const std::optional<std::int64_t> last = ParseTime(info, "resetTimer");
  const CalendarStarts starts = StartsOf(now);
  if (last && *last >= starts.day) return;
  json::object& stats = ObjectMember(ObjectMember(info, "quest"), "achievementStats");
  for (auto& entry : stats) {
    const std::string_view key = entry.key();
    const bool reset = key.find("daily") != std::string_view::npos ||
                       (key.find("weekly") != std::string_view::npos && (!last || *last < starts.week)) ||
                       (key.find("monthly") != std::string_view::npos && (!last || *last < starts.month));
    if (reset) entry.value() = 0;
  }
}

// One club as a procedure changes it: its full record, summary and group, written back by Save.
struct Club {
  gs::Group group;
  json::object info;
  json::object summary;
};

Club LoadClub(gs::LocalServer& server, const gs::Group& group, std::int64_t now) {
  Club club{group, StoredObject(server, kClubCollection, group.Id + kInfoTag, ""), Summary(group)};
  ResetClubCounters(club.info, now);
  return club;
}

// The record's name is the group's without "Club:".
std::string ClubName(const gs::Group& group) {
  const std::string_view mark(kClubMark);
  return group.Name.rfind(mark, 0) == 0 ? group.Name.substr(mark.size()) : group.Name;
}

// Writes the full record and the summary made from it (the warehouse and the floors stay the
// summary's), and the club's score on "tour0001"; answers the full record as the client reads it.
json::object SaveClub(gs::LocalServer& server, Club& club, std::int64_t now, std::int64_t memberCount) {
  json::object& info = club.info;
  json::object& summary = club.summary;
  info["name"] = ClubName(club.group);
  info["resetTimer"] = IsoTime(now);
  info["memberCount"] = memberCount;
  if (const json::value* items = summary.if_contains("items")) info["items"] = *items;
  info["purchasedFloor"] = std::max<std::int64_t>(IntMember(summary, "purchasedFloor"), 1);
  // A copy: the look-ups of info below may add members to it and move its values.
  const json::object point = ObjectMember(info, "point");
  summary["clubLevel"] = IntMember(info, "clubLevel");
  summary["creatorName"] = TextMember(info, "creatorName");
  summary["memberCount"] = memberCount;
  summary["memberCapacity"] = IntMember(info, "memberCapacity");
  summary["profile"] = ObjectMember(info, "profile");
  summary["groupType"] = 0;
  summary["point"] = json::object{{"decorate", point.contains("decorate") ? point.at("decorate") : json::value(0)},
                                  {"fame", point.contains("fame") ? point.at("fame") : json::value(0)},
                                  {"donate", point.contains("donate") ? point.at("donate") : json::value(0)},
                                  {"fameTotal", point.contains("fameTotal") ? point.at("fameTotal") : json::value(0)}};
  WriteSystem(server, club.group.Id + kInfoTag, info);
  server.AdminSetGroupMetadata(club.group.Id, json::serialize(summary));
  const std::int64_t score = IntMember(point, "donateTotal") + IntMember(point, "fameTotal") + IntMember(point, "decorateTotal");
  // The club's rows show its emblem and its creator.
  const std::string rowMetadata = json::serialize(json::object{{"avartar", TextMember(ObjectMember(info, "profile"), "avatar")},
                                                               {"creatorName", TextMember(info, "creatorName")}});
  // The club's boards are the server's, highest first, each row set to the club's latest.
  const auto writeRow = [&](const char* board, std::int64_t rowScore, std::int64_t subscore) {
    gs::AdminWriteBoardRecord(server, board, gs::LeaderboardSortOrder::Descending, gs::LeaderboardOperator::Set, true,
                              club.group.Id, rowScore, subscore, rowMetadata);
  };
  writeRow(kLeaderboard, score, IntMember(info, "clubLevel"));
  writeRow(kClubLevelBoard, IntMember(info, "clubLevel"), 0);
  writeRow(kClubFameBoard, IntMember(point, "fameTotal"), 0);
  return info;
}

// The club's members now (join requests not counted).
std::int64_t MemberCountOf(gs::LocalServer& server, const Call& call, const std::string& groupId) {
  std::int64_t count = 0;
  for (const gs::GroupUser& user : MembersOf(server, SessionOf(call), groupId)) count += user.State != gs::GroupUserState::JoinRequest;
  return count;
}

void AppendLog(gs::LocalServer& server, const std::string& groupId, std::int64_t now, Action action, const std::string& by,
               const std::string& byName, const std::string& target, json::object metadata = json::object()) {
  json::object logs = StoredObject(server, kClubCollection, groupId + kLogTag, "");
  json::array& list = ArrayMember(logs, "activityLogs");
  list.push_back(json::object{{"at", IsoTime(now)},
                              {"action", static_cast<std::int64_t>(action)},
                              {"by", by},
                              {"byUsername", byName},
                              {"target", target},
                              {"metadata", std::move(metadata)}});
  if (list.size() > kLogLimit) list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - kLogLimit));
  WriteSystem(server, groupId + kLogTag, logs);
}

std::string NameOf(gs::LocalServer& server, const std::string& userId) {
  const std::optional<gs::Account> account = server.AdminGetAccount(userId);
  if (!account) return std::string();
  return account->User.DisplayName.empty() ? account->User.Username : account->User.DisplayName;
}

// The caller's change of its own club, saved and logged; the common answer.
ClubChangeResponseRecord Accept(const Call& call, Club& club, Action action, const std::string& target,
                                json::object metadata, json::object playerInfo,
                                std::optional<RewardSetRecord> rewardSet = std::nullopt) {
  gs::LocalServer& server = call.world.Server();
  AppendLog(server, club.group.Id, call.now, action, call.userId, NameOf(server, call.userId), target, std::move(metadata));
  ClubChangeResponseRecord answer;
  answer.playerInfo = std::move(playerInfo);
  answer.clubInfo = SaveClub(server, club, call.now, MemberCountOf(server, call, club.group.Id));
  if (rewardSet) answer.rewardSet = WriteRewardSet(*rewardSet);
  return answer;
}

// A membership change: the club saved and logged; the answer is the envelope's success alone.
ClubGroupAnswer AcceptMembership(const Call& call, const gs::Group& group, Action action, const std::string& target) {
  gs::LocalServer& server = call.world.Server();
  Club club = LoadClub(server, group, call.now);
  AppendLog(server, group.Id, call.now, action, call.userId, NameOf(server, call.userId), target);
  SaveClub(server, club, call.now, MemberCountOf(server, call, group.Id));
  return ClubGroupAnswer{group.Id};
}

// ---- creation and membership

// "club_create" {name, description}: a closed club led by the caller, for a player of level 20
// without a club whose rejoin delay has passed, named by the creation filter's characters (more
// than 3, at most the bound of every name) with a name no club has and described in at most 60
// characters, for the creation cost in moon.
ClubCreateResponseRecord ClubCreate(const Call& call, const CreateClubRequest& request) {
  const std::string& name = Required(request.name, "name");
  SessionOf(call);
  gs::LocalServer& server = call.world.Server();
  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  ApplyDailyReset(info, call.now);
  if (LevelOf(info) < kClubLevel) throw Refusal(ReplyCode::Forbidden, "The player's level is below the club's");
  if (ClubMembershipOf(server, call.userId)) throw Refusal(ReplyCode::Forbidden, "The player is in a club already");
  if (!RejoinPassed(info, call.now)) throw Refusal(ReplyCode::Forbidden, "The player may not create a club yet");
  if (!IsClubNameText(name) || Characters(name) <= 3 || Characters(name) > kNameLimit) {
    throw Refusal(ReplyCode::BadRequest, "The club name is not allowed");
  }
  if (Characters(request.description) > kTextLimit) {
    throw Refusal(ReplyCode::BadRequest, "The club's description is too long");
  }
  const std::string groupName = std::string(kClubMark) + name;
  gs::GroupQuery query;
  query.Name = groupName;
  // Any group of the name (a plain one of an earlier store too) holds it.
  for (const gs::Group& group : gs::AdminListGroups(server, query).Groups) {
    if (group.Name == groupName) throw Refusal(ReplyCode::AlreadyDone, "club name already exists");
  }
  const ClubConfig rules = ClubRules(server);
  const std::int64_t cost = rules.clubCreationCost;
  json::object wallet = records.Wallet(call.userId);
  TakeFromWallet(wallet, Amounts{{kMoon, cost}});
  gs::GroupCreate create;
  create.Name = groupName;
  create.Description = request.description;
  create.Open = false;
  create.MaxCount = ClubMemberCapacity(server, 1);
  const gs::Group group = gs::AdminCreateGroup(server, call.userId, create, {}, kClubKind);
  const std::string creator = NameOf(server, call.userId);
  Club club{group, json::object(), json::object()};
  club.info = json::object{{"clubLevel", 1},
                           {"creatorName", creator},
                           {"memberCapacity", create.MaxCount},
                           {"itemCapacityBonus", 0},
                           {"profile", json::object{{"notice", ""}, {"announcement", ""}, {"avatar", ""},
                                                    {"visitPoint", 0}, {"complimentPoint", 0}}},
                           {"point", json::object()},
                           {"quest", json::object{{"achievementStats", json::object()}}},
                           {"activities", json::object{{"gachaMachine", json::object()}}}};
  club.summary = json::object{{"purchasedFloor", 1}, {"items", json::object()}};
  ClubPartOf(info)["clubUid"] = group.Id;
  records.WriteWallet(call.userId, wallet);
  records.Write(call.userId, info);
  AppendLog(server, group.Id, call.now, Action::create, call.userId, creator, "");
  json::object clubInfo = SaveClub(server, club, call.now, 1);
  const RewardSetRecord rewardSet = WalletChange(wallet, json::object{{kMoon, -cost}});
  return ClubCreateResponseRecord{group.Id, std::move(info), WriteRewardSet(rewardSet), std::move(clubInfo)};
}

// "club_request" {groupId}: a join request of the caller on that club, for a player of level 20
// without a club whose rejoin delay has passed; one request per club.
ClubGroupAnswer ClubRequest(const Call& call, const BaseRequest& request) {
  const std::string groupId = Required(request.groupId, "groupId");
  const gs::Session& session = SessionOf(call);
  gs::LocalServer& server = call.world.Server();
  FindClub(server, groupId);
  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  if (LevelOf(info) < kClubLevel) throw Refusal(ReplyCode::Forbidden, "The player's level is below the club's");
  if (ClubMembershipOf(server, call.userId)) throw Refusal(ReplyCode::Forbidden, "The player is in a club already");
  if (!RejoinPassed(info, call.now)) throw Refusal(ReplyCode::Forbidden, "The player may not join a club yet");
  if (EntryIn(server, call.userId, groupId)) throw Refusal(ReplyCode::AlreadyDone, "A join request is pending already");
  gs::JoinGroupAs(server, call.userId, groupId);
  // An open club takes the caller in at once: the player's record names the club, as an approval
  // would, and the club's log and member count follow.
  if (const std::optional<gs::UserGroup> entry = EntryIn(server, call.userId, groupId);
      entry && entry->State != gs::GroupUserState::JoinRequest) {
    JoinClubRecord(records, call.userId, groupId);
    Club club = LoadClub(server, entry->Group, call.now);
    AppendLog(server, groupId, call.now, Action::join, call.userId, NameOf(server, call.userId), call.userId);
    SaveClub(server, club, call.now, MemberCountOf(server, call, groupId));
    return ClubGroupAnswer{groupId};
  }
  // The head and the admins hear of the request (-5).
  for (const gs::GroupUser& user : server.ListGroupUsers(session, groupId, std::nullopt, 100, "").GroupUsers) {
    if (user.State == gs::GroupUserState::Superadmin || user.State == gs::GroupUserState::Admin) {
      server.SendNotification(user.User.Id, "join request", json::serialize(json::object{{"username", NameOf(server, call.userId)}}),
                              kJoinGroupRequest, call.userId, false);
    }
  }
  return ClubGroupAnswer{groupId};
}

// "club_cancel_request" {groupId}: withdraws the caller's pending request on that club.
ClubGroupAnswer ClubCancelRequest(const Call& call, const BaseRequest& request) {
  const std::string groupId = Required(request.groupId, "groupId");
  SessionOf(call);
  gs::LocalServer& server = call.world.Server();
  const std::optional<gs::UserGroup> entry = EntryIn(server, call.userId, groupId);
  if (!entry || entry->State != gs::GroupUserState::JoinRequest || !IsClubGroup(entry->Group)) {
    throw Refusal(ReplyCode::NotFound, "No join request on that club");
  }
  gs::LeaveGroupAs(server, call.userId, groupId);
  return ClubGroupAnswer{groupId};
}

// "club_approve" {groupId, approveIds}: the head or an admin takes in applicants that are still
// pending and in no club, within the club's capacity.
ClubGroupAnswer ClubApprove(const Call& call, const ApproveRequest& request) {
  const gs::UserGroup membership = CallersClub(call, request.groupId);
  if (!IsManager(membership.State)) throw Refusal(ReplyCode::Forbidden, "The caller's role may not approve");
  const std::vector<std::string>& ids = RequiredIds(request.approveIds, "approveIds");
  gs::LocalServer& server = call.world.Server();
  const std::string& groupId = membership.Group.Id;
  for (const std::string& id : ids) {
    const std::optional<gs::UserGroup> entry = EntryIn(server, id, groupId);
    if (!entry || entry->State != gs::GroupUserState::JoinRequest) throw Refusal(ReplyCode::NotFound, "The player has no pending request");
    if (ClubMembershipOf(server, id)) throw Refusal(ReplyCode::Forbidden, "The player is in a club already");
  }
  if (membership.Group.EdgeCount + static_cast<std::int64_t>(ids.size()) > membership.Group.MaxCount) {
    throw Refusal(ReplyCode::LimitReached, "The club is full");
  }
  gs::AddGroupUsersAs(server, call.userId, groupId, ids);
  PlayerRecords records(server);
  for (const std::string& id : ids) {
    JoinClubRecord(records, id, groupId);
  }
  Club club = LoadClub(server, membership.Group, call.now);
  for (const std::string& id : ids) AppendLog(server, groupId, call.now, Action::approve, call.userId, NameOf(server, call.userId), id);
  SaveClub(server, club, call.now, MemberCountOf(server, call, groupId));
  // Each applicant hears that the join was accepted (-4), with the group's full name.
  const std::string accepted = json::serialize(json::object{{"group_id", groupId}, {"name", membership.Group.Name}});
  for (const std::string& id : ids) server.SendNotification(id, "join accepted", accepted, kAcceptGroup, call.userId, false);
  return ClubGroupAnswer{groupId};
}

// "club_reject" {groupId, rejectIds}: the head or an admin turns pending requests down.
ClubGroupAnswer ClubReject(const Call& call, const RejectRequest& request) {
  const gs::UserGroup membership = CallersClub(call, request.groupId);
  if (!IsManager(membership.State)) throw Refusal(ReplyCode::Forbidden, "The caller's role may not reject");
  const std::vector<std::string>& ids = RequiredIds(request.rejectIds, "rejectIds");
  gs::LocalServer& server = call.world.Server();
  for (const std::string& id : ids) {
    const std::optional<gs::UserGroup> entry = EntryIn(server, id, membership.Group.Id);
    if (!entry || entry->State != gs::GroupUserState::JoinRequest) throw Refusal(ReplyCode::NotFound, "The player has no pending request");
  }
  gs::KickGroupUsersAs(server, call.userId, membership.Group.Id, ids);
  for (const std::string& id : ids) AppendLog(server, membership.Group.Id, call.now, Action::reject, call.userId, NameOf(server, call.userId), id);
  return ClubGroupAnswer{membership.Group.Id};
}

// "club_kick" {groupId, kickIds}: the head or an admin removes members of a lower rank.
ClubGroupAnswer ClubKick(const Call& call, const KickRequest& request) {
  const gs::UserGroup membership = CallersClub(call, request.groupId);
  if (!IsManager(membership.State)) throw Refusal(ReplyCode::Forbidden, "The caller's role may not kick");
  const std::vector<std::string>& ids = RequiredIds(request.kickIds, "kickIds");
  gs::LocalServer& server = call.world.Server();
  const std::string& groupId = membership.Group.Id;
  for (const std::string& id : ids) {
    const std::optional<gs::UserGroup> entry = EntryIn(server, id, groupId);
    if (!entry || entry->State == gs::GroupUserState::JoinRequest) throw Refusal(ReplyCode::NotFound, "The player is no member");
    if (static_cast<int>(entry->State) <= static_cast<int>(membership.State)) {
      throw Refusal(ReplyCode::Forbidden, "The member's rank is not below the caller's");
    }
  }
  gs::KickGroupUsersAs(server, call.userId, groupId, ids);
  PlayerRecords records(server);
  const ClubConfig rules = ClubRules(server);
  for (const std::string& id : ids) LeaveClubRecord(records, id, call.now, rules);
  Club club = LoadClub(server, membership.Group, call.now);
  for (const std::string& id : ids) AppendLog(server, groupId, call.now, Action::kick, call.userId, NameOf(server, call.userId), id);
  SaveClub(server, club, call.now, MemberCountOf(server, call, groupId));
  return ClubGroupAnswer{groupId};
}

// "club_leave" {groupId}: a member who is not the head leaves.
ClubGroupAnswer ClubLeave(const Call& call, const BaseRequest& request) {
  const gs::UserGroup membership = CallersClub(call, request.groupId);
  if (membership.State == gs::GroupUserState::Superadmin) throw Refusal(ReplyCode::Forbidden, "The head cannot leave the club");
  gs::LocalServer& server = call.world.Server();
  gs::LeaveGroupAs(server, call.userId, membership.Group.Id);
  PlayerRecords records(server);
  LeaveClubRecord(records, call.userId, call.now, ClubRules(server));
  return AcceptMembership(call, membership.Group, Action::leave, call.userId);
}

// "club_disband" {groupId}: the head ends the club; every member leaves it, and its group and
// documents go.
ClubGroupAnswer ClubDisband(const Call& call, const DisbandClubRequest& request) {
  const gs::UserGroup membership = CallersClub(call, request.groupId);
  if (membership.State != gs::GroupUserState::Superadmin) throw Refusal(ReplyCode::Forbidden, "Only the head disbands the club");
  gs::LocalServer& server = call.world.Server();
  const gs::Session& session = SessionOf(call);
  const std::string groupId = membership.Group.Id;
  std::vector<std::string> members;
  for (const gs::GroupUser& user : MembersOf(server, session, groupId)) {
    if (user.State != gs::GroupUserState::JoinRequest) members.push_back(user.User.Id);
  }
  gs::DeleteGroupAs(server, call.userId, groupId);
  PlayerRecords records(server);
  const ClubConfig rules = ClubRules(server);
  for (const std::string& id : members) LeaveClubRecord(records, id, call.now, rules);
  std::vector<gs::StorageObjectId> documents;
  for (const char* tag : {kInfoTag, kLogTag}) documents.push_back(gs::StorageObjectId{kClubCollection, groupId + tag, "", ""});
  for (const gs::StorageObject& object : server.AdminListStorage(kClubCollection, "", 100, "").Objects) {
    if (object.Key.rfind(groupId + kAreaTag, 0) == 0) documents.push_back(gs::StorageObjectId{kClubCollection, object.Key, "", ""});
  }
  server.AdminDeleteStorage(documents);
  return ClubGroupAnswer{groupId};
}

// The target of a promotion or demotion: head only, and "currentState" must be the target's.
gs::UserGroup RankTarget(const Call& call, const gs::UserGroup& membership, const PromoteRequest& request) {
  if (membership.State != gs::GroupUserState::Superadmin) throw Refusal(ReplyCode::Forbidden, "Only the head changes ranks");
  const std::string& targetId = Required(request.targetId, "targetId");
  if (targetId == call.userId) throw Refusal(ReplyCode::Forbidden, "The head cannot change its own rank");
  const std::optional<gs::UserGroup> entry = EntryIn(call.world.Server(), targetId, membership.Group.Id);
  if (!entry || entry->State == gs::GroupUserState::JoinRequest) throw Refusal(ReplyCode::NotFound, "The player is no member");
  if (request.currentState != static_cast<std::int32_t>(entry->State)) {
    throw Refusal(ReplyCode::Forbidden, "The member's rank has changed");
  }
  return *entry;
}

std::int64_t AdminCount(gs::LocalServer& server, const gs::Session& session, const std::string& groupId) {
  std::int64_t admins = 0;
  for (const gs::GroupUser& user : MembersOf(server, session, groupId)) admins += user.State == gs::GroupUserState::Admin;
  return admins;
}

// "club_promote" {groupId, targetId, currentState}: a member becomes an admin (at most 2); an
// admin takes the headship and the caller becomes an admin.
ClubGroupAnswer ClubPromote(const Call& call, const PromoteRequest& request) {
  const gs::UserGroup membership = CallersClub(call, request.groupId);
  const gs::UserGroup target = RankTarget(call, membership, request);
  const std::string& targetId = request.targetId;
  gs::LocalServer& server = call.world.Server();
  const std::string& groupId = membership.Group.Id;
  if (target.State == gs::GroupUserState::Member) {
    if (AdminCount(server, SessionOf(call), groupId) >= kMaxAdmins) throw Refusal(ReplyCode::LimitReached, "The club has every admin it may have");
    server.AdminSetGroupUserState(groupId, targetId, gs::GroupUserState::Admin);
  } else {
    server.AdminSetGroupUserState(groupId, targetId, gs::GroupUserState::Superadmin);
    server.AdminSetGroupUserState(groupId, call.userId, gs::GroupUserState::Admin);
  }
  return AcceptMembership(call, membership.Group, Action::promote, targetId);
}

// "club_demote" {groupId, targetId, currentState}: an admin becomes a member again.
ClubGroupAnswer ClubDemote(const Call& call, const DemoteRequest& request) {
  const gs::UserGroup membership = CallersClub(call, request.groupId);
  const gs::UserGroup target = RankTarget(call, membership, request);
  if (target.State != gs::GroupUserState::Admin) throw Refusal(ReplyCode::Forbidden, "Only an admin is demoted");
  const std::string& targetId = request.targetId;
  call.world.Server().AdminSetGroupUserState(membership.Group.Id, targetId, gs::GroupUserState::Member);
  return AcceptMembership(call, membership.Group, Action::demote, targetId);
}

// ---- the club's details and its members' contributions

// A text member of the update: null (or absent) keeps the field; a text longer than the limit is refused.
const std::optional<std::string>& UpdateText(const std::optional<std::string>& text, std::string_view key) {
  if (text && Characters(*text) > kTextLimit) throw Refusal(ReplyCode::BadRequest, std::string(key) + " is too long");
  return text;
}

bool IsSticker(gs::LocalServer& server, const std::string& itemId) {
  const ItemCatalogue catalogue(server);
  const CategoryRecord* category = catalogue.CategoryOf(itemId);
  return category != nullptr && category->subtype == "sticker";
}

// "club_update" {groupId, notice, announcement, avatar}: the head or an admin changes the club's
// texts (60 characters each) and picture (a sticker item or the default); null keeps a field.
ClubChangeResponseRecord ClubUpdate(const Call& call, const UpdateRequest& request) {
  const gs::UserGroup membership = CallersClub(call, request.groupId);
  if (!IsManager(membership.State)) throw Refusal(ReplyCode::Forbidden, "The caller's role may not change the club");
  const std::optional<std::string>& notice = UpdateText(request.notice, "notice");
  const std::optional<std::string>& announcement = UpdateText(request.announcement, "announcement");
  const std::optional<std::string>& avatar = UpdateText(request.avatar, "avatar");
  gs::LocalServer& server = call.world.Server();
  if (avatar && !avatar->empty() && *avatar != "ecs00058__" && !IsSticker(server, *avatar)) {
    throw Refusal(ReplyCode::BadRequest, "The club picture is no sticker");
  }
  Club club = LoadClub(server, membership.Group, call.now);
  json::object& profile = ObjectMember(club.info, "profile");
  Action action = Action::announce;
  if (notice) {
    profile["notice"] = *notice;
    action = Action::notice;
  }
  if (announcement) {
    profile["announcement"] = *announcement;
    action = Action::announce;
  }
  if (avatar) profile["avatar"] = *avatar;
  PlayerRecords records(server);
  return Accept(call, club, action, "", json::object{{"message", announcement ? *announcement : notice.value_or("")}},
                records.Read(call.userId));
}

// "club_checkin" {groupId}: a member's check-in, once a game day.
ClubChangeResponseRecord ClubCheckIn(const Call& call, const BaseRequest& request) {
  const gs::UserGroup membership = CallersClub(call, request.groupId);
  gs::LocalServer& server = call.world.Server();
  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  ApplyDailyReset(info, call.now);
  json::object& part = ClubPartOf(info);
  if (IntMember(part, "checkin") > 0) throw Refusal(ReplyCode::AlreadyDone, "The member checked in today");
  part["checkin"] = 1;
  part["checkinCount"] = IntMember(part, "checkinCount") + 1;
  Club club = LoadClub(server, membership.Group, call.now);
  json::object& stats = ObjectMember(ObjectMember(club.info, "quest"), "achievementStats");
  stats["checkin.club_checkin_daily"] = IntMember(stats, "checkin.club_checkin_daily") + 1;
  records.Write(call.userId, info);
  return Accept(call, club, Action::checkin, "", json::object(), std::move(info));
}

void AddPoints(json::object& point, std::string_view key, std::int64_t amount) {
  point[key] = IntMember(point, key) + amount;
}

// "club_donate" {groupId, mintMultiple, moonMultiple}: units of mint and moon given to the club,
// within today's limits, from the caller's wallet; each unit is a point of the member and the club.
ClubChangeResponseRecord ClubDonate(const Call& call, const DonateRequest& request) {
  const gs::UserGroup membership = CallersClub(call, request.groupId);
  const std::int64_t mint = request.mintMultiple;
  const std::int64_t moon = request.moonMultiple;
  if (mint < 0 || moon < 0 || mint + moon == 0) throw Refusal(ReplyCode::BadRequest, "Nothing is donated");
  gs::LocalServer& server = call.world.Server();
  const ClubConfig rules = ClubRules(server);
  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  ApplyDailyReset(info, call.now);
  json::object& part = ClubPartOf(info);
  if (IntMember(part, "mintDonate") + mint > rules.mintDonate.timeLimit ||
      IntMember(part, "moonDonate") + moon > rules.moonDonate.timeLimit) {
    throw Refusal(ReplyCode::LimitReached, "Today's donations are used up");
  }
  const std::int64_t mintAmount = mint * rules.mintDonate.donate;
  const std::int64_t moonAmount = moon * rules.moonDonate.donate;
  json::object wallet = records.Wallet(call.userId);
  TakeFromWallet(wallet, Amounts{{kMint, mintAmount}, {kMoon, moonAmount}});
  part["mintDonate"] = IntMember(part, "mintDonate") + mint;
  part["moonDonate"] = IntMember(part, "moonDonate") + moon;
  AddPoints(part, "DonatePoint", mint + moon);
  AddPoints(part, "DonateTotalPoint", mint + moon);
  Club club = LoadClub(server, membership.Group, call.now);
  json::object& point = ObjectMember(club.info, "point");
  AddPoints(point, "donate", mint + moon);
  AddPoints(point, "donateTotal", mint + moon);
  records.WriteWallet(call.userId, wallet);
  records.Write(call.userId, info);
  RewardSetRecord rewardSet = WalletChange(wallet, json::object{{kMint, -mintAmount}, {kMoon, -moonAmount}});
  const Action action = mint > 0 ? Action::donate_mint : Action::donate_moon;
  return Accept(call, club, action, "", json::object{{"donate.cost", mint > 0 ? mintAmount : moonAmount}}, std::move(info),
                std::move(rewardSet));
}

// "gacha_club_v2" {boxId, groupId, useTicket, multiple}: a member's one or ten pulls of the club's
// gacha, paid by the member with its tickets or its price; the prizes are the member's, the
// guarantee is counted for the club (its record's "activities"."gachaMachine").
ClubGachaResponseRecord ClubGacha(const Call& call, const GachaClubRequest& request) {
  const gs::UserGroup membership = CallersClub(call, Required(request.GroupId, "groupId"));
  const std::string& boxId = Required(request.BoxId, "boxId");
  const bool useTicket = request.UseTicket;
  const std::int64_t pulls = request.Multiple;
  if (pulls != 1 && pulls != 10) throw Refusal(ReplyCode::BadRequest, "\"multiple\" is neither 1 nor 10");
  gs::LocalServer& server = call.world.Server();
  const GachasRecord gachas = GachaTable(server);
  const GachaRecord* gacha = gachas.Find(boxId);
  if (gacha == nullptr || gacha->rewards.empty() || gacha->gachaFeature != "gacha_club") {
    throw Refusal(ReplyCode::NotFound, "No club gacha " + boxId);
  }
  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  json::object wallet = records.Wallet(call.userId);
  PayGachaPulls(*gacha, pulls, useTicket, boxId, info, wallet);
  Club club = LoadClub(server, membership.Group, call.now);
  std::mt19937_64 random(std::hash<std::string>{}(call.userId) ^ static_cast<std::uint64_t>(call.now) ^
                         (call.world.CountGachaPull() * 0x9e3779b97f4a7c15ULL));
  GachaDraw drawn = DrawGacha(*gacha, pulls, nullptr, &ObjectMember(ObjectMember(club.info, "activities"), "gachaMachine"), random);
  RewardSetRecord rewardSet = GiveRewards(info, wallet, drawn.given);
  ShowGachaPayment(*gacha, pulls, useTicket, info, wallet, rewardSet);
  records.Write(call.userId, info);
  records.WriteWallet(call.userId, wallet);
  json::object clubInfo = SaveClub(server, club, call.now, MemberCountOf(server, call, club.group.Id));
  return ClubGachaResponseRecord{std::move(info), WriteRewardSet(rewardSet), std::move(drawn.rewards),
                                 drawn.bestTier,  std::move(clubInfo),       json::object()};
}

// Takes the costs (currencies from the wallet, items from the club's warehouse).
void PayClubCosts(json::object& wallet, json::object& warehouse, const std::vector<RewardRecord>& costs) {
  Amounts currencies;
  for (const RewardRecord& cost : costs) {
    const std::string& itemId = cost.itemId;
    const std::int64_t amount = cost.amount;
    if (cost.rewardClass == "currency") {
      currencies[itemId] += amount;
      continue;
    }
    json::object& held = ObjectMember(warehouse, itemId);
    if (IntMember(held, "amount") < amount) throw Refusal(ReplyCode::NotEnough, "The club's warehouse lacks " + itemId);
    held["amount"] = IntMember(held, "amount") - amount;
  }
  TakeFromWallet(wallet, currencies);
}

// "club_upgrade" {groupId, to}: the head raises the club one level for the current row's costs.
ClubChangeResponseRecord ClubUpgrade(const Call& call, const UpgradeRequest& request) {
  const gs::UserGroup membership = CallersClub(call, request.groupId);
  if (membership.State != gs::GroupUserState::Superadmin) throw Refusal(ReplyCode::Forbidden, "Only the head upgrades the club");
  gs::LocalServer& server = call.world.Server();
  Club club = LoadClub(server, membership.Group, call.now);
  const std::int64_t level = std::max<std::int64_t>(IntMember(club.info, "clubLevel"), 1);
  if (request.to != level + 1) throw Refusal(ReplyCode::Forbidden, "The club is not at the level below");
  const std::optional<ClubLevelRecord> row = ClubLevelRow(server, level);
  const std::optional<ClubLevelRecord> next = ClubLevelRow(server, level + 1);
  if (!row || !next) throw Refusal(ReplyCode::LimitReached, "The club has its highest level");
  PlayerRecords records(server);
  json::object wallet = records.Wallet(call.userId);
  const json::object before = wallet;
  PayClubCosts(wallet, ObjectMember(club.summary, "items"), row->costs);
  club.info["clubLevel"] = level + 1;
  const std::int32_t capacity = ClubMemberCapacity(server, level + 1);
  club.info["memberCapacity"] = capacity;
  // The group's own limit is what turns joins away.
  server.AdminSetGroupMaxCount(membership.Group.Id, capacity);
  AddPoints(ObjectMember(club.info, "point"), "fameTotal", next->rewardClubPoint);
  records.WriteWallet(call.userId, wallet);
  json::object change;
  for (const auto& entry : wallet) change[entry.key()] = IntMember(wallet, entry.key()) - IntMember(before, entry.key());
  return Accept(call, club, Action::upgrade, "", json::object{{"upgrade.to", level + 1}}, records.Read(call.userId),
                WalletChange(wallet, std::move(change)));
}

// "club_buy_bag_slot" {groupId, slot}: more warehouse room (slot places) up to the bonus limit,
// for the slot cost in moon each.
ClubChangeResponseRecord ClubBuyBagSlot(const Call& call, const BuyBagCapRequest& request) {
  const gs::UserGroup membership = CallersClub(call, request.groupId);
  const std::int64_t slot = request.slot;
  if (slot <= 0) throw Refusal(ReplyCode::BadRequest, "No slot is bought");
  gs::LocalServer& server = call.world.Server();
  const ClubConfig rules = ClubRules(server);
  Club club = LoadClub(server, membership.Group, call.now);
  const std::int64_t bonus = IntMember(club.info, "itemCapacityBonus");
  if (bonus + slot > rules.bagCapacityBonusLimit) throw Refusal(ReplyCode::LimitReached, "The warehouse has every slot it may have");
  PlayerRecords records(server);
  json::object wallet = records.Wallet(call.userId);
  const std::int64_t cost = slot * rules.bagIncreaseCost;
  TakeFromWallet(wallet, Amounts{{kMoon, cost}});
  club.info["itemCapacityBonus"] = bonus + slot;
  records.WriteWallet(call.userId, wallet);
  return Accept(call, club, Action::buy_bag_slot, "", json::object{{"item.amount", std::to_string(slot)}},
                records.Read(call.userId), WalletChange(wallet, json::object{{kMoon, -cost}}));
}

// "club_discard" {groupId, items}: the head or an admin throws warehouse items away, no more than held.
ClubChangeResponseRecord ClubDiscard(const Call& call, const DiscardRequest& request) {
  const gs::UserGroup membership = CallersClub(call, request.groupId);
  if (!IsManager(membership.State)) throw Refusal(ReplyCode::Forbidden, "The caller's role may not discard");
  if (request.items.empty()) throw Refusal(ReplyCode::BadRequest, "items is missing");
  gs::LocalServer& server = call.world.Server();
  Club club = LoadClub(server, membership.Group, call.now);
  json::object& warehouse = ObjectMember(club.summary, "items");
  for (const auto& [itemId, amount] : request.items) {
    json::value* held = warehouse.if_contains(itemId);
    if (amount <= 0 || held == nullptr || !held->is_object() || IntMember(held->as_object(), "amount") < amount) {
      throw Refusal(ReplyCode::NotEnough, "The warehouse does not hold " + itemId);
    }
    held->as_object()["amount"] = IntMember(held->as_object(), "amount") - amount;
  }
  PlayerRecords records(server);
  return Accept(call, club, Action::discard, "", json::object(), records.Read(call.userId));
}

// Whether the club's warehouse holds some of the item.
bool WarehouseHolds(const json::object& warehouse, const std::string& itemId) {
  const json::value* entry = warehouse.if_contains(itemId);
  return entry && entry->is_object() && IntMember(entry->as_object(), "amount") > 0;
}

// The warehouse's places left for items it does not hold yet, of its capacity (the club rules'
// inventoryCapacity plus the club's itemCapacityBonus).
std::int64_t WarehousePlacesLeft(const json::object& warehouse, std::int64_t capacity) {
  std::int64_t places = 0;
  for (const auto& entry : warehouse) {
    if (WarehouseHolds(warehouse, std::string(entry.key()))) ++places;
  }
  return capacity - places;
}

// "club_purchase" {groupId, shopId, items [{itemId, amount}]}: a member buys for the club from the
// club shop (the club rules' "clubShop") by the shops' one pricing rule (shop_orders.hpp), paid from
// the member's wallet; the items go into the club's warehouse while it has room (its
// inventoryCapacity plus the club's itemCapacityBonus places; an item held already needs none).
// Answers {playerInfo, clubInfo, rewardSet, clubRewardSet {items: the warehouse's changed entries}}.
ClubChangeResponseRecord ClubPurchase(const Call& call, const ClubPurchaseRequest& request) {
  const gs::UserGroup membership = CallersClub(call, request.groupId);
  const std::string& shopId = Required(request.shopId, "shopId");
  gs::LocalServer& server = call.world.Server();
  const ClubConfig rules = ClubRules(server);
  const std::string& clubShop = rules.clubShop;
  if (clubShop.empty() || shopId != clubShop) throw Refusal(ReplyCode::BadRequest, "The shop " + shopId + " is not the club shop");
  PlayerRecords records(server);
  const PricedOrder order =
      PriceShopOrder(call, records.Read(call.userId), request.items, shopId, ShopType::ClubShop, ReplyCode::NotFound);
  Club club = LoadClub(server, membership.Group, call.now);
  json::object& warehouse = ObjectMember(club.summary, "items");
  std::int64_t placesLeft =
      WarehousePlacesLeft(warehouse, rules.inventoryCapacity + IntMember(club.info, "itemCapacityBonus"));
  for (const auto& [itemId, amount] : order.items) {
    if (!WarehouseHolds(warehouse, itemId) && --placesLeft < 0) {
      throw Refusal(ReplyCode::NotEnough, "The club's warehouse has no room for " + itemId);
    }
  }
  json::object wallet = records.Wallet(call.userId);
  TakeFromWallet(wallet, order.price);
  json::object changed = AddOrderToBag(warehouse, order.items);
  records.WriteWallet(call.userId, wallet);
  // The log names the order's first line (an empty line, which the order skips, is none).
  const auto firstLine = std::find_if(request.items.begin(), request.items.end(),
                                      [](const ShopOrderLine& line) { return !line.itemId.empty(); });
  const json::object metadata{{"item.id", firstLine->itemId}, {"item.amount", std::to_string(firstLine->amount)}};
  ClubChangeResponseRecord answer = Accept(call, club, Action::purchase, "", metadata, records.Read(call.userId),
                                           PurchaseRewardSet(json::object(), wallet, order.price));
  answer.clubRewardSet = json::object{{"items", std::move(changed)}};
  return answer;
}

}  // namespace

json::object GiveClubShare(const Call& call, const std::string& groupId, const std::string& itemId, std::int64_t amount) {
  if (groupId.empty() || itemId.empty() || amount <= 0) return json::object();
  const std::optional<gs::UserGroup> membership = CallersGroup(call, groupId);
  if (!membership || !IsClubGroup(membership->Group)) return json::object();
  gs::LocalServer& server = call.world.Server();
  json::object summary = Summary(membership->Group);
  json::object& warehouse = ObjectMember(summary, "items");
  if (!WarehouseHolds(warehouse, itemId)) {
    const json::object info = StoredObject(server, kClubCollection, groupId + kInfoTag, "");
    // A full warehouse takes no share; the player's reward stays whole.
    if (WarehousePlacesLeft(warehouse, ClubRules(server).inventoryCapacity + IntMember(info, "itemCapacityBonus")) <= 0) {
      return json::object();
    }
  }
  json::object changed = AddOrderToBag(warehouse, Amounts{{itemId, amount}});
  server.AdminSetGroupMetadata(groupId, json::serialize(summary));
  WriteClubWarehouse(server, groupId, warehouse);
  return changed;
}

std::int32_t ClubMemberCapacity(gs::LocalServer& server, std::int64_t level) {
  const std::optional<ClubLevelRecord> row = ClubLevelRow(server, level);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(row ? row->memberCapacity : 0, 1, INT32_MAX));
}

void AddClubFeature(World& world) {
  AddProcedure<ProcedureId::RpcClubCreate>(world, ClubCreate);
  AddProcedure<ProcedureId::RpcClubJoin>(world, ClubRequest);
  AddProcedure<ProcedureId::RpcClubCancelRequest>(world, ClubCancelRequest);
  AddProcedure<ProcedureId::RpcClubApprove>(world, ClubApprove);
  AddProcedure<ProcedureId::RpcClubReject>(world, ClubReject);
  AddProcedure<ProcedureId::RpcClubKick>(world, ClubKick);
  AddProcedure<ProcedureId::RpcClubLeave>(world, ClubLeave);
  AddProcedure<ProcedureId::RpcClubDisband>(world, ClubDisband);
  AddProcedure<ProcedureId::RpcClubPromote>(world, ClubPromote);
  AddProcedure<ProcedureId::RpcClubDemote>(world, ClubDemote);
  AddProcedure<ProcedureId::RpcClubUpdate>(world, ClubUpdate);
  AddProcedure<ProcedureId::RpcClubCheckIn>(world, ClubCheckIn);
  AddProcedure<ProcedureId::RpcClubDonate>(world, ClubDonate);
  AddProcedure<ProcedureId::RpcClubUpgrade>(world, ClubUpgrade);
  AddProcedure<ProcedureId::RpcClubBagCapacityIncrease>(world, ClubBuyBagSlot);
  AddProcedure<ProcedureId::RpcClubDiscard>(world, ClubDiscard);
  AddProcedure<ProcedureId::RpcClubPurchase>(world, ClubPurchase, ProcedureRun::Once);
  AddProcedure<ProcedureId::RpcGachaClub>(world, ClubGacha, ProcedureRun::Once);
}

}  // namespace Lumaville::Server
