/*
 * Fetches the user's groups sorted by member state and turns the first group of the highest role
 * found into a shared, read-only club record.
 */
#include "social/club/club_lookup.hpp"

#include <utility>
#include <vector>

#include "data/json_conventions.hpp"
#include "net/realtime/network_service.hpp"
#include "player/club_records.hpp"

namespace Lumaville {

lv::engine::Task<std::shared_ptr<const ClubMetadata>> ClubLookup::GetUserClub(std::string userId) {
  NetworkService::UserClubs clubs = co_await NetworkService::GetUserClubsRawData(std::move(userId));
  if (!clubs.first) co_return nullptr;
  // The order is the preference: a user listed under both Admin and Member gets the Admin group.
  for (ClubMemberState state : {ClubMemberState::Superadmin, ClubMemberState::Admin, ClubMemberState::Member}) {
    auto groups = clubs.first->find(state);
    if (groups == clubs.first->end() || groups->second.empty()) continue;
    // The club's record from its own group, read by the same rules as the list's.
    const lv::services::gameserver::Group& group = groups->second.front();
    std::vector<ClubMetadata> read = JsonConvertExtension::DeserializeObjects<ClubMetadata>({group.Metadata});
    // Metadata that yields no record ends the lookup here; the lower roles are not tried.
    if (read.empty()) co_return nullptr;
    auto club = std::make_shared<ClubMetadata>(std::move(read.front()));
    club->InitClubData(group);
    co_return club;
  }
  co_return nullptr;
}

}  // namespace Lumaville
