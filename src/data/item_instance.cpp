/*
 * Tests availability against the current time and adds instances with a clamped amount.
 */
#include "data/item_instance.hpp"

#include <algorithm>
#include <limits>

#include "core/time_utils.hpp"

namespace Lumaville {

bool ItemInstance::IsAvailable() const { return IsAvailable(TimeUtils::Now()); }

ItemInstance& ItemInstance::operator+=(const ItemInstance& other) {
  // Summed in 64 bits because two 32-bit amounts can overflow: 2147483647 + 1 is clamped back to
  // 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(amount) + other.amount;
  amount = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
  rentEndAt = other.rentEndAt;
  return *this;
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::ItemInstance)
