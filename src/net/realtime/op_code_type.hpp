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

}  // namespace Lumaville
