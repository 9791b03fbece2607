#pragma once
// Sums and products of amounts (counts, prices, points) that a player's request takes part in,
// checked before they are made: a result that does not fit in 64 bits refuses the request
// (BadRequest), before anything is changed.
#include <cstdint>
#include <string>

#include "server/reply.hpp"

namespace Lumaville::Server {

// a + b; Refusal BadRequest when it does not fit.
inline std::int64_t AddAmounts(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw Refusal(ReplyCode::BadRequest, "The amounts are too large");
  return sum;
}

// a * b; Refusal BadRequest when it does not fit.
inline std::int64_t MultiplyAmounts(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) throw Refusal(ReplyCode::BadRequest, "The amounts are too large");
  return product;
}

}  // namespace Lumaville::Server
