/*
 * Signs and checks purchase receipts with one shared key. Signing turns the fields into JSON,
 * encodes that and appends a keyed digest of the encoded text. Verifying recomputes the digest
 * over the encoded text as it arrived, so it does not depend on JSON being written the same way
 * twice, and decodes and parses only after the digests agree.
 */
#include "services/iap/iap_receipt.hpp"

#include <cstdlib>
#include <exception>

#include <boost/json.hpp>

#include "base/base64.hpp"
#include "base/crypto.hpp"

namespace lv::services::iap {

namespace {

std::string Signature(std::string_view key, std::string_view body) {
  const Sha256Digest digest = HmacSha256(AsBytes(key), AsBytes(body));
  return ToHexLower(ByteSpan(digest.data(), digest.size()));
}

// Gathers the differences of all characters instead of stopping at the first, so the time taken
// does not tell how much of a signature matched.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

std::string SignReceipt(std::string_view key, const ReceiptFields& fields) {
  const boost::json::object document{{"transactionId", fields.transactionId},
                                     {"productId", fields.productId},
                                     {"accountId", fields.accountId},
                                     {"purchasedAt", fields.purchasedAt}};
  const std::string body = Base64UrlEncode(boost::json::serialize(document));
  return body + "." + Signature(key, body);
}

std::optional<ReceiptFields> VerifyReceipt(std::string_view key, std::string_view receipt) {
  // Neither base64url nor hex contains a dot, so the last one is the separator; a dot at 0 would
  // mean an empty body.
  const std::size_t dot = receipt.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  const std::string_view body = receipt.substr(0, dot);
  if (!SameText(Signature(key, body), receipt.substr(dot + 1))) return std::nullopt;
  const std::optional<std::string> text = Base64UrlDecode(body);
  if (!text) return std::nullopt;
  try {
    const boost::json::value value = boost::json::parse(*text);
    const boost::json::object& object = value.as_object();
    ReceiptFields fields;
    fields.transactionId = std::string(object.at("transactionId").as_string());
    fields.productId = std::string(object.at("productId").as_string());
    fields.accountId = std::string(object.at("accountId").as_string());
    fields.purchasedAt = object.at("purchasedAt").to_number<std::int64_t>();
    // An empty accountId is let through; the other two texts must hold something.
    if (fields.transactionId.empty() || fields.productId.empty()) return std::nullopt;
    return fields;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string ReceiptKeyFromEnvironment() {
  const char* value = std::getenv(kReceiptKeyVariable);
  // A variable that is set but empty counts as not set.
  return value != nullptr && *value != '\0' ? std::string(value) : std::string(kDefaultReceiptKey);
}

}  // namespace lv::services::iap
