#pragma once
// The server's session tokens ("header.payload.signature"), with the random bytes and hex text that
// tokens, ids and storage versions use (their base64url codec is lv::Base64UrlEncode/Decode in
// base/base64.hpp).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lv::services::gameserver::token {

// Each token part is base64url without padding; the payload is a JSON object
// {tid, uid, usn, exp, iat, vrs?}; the signature is an HMAC-SHA256 of "header.payload".
struct Claims {
  std::string tokenId;
  std::string userId;
  std::string username;
  std::int64_t expiry = 0;    // Unix seconds
  std::int64_t issuedAt = 0;  // Unix seconds
  std::map<std::string, std::string> vars;
};

std::string Sign(const Claims& claims, std::string_view secret);
// The claims of a well-formed token, signature not checked: nothing when malformed.
std::optional<Claims> Decode(std::string_view token);
// The claims of a well-formed token signed with the secret: nothing otherwise.
std::optional<Claims> Verify(std::string_view token, std::string_view secret);

// Random bytes from the system's cryptographic generator.
std::string RandomBytes(std::size_t count);
// Lowercase hex of bytes.
std::string Hex(std::string_view bytes);

}  // namespace lv::services::gameserver::token
