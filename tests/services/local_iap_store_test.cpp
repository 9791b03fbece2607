// The local in-app store: its purchases end as its driver says (purchased with a receipt that
// verifies, cancelled, failed, pending until approved or failed), its unfinished transactions
// survive a new store on the same file, only a purchased one can be finished, and a damaged file
// is moved aside rather than read as empty; the receipts' signature and the price texts.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/iap/iap_receipt.hpp"
#include "services/iap/local_iap_store.hpp"
#include "support/temp_data_dir.hpp"

namespace lv::services::iap {
namespace {

// Runs a LocalIapStore on a transactions file in a temporary directory and compares what Purchase
// returns, what the update callback reports and what UnfinishedTransactions lists. Settings()
// gives the same path, key and products on each call within a test, so a second store built from
// it reads the first one's file and stands for a later run. The receipt test at the end needs no
// store and calls SignReceipt and VerifyReceipt directly.
class LocalIapStoreTest : public ::testing::Test {
 protected:
  LocalIapStoreSettings Settings() const {
    LocalIapStoreSettings settings;
    // The iap directory is not created here, so a test that writes the file before a store does
    // must create it first.
    settings.transactionsFile = dir.Path() / "iap" / "transactions.json";
    settings.receiptKey = "test-key";
    // Prices are in hundredths of the currency unit: 3500 THB is 35.00.
    settings.products = {{"refill001_01", "60 Moon", 3500, "THB", ""}, {"refill001_02", "300 Moon", 16900, "THB", ""}};
    return settings;
  }
  // A member of the fixture, so it outlives the stores declared inside the test bodies.
  lv::test::TempDataDir dir;
};

TEST_F(LocalIapStoreTest, EachOutcomeEndsThePurchaseAsTheDriverSays) {
  LocalIapStore store(Settings());
  // No outcome has been set yet, so this also pins the default: a new store approves.
  const PurchaseResult bought = store.Purchase("refill001_01", "user-1");
  ASSERT_EQ(bought.state, PurchaseState::Purchased);
  const std::optional<ReceiptFields> fields = VerifyReceipt("test-key", bought.transaction.receipt);
  ASSERT_TRUE(fields.has_value());
  EXPECT_EQ(fields->productId, "refill001_01");
  EXPECT_EQ(fields->accountId, "user-1");
  EXPECT_EQ(fields->transactionId, bought.transaction.transactionId);

  store.SetOutcome(LocalIapStore::Outcome::Cancel);
  EXPECT_EQ(store.Purchase("refill001_01", "user-1").state, PurchaseState::Cancelled);
  store.SetOutcome(LocalIapStore::Outcome::Fail);
  const PurchaseResult failed = store.Purchase("refill001_01", "user-1");
  EXPECT_EQ(failed.state, PurchaseState::Failed);
  EXPECT_FALSE(failed.error.empty());
  // An outcome stays in force until it is changed. Going back to Approve makes the unknown product
  // id the only reason for the next failure.
  store.SetOutcome(LocalIapStore::Outcome::Approve);
  EXPECT_EQ(store.Purchase("unknown", "user-1").state, PurchaseState::Failed);
  // Only the purchased one is left unfinished.
  ASSERT_EQ(store.UnfinishedTransactions().size(), 1u);
  EXPECT_EQ(store.UnfinishedTransactions()[0].transactionId, bought.transaction.transactionId);
}

TEST_F(LocalIapStoreTest, APendingPurchaseEndsWhenTheDriverApprovesOrFailsIt) {
  LocalIapStore store(Settings());
  std::vector<PurchaseResult> told;
  // Both purchases below are held, yet the first entry arrives only with ApprovePending: a Pending
  // result is returned to the caller and not reported here.
  store.onTransactionUpdated = [&](const PurchaseResult& result) { told.push_back(result); };
  store.SetOutcome(LocalIapStore::Outcome::Hold);
  const PurchaseResult first = store.Purchase("refill001_01", "user-1");
  const PurchaseResult second = store.Purchase("refill001_02", "user-1");
  ASSERT_EQ(first.state, PurchaseState::Pending);
  EXPECT_TRUE(first.transaction.receipt.empty());
  // A pending transaction cannot be finished; the refusal leaves it in place to be approved below.
  EXPECT_FALSE(store.FinishTransaction(first.transaction.transactionId));

  // Called without an id, it takes the earlier of the two held purchases. The callback has to run
  // before the call returns, since told is read right after it.
  ASSERT_TRUE(store.ApprovePending());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].state, PurchaseState::Purchased);
  EXPECT_EQ(told[0].transaction.transactionId, first.transaction.transactionId);
  EXPECT_TRUE(VerifyReceipt("test-key", told[0].transaction.receipt).has_value());

  ASSERT_TRUE(store.FailPending(second.transaction.transactionId));
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1].state, PurchaseState::Failed);
  // One held purchase is now purchased and the other failed, so nothing is pending and the call
  // returns false.
  EXPECT_FALSE(store.ApprovePending());
  ASSERT_EQ(store.UnfinishedTransactions().size(), 1u);
  EXPECT_TRUE(store.FinishTransaction(first.transaction.transactionId));
  EXPECT_TRUE(store.UnfinishedTransactions().empty());
}

TEST_F(LocalIapStoreTest, UnfinishedTransactionsAreKeptAcrossRunsUntilFinished) {
  std::string paid;
  std::string held;
  {
    // The inner scope destroys this store before the next one opens the same file.
    LocalIapStore store(Settings());
    paid = store.Purchase("refill001_01", "user-1").transaction.transactionId;
    store.SetOutcome(LocalIapStore::Outcome::Hold);
    held = store.Purchase("refill001_02", "user-1").transaction.transactionId;
  }
  {
    LocalIapStore store(Settings());
    // This store made no purchases itself, so both entries come from the file, in the order they
    // were bought.
    const std::vector<IapTransaction> kept = store.UnfinishedTransactions();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].transactionId, paid);
    EXPECT_EQ(kept[0].state, PurchaseState::Purchased);
    EXPECT_TRUE(VerifyReceipt("test-key", kept[0].receipt).has_value());
    EXPECT_EQ(kept[1].transactionId, held);
    EXPECT_EQ(kept[1].state, PurchaseState::Pending);
    // Finished in the second run and checked in a third, which shows that the removal reaches the
    // file too.
    EXPECT_TRUE(store.FinishTransaction(paid));
  }
  LocalIapStore store(Settings());
  ASSERT_EQ(store.UnfinishedTransactions().size(), 1u);
  EXPECT_EQ(store.UnfinishedTransactions()[0].transactionId, held);
}

TEST_F(LocalIapStoreTest, ADamagedTransactionsFileIsMovedAside) {
  const LocalIapStoreSettings settings = Settings();
  // An ofstream does not create missing directories; without this the write would fail silently
  // and there would be no damaged file to move.
  std::filesystem::create_directories(settings.transactionsFile.parent_path());
  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // the store is built.
  std::ofstream(settings.transactionsFile) << "{not json";
  LocalIapStore store(settings);
  EXPECT_TRUE(store.UnfinishedTransactions().empty());
  std::filesystem::path aside = settings.transactionsFile;
  // The += operator appends without a separator, giving transactions.json.damaged next to the
  // original; /= would name a child of it.
  aside += ".damaged";
  EXPECT_TRUE(std::filesystem::exists(aside));
}

TEST_F(LocalIapStoreTest, ProductsComeFromTheirSourceWithPriceTexts) {
  LocalIapStoreSettings settings = Settings();
  // With the fixed list empty, products can come only from productSource.
  settings.products.clear();
  // The master data is not loaded yet at first: the store asks again until it is.
  bool loaded = false;
  // Captures loaded by reference, so flipping it later changes what the already built store is
  // told.
  settings.productSource = [&] {
    return loaded ? std::vector<IapProduct>{{"p1", "P", 123456, "THB", ""}} : std::vector<IapProduct>{};
  };
  LocalIapStore store(settings);
  EXPECT_TRUE(store.Products().empty());
  EXPECT_EQ(store.Purchase("p1", "user-1").state, PurchaseState::Failed);
  loaded = true;
  ASSERT_EQ(store.Products().size(), 1u);
  EXPECT_EQ(store.Products()[0].priceText, "\u0E3F1,234.56");
  EXPECT_EQ(LocalIapStore::PriceText(99, "USD"), "$0.99");
  // A currency shown without a sign gets its code and a space in front.
  EXPECT_EQ(LocalIapStore::PriceText(100000, "EUR"), "EUR 1,000.00");
}

TEST(IapReceiptTest, OnlyTheSameKeyAndTheUntouchedTextVerify) {
  const std::string receipt = SignReceipt("k", {"t", "p", "a", 42});
  ASSERT_TRUE(VerifyReceipt("k", receipt).has_value());
  EXPECT_EQ(VerifyReceipt("k", receipt)->purchasedAt, 42);
  EXPECT_FALSE(VerifyReceipt("other", receipt).has_value());
  // The last three are altered copies of the valid receipt: one character added, the first one
  // dropped, and the part before the dot replaced while the rest is kept.
  for (const std::string& bad : {std::string(), std::string("."), std::string("abc"), receipt + "0",
                                 receipt.substr(1), "e30." + receipt.substr(receipt.find('.') + 1)}) {
    EXPECT_FALSE(VerifyReceipt("k", bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace lv::services::iap
