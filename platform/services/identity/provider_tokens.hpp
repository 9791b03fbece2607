#pragma once
// The signed tokens the local sign-in providers hand out and the local identity service checks,
// with one issuer shared by both (it stands for the providers' signing keys).
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// A token is JWT-shaped ("header.payload.signature", base64url, HMAC-SHA256) and names the
// provider, the account at the provider, the client it was issued to, the sign-in's nonce and the
// expiry.
namespace lv::services::identity {

using UnixClock = std::function<std::int64_t()>;

struct ProviderTokenClaims {
  std::string provider;  // the identity service's provider id
  std::string subject;   // the account's id at the provider
  std::string audience;  // the client id the token was issued to ("" for none)
  std::string nonce;     // as given to the provider's sign-in ("" for none)
  std::string name;
  std::string email;
  std::int64_t issuedAt = 0;   // Unix seconds
  std::int64_t expiresAt = 0;  // Unix seconds; the token is valid up to and including this second
};

// SHA-256 of the raw nonce as lowercase hex: what a sign-in is given, and what its token carries.
std::string NonceHash(std::string_view rawNonce);

class ProviderTokenIssuer {
 public:
  // secret: the signing key; empty makes a random one (tokens then live for this process only).
  // clock: Unix seconds (empty: the system clock). lifetimeSec must be positive.
  explicit ProviderTokenIssuer(std::string secret = {}, UnixClock clock = {},
                               std::int64_t lifetimeSec = 3600);

  // A signed token with these claims; issuedAt and expiresAt are filled in when 0. An empty
  // provider or subject throws std::invalid_argument.
  std::string Issue(ProviderTokenClaims claims) const;

  // The claims of a token this issuer signed and that has not expired; otherwise nothing, with the
  // reason (which never quotes the token) in `reason`.
  std::optional<ProviderTokenClaims> Verify(std::string_view token, std::string& reason) const;

  std::int64_t Now() const;
  std::int64_t LifetimeSec() const noexcept { return lifetimeSec_; }
  void SetClock(UnixClock clock);  // empty: the system clock

 private:
  std::string Sign(std::string_view signingInput) const;

  std::string secret_;
  std::int64_t lifetimeSec_;
  mutable std::mutex mutex_;
  UnixClock clock_;
};

}  // namespace lv::services::identity
