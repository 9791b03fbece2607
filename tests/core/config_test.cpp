// Config: built-in values, duration texts, the server configuration sync through the storage
// reader (order of the conversions, absent and malformed documents), match limits, feature prices.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/errors.hpp"
#include "base/json/json.hpp"
#include "core/config.hpp"
#include "core/config_storage.hpp"
#include "data/base_reward.hpp"
#include "data/configuration_data.hpp"
#include "engine/application.hpp"
#include "support/log_capture.hpp"
#include "support/task_fixture.hpp"

namespace {

using Lumaville::BaseReward;
using Lumaville::Config;
using Lumaville::ConfigStorage;
using Lumaville::ConfigurationData;
using Lumaville::SegmentType;

constexpr const char* kParseError = "Couldn't parse duration value!! : ";

// What the fake storage holds and what it was asked.
struct FakeStorage {
  // An empty optional stands for an absent document, which the sync treats differently from a
  // present text that cannot be read.
  static inline std::optional<std::string> value;
  // Makes Read throw before it has built a task, so the error comes straight out of the reader
  // call and not out of a task that failed later.
  static inline bool fail = false;
  // The reader is installed as a plain function address with no object behind it, so its state has
  // to be static and is shared by the tests. The fixture resets value, fail and reads; these three
  // keep what the last read was asked for.
  static inline std::string collection, key, userId;
  static inline int reads = 0;

  static lv::engine::Task<std::optional<std::string>> Read(std::string c, std::string k,
                                                           std::string u) {
    // Counted before the possible throw, so a failed read counts too.
    ++reads;
    collection = c;
    key = k;
    userId = u;
    if (fail) throw std::runtime_error("storage read failed");
    return lv::engine::FromResult(value);
  }
};

// Config and ConfigStorage keep static state that outlives a test. Each test therefore starts from
// a reset Config with the fake reader installed, and leaves neither the reader nor a synchronised
// document behind.
class ConfigTest : public lv::test::TaskFixture {
 protected:
  ConfigTest() {
    // Reset does not touch the build's settings, so a test that calls SetSettings has to put the
    // old ones back itself.
    Config::Reset();
    FakeStorage::value.reset();
    FakeStorage::fail = false;
    FakeStorage::reads = 0;
    ConfigStorage::SetReader(&FakeStorage::Read);
  }
  void TearDown() override {
    ConfigStorage::SetReader(nullptr);
    Config::Reset();
    TaskFixture::TearDown();
  }

  // Runs SyncServerConfig to its end; the result, or rethrows its error.
  bool Sync() {
    auto task = Config::SyncServerConfig();
    // An ASSERT macro returns without a value and so cannot stand in a function that returns bool.
    // A task that does not finish is recorded as a failure here and GetResult is still called.
    EXPECT_TRUE(RunUntilCompleted(task));
    return task.GetResult();
  }
};

// Each duration is written in a different form: 30m becomes 1800 seconds, 1500ms becomes 1, 45
// without a unit stays 45 and 2h becomes 7200. The document also holds a key the sync must ignore
// (unknownKey) and lacks some that have getters, such as the club shop, so both directions of a
// mismatch are covered.
constexpr const char* kDocument = R"({
  "system": {"cheatEnabled": true, "auctionReset": "0 21 * * *"},
  "minigame": {"maxSelfie": 7, "unknownKey": 3},
  "player": {
    "staminaRegenDuration": "30m", "onsenStaminaRegenDuration": "1500ms",
    "onsenStaminaRegenDurationVip": "45", "bedStaminaRegenDuration": "2h",
    "bagIncreaseCost": 50, "craftUnlockItem": "itm00001",
    "workboard": {"limit": 3, "rentCost": 20, "rentSkill": "skl00009"},
    "dailyMission": {"appearPerDay": 5, "submitLimit": 4, "rerollCost": 2, "categories": ["a"]}
  },
  "social": {"megaphoneItem": "mgp00001", "popularDailyLimit": 3},
  "partyGame": {"ticketPerDay": 6, "ticketItem": "tkt00001", "hideandseek": {"minPlayer": 4}},
  "shop": {"ratePerCandy": 0.5, "fusionMod": -1},
  "club": {"inventoryCapacity": 100, "mintDonate": {"timeLimit": 3, "donate": 2000000000},
           "moonDonate": {"timeLimit": 1, "donate": 10}},
  "marry": {"engage": {"requestItem": "rng00001"},
            "register": {"registerCost": 99, "weddingItemId": "wed00001"},
            "marry": {"divorceCost": 500}},
  "matchLimit": {"system": 40, "myRoom": 12, "myClub": 30, "marry": 8, "hideandseek": 10}
})";

TEST_F(ConfigTest, BuiltInValues) {
  EXPECT_EQ(Config::ServerString(), "production");
  EXPECT_EQ(Config::FriendSuggestionReleaseLevel(), 10);
  // The text is compared, not just the moment, so the +07:00 offset is checked too: the same
  // moment written with another offset would fail.
  EXPECT_EQ(Config::StickerBookRelease().ToIsoString(), "2099-04-01T10:30:00.0000000+07:00");
  EXPECT_EQ(Config::GetBuildTarget(), "Android");
  // Searching backwards from position 0 can only match at the very start, so this is a test for
  // the prefix; a miss gives npos, not 0.
  EXPECT_EQ(Config::CommonFileStorageUrl().rfind("https://", 0), 0u);
  EXPECT_FALSE(Config::StoreUrl().empty());

  // The version is set after Config was reset and still shows up, so the getter follows the
  // engine's current value. That value is global and is cleared again below.
  lv::engine::Application::SetVersion("1.4.2");
  EXPECT_EQ(Config::ApplicationVersion(), "1.4.2");
  lv::engine::Application::SetVersion("");

  // The build's settings replace the built-in host and store page; Reset keeps them.
  const Lumaville::ConfigSettings builtIn = Config::Settings();
  Config::SetSettings({"https://content.example.test", "https://store.example.test/app", "staging"});
  Config::Reset();
  EXPECT_EQ(Config::CommonFileStorageUrl(), "https://content.example.test");
  EXPECT_EQ(Config::StoreUrl(), "https://store.example.test/app");
  EXPECT_EQ(Config::ServerString(), "staging");
  // Neither the fixture's constructor nor TearDown would undo SetSettings, so without this line
  // later tests would see the staging host.
  Config::SetSettings(builtIn);
}

TEST_F(ConfigTest, BeforeAnySyncEverythingIsEmpty) {
  // Comparing the written JSON checks the whole record against a default one without naming its
  // fields, so fields that are added and written later are covered as well.
  EXPECT_EQ(lv::json::WriteText(Config::data()), lv::json::WriteText(Lumaville::ConfigData()));
  EXPECT_FALSE(Config::data().player.staminaRegenDuration.has_value());
  EXPECT_EQ(Config::MaxSelfie(), 0);
  EXPECT_EQ(Config::ClubShop(), "");
  EXPECT_EQ(Config::ClubMintDonate(), 0);
  EXPECT_EQ(Config::StaminaRegenDuration(), lv::TimeSpan());
  EXPECT_EQ(Config::OnsenRegenDuration(), lv::TimeSpan());
  EXPECT_EQ(Config::OnsenVipRegenDuration(), lv::TimeSpan());
  EXPECT_EQ(Config::BedRegenDuration(), lv::TimeSpan());
  // Taking these addresses compiles only because the getters return references to stored
  // optionals; a getter changed to return by value would break the loop.
  for (const auto* price : {&Config::ClubRenameCost(), &Config::ClubRenameTicket(),
                            &Config::RenameCost(), &Config::RenameTicket(),
                            &Config::ProtectRoomCost(), &Config::ProtectMarryCost(),
                            &Config::Event1YearCost(), &Config::MultiverseTravelCost(),
                            &Config::Treaturehunt2506Cost()}) {
    EXPECT_FALSE(price->has_value());
  }
  // 20 is the hour used when there is no readable reset text, the same fallback that the
  // AuctionResetHour test gets from unusable texts.
  EXPECT_EQ(Config::AuctionResetHour(), 20);
}

// The unit is cut off the end and the rest is read as a 32-bit whole number, which h and m
// multiply and ms divides by 1000. The suffix ms has to be recognised before s: cutting only the s
// off 1500ms would leave 1500m, which is no number.
TEST_F(ConfigTest, ConvertDurationStringToSec) {
  struct Case {
    const char* text;
    std::int32_t seconds;
    const char* loggedNumber;  // null: no error logged
  };
  // Hours that leave the 32-bit range stop at its ends instead of wrapping: 2147483647h gives
  // 2147483647. A number that is itself too large, 2147483648s, is a parse error instead. An
  // unknown unit is not cut off, so 10x is logged whole, while 1.5m is logged as 1.5. Blanks
  // around the number are accepted, so "5 ms" is 5 milliseconds and gives 0 without an error.
  const Case cases[] = {
      {"30m", 1800, nullptr},
      {"1500ms", 1, nullptr},
      {"999ms", 0, nullptr},
      {"250ms", 0, nullptr},
      {"3000ms", 3, nullptr},
      {"120", 120, nullptr},
      {"10", 10, nullptr},
      {"45s", 45, nullptr},
      {"-5s", -5, nullptr},
      {"2h", 7200, nullptr},
      {"1h", 3600, nullptr},
      {" 7 m", 420, nullptr},
      {"+2m", 120, nullptr},
      {"-1500ms", -2, nullptr},  // floored, not truncated
      {"2147483647h", 2147483647, nullptr},
      {"-2147483648h", -2147483647 - 1, nullptr},
      {"1000000m", 60000000, nullptr},
      {"1.5m", 0, "1.5"},
      {"abc", 0, "abc"},
      {"10x", 0, "10x"},
      {"s", 0, ""},
      {"", 0, ""},
      {"5d", 0, "5d"},
      {"2147483648s", 0, "2147483648"},
      {"5 ms", 0, nullptr},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the lines of earlier cases out of the count.
    lv::test::LogCapture log;
    EXPECT_EQ(Config::ConvertDurationStringToSec(c.text), c.seconds) << c.text;
    const auto lines = log.Lines();
    if (c.loggedNumber == nullptr) {
      EXPECT_TRUE(lines.empty()) << c.text;
    } else {
      // ASSERT, because lines[0] below must not be read when nothing was logged.
      ASSERT_EQ(lines.size(), 1u) << c.text;
      EXPECT_EQ(lines[0].text, std::string(kParseError) + c.loggedNumber);
      EXPECT_EQ(lines[0].type, lv::engine::LogType::Error);
    }
  }
}

TEST_F(ConfigTest, SyncReadsTheDocumentAndDerivesTheIntervals) {
  FakeStorage::value = kDocument;
  EXPECT_TRUE(Sync());
  EXPECT_EQ(FakeStorage::collection, "Configs");
  EXPECT_EQ(FakeStorage::key, "ServerConfigs");
  EXPECT_EQ(FakeStorage::userId, "");

  EXPECT_EQ(Config::StaminaRegenDuration(), lv::TimeSpan::FromSeconds(1800));
  // The conversion yields whole seconds, so 1500ms ends up as an interval of 1 second, not 1.5.
  EXPECT_EQ(Config::OnsenRegenDuration(), lv::TimeSpan::FromSeconds(1));
  EXPECT_EQ(Config::OnsenVipRegenDuration(), lv::TimeSpan::FromSeconds(45));
  EXPECT_EQ(Config::BedRegenDuration(), lv::TimeSpan::FromSeconds(7200));

  EXPECT_TRUE(Config::data().system.cheatEnabled);
  EXPECT_EQ(Config::AuctionReset(), "0 21 * * *");
  // The hour is the second field of the reset text above, not a key of its own.
  EXPECT_EQ(Config::AuctionResetHour(), 21);
  EXPECT_EQ(Config::MaxSelfie(), 7);
  EXPECT_EQ(Config::BagIncreaseCost(), 50);
  EXPECT_EQ(Config::CraftUnlockItemId(), "itm00001");
  EXPECT_EQ(Config::WorkboardLimit(), 3);
  EXPECT_EQ(Config::WorkboardRentCost(), 20);
  EXPECT_EQ(Config::WorkboardRentSkillId(), "skl00009");
  EXPECT_EQ(Config::DailyMissionAppearPerDay(), 5);
  EXPECT_EQ(Config::DailyMissionSubmitLimit(), 4);
  EXPECT_EQ(Config::DailyMissionRerollCost(), 2);
  EXPECT_EQ(Config::MegaPhoneItem(), "mgp00001");
  EXPECT_EQ(Config::PopularDailyLimit(), 3);
  EXPECT_EQ(Config::PartyGameTicketPerDay(), 6);
  EXPECT_EQ(Config::PartyGameTicketId(), "tkt00001");
  EXPECT_EQ(Config::data().partyGame.hideandseek.minPlayer, 4);
  EXPECT_FLOAT_EQ(Config::RatePerCandy(), 0.5f);
  EXPECT_EQ(Config::FusionMod(), -1);
  EXPECT_EQ(Config::ClubDefaultBagLimit(), 100);
  EXPECT_EQ(Config::ClubMintDonateLimit(), 3);
  EXPECT_EQ(Config::ClubMintDonate(), std::int64_t{2000000000});
  EXPECT_EQ(Config::ClubMoonDonateLimit(), 1);
  EXPECT_EQ(Config::ClubMoonDonate(), 10);
  EXPECT_EQ(Config::EngageRequestItemId(), "rng00001");
  EXPECT_EQ(Config::MarriageRegisterCost(), 99);
  EXPECT_EQ(Config::WeddingCreateRoomTicketId(), "wed00001");
  EXPECT_EQ(Config::DivorceCost(), 500);
  EXPECT_EQ(Config::data().matchLimit.hideandseek, 10);
  // Keys the document lacks stay empty or zero.
  EXPECT_EQ(Config::ClubShop(), "");
  EXPECT_EQ(Config::StardustCost(), 0);
}

// A reset forgets the synchronised document and its intervals and keeps the build's settings, so
// that the next start (or test) sees the defaults until it synchronises again.
TEST_F(ConfigTest, AResetAfterASyncGoesBackToTheDefaults) {
  const Lumaville::ConfigSettings builtIn = Config::Settings();
  Config::SetSettings({"https://content.example.test", "https://store.example.test/app", "staging"});
  FakeStorage::value = kDocument;
  ASSERT_TRUE(Sync());
  ASSERT_EQ(Config::MaxSelfie(), 7);
  // Both resets must pass the same checks. The sync is repeated for each, otherwise the second one
  // would only be looking at what the first had already emptied.
  for (void (*reset)() : {&Config::ResetServerConfig, &Config::Reset}) {
    ASSERT_TRUE(Sync());
    reset();
    EXPECT_EQ(lv::json::WriteText(Config::data()), lv::json::WriteText(Lumaville::ConfigData()));
    EXPECT_EQ(Config::MaxSelfie(), 0);
    EXPECT_EQ(Config::AuctionResetHour(), 20);
    // The document gave 40 here; the limits have no built-in value, so it falls back to 0.
    EXPECT_EQ(Config::GetMatchLimit(SegmentType::System), 0);
    EXPECT_EQ(Config::StaminaRegenDuration(), lv::TimeSpan());
    EXPECT_EQ(Config::BedRegenDuration(), lv::TimeSpan());
    EXPECT_EQ(Config::ServerString(), "staging") << "the settings are the build's, not the document's";
  }
  Config::SetSettings(builtIn);
}

TEST_F(ConfigTest, AuctionResetHour) {
  struct Case {
    const char* text;
    std::int32_t hour;
  };
  // The hour is the second field when the text is split at single blanks, and nothing after it is
  // needed: "30 23" gives 23. "0" has no second field, x is no number, and the double blank in "0
  // 7" makes the second field empty, so these give 20.
  const Case cases[] = {
      {"0 5 * * *", 5}, {"30 23", 23}, {"0", 20}, {"", 20}, {"0 x * * *", 20}, {"0  7", 20},
  };
  for (const Case& c : cases) {
    // The four durations are there only because the sync throws when one of them is absent; their
    // value of 1 plays no part in this test.
    FakeStorage::value = std::string(R"({"system":{"auctionReset":")") + c.text +
                         R"("},"player":{"staminaRegenDuration":"1","onsenStaminaRegenDuration":"1",)"
                         R"("onsenStaminaRegenDurationVip":"1","bedStaminaRegenDuration":"1"}})";
    ASSERT_TRUE(Sync());
    EXPECT_EQ(Config::AuctionResetHour(), c.hour) << c.text;
  }
}

TEST_F(ConfigTest, NoDocumentLeavesEverythingAsItWas) {
  FakeStorage::value = kDocument;
  ASSERT_TRUE(Sync());
  FakeStorage::value.reset();
  // An absent document is reported by the result false, not by an exception.
  EXPECT_FALSE(Sync());
  // The second sync did ask the storage again, so the values below were kept and not simply never
  // looked up.
  EXPECT_EQ(FakeStorage::reads, 2);
  EXPECT_EQ(Config::MaxSelfie(), 7);
  EXPECT_EQ(Config::StaminaRegenDuration(), lv::TimeSpan::FromSeconds(1800));
}

TEST_F(ConfigTest, AFailedReadOrAMalformedDocumentFailsAndChangesNothing) {
  FakeStorage::value = kDocument;
  ASSERT_TRUE(Sync());

  FakeStorage::fail = true;
  EXPECT_THROW(Sync(), std::runtime_error);
  // Cleared before the loop, as the reader would otherwise throw its own error and the documents
  // below would never be parsed.
  FakeStorage::fail = false;

  // Three ways to be malformed: text that is not JSON, valid JSON with a text where a number
  // belongs, and an array where the object belongs. Each must fail before the stored document is
  // replaced.
  for (const char* bad : {"{not json", R"({"minigame":{"maxSelfie":"many"}})", "[1,2]"}) {
    FakeStorage::value = bad;
    EXPECT_THROW(Sync(), lv::json::JsonError) << bad;
  }
  // Both values still come from the first sync: 7 from the document and 7200 from its 2h.
  EXPECT_EQ(Config::MaxSelfie(), 7);
  EXPECT_EQ(Config::BedRegenDuration(), lv::TimeSpan::FromSeconds(7200));
}

// The new document replaces the old one first, then the durations are converted in the order
// stamina, onsen, onsen VIP, bed. An absent text throws and ends that sequence, so a failed sync
// can leave a new document next to partly old intervals.
TEST_F(ConfigTest, AnAbsentDurationFailsAfterTheDocumentIsStored) {
  FakeStorage::value = kDocument;
  ASSERT_TRUE(Sync());

  // The third text is missing: the first two are converted, the last two keep their old values.
  FakeStorage::value = R"({"minigame":{"maxSelfie":9},"player":{"staminaRegenDuration":"10s",)"
                       R"("onsenStaminaRegenDuration":"1m","bedStaminaRegenDuration":"1h"}})";
  EXPECT_THROW(Sync(), lv::ArgumentError);
  // 9 comes from the document whose sync has just thrown, which shows that it was stored before
  // the conversions ran.
  EXPECT_EQ(Config::MaxSelfie(), 9);
  EXPECT_EQ(Config::StaminaRegenDuration(), lv::TimeSpan::FromSeconds(10));
  EXPECT_EQ(Config::OnsenRegenDuration(), lv::TimeSpan::FromSeconds(60));
  EXPECT_EQ(Config::OnsenVipRegenDuration(), lv::TimeSpan::FromSeconds(45));
  // This document does have a bed duration, 1h, but the conversion stopped before reaching it, so
  // the 2h of the first sync remains.
  EXPECT_EQ(Config::BedRegenDuration(), lv::TimeSpan::FromSeconds(7200));

  // No player section at all: the first conversion fails, the document is stored.
  FakeStorage::value = R"({"minigame":{"maxSelfie":11}})";
  EXPECT_THROW(Sync(), lv::ArgumentError);
  EXPECT_EQ(Config::MaxSelfie(), 11);
  // The 10 seconds were set by the previous sync, although that one failed as well.
  EXPECT_EQ(Config::StaminaRegenDuration(), lv::TimeSpan::FromSeconds(10));
}

// A text that is present but unreadable is handled differently from an absent one: it is logged,
// counts as 0 seconds and lets the remaining conversions run.
TEST_F(ConfigTest, ABadDurationIsLoggedAndTheSyncGoesOn) {
  FakeStorage::value = R"({"player":{"staminaRegenDuration":"10x","onsenStaminaRegenDuration":"1m",)"
                       R"("onsenStaminaRegenDurationVip":"s","bedStaminaRegenDuration":"3h"}})";
  lv::test::LogCapture log;
  EXPECT_TRUE(Sync());
  EXPECT_EQ(log.Count(std::string(kParseError) + "10x"), 1);
  // The interval is overwritten with zero; a bad text does not keep an older value.
  EXPECT_EQ(Config::StaminaRegenDuration(), lv::TimeSpan());
  EXPECT_EQ(Config::OnsenRegenDuration(), lv::TimeSpan::FromSeconds(60));
  EXPECT_EQ(Config::OnsenVipRegenDuration(), lv::TimeSpan());
  // Converted after two bad texts: 3 times 3600 seconds.
  EXPECT_EQ(Config::BedRegenDuration(), lv::TimeSpan::FromSeconds(10800));
}

TEST_F(ConfigTest, WithoutAReaderTheSyncFails) {
  // The fixture has installed the fake, so it has to be taken out again first.
  ConfigStorage::SetReader(nullptr);
  EXPECT_FALSE(ConfigStorage::HasReader());
  EXPECT_THROW(Sync(), std::logic_error);
}

TEST_F(ConfigTest, GetMatchLimit) {
  FakeStorage::value = kDocument;
  ASSERT_TRUE(Sync());
  struct Case {
    SegmentType type;
    std::int32_t limit;
  };
  // MaritalHouse reads the key marry. The values 4 and -1 match none of the listed types and get
  // 12, which the document gives only to myRoom, so the room limit is also the fallback. The
  // limits all differ, so a mixed-up key would show.
  const Case cases[] = {
      {SegmentType::System, 40},      {SegmentType::MyRoom, 12},
      {SegmentType::MyClub, 30},      {SegmentType::MaritalHouse, 8},
      {static_cast<SegmentType>(4), 12}, {static_cast<SegmentType>(-1), 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Config::GetMatchLimit(c.type), c.limit) << static_cast<int>(c.type);
  }
}

BaseReward Reward(const char* itemId, std::int64_t amount) {
  BaseReward reward;
  reward.rewardClass = "currency";
  reward.itemId = itemId;
  reward.amount = amount;
  return reward;
}

TEST_F(ConfigTest, SetStaticDataTakesTheSevenFeatures) {
  const auto data = lv::json::Parse<ConfigurationData>(R"({"features":{
    "rename-club": {"cost": {"itemId":"moon","amount":100}, "ticket": {"itemId":"tkc","amount":1},
                    "costActive": false, "ticketActive": false},
    "rename-player": {"cost": {"itemId":"moon","amount":50}, "ticket": {"itemId":"tkr","amount":1}},
    "protect-myroom": {"cost": {"itemId":"moon","amount":10}, "ticket": {"itemId":"x","amount":1}},
    "event-1year-reward": {"cost": {"itemId":"gold","amount":5}},
    "multiverse_warp:zone_sugarcandytown01": {"cost": {"itemId":"star","amount":3}},
    "reward-event-1year-rwe00017": {"cost": {"itemId":"rwe00017","amount":1}},
    "unknown-feature": {"cost": {"itemId":"zzz","amount":1}}
  }})");
  Config::SetStaticData(data);
  // ASSERT, since the lines below dereference the optional.
  ASSERT_TRUE(Config::ClubRenameCost().has_value());
  EXPECT_EQ(Config::ClubRenameCost()->itemId, "moon");
  EXPECT_EQ(Config::ClubRenameCost()->amount, 100);  // the active flags are not consulted
  EXPECT_EQ(Config::ClubRenameTicket()->itemId, "tkc");
  EXPECT_EQ(Config::RenameCost()->amount, 50);
  EXPECT_EQ(Config::RenameTicket()->itemId, "tkr");
  EXPECT_EQ(Config::ProtectRoomCost()->amount, 10);
  EXPECT_EQ(Config::Event1YearCost()->itemId, "gold");
  EXPECT_EQ(Config::MultiverseTravelCost()->itemId, "star");
  EXPECT_EQ(Config::Treaturehunt2506Cost()->itemId, "rwe00017");
  EXPECT_FALSE(Config::ProtectMarryCost().has_value());  // its key is absent

  // A later record overwrites the keys it has and leaves the others.
  ConfigurationData second;
  ConfigurationData::FeatureData marry;
  marry.cost = Reward("moon", 77);
  second.features.TryAdd(std::string("protect-marry"), marry);
  ConfigurationData::FeatureData rename;  // no ticket: the ticket becomes empty
  rename.cost = Reward("moon", 60);
  second.features.TryAdd(std::string("rename-player"), rename);
  // A key that is present replaces cost and ticket together, so rename-player loses its old
  // ticket, while rename-club, absent from this record, keeps its price of 100.
  Config::SetStaticData(second);
  EXPECT_EQ(Config::ProtectMarryCost()->amount, 77);
  EXPECT_EQ(Config::RenameCost()->amount, 60);
  EXPECT_FALSE(Config::RenameTicket().has_value());
  EXPECT_EQ(Config::ClubRenameCost()->amount, 100);

  // No features: nothing changes; no record: an error.
  Config::SetStaticData(ConfigurationData());
  EXPECT_EQ(Config::ProtectMarryCost()->amount, 77);
  EXPECT_THROW(Config::SetStaticData(nullptr), lv::ArgumentError);
  // The null record is refused before any price is changed.
  EXPECT_EQ(Config::ProtectRoomCost()->amount, 10);
}

}  // namespace
