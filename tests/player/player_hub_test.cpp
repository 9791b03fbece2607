/*
 * Tests how PlayerHub loads a player: from a local game server, through registered load steps,
 * into the global PlayerData. The fixture wires a LocalServer behind a LocalPlayerServer and
 * replaces the feature steps, the mail server and the community parts with recorders that share
 * one list, so a test can check the order of the whole load. Tests store a player record first,
 * then start PlayerHub::Init and tick the engine until its task completes. Further tests cover
 * bans, failed reads, the binding gift, the wallet, and damaged values together with the path
 * eraser.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/time_utils.hpp"
#include "local_player_server.hpp"
#include "player/mail.hpp"
#include "player/player_hub.hpp"
#include "player/player_social.hpp"
#include "player/record_fallback.hpp"
#include "player/reward_set_data.hpp"
#include "social_fakes.hpp"
#include "services/gameserver/server_api.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;

// The load steps the features register, recording the order they ran in.
struct RecordedSteps {
  // Names in the order the steps ran; the mail server below writes here too, which is how mail
  // reads are placed among the load steps.
  std::vector<std::string> steps;
  // Empty until the SubscribeRestart step is called; a test then runs it to play the part of a
  // game restart.
  std::function<void()> restart;
};

// The name is taken by value so that it lives in the coroutine's own frame; a reference could
// dangle if the task outlived the caller's string. The recorder is only pointed to and must
// outlive the task.
lv::engine::Task<void> RecordStep(RecordedSteps* recorded, std::string name) {
  recorded->steps.push_back(std::move(name));
  co_return;
}

// The mailbox's server: an empty mailbox, each page read recorded in the steps.
class RecordingMailServer final : public IMailServer {
 public:
  explicit RecordingMailServer(RecordedSteps* recorded) : recorded_(recorded) {}
  // Both parameters are ignored: every read answers an empty page and leaves one "mail" entry, so
  // two reads would show up as two entries.
  Task<StoragePage> ListMails(std::int32_t, std::string) override {
    recorded_->steps.push_back("mail");
    co_return StoragePage{};
  }
  Task<bool> SendRpcAsync(std::string, std::string) override { co_return true; }

 private:
  RecordedSteps* recorded_;
};

// An unbanned record that the tests use as the normal case. Its stamina was last updated at 11:44,
// sixteen minutes before the fixture's noon, so an unwanted regeneration could show in the amount
// of 10.
constexpr std::string_view kRecord = R"({
  "profile": {"gender": 2, "description": "hello"},
  "stamina": {"capacity": 50, "stamina": 10, "updatedAt": "2025-01-15T11:44:00+07:00"},
  "rewardCount": {"bindAccount": 1}
})";

// Holds the server side and the recorders for one test. The registered lambdas capture this or
// point into steps_, so TearDown has to unregister them before the members go away.
class PlayerHubTest : public lv::test::EngineFixture {
 protected:
  void SetUp() override {
    TimeUtils::ResetForTests();
    TimeUtils::SetServerTime(now_);
    PlayerData::ResetForTests();
    PlayerHub::ResetForTests();
    local_ = std::make_shared<gs::LocalServer>();
    // Stands in for the server's gift call: it counts the calls in giftsGiven_ and answers
    // success, without touching the wallet or the stored record.
    local_->RegisterRpc("player_bind_account", [this](const gs::RpcContext&, const std::string&) {
      ++giftsGiven_;
      return std::string(R"({"ok":true,"code":0,"message":"","data":null})");
    });
    server_ = std::make_shared<test::LocalPlayerServer>(local_);
    // The wallet and metadata are written before ReloadAccount is called, so that the account it
    // reads already carries 1500, 20 and the game master flag.
    local_->AdminSetWallet(server_->UserId(), R"({"currency01":1500,"currency02":20})");
    local_->AdminSetMetadata(server_->UserId(), R"({"isGameMaster":true})");
    auto reload = server_->ReloadAccount();
    PlayerServer::Set(server_);
    // Walks the hub's own list of step names, so a step added there is recorded without a change
    // here, though the expected lists in the tests would then need it. SubscribeRestart is left
    // out because it needs its own body.
    for (std::string_view name : PlayerHub::LoadStepNames) {
      if (name == "SubscribeRestart") continue;
      PlayerHub::SetLoadStep(name, [this, name] { return RecordStep(&steps_, std::string(name)); });
    }
    PlayerHub::SetLoadStep("SubscribeRestart", [this] {
      // Storing the callback happens when the step is called, not at registration, so a filled
      // restart shows that Init reached this step.
      steps_.restart = [] { PlayerHub::Reset(); };
      return RecordStep(&steps_, "SubscribeRestart");
    });
    GameData::SetLocalStore(store_);
    MailServer::Set(std::make_shared<RecordingMailServer>(&steps_));
    SocialServices::SetCommunityParts(parts_);
    PlayerSocial::Install();
  }
  // The hub goes first, then the services and stores it was given, and the engine fixture last.
  // The statics would otherwise carry this test's fakes into the next one.
  void TearDown() override {
    PlayerHub::ResetForTests();
    PlayerSocial::ResetForTests();
    SocialServices::ResetForTests();
    MailServer::Set(nullptr);
    Mail::ResetForTests();
    GameData::SetLocalStore(nullptr);
    PlayerServer::ResetForTests();
    PlayerData::ResetForTests();
    StorageSaveManager::ResetForTests();
    TimeUtils::ResetForTests();
    EngineFixture::TearDown();
  }

  // Writes the record under the collection and key the hub reads it from. A test may call it again
  // during a load to change what the next read finds, as the ban test does.
  void StoreRecord(std::string_view record) {
    std::vector<gs::StorageObjectWrite> writes(1);
    writes[0].Collection = "Metadata";
    writes[0].Key = "PlayerInfo";
    writes[0].Value = std::string(record);
    local_->AdminWriteStorage(server_->UserId(), writes);
  }

  // Noon at UTC+7, written out as a member so the time-dependent records can be read against it.
  const lv::DateTimeOffset now_{2025, 1, 15, 12, 0, 0, lv::TimeSpan::FromHours(7)};
  std::shared_ptr<gs::LocalServer> local_;
  std::shared_ptr<test::LocalPlayerServer> server_;
  RecordedSteps steps_;
  std::shared_ptr<test::MemoryStore> store_ = std::make_shared<test::MemoryStore>();
  int giftsGiven_ = 0;
  std::shared_ptr<test::FakeCommunityParts> parts_ = std::make_shared<test::FakeCommunityParts>();
};

// Follows one complete load and checks each source in turn: account, stored record, metadata,
// wallet and save object. It then checks that a second Init is a no-op and what a reset leaves
// behind.
TEST_F(PlayerHubTest, LoadsThePlayerFromTheLocalServerEndToEnd) {
  StoreRecord(kRecord);
  auto init = PlayerHub::Init();
  ASSERT_TRUE(RunUntilCompleted(init));
  ASSERT_FALSE(init.IsFaulted());
  EXPECT_TRUE(init.GetResult());
  EXPECT_TRUE(PlayerData::IsInitialized);

  EXPECT_EQ(PlayerData::UserId, server_->UserId());
  EXPECT_EQ(PlayerData::Name, "luma");
  EXPECT_EQ(PlayerData::PlayerInfo.Profile.Description, "hello");
  EXPECT_TRUE(PlayerData::Metadata.IsGameMaster);
  EXPECT_EQ(PlayerHub::Wallet().Mint(), 1500);
  EXPECT_EQ(PlayerHub::Wallet().Moon(), 20);
  EXPECT_EQ(PlayerHub::Stamina().CurrentStaminaAmount, 10) << "no interval configured yet: no regeneration";
  EXPECT_EQ(PlayerHub::Stamina().StaminaCapacity, 50);
  ASSERT_TRUE(PlayerHub::GameData());
  EXPECT_FALSE(server_->StoredValue("game", "game").empty()) << "a first start writes the save object";
  // The hub loads the mailbox (before the save object) and the community itself, in its order.
  EXPECT_EQ(steps_.steps, (std::vector<std::string>{"InitMobileNotifications", "SetBadgeData", "mail", "InitClub",
                                                   "InitMarriage", "InitMatching", "SubscribeRestart"}));
  ASSERT_TRUE(parts_->follow) << "the community was loaded";
  EXPECT_EQ(server_->giftClaims, 0) << "a guest account claims no binding gift";

  // A second Init changes nothing.
  const int reads = server_->reads;
  auto again = PlayerHub::Init();
  // The second task is already complete without a tick, and the unchanged read counter shows that
  // the server was not asked again.
  ASSERT_TRUE(again.IsCompleted());
  EXPECT_TRUE(again.GetResult());
  EXPECT_EQ(server_->reads, reads);

  // The restart resets the hub; the records stay.
  ASSERT_TRUE(steps_.restart);
  steps_.restart();
  // Only the initialized flag drops; the description is still there, so code that reads PlayerData
  // after a reset can meet the previous record.
  EXPECT_FALSE(PlayerData::IsInitialized);
  EXPECT_EQ(PlayerData::PlayerInfo.Profile.Description, "hello");
}

// Covers the three outcomes of SetLoadStep: an unknown name throws, an empty function removes the
// step, and a known name registered twice keeps the later function.
TEST_F(PlayerHubTest, StepsAreRegisteredByTheirNames) {
  EXPECT_THROW(PlayerHub::SetLoadStep("InitGarden", [] { return lv::engine::CompletedTask(); }), std::invalid_argument);
  PlayerHub::SetLoadStep("SetBadgeData", {});
  PlayerHub::SetLoadStep("InitClub", [this] { return RecordStep(&steps_, "club, registered again"); });
  StoreRecord(kRecord);
  auto init = PlayerHub::Init();
  ASSERT_TRUE(RunUntilCompleted(init));
  ASSERT_FALSE(init.IsFaulted());
  // Compared with the normal order, SetBadgeData is gone and the new club text stands in the old
  // place of InitClub: the order comes from the hub's list, not from the time of registration.
  EXPECT_EQ(steps_.steps, (std::vector<std::string>{"InitMobileNotifications", "mail", "club, registered again",
                                                   "InitMarriage", "InitMatching", "SubscribeRestart"}))
      << "a removed step is passed over; a step registered again replaces the first";
}

// A failed load must leave the hub able to try again, so the same test runs Init twice.
TEST_F(PlayerHubTest, AFailedReadEndsInitWithTheErrorAndTheHubStaysUnloaded) {
  StoreRecord(kRecord);
  local_->InjectFault(gs::operation::ReadStorage, gs::Fault{});
  auto init = PlayerHub::Init();
  ASSERT_TRUE(RunUntilCompleted(init));
  EXPECT_TRUE(init.IsFaulted());
  EXPECT_FALSE(PlayerData::IsInitialized);

  // Nothing clears the injected fault in between: the first attempt has used it up, and the second
  // one reads normally.
  auto retry = PlayerHub::Init();
  ASSERT_TRUE(RunUntilCompleted(retry));
  ASSERT_FALSE(retry.IsFaulted());
  EXPECT_TRUE(PlayerData::IsInitialized);
}

TEST_F(PlayerHubTest, ARecordRefusedWithoutABanIsAClearError) {
  // No record stored: the empty record is read and refused.
  auto init = PlayerHub::Init();
  ASSERT_TRUE(RunUntilCompleted(init));
  ASSERT_TRUE(init.IsFaulted());
  // The task stores the exception and GetResult throws it again, which gives the test its type.
  EXPECT_THROW(init.GetResult(), std::runtime_error);
  EXPECT_FALSE(PlayerData::IsInitialized);
}

// The ban ends at 12:00:05, five seconds after the fixture's noon. Init must neither fail nor
// finish while it lasts, and must read the record anew afterwards instead of using the one it
// already holds.
TEST_F(PlayerHubTest, AnActiveBanIsWaitedOutThenTheRecordIsReadAgain) {
  StoreRecord(R"({"profile": {"description": "banned"},
                  "softban": {"banUntil": "2025-01-15T12:00:05+07:00"}})");
  auto init = PlayerHub::Init();
  // 60 ticks of 0.05 s make 3 s, which leaves 2 s of the ban.
  Ticks(60, 0.05);
  EXPECT_FALSE(init.IsCompleted()) << "still banned after 3 s";
  // Replaced while Init is still waiting; the description "hello" at the end can only come from a
  // second read.
  StoreRecord(kRecord);
  ASSERT_TRUE(RunUntilCompleted(init, 0.1));
  ASSERT_FALSE(init.IsFaulted());
  EXPECT_EQ(PlayerData::PlayerInfo.Profile.Description, "hello");
}

// The gift needs both a linked account and a bindAccount other than 0. The test goes through
// linked with 0, linked with 1, and guest with 1, and only the middle case calls the server.
TEST_F(PlayerHubTest, TheBindingGiftIsClaimedOnceForALinkedAccount) {
  StoreRecord(R"({"profile": {"description": "x"}, "rewardCount": {"bindAccount": 0}})");
  server_->linked = true;
  auto init = PlayerHub::Init();
  ASSERT_TRUE(RunUntilCompleted(init));
  ASSERT_FALSE(init.IsFaulted());
  EXPECT_EQ(giftsGiven_, 0) << "bindAccount 0 already says the gift was received";

  // Set directly in the loaded record, since CheckGivawayMoon is run here on its own without
  // another load.
  PlayerData::PlayerInfo.RewardCount->BindAccount = 1;
  auto claim = PlayerHub::CheckGivawayMoon();
  ASSERT_TRUE(RunUntilCompleted(claim));
  EXPECT_EQ(giftsGiven_, 1);
  server_->linked = false;
  auto guest = PlayerHub::CheckGivawayMoon();
  ASSERT_TRUE(RunUntilCompleted(guest));
  EXPECT_EQ(giftsGiven_, 1);
}

// The wallet is the hub's to write: what the features get is a wallet to read and to subscribe
// to; the hub's writers take the server's amounts, a reward set's totals and a reload.
static_assert(std::is_const_v<std::remove_reference_t<decltype(PlayerHub::Wallet())>>);
// The shared pointer's target is const as well, so holding a share gives no way around the hub's
// writers.
static_assert(std::is_const_v<decltype(PlayerHub::SharedWallet())::element_type>);

// Uses the wallet without running Init. The update counter goes from 0 after the first fill to 1
// after the reward set and 2 after the reload.
TEST_F(PlayerHubTest, TheHubsWalletWritersRaiseTheUpdateAndKeepTheAccountRecordsShare) {
  int updates = 0;
  // The subscription is kept in a variable for the length of the test, next to the counter its
  // callback refers to.
  auto subscription = PlayerHub::Wallet().OnWalletUpdate.Add([&updates] { ++updates; });
  PlayerHub::InitWallet();
  EXPECT_EQ(PlayerHub::Wallet().Mint(), 1500);
  EXPECT_EQ(updates, 0) << "the first fill is no update";
  const std::shared_ptr<const Wallet> shared = PlayerHub::SharedWallet();

  RewardSetData set;
  // Names only currency02, so Moon goes from 20 to 45 while Mint must stay at 1500.
  set.UpdatedWallet = std::make_shared<boost::json::object>(boost::json::object{{"currency02", 45}});
  PlayerHub::TakeRewardWallet(set);
  EXPECT_EQ(PlayerHub::Wallet().Moon(), 45);
  EXPECT_EQ(PlayerHub::Wallet().Mint(), 1500) << "a currency the set does not name keeps its amount";
  EXPECT_EQ(updates, 1);

  // Changes the server's side only; the hub's wallet follows once ReloadWallet has completed.
  local_->AdminSetWallet(server_->UserId(), R"({"currency01":7,"currency02":8})");
  auto reload = PlayerHub::ReloadWallet();
  ASSERT_TRUE(RunUntilCompleted(reload));
  ASSERT_FALSE(reload.IsFaulted());
  EXPECT_EQ(PlayerHub::Wallet().Mint(), 7);
  EXPECT_EQ(shared->Moon(), 8) << "the account record's share is the same wallet";
  EXPECT_EQ(updates, 2);
}

// A stored profile value the client cannot convert (a number past its width, a text that is no
// date, a value of the wrong kind), in the player record and in the account's metadata: the load
// goes on, the value keeps its default with a warning naming it, and the rest of the record reads.
struct BadProfileValue {
  // The name as it is spelled in the JSON, because it is pasted into the record and also expected
  // in the warning's path.
  const char* member;
  // Raw JSON, not a plain text: a string value has to bring its own quotes, as "\"12\"" does,
  // while 1.5 stands for a number.
  const char* value;
};

class PlayerHubBadProfileTest : public PlayerHubTest, public ::testing::WithParamInterface<BadProfileValue> {};

// Puts the same damaged profile into the player record and the account's metadata. For gift and
// 1.5 the profile is {"status": "kept", "gift": 1.5}; status proves that the healthy neighbour is
// still read.
TEST_P(PlayerHubBadProfileTest, TheLoadKeepsTheDefaultAndGoesOn) {
  const BadProfileValue bad = GetParam();
  const std::string profile = std::string(R"({"status": "kept", ")") + bad.member + "\": " + bad.value + "}";
  StoreRecord(std::string(R"({"profile": )") + profile +
              R"(, "stamina": {"capacity": 50, "stamina": 10, "updatedAt": "2025-01-15T11:44:00+07:00"}})");
  local_->AdminSetMetadata(server_->UserId(), std::string(R"({"isGameMaster": true, "profile": )") + profile + "}");
  auto reload = server_->ReloadAccount();
  // The reload has to finish before Init, so that the load works on the damaged metadata and not
  // on that of SetUp.
  ASSERT_TRUE(RunUntilCompleted(reload));
  // Created after the reload, so warnings from that earlier read do not enter the counts.
  lv::test::LogCapture log;
  auto init = PlayerHub::Init();
  ASSERT_TRUE(RunUntilCompleted(init));
  ASSERT_FALSE(init.IsFaulted()) << "a damaged value must not stop the start";
  EXPECT_TRUE(PlayerData::IsInitialized);
  // Compares the whole profile, so the damaged member must have its default and no other member
  // may have changed.
  EXPECT_EQ(PlayerData::PlayerInfo.Profile, (PlayerProfileInfo{.Status = "kept"}));
  EXPECT_EQ(PlayerData::PlayerInfo.Stamina.Capacity, 50) << "the rest of the record reads";
  EXPECT_EQ(PlayerData::Metadata.Profile, (PlayerProfileInfo{.Status = "kept"}));
  EXPECT_TRUE(PlayerData::Metadata.IsGameMaster);
  const std::string path = std::string("profile.") + bad.member;
  // One warning is expected for the record, but for the metadata only at least one, which leaves
  // open how often a load reads the metadata.
  EXPECT_EQ(log.Count("The player record: the value at " + path + " does not read"), 1);
  EXPECT_GE(log.Count("The account's metadata: the value at " + path + " does not read"), 1);
}

// The gift numbers lie outside the 32-bit range, the second by just one below -2147483648.
// 2025-02-30 has the form of a date but names no real day, and 20250101 is a number where a date
// text is due. 1e30 is too large even for 64 bits. The rest have the wrong JSON kind or, like
// "tomorrow", a text that does not parse.
INSTANTIATE_TEST_SUITE_P(
    EachField, PlayerHubBadProfileTest,
    ::testing::Values(BadProfileValue{"gift", "3000000000"}, BadProfileValue{"gift", "-2147483649"},
                      BadProfileValue{"gift", "1.5"}, BadProfileValue{"gift", "\"12\""},
                      BadProfileValue{"subScribe", "\"not a date\""}, BadProfileValue{"subScribe", "\"2025-02-30T00:00:00Z\""},
                      BadProfileValue{"subScribe", "20250101"}, BadProfileValue{"birthDate", "\"tomorrow\""},
                      BadProfileValue{"gender", "3000000000"}, BadProfileValue{"followerCount", "1e30"},
                      BadProfileValue{"description", "5"}, BadProfileValue{"like", "\"hat\""},
                      BadProfileValue{"donate", "{}"},
                      BadProfileValue{"popularPoint", "\"high\""}, BadProfileValue{"backgroud", "[]"}));

// EraseJsonPath is what makes room for the default: it takes the path of a value and reports
// whether it removed something.
TEST(RecordFallbackTest, ErasesWhatThePathNamesAndNothingElse) {
  // When erased is false, after is null and only the return value is checked.
  struct Case {
    const char* path;
    bool erased;
    const char* after;
  };
  // Members match in any case, so GIFT removes gift. An array element becomes null instead of
  // being cut out, which keeps the other indexes valid. A key with a dot is written in brackets
  // and quotes, so "a.b" is one key and not two steps. An index past the end, an absent member,
  // the root, an empty path and a non-numeric index remove nothing.
  const Case cases[] = {
      {"profile.gift", true, R"({"profile":{"Status":"s"},"list":[1,2],"map":{"a.b":{"x":1}}})"},
      {"profile.GIFT", true, R"({"profile":{"Status":"s"},"list":[1,2],"map":{"a.b":{"x":1}}})"},
      {"list[1]", true, R"({"profile":{"gift":1,"Status":"s"},"list":[1,null],"map":{"a.b":{"x":1}}})"},
      {"map[\"a.b\"].x", true, R"({"profile":{"gift":1,"Status":"s"},"list":[1,2],"map":{"a.b":{}}})"},
      {"list[7]", false, nullptr},
      {"profile.missing", false, nullptr},
      {"<root>", false, nullptr},
      {"", false, nullptr},
      {"list[x]", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Parsed anew for each case, because a successful erase changes the document.
    boost::json::value json = lv::json::ParseValue(R"({"profile":{"gift":1,"Status":"s"},"list":[1,2],"map":{"a.b":{"x":1}}})");
    EXPECT_EQ(EraseJsonPath(json, c.path), c.erased);
    if (c.after) {
      EXPECT_EQ(lv::json::ToText(json), c.after);
    }
  }
  // Falling back works on single values, so it needs a text that parses at all.
  EXPECT_THROW(ReadKeepingDefaults<PlayerInfo>("{not json", "A record"), lv::json::JsonError)
      << "a text that is no JSON still fails";
}

}  // namespace
}  // namespace Lumaville
