#pragma once
// The in-app store: the products the platform's store sells with their localized price texts, a
// purchase that ends purchased (a transaction with its receipt), cancelled, failed or pending, the
// transactions not finished yet (a purchased one stays until the game has been given what it paid
// for and finishes it), and finishing one. Main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lv::services::iap {

struct IapProduct {
  std::string productId;
  std::string title;
  std::int64_t priceMinor = 0;  // in hundredths of the currency
  std::string currencyCode;     // ISO 4217, "THB"
  std::string priceText;        // the price as the store shows it, "฿35.00"
};

enum class PurchaseState { Purchased, Cancelled, Failed, Pending };

struct IapTransaction {
  std::string transactionId;
  std::string productId;
  std::string accountId;       // the game account the purchase was made for
  std::int64_t purchasedAt = 0;  // unix seconds
  PurchaseState state = PurchaseState::Pending;  // Purchased or Pending
  std::string receipt;         // empty while pending
};

struct PurchaseResult {
  PurchaseState state = PurchaseState::Failed;
  IapTransaction transaction;  // set for Purchased and Pending
  std::string error;           // why a purchase failed
};

class IapStore {
 public:
  virtual ~IapStore() = default;

  virtual std::vector<IapProduct> Products() const = 0;
  // Buys one unit of the product for the account.
  virtual PurchaseResult Purchase(const std::string& productId, const std::string& accountId) = 0;
  // The purchased and the pending transactions not finished yet, oldest first.
  virtual std::vector<IapTransaction> UnfinishedTransactions() const = 0;
  // Forgets a purchased transaction once the game has redeemed it; false for an unknown or a
  // pending one.
  virtual bool FinishTransaction(const std::string& transactionId) = 0;
  // Told when a pending transaction ends later (purchased, or failed and forgotten).
  std::function<void(const PurchaseResult&)> onTransactionUpdated;
};

}  // namespace lv::services::iap
