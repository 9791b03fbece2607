#pragma once
// Standard Base64 (RFC 4648 section 4: alphabet A-Z a-z 0-9 + /, "=" padding, no line breaks), used
// for the encrypted master-data file and for binary payloads carried as text; and base64url (section
// 5: - and _ for + and /, unpadded), used in signed tokens and cursors.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/bytes.hpp"

namespace lv {

// A text that is not canonical padded Base64. The message names the fault and its offset.
class Base64Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Padded Base64 of the bytes, without line breaks. The text overload encodes the text's bytes.
std::string Base64Encode(ByteSpan bytes);
std::string Base64Encode(std::string_view text);
// Length of the encoding of `byteCount` bytes (4 characters per started 3 bytes).
constexpr std::size_t Base64EncodedSize(std::size_t byteCount) noexcept {
  return (byteCount + 2) / 3 * 4;
}

// Strict decoding: the text's length is a multiple of 4, every character is in the alphabet, "="
// appears only as the last one or two characters, and the unused bits before the padding are zero
// (the one canonical encoding). Whitespace and line breaks are bad characters. Throws Base64Error.
Bytes Base64Decode(std::string_view text);
// As Base64Decode, with nothing instead of the error.
std::optional<Bytes> TryBase64Decode(std::string_view text) noexcept;

// The number of bytes `text` decodes to, from its length and padding only (the characters are checked
// by the decode). Throws Base64Error when the length is not a multiple of 4.
std::size_t Base64DecodedSize(std::string_view text);
// Decodes into `out` (at least Base64DecodedSize(text) bytes, else std::invalid_argument) and returns
// the number of bytes written. Same checks as Base64Decode; on a Base64Error the content of `out` is
// unspecified.
std::size_t Base64DecodeInto(std::string_view text, MutableByteSpan out);

// Unpadded base64url of the bytes (the text's bytes for the text).
std::string Base64UrlEncode(std::string_view bytes);
// The bytes of a base64url text; trailing "=" padding is accepted. Nothing when a character is outside
// the alphabet, the length (without padding) leaves a lone character, or the unused bits of the last
// character are not zero (so every text has one decoding).
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace lv
