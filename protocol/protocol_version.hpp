#pragma once
// ProtocolVersion: the version of what the client and the world say to each other (the names,
// numbers and records of protocol/). The client sends it at sign-in as a session variable, so the
// session token its realtime socket connects with carries it too; the world serves the versions
// from its oldest to its own. A client older than that is refused with the game server's
// version-check text, which the client's error handling already takes for "update the client"
// (ResponseVersionCheckFailed); a client newer than the world is refused with a message saying so.
#include <cstdint>
#include <string>
#include <string_view>

namespace Lumaville::ProtocolVersion {

// This build's version. A change the other side's build cannot read (a name, number or record of
// the wire) raises it; the world's oldest served version rises when it stops reading the older.
inline constexpr std::int64_t kCurrent = 1;
inline constexpr std::int64_t kOldestServed = 1;
// The session variable that carries it.
inline constexpr char kSessionVar[] = "protocolVersion";
// A client that sends none spoke the wire before the version was sent: version 1.
inline constexpr std::int64_t kUnsent = 1;
// The game server's text of a client too old (the client's classification looks for it).
inline constexpr char kTooOldText[] = "version check failed";

// The sign-in's variable: this build's version in decimal.
std::string SessionValue();

enum class Verdict { Served, TooOld, TooNew, Unreadable };

// How a world serving `oldest` to `newest` takes a client that sent `sent` (empty: none sent).
Verdict Judge(std::string_view sent, std::int64_t oldest = kOldestServed, std::int64_t newest = kCurrent);
// The refusal's message for a verdict other than Served, naming the versions; empty for Served.
// A client too old gets a message holding kTooOldText.
std::string RefusalOf(Verdict verdict, std::string_view sent, std::int64_t oldest = kOldestServed,
                      std::int64_t newest = kCurrent);

}  // namespace Lumaville::ProtocolVersion
