/*
 * Turns users and credentials into JSON objects and back for the HTTP exchange. The two readers
 * differ in strictness: a user is checked member by member and a wrong one throws, while a
 * credential is read leniently and whatever does not fit becomes empty text. WireText carries the
 * rules for the text members of a user.
 */
#include "services/identity/identity_wire.hpp"

#include <boost/json.hpp>

#include "services/identity/auth_error.hpp"

namespace lv::services::identity::wire {

namespace {

// A required member must be a text. An optional one may be absent or null and then reads as empty,
// but a number, say, still throws. The message names the member and leaves out its value.
std::string WireText(const boost::json::object& object, std::string_view key, bool required) {
  const boost::json::value* value = object.if_contains(key);
  if (value != nullptr && value->is_string()) return std::string(value->as_string());
  if (required || (value != nullptr && !value->is_null())) {
    throw AuthException(AuthError::Failure, "The identity answer's member " + std::string(key) + " is not a text.");
  }
  return {};
}

}  // namespace

boost::json::object UserToJson(const std::string& userId, bool anonymous, const std::vector<UserInfo>& providers) {
  boost::json::array list;
  for (const UserInfo& info : providers) {
    list.push_back(boost::json::object{{"providerId", info.ProviderId},
                                       {"userId", info.UserId},
                                       {"displayName", info.DisplayName},
                                       {"email", info.Email}});
  }
  return boost::json::object{{"userId", userId}, {"anonymous", anonymous}, {"providers", std::move(list)}};
}

WireUser UserFromJson(const boost::json::object& user) {
  WireUser out;
  out.userId = WireText(user, "userId", true);
  const boost::json::value* anonymous = user.if_contains("anonymous");
  if (anonymous == nullptr || !anonymous->is_bool()) {
    throw AuthException(AuthError::Failure, "The identity answer's member anonymous is not true or false.");
  }
  out.anonymous = anonymous->as_bool();
  // A missing list means no providers; a member that is present must be an array, so even null
  // throws.
  if (const boost::json::value* providers = user.if_contains("providers"); providers != nullptr) {
    if (!providers->is_array()) throw AuthException(AuthError::Failure, "The identity answer's providers are not a list.");
    for (const boost::json::value& entry : providers->as_array()) {
      if (!entry.is_object()) throw AuthException(AuthError::Failure, "A provider of the identity answer is not an object.");
      const boost::json::object& p = entry.as_object();
      out.providers.push_back(UserInfo{WireText(p, "providerId", true), WireText(p, "userId", true),
                                       WireText(p, "displayName", false), WireText(p, "email", false)});
    }
  }
  return out;
}

boost::json::object CredentialToJson(const Credential& credential) {
  return boost::json::object{{"providerId", credential.ProviderId()},
                             {"idToken", credential.IdToken()},
                             {"accessToken", credential.AccessToken()},
                             {"rawNonce", credential.RawNonce()}};
}

Credential CredentialFromJson(const boost::json::object& body) {
  // Does not throw over the body's shape: without a credential object the result is the empty
  // credential, and a member that is missing or not a text reads as empty. Judging the credential
  // is left to the code that uses it.
  const boost::json::value* credential = body.if_contains("credential");
  if (credential == nullptr || !credential->is_object()) return Credential();
  const boost::json::object& c = credential->as_object();
  auto text = [&c](std::string_view key) {
    const boost::json::value* value = c.if_contains(key);
    return value != nullptr && value->is_string() ? std::string(value->as_string()) : std::string();
  };
  return Credential(text("providerId"), text("idToken"), text("accessToken"), text("rawNonce"));
}

}  // namespace lv::services::identity::wire
