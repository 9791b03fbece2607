// The profile's server side: "is_ban_by" {"targetId"} -> {"isBanned"}, whether that player blocked
// the caller (the profile opens only when not). The profile save ("update_profile") is the avatar
// feature's; the active career ("activate_career") the work feature's.
#include <string>
#include <string_view>

#include <boost/json.hpp>

#include "protocol/procedure_names.hpp"
#include "protocol/social_records.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"
#include "services/gameserver/local_server_versions.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

namespace {

IsBlockResponse IsBanBy(const Call& call, const CommunityRequest& request) {
  const std::string target = Required(request.TargetId, "targetId");
  if (!gs::AdminHasAccount(call.world.Server(), target)) throw Refusal(ReplyCode::NotFound, "No such player");
  const std::optional<gs::FriendState> state = call.world.Server().AdminGetFriendState(target, call.userId);
  return IsBlockResponse{state == gs::FriendState::Blocked};
}

}  // namespace

void AddProfileFeature(World& world) {
  AddProcedure<ProcedureId::RpcIsBanBy>(world, IsBanBy);
}

}  // namespace Lumaville::Server
