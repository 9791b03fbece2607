// The paid renames: "rename" gives the caller's character a new display name and "club_rename"
// the caller's club a new name, each for one held, unlocked ticket of its feature ("rename-player",
// "rename-club" of the feature costs) or else for the feature's currency cost. A name follows the
// rules of the client's name box (server/player_names.hpp: more than 3 and at most 16 characters,
// only Latin letters, digits and the Thai block, none of the prohibited words). A refusal takes
// nothing and renames nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "protocol/master_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/rename_records.hpp"
#include "protocol/storage_documents.hpp"
#include "server/club_memberships.hpp"
#include "server/player_names.hpp"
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

constexpr const char* kRenamePlayerFeature = "rename-player";
constexpr const char* kRenameClubFeature = "rename-club";

// Refusal BadRequest for a name the name box would not take.
void CheckRenameNameRules(const std::string& name) {
  const std::string refusal = NameRefusal(name);
  if (!refusal.empty()) throw Refusal(ReplyCode::BadRequest, refusal);
}

// What the rename costs the caller: one held, unlocked ticket when the feature has an active
// ticket the caller holds, else the feature's active currency cost.
struct RenamePrice {
  std::string ticketId;  // empty: paid in currency
  Amounts currency;
};

RenamePrice RenamePriceOf(gs::LocalServer& server, const json::object& info, const std::string& feature) {
  const TicketFeaturesRecord features = MasterTable<TicketFeaturesRecord>(server, MasterTables::kTicketFeatures);
  const FeatureCostRecord* entry = features.features.Find(feature);
  if (entry == nullptr) throw Refusal(ReplyCode::NotFound, "The rename has no price");
  if (entry->ticketActive && entry->ticket && !entry->ticket->itemId.empty()) {
    const json::value* items = info.if_contains("items");
    const json::value* held = items && items->is_object() ? items->as_object().if_contains(entry->ticket->itemId) : nullptr;
    if (held && held->is_object() && IntMember(held->as_object(), "amount") > 0) return {entry->ticket->itemId, {}};
  }
  if (!entry->costActive || !entry->cost || entry->cost->rewardClass != "currency" || entry->cost->itemId.empty() ||
      entry->cost->amount <= 0) {
    throw Refusal(ReplyCode::NotFound, "The rename has no price");
  }
  return {"", Amounts{{entry->cost->itemId, entry->cost->amount}}};
}

// Takes the price from the caller's record and wallet (nothing written); the reward set of the take.
RewardSetRecord TakeRenamePrice(json::object& info, json::object& wallet, const RenamePrice& price) {
  if (!price.ticketId.empty()) {
    json::object finalItems;
    TakeItem(FreeHeldItem(info, price.ticketId, 1), price.ticketId, 1, finalItems);  // Refusal when locked
    RewardSetRecord rewardSet;
    rewardSet.Give(&RewardSetRecord::finalItems, std::move(finalItems)).Give(&RewardSetRecord::updatedWallet, wallet);
    return rewardSet;
  }
  TakeFromWallet(wallet, price.currency);  // Refusal NotEnough, nothing written yet
  json::object change;
  for (const auto& [currency, amount] : price.currency) change[currency] = -amount;
  return WalletChange(wallet, std::move(change));
}

std::string RenameDisplayNameOf(gs::LocalServer& server, const std::string& userId) {
  const std::optional<gs::Account> account = server.AdminGetAccount(userId);
  if (!account) return std::string();
  return account->User.DisplayName.empty() ? account->User.Username : account->User.DisplayName;
}

const gs::Session& RenameCallerSession(const Call& call) {
  if (call.session == nullptr) throw Refusal(ReplyCode::Forbidden, "A rename needs the caller's session");
  return *call.session;
}

// "rename" {name}: another name than the current one, by the name rules; the ticket or the cost
// taken; the display name changed. Answers {playerInfo, rewardSet}.
CommonResponseRecord RenamePlayer(const Call& call, const RenamePlayerRequest& request) {
  const std::string& name = Required(request.name, "name");
  CheckRenameNameRules(name);
  gs::LocalServer& server = call.world.Server();
  if (name == RenameDisplayNameOf(server, call.userId)) throw Refusal(ReplyCode::BadRequest, "The name is the current one");
  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  json::object wallet = records.Wallet(call.userId);
  const RenamePrice price = RenamePriceOf(server, info, kRenamePlayerFeature);
  RewardSetRecord rewardSet = TakeRenamePrice(info, wallet, price);
  gs::AccountUpdate update;
  update.DisplayName = name;
  // The rename is the world's own write: a client's account update may not rename a named character.
  server.AdminUpdateAccount(call.userId, update);
  records.WriteWallet(call.userId, wallet);
  records.Write(call.userId, info);
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

// "club_rename" {name, groupId}: the caller's own club, renamed by its leader (the role with the
// rename right) to a name no other club holds, by the name rules; the ticket or the cost taken.
// Answers {playerInfo, rewardSet}.
CommonResponseRecord RenameClub(const Call& call, const RenameClubRequest& request) {
  const std::string& name = Required(request.name, "name");
  const std::string& groupId = Required(request.groupId, "groupId");
  const gs::Session& session = RenameCallerSession(call);
  const std::optional<gs::UserGroup> membership = CallersGroup(call, groupId);
  if (!membership || !IsClubGroup(membership->Group)) throw Refusal(ReplyCode::Forbidden, "The club is not the caller's");
  if (membership->State != gs::GroupUserState::Superadmin) {
    throw Refusal(ReplyCode::Forbidden, "The caller's role may not rename the club");
  }
  CheckRenameNameRules(name);
  const std::string groupName = std::string(kClubMark) + name;
  if (membership->Group.Name == groupName) throw Refusal(ReplyCode::BadRequest, "The name is the current one");
  gs::LocalServer& server = call.world.Server();
  gs::GroupQuery query;
  query.Name = groupName;
  for (const gs::Group& group : server.ListGroups(session, query).Groups) {
    if (group.Name == groupName) throw Refusal(ReplyCode::AlreadyDone, "club name already exists");
  }
  PlayerRecords records(server);
  json::object info = records.Read(call.userId);
  json::object wallet = records.Wallet(call.userId);
  const RenamePrice price = RenamePriceOf(server, info, kRenameClubFeature);
  RewardSetRecord rewardSet = TakeRenamePrice(info, wallet, price);
  gs::GroupUpdate update;
  update.Name = groupName;
  // A club changes by the world's hand only: the client's own update refuses it.
  gs::UpdateGroupAs(server, call.userId, groupId, update);
  // The club's shared record carries its name too.
  gs::StorageObjectId id;
  id.Collection = StorageDocuments::kClubMetadata;
  id.Key = groupId + StorageDocuments::kClubInfoTag;
  const std::vector<gs::StorageObject> stored = server.AdminReadStorage({id});
  if (!stored.empty()) {
    boost::system::error_code error;
    json::value clubInfo = json::parse(stored.front().Value, error);
    if (!error && clubInfo.is_object()) {
      clubInfo.as_object()["name"] = name;
      gs::StorageObjectWrite write;
      write.Collection = id.Collection;
      write.Key = id.Key;
      write.Value = json::serialize(clubInfo);
      write.PermissionRead = stored.front().PermissionRead;
      write.PermissionWrite = stored.front().PermissionWrite;
      server.AdminWriteStorage(stored.front().UserId, {write});
    }
  }
  records.WriteWallet(call.userId, wallet);
  records.Write(call.userId, info);
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

}  // namespace

void AddRenameFeature(World& world) {
  AddProcedure<ProcedureId::RpcRenamePlayer>(world, RenamePlayer);
  AddProcedure<ProcedureId::RpcRenameClub>(world, RenameClub);
}

}  // namespace Lumaville::Server
