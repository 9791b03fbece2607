#pragma once
// The receipts of the local in-app store: the transaction's fields as JSON in base64url, a dot,
// then the HMAC-SHA256 of that text under the store's signing key in hex. The world verifies a
// receipt with the same key before it gives what was bought.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lv::services::iap {

// The signing key both ends use when none is configured (a setting, LUMAVILLE_IAP_KEY, overrides it).
inline constexpr std::string_view kDefaultReceiptKey = "lumaville-local-store-receipts";
inline constexpr const char* kReceiptKeyVariable = "LUMAVILLE_IAP_KEY";

struct ReceiptFields {
  std::string transactionId;
  std::string productId;
  std::string accountId;
  std::int64_t purchasedAt = 0;
};

std::string SignReceipt(std::string_view key, const ReceiptFields& fields);
// The fields of a receipt signed with the key; none for a malformed, tampered or foreign one.
std::optional<ReceiptFields> VerifyReceipt(std::string_view key, std::string_view receipt);
// The configured key: the variable's value when set and not empty, else the default.
std::string ReceiptKeyFromEnvironment();

}  // namespace lv::services::iap
