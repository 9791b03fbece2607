// The profile's server side: "is_ban_by" {"targetId"} -> {"isBanned"}, whether that player blocked
// the caller (the profile opens only when not); "activate_career" {"careerId"}, the caller's active
// career. The profile save ("update_profile") is the avatar feature's.
#include <charconv>
#include <string>
#include <string_view>

#include <boost/json.hpp>

#include "protocol/procedure_names.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

json::value IsBanBy(const Call& call) {
  const std::string target = RequiredPayloadText(call.PayloadObject(), "targetId");
  if (!call.world.Server().AdminGetAccount(target)) throw Refusal(ReplyCode::NotFound, "No such player");
  const std::optional<gs::FriendState> state = call.world.Server().AdminGetFriendState(target, call.userId);
  return json::object{{"isBanned", state == gs::FriendState::Blocked}};
}

// The lowest level of a career's condition ("level>=10"); 0 without one. A condition of another form
// is met by nobody.
std::int64_t RequiredLevel(const json::object& career) {
  const json::value* condition = career.if_contains("condition");
  if (condition == nullptr || !condition->is_string() || condition->as_string().empty()) return 0;
  const std::string_view text(condition->as_string());
  constexpr std::string_view prefix = "level>=";
  std::int64_t level = 0;
  if (text.starts_with(prefix)) {
    const std::string_view number = text.substr(prefix.size());
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), level);
    if (error == std::errc() && end == number.data() + number.size()) return level;
  }
  return INT64_MAX;
}

// "activate_career" {"careerId"}: a career of the master data whose level the caller meets becomes
// the caller's active career; answers the common response (nothing given).
json::value ActivateCareer(const Call& call) {
  const std::string careerId = RequiredPayloadText(call.PayloadObject(), "careerId");
  const json::object careers = SystemObject(call.world.Server(), "Static", "CareerPrototypes");
  const json::value* career = careers.if_contains(careerId);
  if (career == nullptr || !career->is_object()) throw Refusal(ReplyCode::NotFound, "No such career");
  PlayerRecords records(call.world.Server());
  json::object record = records.Read(call.userId);
  const json::value* baseLevel = record.if_contains("baseLevel");
  const std::int64_t level = baseLevel != nullptr && baseLevel->is_object() ? IntMember(baseLevel->as_object(), "level") : 0;
  if (level < RequiredLevel(career->as_object())) throw Refusal(ReplyCode::Forbidden, "The career needs a higher level");
  record["career"] = careerId;
  records.Write(call.userId, record);
  return json::object{{"items", json::array()}, {"updatedWallet", json::object()}, {"walletChangeSet", json::object()}};
}

}  // namespace

void AddProfileFeature(World& world) {
  world.AddProcedure(ProcedureNames::RpcIsBanBy, IsBanBy);
  world.AddProcedure(ProcedureNames::RpcActivateCareer, ActivateCareer);
}

}  // namespace Lumaville::Server
