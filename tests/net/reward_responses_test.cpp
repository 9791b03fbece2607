// The base answers that carry the changed player record and the rewards of a request, and the gacha
// draw answer on top of them: server answers as they arrive, answers with parts missing or null,
// bad answers, and the certificate step of outgoing requests.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/json/json.hpp"
#include "core/custom_certificate_handler.hpp"
#include "core/web_request.hpp"
#include "net/gacha_response.hpp"
#include "net/shared_request_records.hpp"
#include "services/device/local_device_info.hpp"

namespace Lumaville {
namespace {

// What eating a food item answers: the changed stamina and bag, and the reward set of the meal.
constexpr std::string_view kConsumeFoodAnswer = R"({
  "playerInfo": {
    "resetTimer": "2025-01-15T08:00:00.0000000+07:00",
    "stamina": {"capacity": 100, "bonus": 2, "updatedAt": "2025-01-15T07:00:00.0000000+07:00", "stamina": 60},
    "career": "car_0002", "baseLevel": {"level": 12, "exp": 340},
    "items": {"fod00001__": {"amount": 4}, "cos00001__": {"amount": 1, "isFavorite": true}},
    "itemCapacityBonus": 10
  },
  "rewardSet": {
    "baseExp": 15, "jobExp": 3, "consumeStamina": 0, "rewardStamina": 20, "isBaseLevelUp": true,
    "items": {"fod00001__": {"amount": -1}},
    "finalItems": {"fod00001__": {"amount": 4}},
    "updatedWallet": {"currency01": 1200, "currency02": 35},
    "walletChangeSet": {"currency01": -50},
    "achievementStat": {"eat_food": 7}
  }
})";

// What a ten-draw of a gacha pool answers.
constexpr std::string_view kGachaDrawAnswer = R"({
  "playerInfo": {
    "items": {"cos00007__": {"amount": 1}, "tkt00001__": {"amount": 0}}
  },
  "rewardSet": {
    "items": {"cos00007__": {"amount": 1}, "tkt00001__": {"amount": -10}},
    "updatedWallet": {"currency02": 5},
    "isSendToMail": false
  },
  "rewards": [
    {"isItemSendToMail": false, "rewardClass": "item", "itemId": "cos00007__", "amount": 1},
    {"isItemSendToMail": true, "rewardClass": "currency", "itemId": "currency01", "amount": 3000000000}
  ],
  "rewardTier": 3
})";

// Reads the text as T and writes it again. It is meant for text that the writer itself produced,
// because a server answer has its own spacing and may hold members that T does not read.
template <class T>
std::string RoundTrip(std::string_view text) {
  return lv::json::WriteText(lv::json::Parse<T>(text));
}

// Follows one answer through reading, writing and reading again.
TEST(RewardResponsesTest, AServerAnswerReadsWholeAndWritesBackTheSame) {
  const auto answer = lv::json::Parse<BaseRewardResponse>(kConsumeFoodAnswer);
  ASSERT_FALSE(answer.playerInfo.IsEmpty());
  EXPECT_EQ(answer.playerInfo.Stamina.Stamina, 60);
  EXPECT_EQ(answer.playerInfo.BaseLevel.Level, 12);
  ASSERT_TRUE(answer.playerInfo.ItemInventoryDict);
  EXPECT_EQ(answer.playerInfo.ItemInventoryDict->At("fod00001__")->amount, 4);
  EXPECT_TRUE(answer.playerInfo.ItemInventoryDict->At("cos00001__")->isFavorite);
  ASSERT_TRUE(answer.rewardSet);
  EXPECT_EQ(answer.rewardSet->BaseExp, 15u);
  EXPECT_EQ(answer.rewardSet->RewardStamina, 20);
  EXPECT_TRUE(answer.rewardSet->IsBaseLevelUp);
  // The amounts in the reward set are changes, and those in the player record are totals: one meal
  // was eaten, so the set holds -1 while the bag holds the remaining 4.
  EXPECT_EQ(answer.rewardSet->Items->At("fod00001__")->amount, -1);
  // The wallet is kept as a plain JSON object, so the number is taken out by kind; as_int64 throws
  // if the value is stored as anything but a signed integer.
  EXPECT_EQ(answer.rewardSet->UpdatedWallet->at("currency01").as_int64(), 1200);
  EXPECT_EQ(answer.rewardSet->AchievementStat->At("eat_food"), 7);

  // Written out and read again, nothing changes; the two parts keep their keys.
  const std::string written = lv::json::WriteText(answer);
  // Comparing written text with written text shows that one pass loses nothing that a second pass
  // would need.
  EXPECT_EQ(RoundTrip<BaseRewardResponse>(written), written);
  const boost::json::object object = lv::json::ParseValue(written).as_object();
  EXPECT_TRUE(object.contains("playerInfo"));
  EXPECT_TRUE(object.contains("rewardSet"));
  EXPECT_EQ(object.size(), 2u);
  // boost::json::object keeps the order of insertion, so the first entry is the first member
  // written.
  EXPECT_EQ(object.begin()->key(), "playerInfo") << "the base member comes first";

  // The player-record answer alone takes the same text and ignores the reward set.
  const auto playerOnly = lv::json::Parse<BasePlayerInfoResponse>(kConsumeFoodAnswer);
  EXPECT_EQ(lv::json::WriteText(playerOnly.playerInfo), lv::json::WriteText(answer.playerInfo));
}

// A missing key and an explicit null must have the same effect, and unknown keys are skipped. Each
// text is read as the base answer and as the gacha answer, to show that the derived type keeps the
// rules of its base.
TEST(RewardResponsesTest, MissingOrNullPartsKeepTheirDefaults) {
  struct Case {
    std::string_view text;
    bool hasPlayerInfo;
    bool hasRewardSet;
  };
  const Case cases[] = {
      {R"({})", false, false},
      {R"({"playerInfo": null, "rewardSet": null})", false, false},
      {R"({"rewardSet": {"baseExp": 5}})", false, true},
      {R"({"playerInfo": {"career": "car_0001"}})", true, false},
      {R"({"playerInfo": {"career": "car_0001"}, "rewardSet": {}, "unknown": [1, 2]})", true, true},
  };
  for (const Case& c : cases) {
    const auto answer = lv::json::Parse<BaseRewardResponse>(c.text);
    // The player record is held by value and tells its absence through IsEmpty, whereas the reward
    // set is a pointer and tells it by null. A single field such as the career is enough to make
    // the record count as present.
    EXPECT_EQ(!answer.playerInfo.IsEmpty(), c.hasPlayerInfo) << c.text;
    EXPECT_EQ(answer.rewardSet != nullptr, c.hasRewardSet) << c.text;
    const auto gacha = lv::json::Parse<GachaResponse>(c.text);
    EXPECT_EQ(!gacha.playerInfo.IsEmpty(), c.hasPlayerInfo) << c.text;
    EXPECT_EQ(gacha.rewardSet != nullptr, c.hasRewardSet) << c.text;
    EXPECT_TRUE(gacha.rewards.empty()) << c.text;
    EXPECT_EQ(gacha.rewardTier, 0) << c.text;
  }
  // A new answer starts empty.
  const GachaResponse fresh;
  EXPECT_TRUE(fresh.playerInfo.IsEmpty());
  EXPECT_EQ(fresh.rewardSet, nullptr);
  // An empty reward set read from the answer stays present, and so survives a round trip.
  const auto emptySet = lv::json::Parse<BaseRewardResponse>(R"({"rewardSet": {}})");
  ASSERT_TRUE(emptySet.rewardSet);
  EXPECT_TRUE(lv::json::Parse<BaseRewardResponse>(lv::json::WriteText(emptySet)).rewardSet);
  // The counterpart: a set that was never there must not come back as an empty one after writing
  // and reading.
  EXPECT_FALSE(lv::json::Parse<BaseRewardResponse>(lv::json::WriteText(BaseRewardResponse())).rewardSet);
}

TEST(RewardResponsesTest, AGachaDrawReadsItsRewardsAndTier) {
  const auto draw = lv::json::Parse<GachaResponse>(kGachaDrawAnswer);
  ASSERT_EQ(draw.rewards.size(), 2u);
  EXPECT_EQ(draw.rewards[0], (BaseReward{"item", "cos00007__", 1}));
  // 3000000000 is above the signed 32-bit limit of 2147483647, so the amount must be held in a
  // wider type or this reward would be cut.
  EXPECT_EQ(draw.rewards[1], (BaseReward{"currency", "currency01", 3000000000}));
  EXPECT_FALSE(draw.rewards[1].IsItemSendToMail()) << "the mailbox flag is not read from the answer";
  EXPECT_EQ(draw.rewardTier, 3);
  ASSERT_TRUE(draw.rewardSet);
  // Ten tickets were spent, so the change is -10, while the player record in the same answer holds
  // the new total of 0.
  EXPECT_EQ(draw.rewardSet->Items->At("tkt00001__")->amount, -10);
  ASSERT_TRUE(draw.playerInfo.ItemInventoryDict);
  EXPECT_EQ(draw.playerInfo.ItemInventoryDict->At("cos00007__")->amount, 1);

  const std::string written = lv::json::WriteText(draw);
  EXPECT_EQ(RoundTrip<GachaResponse>(written), written);
  const boost::json::object object = lv::json::ParseValue(written).as_object();
  std::string keys;
  for (const auto& member : object) keys += std::string(member.key()) + ",";
  // Order matters here: members of the base types come first, from the innermost base outwards,
  // followed by the two of the gacha answer. The trailing comma comes from the loop.
  EXPECT_EQ(keys, "playerInfo,rewardSet,rewards,rewardTier,");

  // A feature that reads the draw only as a reward answer gets the same player record and set.
  const auto asBase = lv::json::Parse<BaseRewardResponse>(kGachaDrawAnswer);
  EXPECT_EQ(lv::json::WriteText(asBase.rewardSet), lv::json::WriteText(draw.rewardSet));

  // A null reward in the list is a default reward, not a hole.
  const auto withNull = lv::json::Parse<GachaResponse>(R"({"rewards": [null, {"itemId": "x", "amount": 2}]})");
  // The null entry keeps its place, so the positions of the rewards after it do not shift.
  ASSERT_EQ(withNull.rewards.size(), 2u);
  EXPECT_EQ(withNull.rewards[0], BaseReward{});
  EXPECT_EQ(withNull.rewards[1].itemId, "x");
}

// Each bad text must throw, and the error must name the exact member. Values are not converted:
// the text "3" and the fraction 2.5 are both refused as a tier, and -1 is refused for the unsigned
// baseExp. List positions count from zero, so the second reward is rewards[1].
TEST(RewardResponsesTest, AMalformedAnswerFailsWithThePathOfTheBadMember) {
  struct Case {
    std::string_view text;
    std::string_view path;
  };
  const Case cases[] = {
      {R"({"rewardTier": "3"})", "rewardTier"},
      {R"({"rewardTier": 2.5})", "rewardTier"},
      {R"({"rewards": {"itemId": "x"}})", "rewards"},
      {R"({"rewards": [{"amount": 1}, {"amount": "many"}]})", "rewards[1].amount"},
      {R"({"rewardSet": {"baseExp": -1}})", "rewardSet.baseExp"},
      {R"({"playerInfo": {"items": {"a": {"amount": true}}}})", "playerInfo.items.a.amount"},
      {R"({"playerInfo": [], "rewards": []})", "playerInfo"},
      {R"([])", "<root>"},
  };
  for (const Case& c : cases) {
    try {
      (void)lv::json::Parse<GachaResponse>(c.text);
      // Reached only when the parse did not throw; without it an accepted bad answer would pass
      // unnoticed.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const lv::json::JsonError& e) {
      EXPECT_EQ(e.Path(), c.path) << c.text << ": " << e.what();
    }
  }
}

TEST(RewardResponsesTest, TheCertificateStepAttachesTheCheckOnOlderDevicesOnly) {
  struct Case {
    std::optional<int> level;
    bool attached;
  };
  // The border lies between API level 25 and 26. A device that reports no level is treated like a
  // new one and gets no handler.
  for (const Case& c : {Case{25, true}, Case{26, false}, Case{std::nullopt, false}}) {
    lv::services::device::LocalDeviceSettings settings;
    settings.androidApiLevel = c.level;
    lv::services::device::LocalDeviceInfo device(settings);
    // The handler is given the address of a local that lives for one turn of the loop, so each
    // turn has to register its own device before the request is prepared.
    CustomCertificateHandler::SetDeviceInfo(&device);
    auto request = WebRequest::Get("https://cdn.example/Asset/5/Android/bundle_a.bundle");
    WebRequest& same = AddressableUpdateRequest::SetRequestCertificate(*request);
    // The step works on the request it is given and returns that same object, so callers can go on
    // using either reference.
    EXPECT_EQ(&same, request.get());
    EXPECT_EQ(request->certificateHandler != nullptr, c.attached);
    EXPECT_EQ(request->url(), "https://cdn.example/Asset/5/Android/bundle_a.bundle");
  }
  // The last registered device was destroyed with the loop, so the registration is cleared before
  // other tests run.
  CustomCertificateHandler::SetDeviceInfo(nullptr);
}

}  // namespace
}  // namespace Lumaville
