#pragma once
// Credentials the identity service signs in or links with: a provider id and the tokens that
// provider's own sign-in gave. The tokens are secrets: nothing here prints or logs them.
#include <string>
#include <string_view>

namespace lv::services::identity {

// The identity service's ids of the three outside sign-in providers (a user's ProviderData lists
// them). The anonymous sign-in has no provider entry.
namespace ProviderIds {
inline constexpr std::string_view kSocialNetwork = "social-network";  // the social network's login
inline constexpr std::string_view kDeviceAccount =
    "device-account";                                           // the device's account sign-in
inline constexpr std::string_view kPlatformId = "platform-id";  // the platform's id sign-in
}  // namespace ProviderIds

// True for one of the three ids above.
bool IsKnownProviderId(std::string_view providerId) noexcept;

class Credential {
 public:
  // The empty credential: IsValid() is false and signing in with it fails.
  Credential() = default;
  Credential(std::string providerId, std::string idToken, std::string accessToken,
             std::string rawNonce);

  const std::string& ProviderId() const noexcept { return providerId_; }
  // A provider id and at least one token.
  bool IsValid() const noexcept;

  // For the identity service that checks the credential.
  const std::string& IdToken() const noexcept { return idToken_; }
  const std::string& AccessToken() const noexcept { return accessToken_; }
  const std::string& RawNonce() const noexcept { return rawNonce_; }

 private:
  std::string providerId_;
  std::string idToken_;
  std::string accessToken_;
  std::string rawNonce_;
};

// The social network's login gives an access token.
struct SocialNetworkAuthProvider {
  static Credential GetCredential(std::string accessToken);
};

// The device's account sign-in gives an id token (and, when asked for, an access token).
struct DeviceAccountAuthProvider {
  static Credential GetCredential(std::string idToken, std::string accessToken = {});
};

// A credential of any provider from an id token and the raw nonce its sign-in was made with.
struct OAuthProvider {
  static Credential GetCredential(std::string providerId, std::string idToken, std::string rawNonce,
                                  std::string accessToken = {});
};

// The platform's id sign-in gives an identity token; the credential carries the raw nonce whose
// SHA-256 (lowercase hex, see NonceHash) was given to that sign-in, and the identity service
// refuses the credential unless the two match.
struct PlatformIdAuthProvider {
  static Credential GetCredential(std::string identityToken, std::string rawNonce);
};

}  // namespace lv::services::identity
