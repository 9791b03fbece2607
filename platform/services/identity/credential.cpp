/*
 * Builds credentials for the sign-in providers. Each factory fills the token slots its provider
 * uses and leaves the others empty; the tokens' contents are not examined here.
 */
#include "services/identity/credential.hpp"

namespace lv::services::identity {

// The comparison is exact, so an id in other letter case is unknown.
bool IsKnownProviderId(std::string_view providerId) noexcept {
  return providerId == ProviderIds::kSocialNetwork || providerId == ProviderIds::kDeviceAccount ||
         providerId == ProviderIds::kPlatformId;
}

Credential::Credential(std::string providerId, std::string idToken, std::string accessToken,
                       std::string rawNonce)
    : providerId_(std::move(providerId)),
      idToken_(std::move(idToken)),
      accessToken_(std::move(accessToken)),
      rawNonce_(std::move(rawNonce)) {}

// Tests presence only: an unknown provider id passes, and a nonce does not count as a token.
bool Credential::IsValid() const noexcept {
  return !providerId_.empty() && (!idToken_.empty() || !accessToken_.empty());
}

Credential SocialNetworkAuthProvider::GetCredential(std::string accessToken) {
  return Credential(std::string(ProviderIds::kSocialNetwork), {}, std::move(accessToken), {});
}

Credential DeviceAccountAuthProvider::GetCredential(std::string idToken, std::string accessToken) {
  return Credential(std::string(ProviderIds::kDeviceAccount), std::move(idToken),
                    std::move(accessToken), {});
}

Credential OAuthProvider::GetCredential(std::string providerId, std::string idToken,
                                        std::string rawNonce, std::string accessToken) {
  // The constructor takes the access token third and the nonce last, the reverse of this
  // function's parameters. All four are strings, so a swap would still compile.
  return Credential(std::move(providerId), std::move(idToken), std::move(accessToken),
                    std::move(rawNonce));
}

Credential PlatformIdAuthProvider::GetCredential(std::string identityToken, std::string rawNonce) {
  // The access token keeps its empty default, so validity rests on the identity token.
  return OAuthProvider::GetCredential(std::string(ProviderIds::kPlatformId),
                                      std::move(identityToken), std::move(rawNonce));
}

}  // namespace lv::services::identity
