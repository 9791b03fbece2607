/*
 * Judges the protocol version a client sent against the inclusive range a world serves, and words
 * the refusal when it falls outside.
 */
#include "protocol/protocol_version.hpp"

#include <charconv>

namespace Lumaville::ProtocolVersion {

namespace {

// The sent text as a version: none for a text that is not a whole decimal number.
bool ReadVersion(std::string_view sent, std::int64_t& version) {
  if (sent.empty()) {
    version = kUnsent;
    return true;
  }
  const char* end = sent.data() + sent.size();
  const auto [at, error] = std::from_chars(sent.data(), end, version);
  // Both tests are needed: "12a" parses as 12 but stops before the end, and a number too large for
  // 64 bits sets the error. A leading space or plus sign fails too.
  return error == std::errc() && at == end;
}

}  // namespace

std::string SessionValue() { return std::to_string(kCurrent); }

Verdict Judge(std::string_view sent, std::int64_t oldest, std::int64_t newest) {
  std::int64_t version = 0;
  if (!ReadVersion(sent, version)) return Verdict::Unreadable;
  if (version < oldest) return Verdict::TooOld;
  if (version > newest) return Verdict::TooNew;
  return Verdict::Served;
}

// Expects the verdict Judge gave for the same text and range. Served yields an empty string;
// Unreadable leaves the switch for the last return, which does not repeat the sent text.
std::string RefusalOf(Verdict verdict, std::string_view sent, std::int64_t oldest, std::int64_t newest) {
  const std::string served = std::to_string(oldest) + " to " + std::to_string(newest);
  const std::string spoken = sent.empty() ? std::to_string(kUnsent) + " (it sent none)" : std::string(sent);
  switch (verdict) {
    case Verdict::Served:
      return {};
    case Verdict::TooOld:
      return std::string(kTooOldText) + ": the client speaks protocol " + spoken +
             ", this world serves " + served + "; update the client";
    case Verdict::TooNew:
      return "The client speaks protocol " + spoken + ", newer than this world's " + served +
             "; the world must be updated first";
    case Verdict::Unreadable:
      break;
  }
  return "The client's protocol version is not a number (this world serves " + served + ")";
}

}  // namespace Lumaville::ProtocolVersion
