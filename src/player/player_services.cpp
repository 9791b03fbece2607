#include "player/player_services.hpp"

#include <utility>

#include "player/service_slot.hpp"

namespace Lumaville {

IMessagePopups& PlayerServices::Popups() { return *detail::ServiceSlot<IMessagePopups>(); }

void PlayerServices::SetPopups(std::shared_ptr<IMessagePopups> impl) { detail::AssignService(std::move(impl)); }

void PlayerServices::ResetForTests() { detail::AssignService<IMessagePopups>(nullptr); }

}  // namespace Lumaville
