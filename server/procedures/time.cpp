#include <boost/json.hpp>

#include "protocol/procedure_names.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/world.hpp"

namespace Lumaville::Server {

void AddTimeFeature(World& world) {
  // "now": the server's clock as a date-time text with its offset.
  AddProcedure<ProcedureId::RpcNow>(world, [](const Call& call, const EmptyPayload&) { return IsoTime(call.now); });
}

}  // namespace Lumaville::Server
