/*
 * Keeps a list of unfinished purchases in memory and mirrors it to a JSON file after each change.
 * Construction fills the products and reads the file; a purchase then adds a transaction according
 * to the outcome chosen beforehand, and finishing, approving or failing one changes or removes it.
 * Each change is made in memory first, then saved, and only then reported through the return value
 * or onTransactionUpdated. A transaction gets its receipt at the moment it becomes purchased.
 */
#include "services/iap/local_iap_store.hpp"

#include <chrono>
#include <exception>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include <boost/json.hpp>

#include "base/guid.hpp"
#include "engine/debug.hpp"
#include "services/iap/iap_receipt.hpp"

namespace lv::services::iap {

namespace json = boost::json;

namespace {

std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Only Purchased and Pending transactions enter the list, so two names are enough; Load reads the
// same two back.
const char* StateName(PurchaseState state) { return state == PurchaseState::Purchased ? "purchased" : "pending"; }

}  // namespace

LocalIapStore::LocalIapStore(LocalIapStoreSettings settings) : settings_(std::move(settings)) {
  products_ = settings_.products;
  LoadProducts();
  Load();
}

// Runs before each use of the products, also from const methods, which is why products_ is
// mutable. The source is asked only while the list is empty. Price texts already present are kept,
// so running this again on a filled list changes nothing.
void LocalIapStore::LoadProducts() const {
  if (products_.empty() && settings_.productSource) products_ = settings_.productSource();
  for (IapProduct& product : products_) {
    if (product.priceText.empty()) product.priceText = PriceText(product.priceMinor, product.currencyCode);
  }
}

std::vector<IapProduct> LocalIapStore::Products() const {
  LoadProducts();
  return products_;
}

std::string LocalIapStore::PriceText(std::int64_t priceMinor, const std::string& currencyCode) {
  std::string sign;
  if (currencyCode == "THB") {
    sign = "\u0E3F";
  } else if (currencyCode == "USD") {
    sign = "$";
  } else {
    sign = currencyCode + " ";
  }
  const bool negative = priceMinor < 0;
  const std::int64_t magnitude = negative ? -priceMinor : priceMinor;
  std::string whole = std::to_string(magnitude / 100);
  // Commas go in from the right, so the positions still to come on the left do not shift. For
  // 123456789 in USD, whole is "1234567": the first comma goes in at 4, the next at 1, giving
  // "1,234,567" and in the end "$1,234,567.89".
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<std::size_t>(at), ",");
  const std::int64_t cents = magnitude % 100;
  // The minus stands before the currency's sign, and cents below ten get a leading zero: -5 in USD
  // gives "-$0.05".
  return (negative ? "-" : "") + sign + whole + "." + (cents < 10 ? "0" : "") + std::to_string(cents);
}

// The pointer leads into products_, so it holds only until that list is next changed; null means
// the product is not sold.
const IapProduct* LocalIapStore::FindProduct(const std::string& productId) const {
  LoadProducts();
  for (const IapProduct& product : products_) {
    if (product.productId == productId) return &product;
  }
  return nullptr;
}

PurchaseResult LocalIapStore::Purchase(const std::string& productId, const std::string& accountId) {
  PurchaseResult result;
  // The product is checked before the chosen outcome, so an unknown one fails even when purchases
  // are set to be cancelled or approved.
  if (FindProduct(productId) == nullptr) {
    result.state = PurchaseState::Failed;
    result.error = "The store sells no product " + productId;
    return result;
  }
  switch (outcome_) {
    case Outcome::Cancel:
      result.state = PurchaseState::Cancelled;
      return result;
    case Outcome::Fail:
      result.state = PurchaseState::Failed;
      result.error = "The payment was declined";
      return result;
    // Only these two outcomes leave a transaction behind; the ones above return without touching
    // the list or the file.
    case Outcome::Approve:
    case Outcome::Hold:
      break;
  }
  IapTransaction transaction;
  transaction.transactionId = lv::NewGuidText();
  transaction.productId = productId;
  transaction.accountId = accountId;
  transaction.purchasedAt = NowSeconds();
  if (outcome_ == Outcome::Approve) {
    transaction.state = PurchaseState::Purchased;
    // The receipt is signed over the very values stored in the transaction, so its id, account and
    // time agree with the record.
    transaction.receipt = SignReceipt(settings_.receiptKey, {transaction.transactionId, productId, accountId,
                                                             transaction.purchasedAt});
  } else {
    transaction.state = PurchaseState::Pending;
  }
  // The list takes a copy and is saved before the caller hears of the purchase, so a game that
  // stops right after this can find it again at the next start.
  transactions_.push_back(transaction);
  Save();
  result.state = transaction.state;
  result.transaction = std::move(transaction);
  return result;
}

bool LocalIapStore::FinishTransaction(const std::string& transactionId) {
  for (auto it = transactions_.begin(); it != transactions_.end(); ++it) {
    if (it->transactionId != transactionId) continue;
    // A pending transaction cannot be finished; it leaves that state through ApprovePending or
    // FailPending.
    if (it->state != PurchaseState::Purchased) return false;
    // Erasing invalidates the iterator, so the loop must be left here and not continued.
    transactions_.erase(it);
    Save();
    return true;
  }
  return false;
}

// An empty id matches the first pending transaction, which is the oldest because new ones are
// added at the end. The pointer is into transactions_ and must not be used after the list grows or
// shrinks.
IapTransaction* LocalIapStore::FindPending(const std::string& transactionId) {
  for (IapTransaction& transaction : transactions_) {
    if (transaction.state != PurchaseState::Pending) continue;
    if (transactionId.empty() || transaction.transactionId == transactionId) return &transaction;
  }
  return nullptr;
}

bool LocalIapStore::ApprovePending(const std::string& transactionId) {
  IapTransaction* transaction = FindPending(transactionId);
  if (transaction == nullptr) return false;
  transaction->state = PurchaseState::Purchased;
  // purchasedAt keeps the time the purchase was made, not the time of the approval, and the
  // receipt is signed with it.
  transaction->receipt = SignReceipt(settings_.receiptKey, {transaction->transactionId, transaction->productId,
                                                            transaction->accountId, transaction->purchasedAt});
  // The result is a copy because the callback may call FinishTransaction, which erases the element
  // the pointer leads to.
  PurchaseResult result{PurchaseState::Purchased, *transaction, {}};
  Save();
  if (onTransactionUpdated) onTransactionUpdated(result);
  return true;
}

bool LocalIapStore::FailPending(const std::string& transactionId) {
  IapTransaction* transaction = FindPending(transactionId);
  if (transaction == nullptr) return false;
  // Copied before the erase below, after which the pointer no longer leads to this transaction.
  PurchaseResult result{PurchaseState::Failed, *transaction, "The payment was declined"};
  for (auto it = transactions_.begin(); it != transactions_.end(); ++it) {
    if (&*it == transaction) {
      transactions_.erase(it);
      break;
    }
  }
  Save();
  if (onTransactionUpdated) onTransactionUpdated(result);
  return true;
}

// No path or a file that cannot be opened, as on a first start, leaves the list empty without an
// error.
void LocalIapStore::Load() {
  if (settings_.transactionsFile.empty()) return;
  std::ifstream in(settings_.transactionsFile, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  try {
    const json::value document = json::parse(text.str());
    for (const json::value& entry : document.as_object().at("transactions").as_array()) {
      const json::object& object = entry.as_object();
      IapTransaction transaction;
      transaction.transactionId = std::string(object.at("transactionId").as_string());
      transaction.productId = std::string(object.at("productId").as_string());
      transaction.accountId = std::string(object.at("accountId").as_string());
      transaction.purchasedAt = object.at("purchasedAt").to_number<std::int64_t>();
      // Any text other than "purchased" is read as pending.
      transaction.state = object.at("state").as_string() == "purchased" ? PurchaseState::Purchased : PurchaseState::Pending;
      if (const json::value* receipt = object.if_contains("receipt"); receipt && receipt->is_string()) {
        transaction.receipt = std::string(receipt->as_string());
      }
      transactions_.push_back(std::move(transaction));
    }
  } catch (const std::exception& e) {
    // A file that cannot be read is kept aside: its transactions may still be owed to the player.
    std::error_code ignored;
    std::filesystem::path aside = settings_.transactionsFile;
    aside += ".damaged";
    // The next Save writes under the original name, so the unreadable file has to leave that name
    // first.
    std::filesystem::rename(settings_.transactionsFile, aside, ignored);
    lv::engine::Debug::LogError("The in-app store's transactions file " + settings_.transactionsFile.string() +
                                " is not readable (" + e.what() + "); it was moved to " + aside.string());
    // Entries read before the failure are dropped too: if the third of five is malformed, the
    // store starts with none and not with two.
    transactions_.clear();
  }
}

// Writes the whole list to a temporary file beside the real one and then renames it over that, so
// a stop in the middle of writing leaves the previous file whole.
void LocalIapStore::Save() const {
  if (settings_.transactionsFile.empty()) return;
  json::array entries;
  for (const IapTransaction& transaction : transactions_) {
    entries.push_back(json::object{{"transactionId", transaction.transactionId},
                                   {"productId", transaction.productId},
                                   {"accountId", transaction.accountId},
                                   {"purchasedAt", transaction.purchasedAt},
                                   {"state", StateName(transaction.state)},
                                   {"receipt", transaction.receipt}});
  }
  std::error_code error;
  std::filesystem::create_directories(settings_.transactionsFile.parent_path(), error);
  std::filesystem::path temporary = settings_.transactionsFile;
  temporary += ".tmp";
  {
    // The stream lives in its own block so that the file is closed before it is renamed; some
    // platforms refuse to rename an open file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << json::serialize(json::object{{"transactions", std::move(entries)}});
    out.flush();
    // Returning before the rename keeps the last good file in place when the write failed, for
    // example on a full disk.
    if (!out) {
      lv::engine::Debug::LogError("The in-app store's transactions could not be written to " + temporary.string());
      return;
    }
  }
  std::filesystem::rename(temporary, settings_.transactionsFile, error);
  if (error) {
    lv::engine::Debug::LogError("The in-app store's transactions could not be kept in " +
                                settings_.transactionsFile.string() + ": " + error.message());
  }
}

}  // namespace lv::services::iap
