#pragma once
// LocalIapStore: the in-app store of a machine without a platform store. It sells the products it
// is given, signs each purchase's receipt with its key (services/iap/iap_receipt.hpp), and keeps
// the transactions not finished yet in a file of the data folder, so a purchase paid before the
// game stopped is still there at the next start. Its test driver decides how the next purchases
// end (approved, cancelled, failed, or held pending until approved or failed). Main thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "services/iap/iap_store.hpp"

namespace lv::services::iap {

struct LocalIapStoreSettings {
  // The file of the unfinished transactions; empty: they are kept in memory only.
  std::filesystem::path transactionsFile;
  std::string receiptKey;
  std::vector<IapProduct> products;  // priceText is filled from the price when empty
  // Where the products come from while the list is empty (asked again until it gives some).
  std::function<std::vector<IapProduct>()> productSource;
};

class LocalIapStore : public IapStore {
 public:
  enum class Outcome { Approve, Cancel, Fail, Hold };

  explicit LocalIapStore(LocalIapStoreSettings settings);

  std::vector<IapProduct> Products() const override;
  PurchaseResult Purchase(const std::string& productId, const std::string& accountId) override;
  std::vector<IapTransaction> UnfinishedTransactions() const override { return transactions_; }
  bool FinishTransaction(const std::string& transactionId) override;

  // The test driver: how every purchase from now on ends (Approve at first).
  void SetOutcome(Outcome outcome) { outcome_ = outcome; }
  Outcome NextOutcome() const { return outcome_; }
  // Ends the oldest pending transaction (or the one named): approved, it becomes purchased with its
  // receipt; failed, it is forgotten. onTransactionUpdated is told. False when none is pending.
  bool ApprovePending(const std::string& transactionId = std::string());
  bool FailPending(const std::string& transactionId = std::string());

  // "฿35.00": the currency's sign (or its code and a space) and the amount with two decimals.
  static std::string PriceText(std::int64_t priceMinor, const std::string& currencyCode);

 private:
  const IapProduct* FindProduct(const std::string& productId) const;
  void LoadProducts() const;
  IapTransaction* FindPending(const std::string& transactionId);
  void Load();
  void Save() const;

  LocalIapStoreSettings settings_;
  mutable std::vector<IapProduct> products_;
  std::vector<IapTransaction> transactions_;
  Outcome outcome_ = Outcome::Approve;
};

}  // namespace lv::services::iap
