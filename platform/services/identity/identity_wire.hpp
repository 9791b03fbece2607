#pragma once
// The identity records as the world and its devices exchange them over HTTP: a user
// {"userId", "anonymous", "providers": [{"providerId", "userId", "displayName", "email"}]} and a
// credential {"providerId", "idToken", "accessToken", "rawNonce"} (its tokens are secrets).
#include <string>
#include <vector>

#include <boost/json/object.hpp>

#include "services/identity/credential.hpp"
#include "services/identity/identity_service.hpp"

namespace lv::services::identity::wire {

struct WireUser {
  std::string userId;
  bool anonymous = true;
  std::vector<UserInfo> providers;
};

boost::json::object UserToJson(const std::string& userId, bool anonymous, const std::vector<UserInfo>& providers);
// Throws AuthException(Failure) naming the member that is missing or of another type.
WireUser UserFromJson(const boost::json::object& user);
boost::json::object CredentialToJson(const Credential& credential);
// The credential of a body's "credential" member (the empty credential when there is none).
Credential CredentialFromJson(const boost::json::object& body);

}  // namespace lv::services::identity::wire
