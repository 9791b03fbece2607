#pragma once
// The clubs the caller of a procedure is a member of (a join request is no membership).
#include <vector>

namespace lv::services::gameserver {
struct Group;
}

namespace Lumaville::Server {

struct Call;

// None outside a request.
std::vector<lv::services::gameserver::Group> CallersClubs(const Call& call);

}  // namespace Lumaville::Server
