// The client's working records read every member of the answer records the world writes for the
// mails' claim, the exchange, the club's craft machines, the gachas, the daily missions' reroll and
// the area's protection: a member spelt otherwise on one side is left unread here.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "inventory/craft/craft_response.hpp"
#include "mail/mail_panel.hpp"
#include "net/gacha_response.hpp"
#include "protocol/common_response_records.hpp"
#include "quest/dailymission/daily_mission_panel.hpp"
#include "room/furniture/machines/craft_machine_interact.hpp"
#include "room/protection/security_records.hpp"

namespace Lumaville::test {
namespace {

namespace json = boost::json;

// The player record and the reward set every one of these answers carries.
template <class Record>
void GiveCommonMembers(Record& record) {
  // The JSON key is "career" while the client's member is Career, so the check in
  // ExpectCommonMembers also covers the mapping between the two spellings. Only playerInfo and
  // rewardSet are written here, so a test may fill its own members before or after this call.
  record.playerInfo = json::object{{"career", "car_0002"}};
  RewardSetRecord given;
  given.Give(&RewardSetRecord::items, json::object{{"mat00001__", json::object{{"amount", 2}}}});
  // Some records hold the reward set as JSON, others as a RewardSetRecord. The choice is made at
  // compile time and only the matching assignment is instantiated, so a record of either kind
  // compiles.
  if constexpr (std::is_same_v<decltype(record.rewardSet), json::object>) {
    record.rewardSet = WriteRewardSet(given);  // a record that holds the set as written
  } else {
    record.rewardSet = std::move(given);
  }
}

// The record as the world writes it, read by the client's working record.
template <class Client, class Record>
Client AsTheClientReads(const Record& record) {
  // Records derived from CommonResponseRecord have a writer of their own; the rest go through the
  // general one with default options. Both paths pass through JSON text, so the client parses a
  // string and not the objects the test built.
  if constexpr (std::is_base_of_v<CommonResponseRecord, Record>) {
    return lv::json::Parse<Client>(json::serialize(WriteCommonResponse(record)));
  } else {
    return lv::json::Parse<Client>(json::serialize(lv::json::Write(record, lv::json::WriteOptions{})));
  }
}

template <class Client>
void ExpectCommonMembers(const Client& read) {
  EXPECT_EQ(read.playerInfo.Career, "car_0002");
  // A failed ASSERT leaves only this helper, and the calling test goes on. It still has to come
  // first, because the next line reads through rewardSet and Items.
  ASSERT_TRUE(read.rewardSet && read.rewardSet->Items);
  // The size counts entries, not amounts: GiveCommonMembers gives one item id with amount 2, which
  // makes 1.
  EXPECT_EQ(read.rewardSet->Items->size(), 1u);
}

// One prize shared by the player's and the club's gacha, hence the expected size of 1 for both.
const json::array kPrizes{json::object{{"rewardClass", "item"}, {"itemId", "fur00001__"}, {"amount", 3}}};

TEST(AnswerRecords, TheClientReadsTheMailsClaimAndTheExchange) {
  MailClaimResponseRecord claim;
  GiveCommonMembers(claim);
  // A value given here should differ from the default of the client's record; otherwise a member
  // left unread would pass unnoticed.
  claim.mails.push_back(json::object{{"subject", "mail_welcome_title"}, {"isClaimed", true}});
  const auto mails = AsTheClientReads<MailClaimResponse>(claim);
  ExpectCommonMembers(mails);
  // Stops the test before mails[0] is read from an empty list.
  ASSERT_EQ(mails.mails.size(), 1u);
  EXPECT_EQ(mails.mails[0].subject, "mail_welcome_title");
  EXPECT_TRUE(mails.mails[0].isClaimed);

  ExchangeResponseRecord exchange;
  exchange.isSuccess = true;
  GiveCommonMembers(exchange);
  const auto traded = AsTheClientReads<ExchangeResponse>(exchange);
  EXPECT_TRUE(traded.isSuccess);
  ExpectCommonMembers(traded);
}

TEST(AnswerRecords, TheClientReadsTheCraftMachinesAndTheGachas) {
  AdvancedCraftResponseRecord craft;
  GiveCommonMembers(craft);
  // storageItems is an object keyed by item id, so its one key gives the size 1 expected below,
  // whatever the amount of 2 says.
  craft.areaAdvancedCraft =
      json::object{{"itemId", "fur00002__"}, {"amount", 4}, {"storageItems", json::object{{"mat00001__", 2}}}};
  const auto machine = AsTheClientReads<AdvancedCraftResponse>(craft);
  ExpectCommonMembers(machine);
  ASSERT_TRUE(machine.areaAdvancedCraft);
  EXPECT_EQ(machine.areaAdvancedCraft->itemId, "fur00002__");
  EXPECT_EQ(machine.areaAdvancedCraft->amount, 4);
  EXPECT_EQ(machine.areaAdvancedCraft->storageItems.size(), 1u);

  GachaResponseRecord pull;
  GiveCommonMembers(pull);
  pull.rewards = kPrizes;
  // The tier differs from the club's 2 further down, so the two answers cannot be mistaken for
  // each other.
  pull.rewardTier = 3;
  const auto drawn = AsTheClientReads<GachaResponse>(pull);
  ExpectCommonMembers(drawn);
  ASSERT_EQ(drawn.rewards.size(), 1u);
  EXPECT_EQ(drawn.rewards[0].itemId, "fur00001__");
  EXPECT_EQ(drawn.rewards[0].amount, 3);
  EXPECT_EQ(drawn.rewardTier, 3);

  ClubGachaResponseRecord club;
  GiveCommonMembers(club);
  club.rewards = kPrizes;
  club.rewardTier = 2;
  club.clubInfo = json::object{{"name", "Lotus"}};
  // The club's pull has its own record on the world's side but is read by the same GachaResponse
  // as the player's. The checks cover what both share: the common members, the prizes and the
  // tier.
  const auto clubDrawn = AsTheClientReads<GachaResponse>(club);
  ExpectCommonMembers(clubDrawn);
  EXPECT_EQ(clubDrawn.rewards.size(), 1u);
  EXPECT_EQ(clubDrawn.rewardTier, 2);
}

TEST(AnswerRecords, TheClientReadsTheRerollAndTheProtection) {
  DailyMissionRerollResponseRecord reroll;
  GiveCommonMembers(reroll);
  // Besides the common members, the reroll's answer is checked for the id of the mission that
  // takes the old one's place.
  reroll.newMissionId = "dms_g004";
  const auto rerolled = AsTheClientReads<DailyMissionRerollResponse>(reroll);
  ExpectCommonMembers(rerolled);
  EXPECT_EQ(rerolled.newMissionId, "dms_g004");

  AreaProtectResponseRecord protect;
  // The nested keys are written as "areaId" and "isProtected" and read into AreaId and
  // IsProtected, so this checks the spelling one level below the answer itself.
  protect.areaInfo = json::object{{"areaId", "zone_myroom02"}, {"isProtected", true}};
  GiveCommonMembers(protect);
  const auto protectedFloor = AsTheClientReads<TarnSecurity::PurchaseProtectResponse>(protect);
  EXPECT_EQ(protectedFloor.areaInfo.AreaId, "zone_myroom02");
  EXPECT_TRUE(protectedFloor.areaInfo.IsProtected);
  ExpectCommonMembers(protectedFloor);
}

}  // namespace
}  // namespace Lumaville::test
