// A new account's records on the server, read back as the client reads them.
#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "player/player_records.hpp"
#include "player/wallet.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

using NewAccount = WorldFixture;

// Signing in is the only step taken before the reads, so whatever is found was made by it. The
// same level and stamina are then checked in two places: the stored player record and the
// account's metadata.
TEST_F(NewAccount, SigningInMakesThePlayerRecordTheClientLoads) {
  const gs::Session session = SignIn("new-player-0001");
  ASSERT_TRUE(session.Created);
  // The client's own read: its collection and key, owned by the player.
  const std::vector<gs::StorageObject> read =
      server.ReadStorageObjects(session, {{"Metadata", "PlayerInfo", session.UserId, ""}});
  // An empty result must stop the test, because front() on an empty vector is undefined.
  ASSERT_EQ(read.size(), 1u);
  const ::Lumaville::PlayerInfo info = lv::json::Parse<::Lumaville::PlayerInfo>(read.front().Value);
  EXPECT_FALSE(info.IsEmpty());
  EXPECT_EQ(info.BaseLevel.Level, 1);
  // Level 1 of the shipped level table holds 100 stamina.
  EXPECT_EQ(info.Stamina.Capacity, 100);
  EXPECT_EQ(info.Stamina.Stamina, 100);
  // The optional members are asserted before they are dereferenced; an EXPECT would carry on into
  // a null access.
  ASSERT_TRUE(info.ItemInventoryDict);
  EXPECT_EQ(info.ItemInventoryDict->size(), world->Rules().startingItems.size()) << "the starting items";
  EXPECT_TRUE(info.ItemInventoryDict->Find("eca00001__")) << "an emote among them";
  ASSERT_TRUE(info.Activity && info.Activity->Unlocked) << "the starting photo frames";
  EXPECT_EQ(*info.Activity->Unlocked, world->Rules().startingUnlocked);
  ASSERT_TRUE(info.RewardCount);
  EXPECT_FALSE(info.RewardCount->HaveRecieveGivawayMoon());
  // The next reset must lie ahead of the sign-in; a time at or before noon would already be due.
  EXPECT_GT(info.ResetTimer.ToUnixTimeSeconds(), kNoon);

  // The account keeps its own copy of some values, apart from the stored record, and both must
  // start at level 1 with a capacity of 100.
  const gs::Account account = server.GetAccount(session);
  const ::Lumaville::Metadata metadata = lv::json::Parse<::Lumaville::Metadata>(account.User.Metadata);
  EXPECT_FALSE(metadata.IsEmpty());
  EXPECT_EQ(metadata.BaseLevel.Level, 1);
  EXPECT_EQ(metadata.Stamina.Capacity, 100);
  const WalletData wallet = ::Lumaville::Wallet::ParseWallet(account.Wallet);
  ASSERT_NE(wallet.Find(CurrencyType::currency01), nullptr);
  EXPECT_EQ(*wallet.Find(CurrencyType::currency01), 1000);
  EXPECT_EQ(*wallet.Find(CurrencyType::currency02), 20);
}

// Guards the rules against the master data: an id in startingItems that has no prototype fails
// here by name, and the amount in the player's record must equal the configured one.
TEST_F(NewAccount, TheStartingItemsAreItemsOfTheMasterData) {
  const gs::Session session = SignIn("new-player-0002");
  const std::vector<gs::StorageObject> items = server.AdminReadStorage({{"Static", "ItemPrototypes", "", ""}});
  ASSERT_EQ(items.size(), 1u);
  const boost::json::object prototypes = boost::json::parse(items.front().Value).as_object();
  for (const auto& [itemId, amount] : world->Rules().startingItems) {
    EXPECT_TRUE(prototypes.contains(itemId)) << itemId;
    EXPECT_EQ(PlayerInfo(session.UserId).at("items").at(itemId).at("amount").as_int64(), amount);
  }
}

// The throw alone would not prove that nothing was stored, so the level is read again: it must
// still be 1, not the forged 99.
TEST_F(NewAccount, ThePlayerCannotWriteItsOwnRecords) {
  const gs::Session session = SignIn("new-player-0004");
  gs::StorageObjectWrite forged;
  forged.Collection = "Metadata";
  forged.Key = "PlayerInfo";
  forged.Value = R"({"baseLevel":{"level":99,"exp":0}})";
  EXPECT_ANY_THROW(server.WriteStorageObjects(session, {forged}));
  EXPECT_EQ(PlayerInfo(session.UserId).at("baseLevel").at("level").as_int64(), 1);
}

TEST_F(NewAccount, SigningInAgainGrantsNothingMore) {
  const gs::Session first = SignIn("new-player-0005");
  // The wallet and mailbox are first put into a state that no new account has. A repeated grant
  // would then show as a balance other than 7 or as a mail that came back.
  server.AdminSetWallet(first.UserId, R"({"currency01":7})");
  server.AdminDeleteStorage({{"Mails", "welcome", first.UserId, ""}, {"Mails", "announce-opening", first.UserId, ""}});
  const gs::Session again = SignIn("new-player-0005");
  EXPECT_FALSE(again.Created);
  EXPECT_EQ(again.UserId, first.UserId);
  // Compares the stored text whole, so an added currency fails as well as a changed amount.
  EXPECT_EQ(server.AdminGetAccount(first.UserId)->Wallet, R"({"currency01":7})");
  EXPECT_TRUE(MailKeys(first.UserId).empty());
}

TEST_F(NewAccount, AnAccountWithoutRecordsGetsThemAtItsNextSignIn) {
  // An account made before the world was installed (an older state file) has no records.
  world.reset();
  // With the world gone, this sign-in makes an account but no player record, which the next line
  // confirms before the rest relies on it.
  const gs::Session bare = SignIn("old-player-0001");
  EXPECT_FALSE(PlayerRecords(server).Find(bare.UserId));
  // The rebuilt world gets its features before Install, and only then does the player return. The
  // same custom id leads to the same account, so bare.UserId still names it and the second session
  // is not needed.
  world = std::make_unique<World>(server, WorldRules::Load(WorldRules::SourceTreeFile()));
  AddFeatures(*world);
  world->Install();
  SignIn("old-player-0001");
  EXPECT_TRUE(PlayerRecords(server).Find(bare.UserId));
}

}  // namespace
}  // namespace Lumaville::Server::test
