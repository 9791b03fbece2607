#pragma once
// The in-app store's purchase as the client hands it to the world for its rewards (JSON keys: the
// member names).
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// "iap_purchase": the store product bought, the store's transaction and its signed receipt.
struct IapPurchaseRequest {
  std::string productId;
  std::string transactionId;
  std::string receipt;
};
LV_JSON_STRUCT(IapPurchaseRequest, (), (productId, transactionId, receipt))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::IapPurchaseRequest)
