// GachaDataContainer: reading the cost tables (reward orders, a missing document), the display mode
// of a price by ticket and currency, the ticket of a gacha, and the guarantee queries with their
// first-match rule.
#include "data/gacha_data_container.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commerce_fixture.hpp"

namespace Lumaville::test {
namespace {

using Mode = ShowCurrencyDisplayMode;

// The records differ on purpose in what they leave out: g_ticket_moon has an empty pool,
// g_ticket_other has none, and several lack a gachaId and are known by their key alone. The
// currency appears both as a name and as the number 1, which has to read as currency01 for the
// display mode test to hold.
constexpr const char* kGachas = R"({
  "g_moon": {"gachaId": "g_moon", "gachaFeature": "Appearance", "costCurrency": "currency02", "costAmount": 30,
             "ticketItemId": "", "ticketAmount": 0, "rewards": [
      {"reward": {"rewardClass": "item", "itemId": "cht10001__", "amount": 1}, "tier": 3, "guarantee": 0, "weight": 1.5},
      {"reward": {"rewardClass": "item", "itemId": "eis00002__", "amount": 1}, "tier": 2, "guarantee": 5, "weight": 8},
      {"reward": {"rewardClass": "item", "itemId": "cht10001__", "amount": 1}, "tier": 3, "guarantee": 9, "weight": 1}]},
  "g_ticket_mint": {"gachaId": "g_ticket_mint", "costCurrency": 1, "costAmount": 1000, "ticketItemId": "eis00002__",
             "ticketAmount": 1, "rewards": [
      {"reward": {"rewardClass": "item", "itemId": "eis00001__", "amount": 1}, "guarantee": 20},
      {"reward": {"rewardClass": "item", "itemId": "eis00002__", "amount": 1}, "guarantee": 3}]},
  "g_ticket_moon": {"costCurrency": "currency02", "ticketItemId": "eis00002__", "rewards": []},
  "g_ticket_other": {"costCurrency": "currency05", "ticketItemId": "eis00002__"},
  "g_mint": {"costCurrency": "currency01"},
  "g_other": {"costCurrency": "currency00", "ticketItemId": ""}
})";

class GachaDataContainerTest : public CommerceFixture {
 protected:
  // The body runs after the member declared below it has been constructed, so each test starts
  // with the table already loaded.
  GachaDataContainerTest() { FeedOk(gacha, "Gachas", kGachas); }
  GachaDataContainer gacha;
};

TEST_F(GachaDataContainerTest, ReadsTheDocumentInOrderAndNumbersEachPool) {
  EXPECT_EQ(KeysOf(gacha), (std::vector<std::string>{"Gachas"}));
  ASSERT_TRUE(gacha.GachaDict().has_value());
  std::vector<std::string> ids;
  // The ids are collected by walking the table, so the check covers its order too. A table sorted
  // by key would put g_mint first, but the document has it fifth.
  for (const auto& [id, record] : *gacha.GachaDict()) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<std::string>{"g_moon", "g_ticket_mint", "g_ticket_moon", "g_ticket_other", "g_mint",
                                           "g_other"}));

  const GachaCostData* moon = nullptr;
  ASSERT_TRUE(gacha.GetGachaDataById("g_moon", moon));
  EXPECT_EQ(moon->Id, "g_moon");
  EXPECT_EQ(moon->Feature, "Appearance");
  EXPECT_EQ(moon->CurrencyType, CurrencyType::currency02);
  EXPECT_EQ(moon->Cost, 30);
  ASSERT_TRUE(moon->Rewards.has_value());
  ASSERT_EQ(moon->Rewards->size(), 3u);
  // Order is not in the JSON. It comes from the position in the pool, so the three rewards get 0,
  // 1 and 2.
  for (int i = 0; i < 3; ++i) EXPECT_EQ((*moon->Rewards)[i].Order, i);
  EXPECT_FLOAT_EQ((*moon->Rewards)[0].Weight, 1.5f);
  EXPECT_EQ((*moon->Rewards)[1].Tier, 2);

  // A record without a pool keeps none; an unknown id is not found.
  const GachaCostData* other = nullptr;
  ASSERT_TRUE(gacha.GetGachaDataById("g_ticket_other", other));
  EXPECT_FALSE(other->Rewards.has_value());
  // Starts out pointing at a real record, so the null check below proves that a failed lookup
  // clears the pointer instead of leaving the old one in it.
  const GachaCostData* missing = moon;
  EXPECT_FALSE(gacha.GetGachaDataById("g_none", missing));
  EXPECT_EQ(missing, nullptr);
}

// The text null is valid JSON, so conversion succeeds and the refusal comes when the container
// receives the result. The queries must then answer with their neutral values and not rely on a
// table being there.
TEST_F(GachaDataContainerTest, ANullDocumentFailsAndLeavesNoTable) {
  GachaDataContainer empty;
  const FeedResult result = Feed(empty, "Gachas", "null");
  EXPECT_TRUE(result.converted);
  EXPECT_FALSE(result.received);
  EXPECT_FALSE(empty.GachaDict().has_value());
  EXPECT_EQ(empty.GetGachaCostDisplayMode("g_moon"), Mode::None);
  EXPECT_EQ(empty.GetTicketIdUsedForGacha("g_moon"), "");
  EXPECT_FALSE(empty.HasGachaGuarantee("g_moon"));
}

TEST_F(GachaDataContainerTest, DisplayModeFollowsTicketAndCurrency) {
  struct Case {
    const char* gachaId;
    Mode mode;
  };
  // The ticket counter appears only together with currency01 or currency02. Any other currency
  // falls back to showing both currency counters, with or without a ticket, while an id that is
  // not in the table gives None.
  const std::vector<Case> cases = {
      {"g_ticket_mint", Mode::TicketAndMint},
      {"g_ticket_moon", Mode::TicketAndMoon},
      {"g_ticket_other", Mode::MintAndMoon},  // a ticket with another currency: no ticket counter
      {"g_mint", Mode::Mint},
      {"g_moon", Mode::Moon},
      {"g_other", Mode::MintAndMoon},
      {"g_unknown", Mode::None},  // an unknown gacha shows no counters
  };
  for (const auto& c : cases) EXPECT_EQ(gacha.GetGachaCostDisplayMode(c.gachaId), c.mode) << c.gachaId;
}

// A record without the member and an id that is not in the table give the same empty text, so a
// caller cannot tell the two apart from this answer.
TEST_F(GachaDataContainerTest, TicketIsTheStoredTextOrEmpty) {
  EXPECT_EQ(gacha.GetTicketIdUsedForGacha("g_ticket_mint"), "eis00002__");
  EXPECT_EQ(gacha.GetTicketIdUsedForGacha("g_moon"), "");
  EXPECT_EQ(gacha.GetTicketIdUsedForGacha("g_mint"), "");  // absent in the record
  EXPECT_EQ(gacha.GetTicketIdUsedForGacha("g_unknown"), "");
}

// The item query stops at the first pool entry with the item, even when that entry has guarantee
// 0. For cht10001__ in g_moon the entries hold 0 and then 9, and the answer is not guaranteed.
TEST_F(GachaDataContainerTest, GuaranteeQueries) {
  struct Case {
    const char* gachaId;
    const char* itemId;
    bool onList;
    int amount;
  };
  const std::vector<Case> cases = {
      {"g_moon", "cht10001__", false, 0},  // first occurrence has guarantee 0: the later 9 is not read
      {"g_moon", "eis00002__", true, 5},         {"g_moon", "eis00001__", false, 0},          // not in the pool
      {"g_ticket_mint", "eis00001__", true, 20}, {"g_ticket_other", "eis00002__", false, 0},  // no pool
      {"g_unknown", "cht10001__", false, 0},
  };
  for (const auto& c : cases) {
    // Set to -1, a value no row expects, so the rows with 0 prove that the amount is written even
    // when the query returns false.
    int amount = -1;
    EXPECT_EQ(gacha.IsItemOnGuaranteedList(c.gachaId, c.itemId, amount), c.onList) << c.gachaId << " " << c.itemId;
    EXPECT_EQ(amount, c.amount) << c.gachaId << " " << c.itemId;
  }

  struct PoolCase {
    const char* gachaId;
    bool has;
    bool multiple;
  };
  // These queries look at every pool entry with a guarantee above 0, not at the first match per
  // item. That is why the 9 in g_moon counts here although the item query above never reaches it.
  const std::vector<PoolCase> pools = {
      {"g_moon", true, true},            // 5 and 9
      {"g_ticket_mint", true, true},     // 20 and 3
      {"g_ticket_moon", false, false},   // an empty pool
      {"g_ticket_other", false, false},  // no pool
      {"g_unknown", false, false},
  };
  for (const auto& p : pools) {
    EXPECT_EQ(gacha.HasGachaGuarantee(p.gachaId), p.has) << p.gachaId;
    EXPECT_EQ(gacha.IsGachaHasMultipleGuaranteeItems(p.gachaId), p.multiple) << p.gachaId;
  }
}

TEST_F(GachaDataContainerTest, OneGuaranteedRewardIsNotSeveral) {
  GachaDataContainer one;
  // The guarantees are 0, 1 and 0, so exactly one entry counts: enough for having a guarantee, one
  // short of having several. The last entry has its itemId outside a reward object.
  FeedOk(one, "Gachas", R"({"g": {"rewards": [
      {"reward": {"itemId": "a"}, "guarantee": 0}, {"reward": {"itemId": "b"}, "guarantee": 1},
      {"itemId": "loose", "guarantee": 0}]}})");
  EXPECT_TRUE(one.HasGachaGuarantee("g"));
  EXPECT_FALSE(one.IsGachaHasMultipleGuaranteeItems("g"));
  // A pool entry without its reward record matches no item.
  int amount = -1;
  EXPECT_FALSE(one.IsItemOnGuaranteedList("g", "", amount));
  EXPECT_EQ(amount, 0);
}

// The second document holds one gacha, so g_moon must be gone and not merged in. Numbering starts
// from 0 again, which gives y, the second reward, Order 1.
TEST_F(GachaDataContainerTest, ALaterLoadReplacesTheTableAndNumbersAgain) {
  FeedOk(gacha, "Gachas", R"({"g_new": {"rewards": [{"reward": {"itemId": "x"}}, {"reward": {"itemId": "y"}}]}})");
  EXPECT_EQ(gacha.GachaDict()->size(), 1u);
  EXPECT_EQ(gacha.FindGacha("g_moon"), nullptr);
  // Asserted because the next line goes through the pointer, and FindGacha returns null for an id
  // it does not hold.
  ASSERT_NE(gacha.FindGacha("g_new"), nullptr);
  EXPECT_EQ((*gacha.FindGacha("g_new")->Rewards)[1].Order, 1);
}

}  // namespace
}  // namespace Lumaville::test
