#pragma once
// The clubs the caller of a procedure is a member of (a join request is no membership).
#include <vector>

namespace lv::services::gameserver {
struct Group;
}

namespace Lumaville::Server {

struct Call;

// A club's group name begins with it; every other group is a couple's.
inline constexpr const char* kClubMark = "Club:";
bool IsClubGroup(const lv::services::gameserver::Group& group);

// None outside a request; the caller's couple group is no club.
std::vector<lv::services::gameserver::Group> CallersClubs(const Call& call);

}  // namespace Lumaville::Server
