// The accounts of the world: another player's account with its wallet ("get_account",
// "get_accounts"), the start of a play session ("trigger_game_start"), and the sample players and
// club that make a new world lived in. Sign-in, linking, bans, logout, storage permissions,
// friends, follows, status, chat, parties and groups are the local server's own.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "protocol/account_records.hpp"
#include "protocol/common_response_records.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/storage_documents.hpp"
#include "server/club_memberships.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/local_server_groups.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

// Unix seconds of a server time text ("" or unreadable: 0).
std::int64_t Seconds(const std::string& text) {
  std::tm tm{};
  if (text.size() < 19 || std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                                      &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6) {
    return 0;
  }
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  return static_cast<std::int64_t>(timegm(&tm));
}

// The AccountBulk of an account: {"user": {...}, "wallet": the wallet text}.
AccountRecord AccountBulkOf(const gs::Account& account) {
  const gs::User& user = account.User;
  return AccountRecord{
      AccountUserRecord{user.Id, user.Username, user.DisplayName, user.LangTag, user.Metadata,
                        AccountTimeRecord{Seconds(user.CreateTime)}, AccountTimeRecord{Seconds(user.UpdateTime)}},
      account.Wallet};
}

std::optional<gs::Account> FindAccount(const Call& call, const std::string& userId) {
  if (userId.empty()) return std::nullopt;
  return call.world.Server().AdminGetAccount(userId);
}

// "get_account" {targetId}.
AccountRecord GetAccount(const Call& call, const GetAccountRequest& request) {
  const std::string& targetId = request.targetId;
  if (targetId.empty()) throw Refusal(ReplyCode::BadRequest, "No account was named");
  std::optional<gs::Account> account = FindAccount(call, targetId);
  if (!account) throw Refusal(ReplyCode::NotFound, "No such account");
  return AccountBulkOf(*account);
}

// "get_accounts" {targetIds}: the accounts that exist, in the order asked.
AccountRecords GetAccounts(const Call& call, const GetAccountsRequest& request) {
  if (!request.targetIds) throw Refusal(ReplyCode::BadRequest, "\"targetIds\" is not a list");
  AccountRecords accounts;
  for (const std::string& id : *request.targetIds) {
    if (std::optional<gs::Account> account = FindAccount(call, id)) {
      accounts.push_back(AccountBulkOf(*account));
    }
  }
  return accounts;
}

// The club's summary as its group keeps it (the game server keeps a group's metadata as a JSON
// object), with the club's name.
StoredDocument ClubSummaryOf(const gs::Group& club) {
  StoredDocument summary = club.Metadata.empty() ? StoredDocument() : json::parse(club.Metadata).as_object();
  summary["name"] = club.Name;
  return summary;
}

// The caller's group named clubId when the caller is a member of it (a join request is not).
std::optional<gs::Group> CallersClub(const Call& call, const std::string& clubId) {
  for (gs::Group& club : CallersClubs(call)) {
    if (club.Id == clubId) return std::move(club);
  }
  return std::nullopt;
}

// "trigger_game_start" {clubId, marryId}: the caller's player record as stored (its package counters
// of a new day, week or month back to 0), an empty reward set, and the club's summary when clubId is
// the caller's club.
CommonResponseRecord TriggerGameStart(const Call& call, const GameStartRequest& request) {
  const std::string clubId = request.clubId.value_or(std::string());
  const std::string marryId = request.marryId.value_or(std::string());
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  std::optional<gs::Group> club;
  if (!clubId.empty()) {
    club = CallersClub(call, clubId);
    if (!club) throw Refusal(ReplyCode::Forbidden, "The club is not the caller's");
  }
  if (!marryId.empty()) {
    const json::value* marry = info.if_contains("marry");
    const json::value* uid = marry && marry->is_object() ? marry->as_object().if_contains("marryUid") : nullptr;
    if (!uid || !uid->is_string() || uid->as_string() != marryId) {
      throw Refusal(ReplyCode::Forbidden, "The marriage is not the caller's");
    }
  }
  // The friend suggestion of this start.
  json::array suggested;
  for (const std::string& id : SuggestedFriends(call.world, call.userId)) suggested.emplace_back(id);
  ObjectMember(info, "activities")["suggestFriends"] = std::move(suggested);
  ResetPackageLimits(call.world.Server(), info, call.now);
  AssignDailyMissions(call.world, call.userId, info, call.now);
  records.Write(call.userId, info);
  call.world.NoteGameStart(call.userId, call.now);
  CommonResponseRecord answer;
  answer.playerInfo = std::move(info);
  answer.rewardSet = RewardSetRecord{};
  if (club) answer.clubInfo = ClubSummaryOf(*club);
  return answer;
}

struct SamplePlayer {
  const char* customId;
  const char* name;
  const char* gender;
  const char* hair;
};

constexpr SamplePlayer kSamplePlayers[] = {{"sample-player-somchai", "Somchai", "male", "ahr10001__"},
                                           {"sample-player-malee", "Malee", "female", "ahr20001__"}};
constexpr const char* kSampleClubName = "Club:Lotus Garden";
constexpr const char* kSampleCoupleName = "Couple:Somchai and Malee";

// The look a sample player shows other players: the starting parts of character creation.
json::object SampleLook(const SamplePlayer& player) {
  return json::object{{"info", json::object{{"gender", player.gender}}},
                      {"appearances", json::object{{"hair", player.hair}, {"eyes", "aey00001__"}}},
                      {"costumes", json::object{{"shoes", "csh00001__"}, {"lower", "clw00001__"}}},
                      {"skin", ""}};
}

}  // namespace

void AddAccountsFeature(World& world) {
  AddProcedure<ProcedureId::RpcGetAccount>(world, GetAccount);
  AddProcedure<ProcedureId::RpcGetAccounts>(world, GetAccounts);
  AddProcedure<ProcedureId::RpcTriggerGameStart>(world, TriggerGameStart);
}

bool IsSamplePlayerId(std::string_view customId) {
  for (const SamplePlayer& player : kSamplePlayers) {
    if (customId == player.customId) return true;
  }
  return false;
}

gs::Session SignUpSamplePlayer(World& world, const std::string& customId, const std::string& name) {
  gs::LocalServer& server = world.Server();
  gs::Session session = server.AuthenticateCustom(customId, name, true, {});
  world.SetUpAccount(session.UserId);
  gs::AccountUpdate update;
  update.DisplayName = name;
  server.AdminUpdateAccount(session.UserId, update);
  return session;
}

namespace {

// The staff of a new world: a game master and a customer-service helper, whose records carry the
// flags that give them their own skills' looks. Their custom ids are drawn at random, so no client
// can sign in as them.
struct StaffPlayer {
  const char* name;
  const char* flag;
};

constexpr StaffPlayer kStaffPlayers[] = {{"Anan", "isGameMaster"},
                                         {"Ploy", "isCustomerService"}};

std::string RandomStaffId() {
  std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id = "staff-";
  for (int i = 0; i < 32; ++i) id += kHex[device() % 16];
  return id;
}

void SeedStaffPlayers(World& world) {
  PlayerRecords records(world.Server());
  for (const StaffPlayer& staff : kStaffPlayers) {
    const gs::Session session = SignUpSamplePlayer(world, RandomStaffId(), staff.name);
    world.Server().SessionLogout(session);
    json::object info = records.Read(session.UserId);
    info[staff.flag] = true;
    records.Write(session.UserId, info);
  }
}

}  // namespace

void SeedSampleWorld(World& world) {
  // The staff come with the sample pair: once, in a world that has none.
  const bool newWorld = !world.Server().AdminFindUserByCustomId(kSamplePlayers[0].customId);
  SeedSamplePair(world);
  SeedSampleCommunity(world);
  if (newWorld) SeedStaffPlayers(world);
  world.Server().ClearRequestLog();
}

namespace {

// The club's and the couple's shared records, with the points their houses' bells and compliments
// raise ("ClubMetadata"/<id>:ClubInfo, "MarryMetadata"/<id>:MarryInfo).
void SeedHouseRecords(World& world, const gs::Group& club, const gs::Group& couple, const std::vector<std::string>& owners) {
  const json::object noPoints{{"visitPoint", 0}, {"complimentPoint", 0}};
  json::object clubInfo{{"name", club.Name.substr(std::string_view(kClubMark).size())},
                        {"clubLevel", 1},
                        {"creatorName", kSamplePlayers[0].name},
                        {"purchasedFloor", 1},
                        {"memberCount", 2},
                        {"memberCapacity", club.MaxCount},
                        {"profile", json::object{{"notice", ""}, {"announcement", ""}, {"avatar", ""},
                                                 {"visitPoint", 0}, {"complimentPoint", 0}}}};
  json::array coupleOwners;
  for (const std::string& owner : owners) coupleOwners.emplace_back(owner);
  json::object marryInfo{{"profile", noPoints}, {"owners", std::move(coupleOwners)}, {"level", 1}, {"state", 2}};
  std::vector<gs::StorageObjectWrite> writes(2);
  writes[0].Collection = StorageDocuments::kClubMetadata;
  writes[0].Key = club.Id + StorageDocuments::kClubInfoTag;
  writes[0].Value = json::serialize(clubInfo);
  writes[1].Collection = StorageDocuments::kMarryMetadata;
  writes[1].Key = couple.Id + StorageDocuments::kMarryInfoTag;
  writes[1].Value = json::serialize(marryInfo);
  for (gs::StorageObjectWrite& write : writes) {
    write.PermissionRead = gs::kStoragePublicRead;
    write.PermissionWrite = gs::kStorageNoWrite;
  }
  world.Server().AdminWriteStorage("", writes);
  WriteCoupleFameRecord(world.Server(), couple.Id, 0);
}

}  // namespace

// When the sample players earned their trophy (2025-01-01 00:00 +07:00).
constexpr std::int64_t kSampleTrophyTime = 1'735'664'400;

void SeedSamplePair(World& world) {
  gs::LocalServer& server = world.Server();
  SeedSystemAreas(world);
  if (server.AdminFindUserByCustomId(kSamplePlayers[0].customId)) return;
  std::vector<gs::Session> sessions;
  for (const SamplePlayer& player : kSamplePlayers) sessions.push_back(SignUpSamplePlayer(world, player.customId, player.name));
  // The two are friends (a request and its acceptance) and follow each other.
  server.AddFriends(sessions[0], {sessions[1].UserId}, {});
  server.AddFriends(sessions[1], {sessions[0].UserId}, {});
  SetFollowings(world, sessions[0].UserId, {sessions[1].UserId});
  SetFollowings(world, sessions[1].UserId, {sessions[0].UserId});
  // One open club led by the first, with the second as member.
  gs::GroupCreate create;
  create.Name = kSampleClubName;
  create.Description = "A quiet club by the pond";
  create.LangTag = "th";
  create.MaxCount = ClubMemberCapacity(server, 1);
  const gs::Group club = gs::AdminCreateGroup(server, sessions[0].UserId, create, {sessions[1].UserId}, kClubKind);
  json::object summary{{"clubLevel", 1}, {"creatorName", kSamplePlayers[0].name}, {"purchasedFloor", 1},
                       {"memberCount", 2},
                       {"point", json::object{{"decorate", 0}, {"fame", 0}, {"donate", 0}, {"fameTotal", 0}}},
                       {"groupType", 0},
                       // The warehouse the members arrange the club room from.
                       {"items", json::object{{"fit00001__", json::object{{"amount", 2}}},
                                              {"fid00001__", json::object{{"amount", 3}}},
                                              {"fip00001__", json::object{{"amount", 2}}}}}};
  server.AdminSetGroupMetadata(club.Id, json::serialize(summary));
  // The two are married: their couple's group is their marital house's.
  gs::GroupCreate coupleCreate;
  coupleCreate.Name = kSampleCoupleName;
  coupleCreate.Open = false;
  const gs::Group couple = gs::AdminCreateGroup(server, sessions[0].UserId, coupleCreate, {sessions[1].UserId}, kCoupleKind);
  for (const gs::Session& session : sessions) server.SessionLogout(session);
  SeedRoomLayouts(world, club.Id, couple.Id);
  SeedHouseRecords(world, club, couple, {sessions[0].UserId, sessions[1].UserId});
  WriteClubWarehouse(server, club.Id, ObjectMember(summary, "items"));
  SeedAchievementActivity(world);
  // Their records (after the sessions, which keep their own): looks and the marriage, which other
  // players read as their metadata.
  PlayerRecords records(server);
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    json::object info = records.Read(sessions[i].UserId);
    info["avatar"] = SampleLook(kSamplePlayers[i]);
    info["marry"] = json::object{{"State", 2}, {"marryUid", couple.Id}, {"partnerUid", sessions[1 - i].UserId}};
    // The licence of the house protection service, so that their floors can be protected.
    ObjectMember(ObjectMember(info, "items"), "eis00096__")["amount"] = 1;
    // Their profiles' collections: a favourite they hold, a trophy they earned, each other as close friend.
    ObjectMember(ObjectMember(info, "quest"), "achievementFinishes")["ach_growth_002"] = IsoTime(kSampleTrophyTime);
    json::object& profile = ObjectMember(info, "profile");
    profile["like"] = json::array{"con00001__", "", "", ""};
    profile["achievements"] = json::array{"trp00401", "", "", ""};
    profile["friends"] = json::array{sessions[1 - i].UserId, "", ""};
    // Both belong to the sample club: their records name it as a join would.
    ObjectMember(info, "club")["clubUid"] = club.Id;
    records.Write(sessions[i].UserId, info);
  }
  // After their looks: the halls of fame show the leader's look from the account's metadata.
  SeedMachineActivities(world, club.Id, {sessions[0].UserId, sessions[1].UserId}, kSamplePlayers[0].name);
  // The seeding is the world's set-up, not traffic of a client.
  server.ClearRequestLog();
}

}  // namespace Lumaville::Server
