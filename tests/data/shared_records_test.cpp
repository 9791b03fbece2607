// The shared records: their JSON names and defaults, the text-backed kinds eStorePackageLimitBy and
// ShopPanelType, the rectangle anchors of a package, and the currency of an auction start cost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.hpp"
#include "base/json/json.hpp"
#include "data/records/community_records.hpp"
#include "data/records/craft_machine_records.hpp"
#include "data/records/leaderboard_records.hpp"
#include "data/records/level_records.hpp"
#include "data/records/notice_records.hpp"
#include "data/records/npc_records.hpp"
#include "protocol/shared_enums.hpp"
#include "data/records/shop_records.hpp"
#include "data/records/work_records.hpp"

namespace Lumaville::test {
namespace {

using Store::ShopPanelType;

TEST(ShopPanelType, TextsAndNumbers) {
  struct Case {
    std::string text;
    std::uint32_t type;
  };
  // The match is exact, and a text that is not empty but unknown falls back to 1, the number of
  // "Promotion". So "gacha" gives 1 where "Gacha" gives 9, and only the empty text gives 0.
  const std::vector<Case> cases = {
      {"Gacha", 9}, {"gacha", 1}, {"", 0}, {"Promotion", 1}, {"Refill", 2}, {"EventRefill002", 8}, {"nothing", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ShopPanelType(std::string_view(c.text)).type, c.type);
  }
  EXPECT_EQ(ShopPanelType::Gacha.ToString(), "Gacha");
  EXPECT_EQ(ShopPanelType::None.ToString(), "");
  // The kinds run from 0 to 9, so 10, which equals Total, is the first number without a text.
  EXPECT_EQ(ShopPanelType(10u).ToString(), "");
  EXPECT_EQ(ShopPanelType::Total, 10u);
  // Converts without a cast, which lets a panel type be used directly where a number is expected.
  const std::uint32_t number = ShopPanelType::Shop;
  EXPECT_EQ(number, 6u);
}

TEST(eStorePackageLimitBy, TextsAndNumbers) {
  struct Case {
    std::string text;
    std::uint32_t type;
  };
  // Unlike ShopPanelType, an unknown text falls back to 0 here, the same as "none". Letter case
  // counts, so "Week" is unknown.
  const std::vector<Case> cases = {{"week", 3}, {"Week", 0}, {"", 0}, {"none", 0}, {"user", 1}, {"month", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(eStorePackageLimitBy(std::string_view(c.text)).type, c.type);
  }
  // Total counts the zero kind as well: 0 to 4 make five, and the number 5 itself has no text.
  EXPECT_EQ(eStorePackageLimitBy::Total(), 5u);
  EXPECT_EQ(eStorePackageLimitBy::Day.ToString(), "day");
  EXPECT_EQ(eStorePackageLimitBy(5u).ToString(), "");
  // In JSON the kinds are numbers; a text is also read.
  EXPECT_EQ(lv::json::WriteText(eStorePackageLimitBy::Week), "3");
  EXPECT_EQ(lv::json::Parse<eStorePackageLimitBy>(R"("month")"), eStorePackageLimitBy::Month);
  EXPECT_EQ(lv::json::Parse<ShopPanelType>("9"), ShopPanelType::Gacha);
  // The kinds are unsigned, so a negative number is an error and does not wrap round to a large
  // one.
  EXPECT_THROW(lv::json::Parse<ShopPanelType>("-1"), lv::json::JsonError);
}

TEST(PackageDynamicDisplayData, RectAnchors) {
  struct Case {
    std::string text;
    RectAnchors anchors;
  };
  // Up to four numbers are read from the left. Missing ones stay 0, so "1" gives {1, 0, 0, 0}, and
  // a fifth one is ignored.
  const std::vector<Case> cases = {
      {"0.5,0,1", {0.5f, 0, 1, 0}},
      {"", {0, 0, 0, 0}},
      {"0.1,0.2,0.3,0.4,0.9", {0.1f, 0.2f, 0.3f, 0.4f}},
      {"1", {1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PackageDynamicDisplayData::ConvertRectAnchors(c.text), c.anchors);
  }
  PackageDynamicDisplayData data;
  // An empty part between commas is a format error, although a wholly empty text is accepted and
  // gives four zeros.
  data.priceRectAnchors = "0,1,,2";
  EXPECT_THROW(data.PriceRectAnchors(), lv::FormatError);
  data.priceRectAnchors = "0,x";
  EXPECT_THROW(data.PriceRectAnchors(), lv::FormatError);
}

TEST(AuctionStartCost, CurrencyOfACurrencyCost) {
  Auction::AuctionStartCost cost = lv::json::Parse<Auction::AuctionStartCost>(
      R"({"amount": 500, "itemId": "currency02", "rewardClass": "currency"})");
  EXPECT_EQ(cost.Amount, 500);
  // This first read fixes the value. Without it, the id changed below would be the one worked out.
  EXPECT_EQ(cost.CurrencyType(), CurrencyType::currency02);
  // Worked out once: a later change of the id does not change it.
  cost.ItemId = "currency05";
  EXPECT_EQ(cost.CurrencyType(), CurrencyType::currency02);

  Auction::AuctionStartCost item;
  item.RewardClass = "item";
  item.ItemId = "currency03";
  // The id is looked at only for the class "currency". Any id under the class "item" gives
  // currency00, even one that names a currency.
  EXPECT_EQ(item.CurrencyType(), CurrencyType::currency00);

  Auction::AuctionStartCost number;
  number.RewardClass = "currency";
  // A text of digits is taken as the number of the currency, so "4" gives currency04. The number
  // has to belong to a member: "10" is refused below.
  number.ItemId = "4";
  EXPECT_EQ(number.CurrencyType(), CurrencyType::currency04);

  // A name in another case or no member: an argument error, nothing kept, the next read tries again.
  Auction::AuctionStartCost bad;
  bad.RewardClass = "currency";
  for (const char* id : {"Currency02", "gem", "", "10"}) {
    SCOPED_TRACE(id);
    bad.ItemId = id;
    EXPECT_THROW(bad.CurrencyType(), lv::ArgumentError);
  }
  // The same object is used again after four failures, which shows that none of them left a value
  // behind.
  bad.ItemId = "currency01";
  EXPECT_EQ(bad.CurrencyType(), CurrencyType::currency01);
}

TEST(SharedRecords, DefaultsAndJsonNames) {
  const CommunityCategoryData community;
  // Both kinds start at -1 and not at a listed member, so a record that was never filled can be
  // told from a real category.
  EXPECT_EQ(static_cast<int>(community.communityCategory), -1);
  EXPECT_EQ(static_cast<int>(community.communitySubtype), -1);
  // friend is a C++ keyword, so the member carries an underscore that its text form must not show.
  EXPECT_EQ(lv::EnumName(CommunitySubtype::friend_), "friend");
  EXPECT_EQ(lv::json::Parse<CommunityCategoryData>(R"({"communityCategory":"friend","communitySubtype":"block"})")
                .communitySubtype,
            CommunitySubtype::block);

  // The JSON names are capitalised, and "Link" fills deepLink, so the field names cannot be used
  // to guess the JSON. The time keeps its own offset of seven hours.
  const NoticeData notice = lv::json::Parse<NoticeData>(
      R"({"Id":"n1","StartAt":"2024-01-31T10:00:00+07:00","Link":"deep://shop","Name":"Sale"})");
  EXPECT_EQ(notice.id, "n1");
  EXPECT_EQ(notice.deepLink, "deep://shop");
  EXPECT_EQ(notice.startAt.Offset().TotalHours(), 7);
  EXPECT_NE(lv::json::WriteText(notice).find(R"("Link":"deep://shop")"), std::string::npos);

  const ExpData exp = lv::json::Parse<ExpData>(R"({"level":12,"exp":3400})");
  EXPECT_EQ(exp.Level, 12);
  EXPECT_EQ(exp.Exp, 3400u);
  // A level that does not fit raises an error and is not cut down to a smaller number.
  EXPECT_THROW(lv::json::Parse<ExpData>(R"({"level":300})"), lv::json::JsonError);

  const WorkBoardAction action = lv::json::Parse<WorkBoardAction>(
      R"({"workboardId":"wb1","baseExp":10,"currency01":99,"itemRewards":[{"amount":2,"itemId":"mat00001__","rate":0.5}]})");
  EXPECT_EQ(action.WorkboardId, "wb1");
  EXPECT_EQ(action.Currency01, 99);
  ASSERT_EQ(action.ItemRewards.size(), 1u);
  EXPECT_FLOAT_EQ(action.ItemRewards[0].rate, 0.5f);

  // The two literals join into one document. jobLevels is a list of lists, so [1][0] is the first
  // level of the second list. The spelling expRequirment is part of the JSON name and has to match
  // on both sides.
  const StaminaAndExpResponse levels = lv::json::Parse<StaminaAndExpResponse>(
      R"({"baseLevels":[{"currentLevel":1,"expRequirment":100,"staminaCapacity":50}],)"
      R"("jobLevels":[[{"currentLevel":1,"expRequirment":10}],[{"currentLevel":1,"expRequirment":20}]]})");
  ASSERT_EQ(levels.baseLevels.size(), 1u);
  EXPECT_EQ(levels.baseLevels[0].staminaCapacity, 50);
  EXPECT_EQ(levels.baseLevels[0].expRequirment, 100u);
  ASSERT_EQ(levels.jobLevels.size(), 2u);
  EXPECT_EQ(levels.jobLevels[1][0].expRequirment, 20u);

  const LeaderboardMasterData board("rank_weekly");
  EXPECT_EQ(board.id, "rank_weekly");
  EXPECT_FALSE(board.isLeaderboard);
}

TEST(SharedRecords, PlantActionReadsAnEmptyTextAsNone) {
  EXPECT_EQ(lv::json::Parse<PlantActionType>(R"("")"), PlantActionType::none);
  EXPECT_EQ(lv::json::Parse<PlantActionType>(R"("water_all")"), PlantActionType::water_all);
  // A number is read as well as a text, but writing gives the text, whereas eStorePackageLimitBy
  // is written as a number.
  EXPECT_EQ(lv::json::Parse<PlantActionType>("3"), PlantActionType::havest);
  EXPECT_EQ(lv::json::WriteText(PlantActionType::clear), R"("clear")");
}

TEST(SharedRecords, NestedRecordsAndMapsKeepTheirSourceOrder) {
  const AdvanceCraftStateData state = lv::json::Parse<AdvanceCraftStateData>(
      R"({"itemId":"fii00003__","storageItems":{"mat00002__":3,"mat00001__":1},"craftEndAt":"2025-05-01T08:00:00+07:00"})");
  std::vector<std::string> keys;
  for (const auto& [id, amount] : state.storageItems) keys.push_back(id);
  // The second material comes first, as in the source text. A map sorted by key would turn the two
  // round and fail here.
  EXPECT_EQ(keys, (std::vector<std::string>{"mat00002__", "mat00001__"}));

  const NpcData npc = lv::json::Parse<NpcData>(
      R"({"id":"npc01","talkIds":["t1","t2"],"rawData":{"npcId":"npc01","npcRelations":[{"rewardId":"r","relationPoint":5}]},"activeHourStart":3600})");
  EXPECT_EQ(npc.rawData.npcRelations.at(0).relationPoint, 5);
  EXPECT_EQ(npc.activeHourStart, 3600);
  // Parsing fills only the plain number activeHourStart. The TimeSpan ActiveHourStart is a
  // separate field and stays zero after the read.
  EXPECT_EQ(npc.ActiveHourStart, lv::TimeSpan());

  const RawBannerData banner = lv::json::Parse<RawBannerData>(
      R"({"id":"b1","gender":"female","bannerDynamicLabel":{"value":"Localize","fontSize":24}})");
  EXPECT_EQ(banner.gender, Gender::female);
  EXPECT_EQ(banner.bannerDynamicLabel.value, RawBannerData::eBannerDynamicLabelMethod::Localize);
  EXPECT_EQ(banner.bannerDynamicLabel.fontSize, 24);
}

}  // namespace
}  // namespace Lumaville::test
