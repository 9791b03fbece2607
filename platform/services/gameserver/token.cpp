/*
 * Builds and checks HS256 tokens. Sign serialises the claims to JSON, joins the encoded header and
 * payload with a dot and appends the encoded HMAC of that text. Verify recomputes the HMAC over
 * the received text and only then lets Decode parse the payload. The expiry is returned as a claim
 * and not compared with a clock here.
 */
#include "services/gameserver/token.hpp"

#include "base/bytes.hpp"
#include "base/crypto.hpp"

#include <boost/json.hpp>

#include <stdexcept>

#include "base/base64.hpp"

namespace lv::services::gameserver::token {
namespace {

constexpr std::string_view kHeader = R"({"alg":"HS256","typ":"JWT"})";

std::string Hmac(std::string_view data, std::string_view secret) {
  const lv::Sha256Digest mac = lv::HmacSha256(lv::AsBytes(secret), lv::AsBytes(data));
  // The digest is raw bytes and may contain zeros, so its size is passed explicitly.
  return std::string(reinterpret_cast<const char*>(mac.data()), mac.size());
}

std::optional<std::int64_t> Int64Of(const boost::json::value& v) {
  if (v.is_int64()) return v.as_int64();
  // An unsigned value converts only if it fits: 9223372036854775808, one above INT64_MAX, yields
  // nothing, and so does a fractional number such as 1.5.
  if (v.is_uint64() && v.as_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) {
    return static_cast<std::int64_t>(v.as_uint64());
  }
  return std::nullopt;
}

}  // namespace

// Text-typed forms of the base layer's crypto helpers, as the token code and the server keep bytes
// in strings.
std::string RandomBytes(std::size_t count) { return lv::ToString(lv::RandomBytes(count)); }

std::string Hex(std::string_view bytes) { return lv::ToHexLower(lv::AsBytes(bytes)); }

std::string Sign(const Claims& claims, std::string_view secret) {
  boost::json::object payload;
  payload["tid"] = claims.tokenId;
  payload["uid"] = claims.userId;
  payload["usn"] = claims.username;
  payload["exp"] = claims.expiry;
  payload["iat"] = claims.issuedAt;
  // Left out when empty; Decode reads a missing "vrs" as an empty map, so the claims survive the
  // round trip.
  if (!claims.vars.empty()) {
    boost::json::object vars;
    for (auto& [k, v] : claims.vars) vars[k] = v;
    payload["vrs"] = std::move(vars);
  }
  std::string body =
      Base64UrlEncode(kHeader) + "." + Base64UrlEncode(boost::json::serialize(payload));
  return body + "." + Base64UrlEncode(Hmac(body, secret));
}

std::optional<Claims> Decode(std::string_view token) {
  auto first = token.find('.');
  if (first == std::string_view::npos) return std::nullopt;
  auto second = token.find('.', first + 1);
  // Exactly two dots are accepted; a third makes the token malformed.
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  // For "aa.bbb.cc", first is 2 and second is 6, so this takes 3 characters from index 3: "bbb".
  auto json = Base64UrlDecode(token.substr(first + 1, second - first - 1));
  if (!json) return std::nullopt;
  boost::system::error_code ec;
  auto value = boost::json::parse(*json, ec);
  if (ec || !value.is_object()) return std::nullopt;
  const auto& o = value.as_object();
  Claims claims;
  auto* uid = o.if_contains("uid");
  auto* usn = o.if_contains("usn");
  auto* exp = o.if_contains("exp");
  // These three claims are required, whereas tid, iat and vrs may be absent but are rejected when
  // present with the wrong type.
  if (!uid || !uid->is_string() || !usn || !usn->is_string() || !exp) return std::nullopt;
  auto expiry = Int64Of(*exp);
  if (!expiry) return std::nullopt;
  claims.userId = std::string(uid->as_string());
  claims.username = std::string(usn->as_string());
  claims.expiry = *expiry;
  if (auto* tid = o.if_contains("tid")) {
    if (!tid->is_string()) return std::nullopt;
    claims.tokenId = std::string(tid->as_string());
  }
  if (auto* iat = o.if_contains("iat")) {
    auto issued = Int64Of(*iat);
    if (!issued) return std::nullopt;
    claims.issuedAt = *issued;
  }
  if (auto* vrs = o.if_contains("vrs")) {
    if (!vrs->is_object()) return std::nullopt;
    for (auto& [k, v] : vrs->as_object()) {
      if (!v.is_string()) return std::nullopt;
      claims.vars.emplace(std::string(k), std::string(v.as_string()));
    }
  }
  return claims;
}

std::optional<Claims> Verify(std::string_view token, std::string_view secret) {
  auto last = token.rfind('.');
  if (last == std::string_view::npos) return std::nullopt;
  auto signature = Base64UrlDecode(token.substr(last + 1));
  if (!signature) return std::nullopt;
  // Covers the text exactly as received, because re-serialising the parsed claims could change key
  // order or spacing and so the HMAC.
  auto expected = Hmac(token.substr(0, last), secret);
  if (!lv::ConstantTimeEquals(*signature, expected)) return std::nullopt;
  return Decode(token);
}

}  // namespace lv::services::gameserver::token
