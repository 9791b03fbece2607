/*
 * Holds the fallback social server, the in-memory friend lists and the registry through which the
 * two social services are reached and replaced. The base server's requests fail until a derived
 * implementation is assigned, whereas the friend lists work by themselves. The registry's getters,
 * setters and slot list entries go through the same service slots, so an assignment shows up at
 * the next getter call.
 */
#include "player/social_services.hpp"

#include "core/slot_list.hpp"

#include <typeinfo>

#include <stdexcept>

#include "player/service_slot.hpp"

namespace Lumaville {

namespace {

[[noreturn]] void NoServer() { throw std::logic_error("The social server is not installed"); }

}  // namespace

lv::engine::Task<PlayerInfo> ISocialServer::AddPopular(std::string /*targetUserId*/) {
  NoServer();
  // Unreachable, but it makes the function a coroutine, so the exception goes to the task's
  // promise instead of escaping from the call itself. The other three requests rely on the same
  // pattern.
  co_return PlayerInfo();
}

lv::engine::Task<std::optional<TargetFriendCountResponse>> ISocialServer::TargetFriendCount(CommunityRequest /*request*/) {
  NoServer();
  co_return std::nullopt;
}

lv::engine::Task<bool> ISocialServer::AddFriend(std::string /*userId*/) {
  NoServer();
  co_return false;
}

lv::engine::Task<bool> ISocialServer::RemoveFriend(std::string /*userId*/) {
  NoServer();
  co_return false;
}

const std::vector<CommunityMember>* IFriendLists::List(CommunitySubtype subtype) const {
  switch (subtype) {
    case CommunitySubtype::friend_: return &friends_;
    case CommunitySubtype::pending: return &pending_;
    case CommunitySubtype::request: return &request_;
    case CommunitySubtype::block: return &block_;
    default: return nullptr;
  }
}

std::int32_t IFriendLists::GetFriendCountBySubtype(CommunitySubtype subtype) const {
  const auto* list = List(subtype);
  return list ? static_cast<std::int32_t>(list->size()) : -1;
}

std::vector<CommunityMember> IFriendLists::GetFriendsBySubtype(CommunitySubtype subtype) const {
  const auto* list = List(subtype);
  return list ? *list : std::vector<CommunityMember>();
}

// Unlike the two getters, which answer a subtype without a list with -1 or an empty vector, this
// throws, and it does so before any list has changed.
void IFriendLists::SetFriends(CommunitySubtype subtype, std::vector<CommunityMember> members) {
  std::vector<CommunityMember>* list = nullptr;
  switch (subtype) {
    case CommunitySubtype::friend_: list = &friends_; break;
    case CommunitySubtype::pending: list = &pending_; break;
    case CommunitySubtype::request: list = &request_; break;
    case CommunitySubtype::block: list = &block_; break;
    default: throw std::invalid_argument("The subtype has no friend list");
  }
  *list = std::move(members);
}

// The reference carries no ownership. Fetch it again after SetServer, which may release the
// previous implementation.
ISocialServer& SocialServices::Server() { return *detail::ServiceSlot<ISocialServer>(); }
ICommunityParts& SocialServices::CommunityParts() { return *detail::ServiceSlot<ICommunityParts>(); }

void SocialServices::SetServer(std::shared_ptr<ISocialServer> impl) { detail::AssignService(std::move(impl)); }
void SocialServices::SetCommunityParts(std::shared_ptr<ICommunityParts> impl) { detail::AssignService(std::move(impl)); }

void SocialServices::ResetForTests() {
  detail::AssignService<ISocialServer>(nullptr);
  detail::AssignService<ICommunityParts>(nullptr);
  SocialEvents::ResetForTests();
}

void SocialServices::AddSlots(SlotList& list) {
  list.Add("`SocialServices::Server`", "player", "`SocialServerInstaller::Install();` (`NetworkSocialServer`)",
           [] {
             const ISocialServer& server = *detail::ServiceSlot<ISocialServer>();
             // typeid on a polymorphic reference gives the dynamic type, so this is true once a
             // derived server is assigned and false for the plain base class.
             return typeid(server) != typeid(ISocialServer);
           },
           [] { SetServer(nullptr); });
  list.Add("`SocialServices::CommunityParts`", "player",
           "`CommunityParts::Install();` (src/social/community: `Friend`, `OnlineStatus`, `Follow`; before "
           "`PlayerSocial::Install`, whose community makes them)",
           [] {
             const ICommunityParts& parts = *detail::ServiceSlot<ICommunityParts>();
             return typeid(parts) != typeid(ICommunityParts);
           },
           [] { SetCommunityParts(nullptr); });
}

}  // namespace Lumaville
