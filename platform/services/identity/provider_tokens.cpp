/*
 * Issues and checks tokens whose three parts are a fixed header, a JSON payload and an HMAC over
 * the first two. Issue and Verify both go through Sign, so a token is accepted only by an issuer
 * with the same secret. Verify checks the signature before it decodes anything, then the format,
 * the claims and finally the expiry. The clock can be replaced at run time and is guarded by the
 * mutex; the secret and the lifetime stay as constructed.
 */
#include "services/identity/provider_tokens.hpp"

#include <boost/json.hpp>
#include <chrono>
#include <stdexcept>

#include "base/base64.hpp"
#include "base/bytes.hpp"
#include "base/crypto.hpp"
#include "services/gameserver/token.hpp"

namespace lv::services::identity {

namespace {

namespace json = boost::json;

// Verify compares the decoded header with this text byte for byte, so even reordering its members
// would refuse the tokens issued before.
constexpr std::string_view kHeader = R"({"alg":"HS256","typ":"LVPT"})";

std::int64_t SystemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Tells three cases apart: an absent member is "", a string is its value, and any other type is
// nullopt. Optional claims may therefore be missing but not malformed.
std::optional<std::string> StringMember(const json::object& o, std::string_view key) {
  auto* v = o.if_contains(key);
  if (!v) return std::string();
  if (!v->is_string()) return std::nullopt;
  return std::string(v->as_string());
}

// Unlike StringMember, an absent member is nullopt here, which makes the two times mandatory.
std::optional<std::int64_t> IntMember(const json::object& o, std::string_view key) {
  auto* v = o.if_contains(key);
  if (!v || !v->is_int64()) return std::nullopt;
  return v->as_int64();
}

}  // namespace

std::string NonceHash(std::string_view rawNonce) { return ToHexLower(Sha256(rawNonce)); }

ProviderTokenIssuer::ProviderTokenIssuer(std::string secret, UnixClock clock,
                                         std::int64_t lifetimeSec)
    : secret_(std::move(secret)), lifetimeSec_(lifetimeSec), clock_(std::move(clock)) {
  if (lifetimeSec_ <= 0)
    throw std::invalid_argument("a provider token's lifetime must be positive");
  if (secret_.empty()) secret_ = ToString(RandomBytes(32));
}

std::int64_t ProviderTokenIssuer::Now() const {
  std::lock_guard lock(mutex_);
  // The clock runs with the mutex held, so it must not call Now() or SetClock() on this issuer.
  return clock_ ? clock_() : SystemNow();
}

void ProviderTokenIssuer::SetClock(UnixClock clock) {
  std::lock_guard lock(mutex_);
  clock_ = std::move(clock);
}

std::string ProviderTokenIssuer::Sign(std::string_view signingInput) const {
  const Sha256Digest mac = HmacSha256(AsBytes(secret_), AsBytes(signingInput));
  // The raw digest bytes are encoded, not their hex form. The base64url alphabet has no dot, so
  // Verify can split at the last one.
  return Base64UrlEncode(std::string_view(reinterpret_cast<const char*>(mac.data()), mac.size()));
}

std::string ProviderTokenIssuer::Issue(ProviderTokenClaims claims) const {
  if (claims.provider.empty()) throw std::invalid_argument("a provider token needs its provider");
  if (claims.subject.empty()) throw std::invalid_argument("a provider token needs its subject");
  if (claims.issuedAt == 0) claims.issuedAt = Now();
  // Counted from issuedAt, not from the present: an issuedAt of 1000 with a lifetime of 3600
  // expires at 4600.
  if (claims.expiresAt == 0) claims.expiresAt = claims.issuedAt + lifetimeSec_;
  json::object payload;
  payload["iss"] = claims.provider;
  payload["sub"] = claims.subject;
  // Empty optional claims are left out, and StringMember reads them back as "".
  if (!claims.audience.empty()) payload["aud"] = claims.audience;
  if (!claims.nonce.empty()) payload["nonce"] = claims.nonce;
  if (!claims.name.empty()) payload["name"] = claims.name;
  if (!claims.email.empty()) payload["email"] = claims.email;
  payload["iat"] = claims.issuedAt;
  payload["exp"] = claims.expiresAt;
  // A random token id keeps two tokens of one second apart.
  payload["jti"] = ToHexLower(RandomBytes(8));
  std::string input = Base64UrlEncode(kHeader) + "." + Base64UrlEncode(json::serialize(payload));
  return input + "." + Sign(input);
}

std::optional<ProviderTokenClaims> ProviderTokenIssuer::Verify(std::string_view token,
                                                               std::string& reason) const {
  // In "h.p.s" the dots are at 1 and 3, which gives the input "h.p" and the signature "s". With a
  // single dot both searches find the same place and the token is refused.
  const auto firstDot = token.find('.');
  const auto lastDot = token.rfind('.');
  if (firstDot == std::string_view::npos || firstDot == lastDot) {
    reason = "the token is not in the provider token format";
    return std::nullopt;
  }
  const std::string_view input = token.substr(0, lastDot);
  // The signature is computed over the text as received, so no re-encoding can alter what is
  // compared. The comparison's time does not depend on where the two differ.
  if (!lv::ConstantTimeEquals(Sign(input), token.substr(lastDot + 1))) {
    reason = "the token's signature is not valid";
    return std::nullopt;
  }
  auto header = Base64UrlDecode(token.substr(0, firstDot));
  auto payloadText = Base64UrlDecode(input.substr(firstDot + 1));
  if (!header || *header != kHeader || !payloadText) {
    reason = "the token is not in the provider token format";
    return std::nullopt;
  }
  boost::system::error_code ec;
  json::value payload = json::parse(*payloadText, ec);
  if (ec || !payload.is_object()) {
    reason = "the token's payload is not readable";
    return std::nullopt;
  }
  const auto& o = payload.as_object();
  ProviderTokenClaims claims;
  auto provider = StringMember(o, "iss");
  auto subject = StringMember(o, "sub");
  auto audience = StringMember(o, "aud");
  auto nonce = StringMember(o, "nonce");
  auto name = StringMember(o, "name");
  auto email = StringMember(o, "email");
  auto iat = IntMember(o, "iat");
  auto exp = IntMember(o, "exp");
  if (!provider || provider->empty() || !subject || subject->empty() || !audience || !nonce ||
      !name || !email || !iat || !exp) {
    reason = "the token's payload is not readable";
    return std::nullopt;
  }
  // With an expiry of 4600 the token still passes at 4600 and is refused at 4601.
  if (Now() > *exp) {
    reason = "the token has expired";
    return std::nullopt;
  }
  claims.provider = std::move(*provider);
  claims.subject = std::move(*subject);
  claims.audience = std::move(*audience);
  claims.nonce = std::move(*nonce);
  claims.name = std::move(*name);
  claims.email = std::move(*email);
  claims.issuedAt = *iat;
  claims.expiresAt = *exp;
  return claims;
}

}  // namespace lv::services::identity
