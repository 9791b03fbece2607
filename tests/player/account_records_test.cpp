/*
 * Checks how account, user and wallet records go from raw JSON, or from a client record, to usable
 * objects. The fixture wipes the static PlayerData and PlayerHub state before and after each test,
 * since the self account is built from those statics and shares the hub's wallet. Nested JSON
 * texts are kept as strings first and turned into objects by a separate initialising call.
 */
#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "player/account_records.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"

namespace Lumaville {
namespace {

class AccountRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerData::ResetForTests();
    PlayerHub::ResetForTests();
  }
  void TearDown() override {
    PlayerHub::ResetForTests();
    PlayerData::ResetForTests();
  }
};

// Metadata and wallet are JSON strings inside the JSON, so they need a second parse after the
// account itself has been read.
constexpr std::string_view kAccount = R"({
  "user": {"id": "u-42", "username": "mira", "display_name": "Mira", "lang_tag": "th",
           "metadata": "{\"isCustomerService\":true}",
           "create_time": {"seconds": 0}, "update_time": {"seconds": 1736917200}},
  "wallet": "{\"currency01\":70,\"currency02\":3}"
})";

TEST_F(AccountRecordsTest, AnAccountReadFromTheServerIsUsableOnlyAfterItsInitialisation) {
  AccountBulk account = lv::json::Parse<AccountBulk>(kAccount);
  EXPECT_FALSE(account.IsInitialize());
  EXPECT_EQ(account.User.Display_name, "Mira");
  account.Initialize();
  EXPECT_TRUE(account.IsInitialize());
  EXPECT_TRUE(account.IsDeveloper());
  // The reset PlayerData does not carry the id u-42, so the account counts as another player's.
  EXPECT_FALSE(account.IsSelf());
  // Zero seconds is a real time here, the Unix epoch, and not a missing value.
  EXPECT_EQ(account.User.CreateTime, lv::DateTimeOffset::FromUnixTimeSeconds(0));
  EXPECT_EQ(account.User.CreateTime.Offset(), lv::TimeSpan());
  EXPECT_EQ(account.User.UpdateTime, lv::DateTimeOffset::FromUnixTimeSeconds(1736917200));
  ASSERT_TRUE(account.Wallet);
  EXPECT_EQ(account.Wallet->Mint(), 70);
  EXPECT_EQ(account.Wallet->Moon(), 3);
}

TEST_F(AccountRecordsTest, MetadataGivenAtConstructionIsKept) {
  Metadata given;
  given.IsGameMaster = true;
  User user("u-1", "kit", given);
  // The text contradicts the given metadata on both flags, so the expectations show which source
  // won.
  user.MetadataString = R"({"isGameMaster":false,"isCustomerService":true})";
  user.InitializeMetadata();
  EXPECT_TRUE(user.Metadata.IsGameMaster);
  EXPECT_FALSE(user.Metadata.IsCustomerService);
  EXPECT_EQ(user.Username, "kit");
  EXPECT_EQ(user.Display_name, "kit");
}

TEST_F(AccountRecordsTest, BadTextsAreTheReadersErrors) {
  AccountBulk account;
  account.User.MetadataString = "{not json";
  EXPECT_ANY_THROW(account.User.InitializeMetadata());
  // An array is valid JSON but no wallet object; the failed read must leave Wallet empty.
  account.WalletString = "[]";
  EXPECT_ANY_THROW(account.InitWallet());
  EXPECT_FALSE(account.Wallet);
}

TEST_F(AccountRecordsTest, TheSelfAccountSharesTheLocalWallet) {
  PlayerData::UserId = "me";
  PlayerData::Name = "Me";
  PlayerData::Metadata.IsGameMaster = true;
  PlayerHub::InitWallet(R"({"currency01":5})");
  AccountBulk self = AccountBulk::GetSelfAccount();
  EXPECT_TRUE(self.IsSelf());
  EXPECT_FALSE(self.IsInitialize());
  self.InitSelfAccount();
  EXPECT_TRUE(self.IsInitialize());
  EXPECT_EQ(self.Wallet.get(), &PlayerHub::Wallet());
  // The hub refills the same wallet object, so the account sees 5 become 9 without being
  // initialised again.
  PlayerHub::InitWallet(R"({"currency01":9})");
  EXPECT_EQ(self.Wallet->Mint(), 9);
}

TEST_F(AccountRecordsTest, AUserFromTheClientsRecord) {
  lv::services::gameserver::User api;
  api.Id = "u-7";
  api.Username = "sol";
  api.DisplayName = "Sol";
  api.LangTag = "en";
  api.Metadata = R"({"isGameMaster":true})";
  // 05:00 UTC is 12:00 at +7. An unreadable time gives the default value instead of an error.
  api.CreateTime = "2025-01-15T05:00:00Z";
  api.UpdateTime = "not a time";
  User user(api);
  EXPECT_EQ(user.Id, "u-7");
  EXPECT_TRUE(user.Metadata.IsGameMaster);
  EXPECT_EQ(user.CreateTime, lv::DateTimeOffset(2025, 1, 15, 12, 0, 0, lv::TimeSpan::FromHours(7)));
  EXPECT_EQ(user.UpdateTime, lv::DateTimeOffset());
}

}  // namespace
}  // namespace Lumaville
