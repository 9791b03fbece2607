// Marriage: two single players of one match get engaged (match requests 401 and 402), an engaged
// couple registers its marriage (403 and 404), and a couple parts ("marry_divorce"). A request
// (401, 403) is pushed to the invited player and waits 30 seconds for its acceptance (402, 404),
// which changes both players' records at once and answers both clients with their new player
// record and what they were given. An engagement makes the couple's group, whose id is the
// couple's id (a divorce disbands it). The couple's shared record is "MarryMetadata"/<id>:MarryInfo,
// its house "MarryMetadata"/<id>:MarryArea. The prices and items are the "marry" section of the
// server configuration. Every refusal leaves the world as it was. A married couple's wedding
// ("marry_get_or_create_wedding", one wedding-room ticket) is a ceremony match on the church zone
// whose owners are the couple; the guests' clients relay the ceremony's lines among themselves, and
// the couple's 405 and 406 send everyone on to its party match ("query_wedding_match" lists both).
// A wedding is kept in the store, so that the world processes sharing it find and list every one.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "engine/debug.hpp"
#include "protocol/common_response_records.hpp"
#include "protocol/marriage_records.hpp"
#include "protocol/op_code_const.hpp"
#include "protocol/notification_codes.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/shared_enums.hpp"
#include "protocol/wedding_records.hpp"
#include "protocol/world_config_records.hpp"
#include "protocol/storage_documents.hpp"
#include "server/club_memberships.hpp"
#include "server/mail_writer.hpp"
#include "server/match_requests.hpp"
#include "server/player_notices.hpp"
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

// How long a request waits for its acceptance, in seconds.
constexpr std::int64_t kRequestLifetime = 30;
// The marriage states of a player record's "marry"."State".
constexpr std::int64_t kSingle = static_cast<std::int64_t>(MarryState::Single);
constexpr std::int64_t kEngaged = static_cast<std::int64_t>(MarryState::Engaged);
constexpr std::int64_t kMarried = static_cast<std::int64_t>(MarryState::Married);
// The notification a divorced partner gets: its client reads its record again.
constexpr std::int32_t kDivorceNotification = Code(NotificationCode::Divorce);

// The "marry" section of the server configuration.
struct MarryRules {
  std::string requestItem;    // the ring a proposal needs
  std::string fromItemId;     // what the requester gets at the engagement
  std::string toItemId;       // what the accepter gets
  std::string registerTicket;
  std::int64_t registerCost = 0;
  std::int64_t divorceCost = 0;
  std::string inviteCard;          // what an invitation takes
  std::int64_t inviteTextLimit = 0;
};

// The marriage section of the game configuration, read as the record the client reads (a section
// that does not fit fails the request).
MarryConfig MarryConfigOf(gs::LocalServer& server) {
  return ConfigTable<MarryServerConfigs>(server, StorageDocuments::kServerConfigs).marry;
}

MarryRules RulesOf(gs::LocalServer& server) {
  const MarryConfig rules = MarryConfigOf(server);
  MarryRules read;
  read.requestItem = rules.engage.requestItem;
  read.fromItemId = rules.engage.fromItemId;
  read.toItemId = rules.engage.toItemId;
  read.registerTicket = rules.register_.registerTicket;
  read.registerCost = rules.register_.registerCost;
  read.divorceCost = rules.marry.divorceCost;
  read.inviteCard = rules.register_.inviteCardItemId;
  read.inviteTextLimit = rules.register_.inviteCardTextLimit;
  return read;
}

// The record's "marry": its state, the couple's id and the partner.
struct MarryPart {
  std::int64_t state = kSingle;
  std::string marryUid;
  std::string partnerUid;
};

MarryPart MarryOf(const json::object& info) {
  const json::value* marry = info.if_contains("marry");
  if (marry == nullptr || !marry->is_object()) return MarryPart{};
  const json::object& part = marry->as_object();
  return MarryPart{IntMember(part, "State"), TextMember(part, "marryUid"), TextMember(part, "partnerUid")};
}

void SetMarry(json::object& info, std::int64_t state, const std::string& marryUid, const std::string& partnerUid) {
  info["marry"] = json::object{{"State", state}, {"marryUid", marryUid}, {"partnerUid", partnerUid}};
}

// The held amount of an item and whether it is locked.
struct Holding {
  std::int64_t amount = 0;
  bool locked = false;
};

Holding HoldingOf(const json::object& info, const std::string& itemId) {
  const json::value* items = info.if_contains("items");
  const json::value* owned = items && items->is_object() ? items->as_object().if_contains(itemId) : nullptr;
  if (owned == nullptr || !owned->is_object()) return Holding{};
  const json::value* locked = owned->as_object().if_contains("isLocked");
  return Holding{IntMember(owned->as_object(), "amount"), locked && locked->is_bool() && locked->as_bool()};
}

// Takes one of a held, unlocked item. A locked item fails the request with "<item id> is locked",
// which the client shows as the locked item's popup; none held fails it with the reason.
void TakeOne(json::object& info, const std::string& itemId) {
  const Holding holding = HoldingOf(info, itemId);
  if (holding.locked) throw MatchRequestError(itemId + " is locked");
  if (holding.amount < 1) throw MatchRequestError("No " + itemId + " is held");
  json::object& owned = ObjectMember(ObjectMember(info, "items"), itemId);
  owned["amount"] = holding.amount - 1;
}

void GiveOne(json::object& info, json::object& rewardItems, const std::string& itemId) {
  if (itemId.empty()) return;
  json::object& owned = ObjectMember(ObjectMember(info, "items"), itemId);
  owned["amount"] = IntMember(owned, "amount") + 1;
  json::object& gained = ObjectMember(rewardItems, itemId);
  gained["amount"] = IntMember(gained, "amount") + 1;
}

// The couple's group: its id is the couple's id, under which its record, its house and its
// house's match are found. The requester owns it and the accepter is its member; the name, unique
// on the server, is made of the two user ids.
std::string NewCoupleGroup(gs::LocalServer& server, const std::string& requesterId, const std::string& accepterId) {
  gs::GroupCreate create;
  create.Name = std::string(kCoupleMark) + requesterId + ":" + accepterId;
  create.Open = false;
  create.MaxCount = 2;
  try {
    return gs::AdminCreateGroup(server, requesterId, create, {accepterId}, kCoupleKind).Id;
  } catch (const std::exception& error) {
    throw MatchRequestError(std::string("The couple's group cannot be made: ") + error.what());
  }
}

// Disbands the couple's group, when the couple has one (a couple of old records may not).
void RemoveCoupleGroup(gs::LocalServer& server, const std::string& userId, const std::string& groupId) {
  for (const gs::UserGroup& entry : server.AdminListUserGroups(userId).UserGroups) {
    if (entry.Group.Id == groupId && IsCoupleGroup(entry.Group)) {
      gs::AdminDeleteGroup(server, groupId);
      return;
    }
  }
}

std::string CoupleRecordKey(const std::string& marryUid) { return marryUid + StorageDocuments::kMarryInfoTag; }

// The couple's house: its one zone.
constexpr const char* kCoupleHouseZone = "zone_coupleroom01";

void WriteCoupleDocument(gs::LocalServer& server, const std::string& key, const json::object& value) {
  gs::StorageObjectWrite write;
  write.Collection = StorageDocuments::kMarryMetadata;
  write.Key = key;
  write.Value = json::serialize(value);
  write.PermissionRead = gs::kStoragePublicRead;
  write.PermissionWrite = gs::kStorageNoWrite;
  server.AdminWriteStorage("", {write});
}

void WriteCoupleRecord(gs::LocalServer& server, const std::string& marryUid, const json::object& record) {
  WriteCoupleDocument(server, CoupleRecordKey(marryUid), record);
}

// The house's first layout (the zone's default floor), unless the couple has one.
void WriteFirstHouseLayout(gs::LocalServer& server, const std::string& marryUid) {
  const std::string key = marryUid + StorageDocuments::kMarryAreaTag;
  if (!StoredObject(server, StorageDocuments::kMarryMetadata, key, "").empty()) return;
  const json::value layout = json::parse(FirstSystemLayout(kCoupleHouseZone));
  WriteCoupleDocument(server, key, json::object{{kCoupleHouseZone, layout}});
}

json::object ReadCoupleRecord(gs::LocalServer& server, const std::string& marryUid) {
  return StoredObject(server, StorageDocuments::kMarryMetadata, CoupleRecordKey(marryUid), "");
}

// The requests waiting for their acceptance: by kind (401 or 403), requester and invited player,
// the time each was made. Kept by the feature's procedures, not stored: a restart forgets them.
class PendingRequests {
 public:
  void Note(std::int64_t code, const std::string& from, const std::string& to, std::int64_t now) {
    Prune(now);
    made_[{code, from, to}] = now;
  }
  // Ends the request when it is still waiting; false when there is none within its 30 seconds.
  bool Take(std::int64_t code, const std::string& from, const std::string& to, std::int64_t now) {
    Prune(now);
    return made_.erase({code, from, to}) > 0;
  }
  // Puts a request taken back, as the acceptance that took it was refused.
  void Restore(std::int64_t code, const std::string& from, const std::string& to, std::int64_t madeAt) {
    made_[{code, from, to}] = madeAt;
  }
  std::optional<std::int64_t> MadeAt(std::int64_t code, const std::string& from, const std::string& to) const {
    auto it = made_.find({code, from, to});
    if (it == made_.end()) return std::nullopt;
    return it->second;
  }

 private:
  void Prune(std::int64_t now) {
    for (auto it = made_.begin(); it != made_.end();) {
      it = now - it->second > kRequestLifetime ? made_.erase(it) : std::next(it);
    }
  }
  std::map<std::tuple<std::int64_t, std::string, std::string>, std::int64_t> made_;
};

// The zones of a wedding's two matches, as the world names them, and the most players a wedding
// takes.
constexpr const char* kWeddingZone = "zone_church02";
constexpr const char* kPartyZone = "zone_wedding02";
constexpr std::int64_t kWeddingSize = 50;

// One couple's wedding: its ceremony match and the party match the ceremony ends in (made with it,
// opened to the guests when the partner accepts the party).
struct Wedding {
  std::string groupId;
  std::string matchId;
  std::string partyId;
  std::string weddingLabel;
  std::string partyLabel;
  std::vector<std::string> owners;
  std::string creator;
  bool partyOpened = false;
};

// The live weddings, by couple id: system objects of the world's own collection, so that every
// world process on the store finds a couple's wedding and lists it in its lobby, whichever process
// holds its matches. Read and written in a transaction (ChangeUnderWorldLock, a match request's),
// which begins with what the other processes committed.
constexpr const char* kWeddingsCollection = "Weddings";

json::object WeddingJson(const Wedding& wedding) {
  json::array owners;
  for (const std::string& owner : wedding.owners) owners.emplace_back(owner);
  return json::object{{"groupId", wedding.groupId},       {"matchId", wedding.matchId},
                      {"partyId", wedding.partyId},       {"weddingLabel", wedding.weddingLabel},
                      {"partyLabel", wedding.partyLabel}, {"owners", std::move(owners)},
                      {"creator", wedding.creator},       {"partyOpened", wedding.partyOpened}};
}

// A stored wedding; none (logged) when the object does not read as one: it names no match.
std::optional<Wedding> WeddingOf(const gs::StorageObject& object) {
  boost::system::error_code error;
  const json::value value = json::parse(object.Value, error);
  Wedding wedding;
  if (!error && value.is_object()) {
    const json::object& record = value.get_object();
    wedding.groupId = TextMember(record, "groupId");
    wedding.matchId = TextMember(record, "matchId");
    wedding.partyId = TextMember(record, "partyId");
    wedding.weddingLabel = TextMember(record, "weddingLabel");
    wedding.partyLabel = TextMember(record, "partyLabel");
    wedding.creator = TextMember(record, "creator");
    wedding.partyOpened = FlagMember(record, "partyOpened");
    if (const json::value* owners = record.if_contains("owners"); owners != nullptr && owners->is_array()) {
      for (const json::value& owner : owners->get_array()) {
        if (owner.is_string()) wedding.owners.emplace_back(owner.get_string());
      }
    }
  }
  if (wedding.groupId != object.Key || wedding.matchId.empty() || wedding.partyId.empty()) {
    lv::engine::Debug::LogWarning("The wedding " + object.Key + " kept in the world does not read: it is passed over");
    return std::nullopt;
  }
  return wedding;
}

struct StoredWedding {
  Wedding wedding;
  std::string version;
};

std::optional<StoredWedding> StoredWeddingOf(gs::LocalServer& server, const std::string& groupId) {
  const std::vector<gs::StorageObject> found =
      server.AdminReadStorage({gs::StorageObjectId{kWeddingsCollection, groupId, "", ""}});
  if (found.empty()) return std::nullopt;
  std::optional<Wedding> wedding = WeddingOf(found.front());
  if (!wedding) return std::nullopt;
  return StoredWedding{std::move(*wedding), found.front().Version};
}

// The version of the couple's kept wedding, read or not; "" when none is kept.
std::string KeptVersionOf(gs::LocalServer& server, const std::string& groupId) {
  const std::vector<gs::StorageObject> found =
      server.AdminReadStorage({gs::StorageObjectId{kWeddingsCollection, groupId, "", ""}});
  return found.empty() ? std::string() : found.front().Version;
}

std::vector<StoredWedding> AllWeddings(gs::LocalServer& server) {
  std::vector<StoredWedding> all;
  std::string cursor;
  do {
    const gs::StorageObjectList page = server.AdminListStorage(kWeddingsCollection, "", 100, cursor);
    for (const gs::StorageObject& object : page.Objects) {
      if (std::optional<Wedding> wedding = WeddingOf(object)) all.push_back({std::move(*wedding), object.Version});
    }
    cursor = page.Objects.empty() ? std::string() : page.Cursor;
  } while (!cursor.empty());
  return all;
}

// Writes the wedding over the version read ("*": only when the couple has none kept); the version
// check's refusal (another process wrote the couple's wedding meanwhile) is thrown.
void KeepWedding(gs::LocalServer& server, const Wedding& wedding, const std::string& version) {
  gs::StorageObjectWrite write;
  write.Collection = kWeddingsCollection;
  write.Key = wedding.groupId;
  write.Value = json::serialize(WeddingJson(wedding));
  write.Version = version.empty() ? std::string("*") : version;
  write.PermissionRead = gs::kStorageNoRead;
  write.PermissionWrite = gs::kStorageNoWrite;
  server.AdminWriteStorage("", {write});
}

// The couple's wedding that the match of that id and label holds, as kept now.
std::optional<StoredWedding> WeddingOfMatch(gs::LocalServer& server, const std::string& matchId,
                                            const std::string& label) {
  boost::system::error_code error;
  const json::value parsed = json::parse(label, error);
  if (error || !parsed.is_object()) return std::nullopt;
  const std::string groupId = TextMember(parsed.get_object(), "groupId");
  if (groupId.empty()) return std::nullopt;
  std::optional<StoredWedding> stored = StoredWeddingOf(server, groupId);
  if (!stored || stored->wedding.matchId != matchId) return std::nullopt;
  return stored;
}

// What is known of a wedding's match: its population, none when no process holds it any more, and
// known false when the process holding it did not answer (it may still run).
struct MatchLook {
  bool known = true;
  std::optional<std::int32_t> population;
};

MatchLook LookAtMatch(gs::LocalServer& server, const std::string& matchId) {
  try {
    return MatchLook{true, server.MatchPopulation(matchId)};
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning("The wedding match " + matchId + " could not be looked at: " + e.what());
    return MatchLook{false, std::nullopt};
  }
}

struct MarriageFeature {
  PendingRequests pending;
};

// A marriage match request's payload as a T (MarryProposal, MarryProposalAccept); an error (type
// 3) naming the member when it does not fit.
template <class T>
T ReadMatchRequest(const MatchCall& call) {
  try {
    return lv::json::Read<T>(call.payload, lv::json::ReadOptions{});
  } catch (const lv::json::JsonError& error) {
    throw MatchRequestError(std::string("The request does not fit: ") + error.what());
  }
}

std::optional<gs::UserPresence> PresenceOf(const MatchCall& call, const std::string& userId) {
  for (const gs::UserPresence& presence : call.match.Presences()) {
    if (presence.UserId == userId) return presence;
  }
  return std::nullopt;
}

// Match request 401 {toUid}: an engagement request to a player of the same match. Both must be
// single and the requester must hold the ring, unlocked; the target gets push 401 {senderName,
// senderUserId}.
json::value EngageRequest(MarriageFeature& feature, const MatchCall& call) {
  const MarryProposal request = ReadMatchRequest<MarryProposal>(call);
  if (request.toUid.empty()) throw MatchRequestError("toUid is missing");
  if (request.toUid == call.sender.UserId) throw Refusal(ReplyCode::Forbidden, "A player cannot propose to itself");
  const std::optional<gs::UserPresence> target = PresenceOf(call, request.toUid);
  if (!target) throw Refusal(ReplyCode::NotFound, "The player is not in this match");
  gs::LocalServer& server = call.world.Server();
  PlayerRecords records(server);
  const std::optional<json::object> sender = records.Find(call.sender.UserId);
  const std::optional<json::object> receiver = records.Find(request.toUid);
  if (!sender || !receiver) throw Refusal(ReplyCode::NotFound, "No such player");
  if (MarryOf(*sender).state != kSingle || MarryOf(*receiver).state != kSingle) {
    throw Refusal(ReplyCode::Forbidden, "Both players must be single");
  }
  const MarryRules rules = RulesOf(server);
  const Holding ring = HoldingOf(*sender, rules.requestItem);
  if (ring.locked) throw Refusal(ReplyCode::Forbidden, rules.requestItem + " is locked");
  if (ring.amount < 1) throw Refusal(ReplyCode::NotEnough, "No engagement ring " + rules.requestItem + " is held");
  feature.pending.Note(call.code, call.sender.UserId, request.toUid, server.Now());
  const MarryProposalPush push{ShownNameOf(server, call.sender.UserId), call.sender.UserId};
  call.match.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerPush, call.code), lv::json::WriteText(push), {*target}, call.sender);
  return json::object{{"toUid", request.toUid}};
}

// Match request 403 {toUid}: a registration request to the partner of an engagement, in the same
// match.
json::value RegisterRequest(MarriageFeature& feature, const MatchCall& call) {
  const MarryProposal request = ReadMatchRequest<MarryProposal>(call);
  if (request.toUid.empty()) throw MatchRequestError("toUid is missing");
  const std::optional<gs::UserPresence> target = PresenceOf(call, request.toUid);
  if (!target) throw Refusal(ReplyCode::NotFound, "The partner is not in this match");
  gs::LocalServer& server = call.world.Server();
  PlayerRecords records(server);
  const MarryPart own = MarryOf(records.Read(call.sender.UserId));
  const MarryPart other = MarryOf(records.Read(request.toUid));
  if (own.state != kEngaged || own.partnerUid != request.toUid || other.partnerUid != call.sender.UserId ||
      other.state != kEngaged || own.marryUid != other.marryUid) {
    throw Refusal(ReplyCode::Forbidden, "Only an engaged couple registers its marriage");
  }
  feature.pending.Note(call.code, call.sender.UserId, request.toUid, server.Now());
  const MarryProposalPush push{ShownNameOf(server, call.sender.UserId), call.sender.UserId};
  call.match.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerPush, call.code), lv::json::WriteText(push), {*target}, call.sender);
  return json::object{{"toUid", request.toUid}};
}

// The answer of an acceptance: the accepter's response data and the requester's push, both
// {playerInfo, rewardSet}.
json::value Answered(const MatchCall& call, const std::string& requesterId, const json::object& requesterInfo,
                     const json::object& requesterWallet, json::object requesterItems, const json::object& accepterInfo,
                     const json::object& accepterWallet, json::object accepterItems) {
  const std::optional<gs::UserPresence> requester = PresenceOf(call, requesterId);
  const json::object pushed{{"playerInfo", requesterInfo},
                            {"rewardSet", json::object{{"items", std::move(requesterItems)},
                                                       {"updatedWallet", requesterWallet}}}};
  if (requester) {
    call.match.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerPush, call.code), json::serialize(pushed), {*requester}, call.sender);
  }
  return json::object{{"playerInfo", accepterInfo},
                      {"rewardSet", json::object{{"items", std::move(accepterItems)}, {"updatedWallet", accepterWallet}}}};
}

// A request the acceptance names, taken from the waiting ones; put back should the acceptance
// be refused, so that a refused acceptance changes nothing.
class TakenRequest {
 public:
  TakenRequest(PendingRequests& pending, std::int64_t code, std::string from, std::string to, std::int64_t now)
      : pending_(pending), code_(code), from_(std::move(from)), to_(std::move(to)) {
    madeAt_ = pending_.MadeAt(code_, from_, to_);
    taken_ = pending_.Take(code_, from_, to_, now);
  }
  ~TakenRequest() {
    if (taken_ && !kept_ && madeAt_) pending_.Restore(code_, from_, to_, *madeAt_);
  }
  TakenRequest(const TakenRequest&) = delete;
  TakenRequest& operator=(const TakenRequest&) = delete;
  bool Taken() const { return taken_; }
  void Keep() { kept_ = true; }

 private:
  PendingRequests& pending_;
  std::int64_t code_;
  std::string from_;
  std::string to_;
  std::optional<std::int64_t> madeAt_;
  bool taken_ = false;
  bool kept_ = false;
};

// Match request 402 {fromUid, invertItem}: the engagement request of fromUid to the caller, made
// within 30 seconds, is accepted. Both still single and the ring still held: both are engaged
// under one new couple id with its shared record, the ring is taken, the requester gets the
// engagement's "from" item and the accepter its "to" item (the other way round with invertItem).
json::value EngageAccept(MarriageFeature& feature, const MatchCall& call) {
  const MarryProposalAccept accept = ReadMatchRequest<MarryProposalAccept>(call);
  if (accept.fromUid.empty()) throw MatchRequestError("fromUid is missing");
  gs::LocalServer& server = call.world.Server();
  const std::int64_t now = server.Now();
  TakenRequest request(feature.pending, Code(OpCodeConst::OpCodeMarryEngageRequest), accept.fromUid, call.sender.UserId, now);
  if (!request.Taken()) throw MatchRequestError("No engagement request of that player is waiting");
  PlayerRecords records(server);
  json::object requester = records.Read(accept.fromUid);
  json::object accepter = records.Read(call.sender.UserId);
  if (MarryOf(requester).state != kSingle || MarryOf(accepter).state != kSingle) {
    throw MatchRequestError("Both players must be single");
  }
  const MarryRules rules = RulesOf(server);
  TakeOne(requester, rules.requestItem);
  json::object requesterItems;
  json::object accepterItems;
  GiveOne(requester, requesterItems, accept.invertItem ? rules.toItemId : rules.fromItemId);
  GiveOne(accepter, accepterItems, accept.invertItem ? rules.fromItemId : rules.toItemId);
  const std::string marryUid = NewCoupleGroup(server, accept.fromUid, call.sender.UserId);
  SetMarry(requester, kEngaged, marryUid, call.sender.UserId);
  SetMarry(accepter, kEngaged, marryUid, accept.fromUid);
  const json::object record{{"profile", json::object{{"visitPoint", 0}, {"complimentPoint", 0}}},
                            {"owners", json::array{accept.fromUid, call.sender.UserId}},
                            {"level", 1},
                            {"state", kEngaged},
                            {"rewardCount", json::object{{"loveActivity", 0}}},
                            {"resetTimer", IsoTime(NextDailyReset(now))},
                            {"quest", json::object{{"achievementStats", json::object()}}}};
  WriteCoupleRecord(server, marryUid, record);
  records.Write(accept.fromUid, requester);
  records.Write(call.sender.UserId, accepter);
  request.Keep();
  return Answered(call, accept.fromUid, requester, records.Wallet(accept.fromUid), std::move(requesterItems), accepter,
                  records.Wallet(call.sender.UserId), std::move(accepterItems));
}

// Match request 404 {fromUid, invertItem}: the registration request of the caller's fiancé(e),
// made within 30 seconds, is accepted. The requester pays it: one registration ticket when it holds
// one (refused when that ticket is locked), else the registration cost in moon. Both are married,
// the couple's record says so, and the couple's house gets its first layout.
json::value RegisterAccept(MarriageFeature& feature, const MatchCall& call) {
  const MarryProposalAccept accept = ReadMatchRequest<MarryProposalAccept>(call);
  if (accept.fromUid.empty()) throw MatchRequestError("fromUid is missing");
  gs::LocalServer& server = call.world.Server();
  const std::int64_t now = server.Now();
  TakenRequest request(feature.pending, Code(OpCodeConst::OpCodeMarryRegisterRequest), accept.fromUid, call.sender.UserId, now);
  if (!request.Taken()) throw MatchRequestError("No registration request of that player is waiting");
  PlayerRecords records(server);
  json::object requester = records.Read(accept.fromUid);
  json::object accepter = records.Read(call.sender.UserId);
  const MarryPart own = MarryOf(accepter);
  const MarryPart other = MarryOf(requester);
  if (own.state != kEngaged || other.state != kEngaged || own.partnerUid != accept.fromUid ||
      other.partnerUid != call.sender.UserId || own.marryUid != other.marryUid || own.marryUid.empty()) {
    throw MatchRequestError("Only an engaged couple registers its marriage");
  }
  const MarryRules rules = RulesOf(server);
  json::object requesterWallet = records.Wallet(accept.fromUid);
  const Holding ticket = rules.registerTicket.empty() ? Holding{} : HoldingOf(requester, rules.registerTicket);
  if (ticket.locked) throw MatchRequestError(rules.registerTicket + " is locked");
  if (ticket.amount >= 1) {
    TakeOne(requester, rules.registerTicket);
  } else {
    const std::int64_t held = IntMember(requesterWallet, kMoon);
    if (held < rules.registerCost) {
      throw MatchRequestError("The registration costs " + std::to_string(rules.registerCost) + " moon; " +
                              ShownNameOf(server, accept.fromUid) + " holds " + std::to_string(held));
    }
    TakeFromWallet(requesterWallet, Amounts{{kMoon, rules.registerCost}});
  }
  SetMarry(requester, kMarried, own.marryUid, call.sender.UserId);
  SetMarry(accepter, kMarried, own.marryUid, accept.fromUid);
  json::object record = ReadCoupleRecord(server, own.marryUid);
  if (record.empty()) {
    record = json::object{{"profile", json::object{{"visitPoint", 0}, {"complimentPoint", 0}}}, {"level", 1}};
  }
  record["owners"] = json::array{accept.fromUid, call.sender.UserId};
  record["state"] = kMarried;
  // The couple's own stat of its marriage, which its achievements count.
  json::object& coupleStats = ObjectMember(ObjectMember(record, "quest"), "achievementStats");
  coupleStats["marry.marry"] = IntMember(coupleStats, "marry.marry") + 1;
  WriteCoupleRecord(server, own.marryUid, record);
  WriteFirstHouseLayout(server, own.marryUid);
  records.Write(accept.fromUid, requester);
  records.WriteWallet(accept.fromUid, requesterWallet);
  records.Write(call.sender.UserId, accepter);
  request.Keep();
  return Answered(call, accept.fromUid, requester, requesterWallet, json::object(), accepter,
                  records.Wallet(call.sender.UserId), json::object());
}

// "marry_divorce" {groupId, partnerUid}: the caller parts from its partner (an engagement or a
// marriage), paying the divorce cost in moon. Both become single, the couple's record goes, and
// the partner is told (1011) so that its client reads its record again. Answers {playerInfo,
// rewardSet}.
CommonResponseRecord Divorce(const Call& call, const DivorceRequest& request) {
  Required(request.groupId, "groupId");
  Required(request.partnerUid, "partnerUid");
  gs::LocalServer& server = call.world.Server();
  PlayerRecords records(server);
  json::object own = records.Read(call.userId);
  const MarryPart marry = MarryOf(own);
  if (marry.state == kSingle || marry.marryUid != request.groupId || marry.partnerUid != request.partnerUid) {
    throw Refusal(ReplyCode::Forbidden, "The caller is not of that couple");
  }
  const MarryRules rules = RulesOf(server);
  json::object wallet = records.Wallet(call.userId);
  TakeFromWallet(wallet, Amounts{{kMoon, rules.divorceCost}});
  SetMarry(own, kSingle, "", "");
  if (std::optional<json::object> partner = records.Find(request.partnerUid)) {
    // The partner's record is cleared only while it still names the caller.
    const MarryPart theirs = MarryOf(*partner);
    if (theirs.partnerUid == call.userId && theirs.marryUid == request.groupId) {
      SetMarry(*partner, kSingle, "", "");
      records.Write(request.partnerUid, *partner);
    }
  }
  RemoveCoupleGroup(server, call.userId, request.groupId);
  gs::StorageObjectId record;
  record.Collection = StorageDocuments::kMarryMetadata;
  record.Key = CoupleRecordKey(request.groupId);
  server.AdminDeleteStorage({record});
  records.Write(call.userId, own);
  records.WriteWallet(call.userId, wallet);
  json::object change{{kMoon, -rules.divorceCost}};
  server.SendNotification(request.partnerUid, "divorce", json::serialize(json::object{{"fromUserId", call.userId}}),
                          kDivorceNotification, call.userId, false);
  CommonResponseRecord answer;
  answer.playerInfo = std::move(own);
  answer.rewardSet = RewardSetRecord()
                         .Give(&RewardSetRecord::updatedWallet, std::move(wallet))
                         .Give(&RewardSetRecord::walletChangeSet, std::move(change));
  return answer;
}

// "marry_love_activity" {groupId, partnerUid, furnitureId}: a married couple shared the couple bed;
// the couple's record counts it. Only one of that marriage, naming its own partner, is heard.
EmptyAnswer LoveActivity(const Call& call, const MarryLoveActivity& request) {
  Required(request.groupId, "groupId");
  Required(request.partnerUid, "partnerUid");
  Required(request.furnitureId, "furnitureId");
  gs::LocalServer& server = call.world.Server();
  const MarryPart marry = MarryOf(PlayerRecords(server).Read(call.userId));
  if (marry.state != kMarried || marry.marryUid != request.groupId || marry.partnerUid != request.partnerUid) {
    throw Refusal(ReplyCode::Forbidden, "The caller is not married in that couple");
  }
  json::object record = ReadCoupleRecord(server, request.groupId);
  if (record.empty()) throw Refusal(ReplyCode::NotFound, "The couple has no record");
  json::object& counts = ObjectMember(record, "rewardCount");
  counts["loveActivity"] = IntMember(counts, "loveActivity") + 1;
  WriteCoupleRecord(server, request.groupId, record);
  return EmptyAnswer{};
}

// The most friends one invitation goes to.
constexpr std::size_t kMaxInviteReceivers = 500;
constexpr std::int64_t kInviteMailLifetimeDays = 7;

// The number of characters of a UTF-8 text (its bytes that start one).
std::int64_t CharacterCount(const std::string& text) {
  return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

// "marry_invite" {text, receivers}: a married caller's wedding invitation. The text stays within
// "register"."inviteCardTextLimit" characters; one invitation card ("register"."inviteCardItemId",
// unlocked) is taken; each receiver who is a friend of the caller gets a friend mail with the text
// (and its 1003); other receivers are passed over. Answers {playerInfo, rewardSet}.
CommonResponseRecord WeddingInvite(const Call& call, const InviteRequest& request) {
  gs::LocalServer& server = call.world.Server();
  const MarryRules rules = RulesOf(server);
  if (CharacterCount(request.text) > rules.inviteTextLimit) {
    throw Refusal(ReplyCode::BadRequest,
                  "The invitation is longer than " + std::to_string(rules.inviteTextLimit) + " characters");
  }
  if (request.receivers.empty()) throw Refusal(ReplyCode::BadRequest, "The invitation names no receiver");
  if (request.receivers.size() > kMaxInviteReceivers) {
    throw Refusal(ReplyCode::BadRequest, "An invitation goes to at most " + std::to_string(kMaxInviteReceivers) + " friends");
  }
  if (rules.inviteCard.empty()) throw Refusal(ReplyCode::NotFound, "No invitation card is configured");
  PlayerRecords records(server);
  json::object own = records.Read(call.userId);
  if (MarryOf(own).state != kMarried) throw Refusal(ReplyCode::Forbidden, "Only a married player sends wedding invitations");
  const Holding card = HoldingOf(own, rules.inviteCard);
  if (card.locked) throw Refusal(ReplyCode::Forbidden, rules.inviteCard + " is locked");
  if (card.amount < 1) throw Refusal(ReplyCode::NotEnough, "No invitation card " + rules.inviteCard + " is held");
  const std::set<std::string> friends = FriendsOf(call);
  std::vector<std::string> reached;
  for (const std::string& receiver : request.receivers) {
    if (receiver.empty() || !friends.contains(receiver)) continue;
    if (std::find(reached.begin(), reached.end(), receiver) != reached.end()) continue;
    reached.push_back(receiver);
  }
  if (reached.empty()) throw Refusal(ReplyCode::Forbidden, "No receiver is a friend");
  json::object& held = ObjectMember(ObjectMember(own, "items"), rules.inviteCard);
  held["amount"] = card.amount - 1;
  const std::string senderName = ShownNameOf(server, call.userId);
  const std::string key = "wedding-invite-" + call.userId + "-" + std::to_string(call.now);
  for (const std::string& receiver : reached) {
    json::object mail = NewMail(kFriendMail, call.now, kInviteMailLifetimeDays);
    mail["subject"] = "marriage_wedding_invitation_title";
    mail["subjectLocalizeKey"] = "marriage_wedding_invitation_title";
    mail["message"] = request.text;
    mail["sender"] = senderName;
    mail["senderUserId"] = call.userId;
    mail["attachments"] = json::array();
    WriteMail(server, receiver, key, mail);
  }
  records.Write(call.userId, own);
  return CommonResponseRecord{std::move(own), RewardSetRecord()};
}

// "marry_get_or_create_wedding" {groupId}: the caller's married couple's wedding: the live one
// (its match still held by a world process and its party not opened), or a new one for one
// wedding-room ticket ("register"."weddingItemId"). Answers {matchId, size, owners}.
WeddingRoomMatchResponse GetOrCreateWedding(const Call& call, const WeddingRoomMatchRequest& request) {
  const std::string& groupId = Required(request.groupId, "groupId");
  // The couple's two asking this process at once are given one wedding, for one ticket.
  const World::LookUpTurn turn(call.world, "wedding " + groupId);
  gs::LocalServer& server = call.world.Server();
  // The player record is read and changed under the world's lock, as every other procedure
  // changes it; the matches are made after it is let go (making one takes the realtime lock,
  // which a match request holds while it waits for the world's).
  MarryPart marry;
  std::optional<StoredWedding> kept;
  std::string keptVersion;
  call.world.ChangeUnderWorldLock([&] {
    marry = MarryOf(PlayerRecords(server).Read(call.userId));
    kept = StoredWeddingOf(server, groupId);
    // A kept wedding that does not read is written over.
    keptVersion = KeptVersionOf(server, groupId);
  });
  if (marry.state != kMarried || marry.marryUid != groupId) {
    throw Refusal(ReplyCode::Forbidden, "Only a married couple holds its wedding");
  }
  if (kept && !kept->wedding.partyOpened) {
    const MatchLook look = LookAtMatch(server, kept->wedding.matchId);
    // A wedding whose process does not answer may still be held: no second one is paid for.
    if (!look.known) throw Refusal(ReplyCode::Internal, "The couple's wedding cannot be reached now: try again");
    if (look.population) {
      return WeddingRoomMatchResponse{kept->wedding.matchId, *look.population, kept->wedding.owners};
    }
  }
  std::string ticket;
  call.world.ChangeUnderWorldLock([&] {
    ticket = MarryConfigOf(server).register_.weddingItemId;
    if (ticket.empty()) throw Refusal(ReplyCode::NotFound, "No wedding-room ticket is configured");
    PlayerRecords records(server);
    json::object own = records.Read(call.userId);
    const MarryPart now = MarryOf(own);
    if (now.state != kMarried || now.marryUid != groupId) {
      throw Refusal(ReplyCode::Forbidden, "Only a married couple holds its wedding");
    }
    const Holding held = HoldingOf(own, ticket);
    if (held.locked) throw Refusal(ReplyCode::Forbidden, ticket + " is locked");
    if (held.amount < 1) throw Refusal(ReplyCode::NotEnough, "No wedding-room ticket " + ticket + " is held");
    ObjectMember(ObjectMember(own, "items"), ticket)["amount"] = held.amount - 1;
    records.Write(call.userId, own);
  });
  // No wedding was kept: the ticket goes back.
  const auto giveBack = [&] {
    call.world.ChangeUnderWorldLock([&] {
      PlayerRecords records(server);
      json::object own = records.Read(call.userId);
      json::object& items = ObjectMember(own, "items");
      json::object& held = ObjectMember(items, ticket);
      held["amount"] = IntMember(held, "amount") + 1;
      records.Write(call.userId, own);
    });
  };

  Wedding wedding;
  wedding.groupId = groupId;
  wedding.owners = {call.userId, marry.partnerUid};
  wedding.creator = call.userId;
  const std::string made = std::to_string(server.Now());
  wedding.weddingLabel = json::serialize(
      json::object{{"segment", "Wedding"}, {"zoneId", kWeddingZone}, {"groupId", groupId}, {"made", made}});
  wedding.partyLabel = json::serialize(
      json::object{{"segment", "WeddingParty"}, {"zoneId", kPartyZone}, {"groupId", groupId}, {"made", made}});
  try {
    wedding.matchId = CreateSegmentMatch(server, wedding.weddingLabel);
    wedding.partyId = CreateSegmentMatch(server, wedding.partyLabel);
  } catch (...) {
    giveBack();
    throw;
  }
  try {
    // Over the wedding read above: the partner's process, opening the couple's wedding at the same
    // moment, keeps one of the two.
    call.world.ChangeUnderWorldLock([&] { KeepWedding(server, wedding, keptVersion); });
  } catch (const gs::ApiResponseException& refused) {
    giveBack();
    throw Refusal(ReplyCode::AlreadyDone, "The couple's wedding was opened meanwhile: " + refused.Message());
  }
  return WeddingRoomMatchResponse{wedding.matchId, 0, wedding.owners};
}

// "query_wedding_match": the live weddings of every world process and their opened parties, with
// their population, owners and creator; a wedding whose party opened is listed as terminated.
// Weddings whose matches are gone are forgotten; one whose process does not answer is left out.
WeddingMatchListResponse QueryWeddingMatch(const Call& call) {
  gs::LocalServer& server = call.world.Server();
  WeddingMatchListResponse list;
  std::vector<StoredWedding> all;
  call.world.ChangeUnderWorldLock([&] { all = AllWeddings(server); });
  for (const StoredWedding& stored : all) {
    const Wedding& wedding = stored.wedding;
    const MatchLook guests = LookAtMatch(server, wedding.matchId);
    const MatchLook party = LookAtMatch(server, wedding.partyId);
    if (!guests.known || !party.known) continue;
    if (!guests.population && !party.population) {
      try {
        // Only the wedding read: one the couple opened since stays.
        call.world.ChangeUnderWorldLock([&] {
          server.AdminDeleteStorage({gs::StorageObjectId{kWeddingsCollection, wedding.groupId, "", stored.version}});
        });
      } catch (const std::exception& e) {
        lv::engine::Debug::LogWarning("The ended wedding " + wedding.groupId + " was not forgotten: " + e.what());
      }
      continue;
    }
    std::string name;
    for (const std::string& owner : wedding.owners) name += (name.empty() ? "" : " & ") + ShownNameOf(server, owner);
    const auto info = [&](const std::string& id, const char* zone, std::int32_t population, bool terminated) {
      return WeddingMatchInfo{
          id,        name, zone, population, static_cast<std::int32_t>(kWeddingSize), wedding.owners, wedding.creator,
          terminated};
    };
    if (guests.population)
      list.matchInfos.push_back(info(wedding.matchId, kWeddingZone, *guests.population, wedding.partyOpened));
    if (party.population && wedding.partyOpened)
      list.matchInfos.push_back(info(wedding.partyId, kPartyZone, *party.population, false));
  }
  return list;
}

bool IsOwner(const Wedding& wedding, const std::string& userId) {
  return std::find(wedding.owners.begin(), wedding.owners.end(), userId) != wedding.owners.end();
}

// Match request 405 {toUid} in a wedding match: an owner asks the other owner to take everyone to
// the party; the other owner gets push 405 {senderName, senderUserId}.
json::value WeddingRequest(const MatchCall& call) {
  const MarryProposal request = ReadMatchRequest<MarryProposal>(call);
  const std::optional<StoredWedding> stored = WeddingOfMatch(call.world.Server(), call.match.MatchId(), call.label);
  if (!stored) throw MatchRequestError("This match holds no wedding");
  const Wedding* wedding = &stored->wedding;
  if (!IsOwner(*wedding, call.sender.UserId) || !IsOwner(*wedding, request.toUid) || request.toUid == call.sender.UserId) {
    throw MatchRequestError("Only the couple moves its wedding to the party");
  }
  const std::optional<gs::UserPresence> partner = PresenceOf(call, request.toUid);
  if (!partner) throw MatchRequestError("The partner is not in this match");
  const MarryProposalPush push{ShownNameOf(call.world.Server(), call.sender.UserId), call.sender.UserId};
  call.match.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerPush, call.code), lv::json::WriteText(push), {*partner}, call.sender);
  return json::object{{"toUid", request.toUid}};
}

// Match request 406 {fromUid} in a wedding match: the other owner accepts; every presence gets push
// 408, then push 407 {newMatchId} naming the party match. Once per wedding.
json::value WeddingAccept(const MatchCall& call) {
  const MarryProposalAccept accept = ReadMatchRequest<MarryProposalAccept>(call);
  const std::optional<StoredWedding> stored = WeddingOfMatch(call.world.Server(), call.match.MatchId(), call.label);
  if (!stored) throw MatchRequestError("This match holds no wedding");
  const Wedding* wedding = &stored->wedding;
  if (!IsOwner(*wedding, call.sender.UserId) || !IsOwner(*wedding, accept.fromUid) || accept.fromUid == call.sender.UserId) {
    throw MatchRequestError("Only the couple moves its wedding to the party");
  }
  if (wedding->partyOpened) throw MatchRequestError("The party has opened already");
  Wedding opened = *wedding;
  opened.partyOpened = true;
  // In the request's transaction, over the version read: the party opens once.
  KeepWedding(call.world.Server(), opened, stored->version);
  const std::vector<gs::UserPresence> everyone = call.match.Presences();
  call.match.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerPush, Code(OpCodeConst::OpCodeWeddingAcceptedOffset)), "{}", everyone, call.sender);
  call.match.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerPush, Code(OpCodeConst::OpCodeWeddingHostUpdateOffset)),
                              json::serialize(json::object{{"newMatchId", wedding->partyId}}), everyone, call.sender);
  return json::object{{"newMatchId", wedding->partyId}};
}

}  // namespace

void AddMarriageFeature(World& world) {
  auto feature = std::make_shared<MarriageFeature>();
  world.AddMatchRequest(Code(OpCodeConst::OpCodeMarryEngageRequest),
                        [feature](const MatchCall& call) { return EngageRequest(*feature, call); });
  world.AddMatchRequest(Code(OpCodeConst::OpCodeMarryEngageAccept),
                        [feature](const MatchCall& call) { return EngageAccept(*feature, call); });
  world.AddMatchRequest(Code(OpCodeConst::OpCodeMarryRegisterRequest),
                        [feature](const MatchCall& call) { return RegisterRequest(*feature, call); });
  world.AddMatchRequest(Code(OpCodeConst::OpCodeMarryRegisterAccept),
                        [feature](const MatchCall& call) { return RegisterAccept(*feature, call); });
  AddProcedure<ProcedureId::RpcMarryDivorce>(world, Divorce);
  AddProcedure<ProcedureId::RpcMarryLoveActivity>(world, LoveActivity);
  AddProcedure<ProcedureId::RpcMarryWeddingInvite>(world, WeddingInvite);
  AddProcedure<ProcedureId::RpcWeddingGetOrCreateMatch>(world, GetOrCreateWedding, ProcedureRun::MatchLookUp);
  AddProcedure<ProcedureId::RpcQueryWeddingMatch>(
      world, [](const Call& call, const EmptyPayload&) { return QueryWeddingMatch(call); }, ProcedureRun::MatchLookUp);
  world.AddMatchRequest(Code(OpCodeConst::OpCodeWeddingRequest), WeddingRequest);
  world.AddMatchRequest(Code(OpCodeConst::OpCodeWeddingAccept), WeddingAccept);
}

}  // namespace Lumaville::Server
