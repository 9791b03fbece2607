#pragma once
// The message class of a match-state opcode: wire opcode = type x 1000 + code (0 <= code <= 999).
#include <cstdint>

namespace Lumaville {

enum class OpCodeType : std::int32_t {
  ClientToClient = 0,
  ClientRequest = 1,
  ServerResponse = 2,
  RpcError = 3,
  ServerPush = 5,
};

namespace MatchOpCode {

inline constexpr std::int64_t kTypeFactor = 1000;

// type x 1000 + code.
constexpr std::int64_t Compose(OpCodeType type, std::int64_t code) {
  return static_cast<std::int64_t>(type) * kTypeFactor + code;
}
// The type part: the opcode divided by 1000, truncated toward zero. A value with no type of its own
// (4, or anything above 5) comes back as it stands; callers treat it as no known type.
constexpr OpCodeType TypeOf(std::int64_t opCode) { return static_cast<OpCodeType>(opCode / kTypeFactor); }
// The code part: the opcode modulo 1000.
constexpr std::int64_t CodeOf(std::int64_t opCode) { return opCode % kTypeFactor; }

}  // namespace MatchOpCode

}  // namespace Lumaville
