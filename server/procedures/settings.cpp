// The world's side of the settings pages: redeem codes, the players' reviews and the account
// deactivation that starts an account's deletion.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "base/text.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/world_config_records.hpp"
#include "protocol/settings_records.hpp"
#include "protocol/storage_documents.hpp"
#include "server/club_memberships.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

// The codes each player has redeemed: the server's own object "Redeemed"/<user id> {"codes": [...]}.
constexpr const char* kRedeemedCollection = "Redeemed";

std::vector<std::string> RedeemedCodes(gs::LocalServer& server, const std::string& userId) {
  std::vector<std::string> codes;
  const auto objects = server.AdminReadStorage({{kRedeemedCollection, userId, ""}});
  if (objects.empty()) return codes;
  boost::system::error_code error;
  const json::value parsed = json::parse(objects.front().Value, error);
  const json::value* list = !error && parsed.is_object() ? parsed.as_object().if_contains("codes") : nullptr;
  if (list == nullptr || !list->is_array()) return codes;
  for (const json::value& code : list->as_array()) {
    if (code.is_string()) codes.emplace_back(code.as_string());
  }
  return codes;
}

void WriteRedeemedCodes(gs::LocalServer& server, const std::string& userId, const std::vector<std::string>& codes) {
  json::array list;
  for (const std::string& code : codes) list.emplace_back(code);
  std::vector<gs::StorageObjectWrite> writes(1);
  writes[0].Collection = kRedeemedCollection;
  writes[0].Key = userId;
  writes[0].Value = json::serialize(json::object{{"codes", std::move(list)}});
  writes[0].PermissionRead = 0;
  writes[0].PermissionWrite = 0;
  server.AdminWriteStorage("", writes);
}

// "redeem" {"Code"}: a code of the world's table, valid now and not yet used by the caller, pays
// its rewards into the caller's wallet and answers {}.
EmptyAnswer Redeem(const Call& call, const RedeemRequest& request) {
  const std::string code = Required(request.Code, "Code");
  const auto& table = call.world.Rules().redeemCodes;
  const auto rule = table.find(code);
  if (rule == table.end()) throw Refusal(ReplyCode::NotFound, "code not found");
  const RedeemCode& valid = rule->second;
  if (call.now < valid.validFrom || (valid.validUntil != 0 && call.now >= valid.validUntil)) {
    throw Refusal(ReplyCode::Forbidden, "The code is not valid now");
  }
  gs::LocalServer& server = call.world.Server();
  std::vector<std::string> used = RedeemedCodes(server, call.userId);
  if (std::find(used.begin(), used.end(), code) != used.end()) {
    throw Refusal(ReplyCode::AlreadyDone, "The code was redeemed before");
  }
  PlayerRecords records(server);
  json::object wallet = records.Wallet(call.userId);
  AddToWallet(wallet, valid.rewards);
  used.push_back(code);
  WriteRedeemedCodes(server, call.userId, used);
  records.WriteWallet(call.userId, wallet);
  return EmptyAnswer{};
}

// The reviews players leave: the server's own object "Reviews"/<user id> {"reviews": [...]}.
constexpr const char* kReviewsCollection = "Reviews";

// The longest comment a review keeps, in characters as the game counts them (UTF-16 code units).
constexpr std::size_t kCommentLimit = 1000;

// "player_comment" {rating, comment}: keeps the review (1 to 5 stars, the comment as written) with
// the caller's account and answers {}.
EmptyAnswer PlayerComment(const Call& call, const ReviewRequest& request) {
  if (request.rating < 1 || request.rating > 5) {
    throw Refusal(ReplyCode::BadRequest, "The rating is not a whole number from 1 to 5");
  }
  const std::string& comment = request.comment;
  if (lv::Utf16Length(comment) > kCommentLimit) {
    throw Refusal(ReplyCode::BadRequest, "The comment is longer than " + std::to_string(kCommentLimit) + " characters");
  }
  gs::LocalServer& server = call.world.Server();
  json::array reviews;
  const auto stored = server.AdminReadStorage({{kReviewsCollection, call.userId, ""}});
  if (!stored.empty()) {
    boost::system::error_code error;
    json::value parsed = json::parse(stored.front().Value, error);
    json::value* list = !error && parsed.is_object() ? parsed.as_object().if_contains("reviews") : nullptr;
    if (list != nullptr && list->is_array()) reviews = std::move(list->as_array());
  }
  reviews.push_back(json::object{{"rating", request.rating}, {"comment", comment}, {"at", IsoTime(call.now)}});
  std::vector<gs::StorageObjectWrite> writes(1);
  writes[0].Collection = kReviewsCollection;
  writes[0].Key = call.userId;
  writes[0].Value = json::serialize(json::object{{"reviews", std::move(reviews)}});
  writes[0].PermissionRead = 0;
  writes[0].PermissionWrite = 0;
  server.AdminWriteStorage("", writes);
  return EmptyAnswer{};
}

// The days between a deactivation and the account's deletion: "player"."accountDeletionGraceDays"
// of the server configuration ("Configs"/"ServerConfigs"), 30 when it names none.
std::int64_t DeletionGraceDays(gs::LocalServer& server) {
  const std::int64_t days = ConfigTable<AccountServerConfigs>(server, StorageDocuments::kServerConfigs).player.accountDeletionGraceDays;
  return days > 0 ? days : 30;
}


std::string MarryMember(const json::object& info, std::string_view key) {
  const json::value* marry = info.if_contains("marry");
  const json::value* member = marry && marry->is_object() ? marry->as_object().if_contains(key) : nullptr;
  return member && member->is_string() ? std::string(member->as_string()) : std::string();
}

// "account_deactivate" {marryGroupId, marryPartner}: sets the caller's deletion time (now plus the
// grace period), which the next start reads as a pending deletion. The marriage named must be the
// caller's own (or none named for a single player); a member of a club is refused.
Setting::DeactivateAnswer AccountDeactivate(const Call& call, const Setting::DeactivateRequest& request) {
  const std::string marryGroupId = request.marryGroupId.value_or("");
  const std::string marryPartner = request.marryPartner.value_or("");
  PlayerRecords records(call.world.Server());
  json::object info = records.Read(call.userId);
  if (marryGroupId != MarryMember(info, "marryUid") || marryPartner != MarryMember(info, "partnerUid")) {
    throw Refusal(ReplyCode::Forbidden, "The marriage is not the caller's");
  }
  if (!CallersClubs(call).empty()) throw Refusal(ReplyCode::Forbidden, "A member of a club cannot delete the account");
  const std::int64_t deleteAt = call.now + DeletionGraceDays(call.world.Server()) * 24 * 60 * 60;
  info["toBeDeleteAt"] = IsoTime(deleteAt);
  records.Write(call.userId, info);
  return Setting::DeactivateAnswer{IsoTime(deleteAt)};
}

}  // namespace

void AddSettingsFeature(World& world) {
  AddProcedure<ProcedureId::RpcRedeemCode>(world, Redeem);
  AddProcedure<ProcedureId::RpcSendReview>(world, PlayerComment);
  AddProcedure<ProcedureId::RpcAccountDeactivate>(world, AccountDeactivate);
}

}  // namespace Lumaville::Server
