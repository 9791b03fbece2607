#pragma once
// The premium store's package purchase ("purchase_package") as the client writes it and the world
// reads it: the shop, the package and how many (one when the request names no amount).
#include <cstdint>
#include <optional>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

struct PurchasePackageRequest {
  std::string shopId;
  std::string packId;
  std::optional<std::int32_t> amount;
};
LV_JSON_STRUCT(PurchasePackageRequest, (), (shopId, packId, amount))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::PurchasePackageRequest)
