// The marriage service against the embedded world's married sample pair: the couple's record and
// name handed over in the player load (also when the partner's account is gone), the marriage
// NPCs' refresh when the partner's record no longer names the player, and the stamina check of the
// couple-bed activity.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include "world/match/match_fixture.hpp"
#include "core/time_utils.hpp"
#include "engine/game_object.hpp"
#include "localization/localization_system.hpp"
#include "player/marry_records.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "social/marriage/engage_handler.hpp"
#include "data/item_instance.hpp"
#include "player/reward_set_data.hpp"
#include "player/reward_display.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "social/club/sample_club.hpp"
#include "support/engine_fixture.hpp"
#include "dialog/features/marriage_features.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "dialog/dialog_feature.hpp"
#include "support/game/player_services.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/npc_character.hpp"
#include "room/room_manager.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;
namespace json = boost::json;

// These are the names the sample accounts sign in with, not their user ids. SetUp obtains the ids
// by signing in and keeps them in `husbandId` and `wifeId`.
constexpr const char* kHusband = "sample-player-somchai";
constexpr const char* kWife = "sample-player-malee";

// The husband is the signed-in player, and the wife exists only as records on the server. Tests
// change those records directly, drive a MarriageManager task to its end, and then compare the
// client's copy in PlayerData, the partner last read, the NPCs' rebuild counters and the server's
// storage. Server and client are separate states: a record written on the server does not show in
// PlayerData until something reads it.
class MarriageWorldTest : public lv::test::MatchFixture {
 protected:
  // Done in the constructor, so the master data is in place before SetUp seeds the sample pair.
  MarriageWorldTest() { MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder()); }
  // The pair is seeded before its couple id is looked up and before either partner signs in. The
  // husband signs in last, through the helper that makes him the local player.
  void SetUp() override {
    // The player record's update reads the game's clock.
    TimeUtils::SetServerTime(lv::DateTimeOffset(2025, 1, 15, 12, 0, 0, lv::TimeSpan::FromHours(7)));
    NetworkService::InstallStorageHooks();
    lv::test::InstallPlayerServices();
    Server::SeedSamplePair(*world);
    MarriageManager::ResetForTests();
    for (const auto& object : server.AdminListStorage("MarryMetadata", "", 100, "").Objects) {
      // The couple's id is what stands before the suffix: "abc:MarryInfo" has 13 characters, the
      // suffix 10, which leaves "abc".
      if (object.Key.ends_with(":MarryInfo")) coupleId = object.Key.substr(0, object.Key.size() - std::string(":MarryInfo").size());
    }
    // An empty id would mean "not married" to Load, so the tests could not tell a failed seeding
    // from a single player.
    ASSERT_FALSE(coupleId.empty());
    // Her sign-in serves only to learn her user id; its session is not kept.
    wifeId = server.AuthenticateCustom(kWife, std::nullopt, false, {}).UserId;
    husbandId = lv::test::SignInAsSample(server, kHusband).UserId;
  }
  void TearDown() override {
    TimeUtils::ResetForTests();
    MarriageManager::ResetForTests();
    NavigatorState::ResetForTests();
    lv::test::ResetPlayerServices();
    MatchFixture::TearDown();
  }

  // Stored under the empty user id, the same one the divorce test reads couple records with.
  // Everyone may read it and no client may write it.
  void WriteCoupleRecord(const std::string& id, const std::string& value) {
    gs::StorageObjectWrite write;
    write.Collection = "MarryMetadata";
    write.Key = id + ":MarryInfo";
    write.Value = value;
    write.PermissionRead = gs::kStoragePublicRead;
    write.PermissionWrite = gs::kStorageNoWrite;
    server.AdminWriteStorage("", {write});
  }

  // Sets nothing but the id, so the metadata and the name found afterwards are the load's own
  // work. A failed assertion leaves only this helper, which keeps GetResult from being called on
  // an unfinished task.
  void Load(const std::string& uid) {
    PlayerData::Marry.Uid = uid;
    lv::engine::Task<void> load = MarriageManager::LoadCoupleRecord();
    ASSERT_TRUE(Drive(load));
    load.GetResult();
  }

  // The wife's record names `partner` as hers.
  void SetWifesPartner(const std::string& partner) {
    // An empty `partner` makes her single, with state 0 and both ids empty; otherwise she gets
    // state 2 and the couple's id. The husband's record and the couple's record stay as they are,
    // which is how a one-sided marriage is made.
    Server::PlayerRecords records(server);
    json::object info = records.Read(wifeId);
    info["marry"] = json::object{{"State", partner.empty() ? 0 : 2}, {"marryUid", partner.empty() ? "" : coupleId},
                                 {"partnerUid", partner}};
    records.Write(wifeId, info);
  }

  // The NPC is put into the room's list by hand, because the feature update is expected to find it
  // there by its id. The returned pointer is not an owner; the component belongs to its game
  // object.
  NpcCharacter* AddNpc(const std::string& id) {
    lv::engine::GameObject* object = lv::engine::GameObject::Create(id);
    auto* npc = object->AddComponent<NpcCharacter>();
    npc->InitPropNpc(id);
    level->RoomManager.NpcList.push_back(npc);
    return npc;
  }

  std::string coupleId;
  std::string husbandId;
  std::string wifeId;
};

// The three loads share one PlayerData::Marry, so each also checks that the result before it is
// replaced: the second must clear the first one's name, and the third must clear the second one's
// record.
TEST_F(MarriageWorldTest, TheLoadHandsOverTheCouplesRecordAndNameAndGoesOnWhenAPartnersAccountIsGone) {
  Load(coupleId);
  ASSERT_TRUE(PlayerData::Marry.Metadata);
  EXPECT_EQ(PlayerData::Marry.Metadata->Owners, (std::vector<std::string>{husbandId, wifeId}));
  // The names follow the order of the owners in the record, joined by the localized word.
  EXPECT_EQ(PlayerData::Marry.CoupleName, "Somchai " + LocalizationSystem::GetText("and") + " Malee");

  // A partner whose account cannot be fetched: the record is kept, the name is empty, no fault.
  WriteCoupleRecord("gone-couple", R"({"owners":[")" + husbandId + R"(","00000000-0000-4000-8000-000000000000"],"level":3})");
  // The second owner's id belongs to no account here. Level 3 shows that the new record was read
  // and not the seeded couple's.
  Load("gone-couple");
  ASSERT_TRUE(PlayerData::Marry.Metadata);
  EXPECT_EQ(PlayerData::Marry.Metadata->Level, 3);
  EXPECT_TRUE(PlayerData::Marry.CoupleName.empty());

  // Without a marriage there is no record and no name.
  Load("");
  EXPECT_FALSE(PlayerData::Marry.Metadata);
  EXPECT_TRUE(PlayerData::Marry.CoupleName.empty());
}

// An empty id reaches the marriage NPCs and leaves the baker out, while a given id reaches exactly
// that NPC, even one that has nothing to do with marriage.
TEST_F(MarriageWorldTest, TheMarriageNpcsAreRebuiltForAnEmptyIdAndTheNamedOneAlone) {
  NpcCharacter* office = AddNpc("npc_0003");
  NpcCharacter* nun = AddNpc("npc_0047");
  NpcCharacter* baker = AddNpc("npc_0010");
  MarriageManager::UpdateMarriageFeature("");
  EXPECT_EQ(office->FeatureUpdates(), 1);
  EXPECT_EQ(nun->FeatureUpdates(), 1);
  EXPECT_EQ(baker->FeatureUpdates(), 0);
  MarriageManager::UpdateMarriageFeature("npc_0010");
  EXPECT_EQ(baker->FeatureUpdates(), 1);
  MarriageManager::UpdateMarriageFeature("npc_0049");  // not in the room: nothing
  // One rebuild each makes 3, so naming the baker did not touch the other two and the absent NPC
  // added nothing.
  EXPECT_EQ(office->FeatureUpdates() + nun->FeatureUpdates() + baker->FeatureUpdates(), 3);
}

// The office's counter runs through all the cases and is never reset: it stays 0 without a partner
// and with a faithful one, becomes 1 when the partner names nobody, and stays 1 for another NPC's
// dialog.
TEST_F(MarriageWorldTest, ThePartnersRecordDecidesWhetherAMarriageNpcIsRebuilt) {
  NpcCharacter* office = AddNpc("npc_0003");
  auto run = [this](const std::string& npcId) {
    lv::engine::Task<void> update = MarriageManager::UpdateMarriageInfo(npcId);
    ASSERT_TRUE(Drive(update));
    update.GetResult();
  };

  // No partner: nothing is read and nothing rebuilt.
  PlayerData::PlayerInfo.Marry = PlayerMarryInfo();
  run("npc_0003");
  EXPECT_TRUE(MarriageManager::Partner().Marry.PartnerUid.empty());
  EXPECT_EQ(office->FeatureUpdates(), 0);

  // A partner whose record still names the player leaves the NPC as it is.
  PlayerData::PlayerInfo.Marry = PlayerMarryInfo{2, coupleId, wifeId};
  run("npc_0003");
  // The partner's record was really read: its partner is the husband, so nothing needs rebuilding.
  EXPECT_EQ(MarriageManager::Partner().Marry.PartnerUid, husbandId);
  EXPECT_EQ(office->FeatureUpdates(), 0);

  // A partner who names nobody makes the NPC rebuild its features.
  SetWifesPartner("");
  // The player's own side is set to the same values as before, so the wife's record is the only
  // difference from the previous case.
  PlayerData::PlayerInfo.Marry = PlayerMarryInfo{2, coupleId, wifeId};
  run("npc_0003");
  EXPECT_TRUE(MarriageManager::Partner().Marry.PartnerUid.empty());
  EXPECT_EQ(office->FeatureUpdates(), 1);

  // Another NPC's dialog reads nothing.
  MarriageManager::ResetForTests();
  MarriageManager::CheckNpcToUpdateMarriageInfo("npc_0010");
  // The call above hands back no task to drive, so some frames pass in which a started read could
  // show its effect.
  Ticks(5);
  EXPECT_TRUE(MarriageManager::Partner().Marry.PartnerUid.empty());
  EXPECT_EQ(office->FeatureUpdates(), 1);
}

// The husband divorces: "marry_divorce" with the couple and the wife, paid in moon; his record
// and hers are single, the couple's record is gone and he is told so. Without the price nothing
// changes and the overlay comes down.
TEST_F(MarriageWorldTest, ADivorceMakesBothSingleAndOneWithoutItsPriceChangesNothing) {
  // Takes the server's record and wallet over to the client. It is needed after every setMoon,
  // which changes the server alone.
  const auto refresh = [this] {
    lv::engine::Task<bool> read = PlayerHub::RefreshPlayerInfo(true);
    ASSERT_TRUE(Drive(read));
    ASSERT_TRUE(read.GetResult());
  };
  // Uses EXPECT because the lambda returns a value: a gtest ASSERT returns without one and
  // compiles only in void functions.
  const auto divorce = [this] {
    lv::engine::Task<bool> request = MarriageManager::RequestDivorce();
    EXPECT_TRUE(Drive(request));
    return request.GetResult();
  };
  // Changes one currency and writes the wallet back with its other amounts.
  const auto setMoon = [this](std::int64_t moon) {
    Server::PlayerRecords records(server);
    json::object wallet = records.Wallet(husbandId);
    wallet["currency02"] = moon;
    records.WriteWallet(husbandId, wallet);
  };
  // Taken from the server's own configuration, so the test follows a changed price.
  const std::int64_t price =
      Server::SystemObject(server, "Configs", "ServerConfigs").at("marry").at("marry").at("divorceCost").as_int64();
  // With a price of 0 the failing case below would need a balance of -1, and no divorce could lack
  // its price.
  ASSERT_GT(price, 0);

  // One below the price must fail, and the exact price further down must be enough; together they
  // fix the border of the check.
  setMoon(price - 1);
  refresh();
  // Makes sure the player is married on the client, since otherwise a refused divorce would say
  // nothing about the price.
  ASSERT_EQ(MarriageManager::playerMarry().PartnerUid, wifeId);
  EXPECT_FALSE(divorce());
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  // A refusal must leave both sides alone: the client still has the couple's id, and the server
  // still has its record.
  EXPECT_EQ(MarriageManager::playerMarry().MarryUid, coupleId);
  EXPECT_FALSE(Server::StoredObject(server, "MarryMetadata", coupleId + ":MarryInfo", "").empty());

  setMoon(price);
  refresh();
  EXPECT_TRUE(divorce());
  EXPECT_FALSE(NavigatorState::IsAlphaOverlayShown());
  // No refresh is made after the request, so RequestDivorce itself has to bring the client's copy
  // up to date.
  EXPECT_EQ(MarriageManager::playerMarry().MarryState(), MarryState::Single);
  EXPECT_TRUE(MarriageManager::playerMarry().PartnerUid.empty());
  EXPECT_EQ(PlayerData::Marry.Info().MarryUid, "");
  // The wife has no client here, so her side can only be checked in the server's record.
  const json::object wife = Server::PlayerRecords(server).Read(wifeId);
  EXPECT_EQ(wife.at("marry").at("State"), 0);
  EXPECT_TRUE(Server::StoredObject(server, "MarryMetadata", coupleId + ":MarryInfo", "").empty());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, LocalizationSystem::GetText("marriage_divorce_success"));
}

// An accepted engagement's or registration's reward set opens the reward notice only when it gives
// something: a set of the wallet's totals alone (a registration moves no item) opens none, and its
// wallet is still taken.
TEST_F(MarriageWorldTest, AnAcceptedRequestsRewardNoticeOpensOnlyForASetThatGivesSomething) {
  // Counts the notices and never runs the callback it is given, so the accept has to finish
  // without waiting for a notice to be closed.
  struct Shown : IRewardDisplay {
    int popups = 0;
    void ShowRewardPopup(const std::shared_ptr<RewardSetData>&, std::function<void()>, bool, bool, bool) override {
      ++popups;
    }
  };
  const auto shown = std::make_shared<Shown>();
  RewardSetDisplay::SetDisplay(shown);
  const auto accept = [this](std::shared_ptr<RewardSetData> set) {
    lv::engine::Task<void> done = MarriageManager::Engage().OnAcceptComplete(nullptr, std::move(set));
    ASSERT_TRUE(Drive(done));
    done.GetResult();
  };

  auto totalsOnly = std::make_shared<RewardSetData>();
  // The item map exists but is empty, so it is the contents and not the mere presence of the map
  // that decide about the notice.
  totalsOnly->Items = std::make_shared<ItemInstanceMap>();
  totalsOnly->UpdatedWallet = std::make_shared<json::object>(json::object{{"currency02", 777}});
  accept(totalsOnly);
  EXPECT_EQ(shown->popups, 0);
  // The wallet is taken even though no notice opened, and 777 is the new total, not an amount
  // added to the old one.
  EXPECT_EQ(PlayerHub::Wallet().Moon(), 777);

  // The opposite case: one item and no wallet. The first set opened nothing, so the count goes
  // from 0 to 1.
  auto withRing = std::make_shared<RewardSetData>();
  withRing->Items = std::make_shared<ItemInstanceMap>();
  auto ring = std::make_shared<ItemInstance>("eis00080__");
  ring->amount = 1;
  (*withRing->Items)["eis00080__"] = ring;
  accept(withRing);
  EXPECT_EQ(shown->popups, 1);
  // The display is shared by the whole process, so it is taken out before this test's object goes
  // away.
  RewardSetDisplay::SetDisplay(nullptr);
}

// The marriage NPCs' features by the player's state and whether the partner's record (as the
// dialog read it) points back; the partner is not in the room.
TEST_F(MarriageWorldTest, TheMarriageFeaturesAreOfferedByTheMarriageStateAndThePartnersRecord) {
  // The partner is always loaded with the player in state 2, because without a partner nothing
  // would be read. The loop sets the case's own state afterwards, which leaves the partner's
  // record as already read.
  const auto loadPartner = [this](bool pointsBack) {
    SetWifesPartner(pointsBack ? husbandId : "");
    PlayerData::PlayerInfo.Marry = PlayerMarryInfo{2, coupleId, wifeId};
    lv::engine::Task<void> update = MarriageManager::UpdateMarriageInfo("npc_0003");
    ASSERT_TRUE(Drive(update));
    update.GetResult();
  };
  const std::string none;
  const std::string noSpouse = LocalizationSystem::GetText("marriage_registration_no_spouse_2");
  const std::string absent = LocalizationSystem::GetText("marriage_registration_spouse_absent");
  // `released` is compared with IsRelease; `available` and `label` are compared with
  // CheckAvailable only when the feature is released, so in the other rows those two are mere
  // fillers.
  struct Offer {
    bool released;
    bool available;
    std::string label;
  };
  struct Case {
    const char* what;
    std::int32_t state;
    bool pointsBack;
    Offer registration;
    Offer divorce;
    Offer hold;
  };
  // The third row, for example, is state 1 with a partner who names nobody: registration is listed
  // but blocked by the absent partner, divorce is listed but blocked for want of a spouse, and the
  // wedding is not listed at all.
  const Case cases[] = {
      {"single", 0, false, {true, true, noSpouse}, {false, false, noSpouse}, {false, false, noSpouse}},
      {"engaged, the partner away", 1, true, {true, false, absent}, {true, true, none}, {false, false, noSpouse}},
      {"engaged to a partner who names nobody", 1, false, {true, false, absent}, {true, false, noSpouse}, {false, false, noSpouse}},
      {"married", 2, true, {false, false, absent}, {true, true, none}, {true, true, none}},
      {"married to a partner who names nobody", 2, false, {false, false, absent}, {true, false, noSpouse}, {true, false, noSpouse}},
  };
  for (const Case& c : cases) {
    loadPartner(c.pointsBack);
    // State 0 uses a default record, since a single player has neither a couple id nor a partner.
    PlayerData::PlayerInfo.Marry = c.state == 0 ? PlayerMarryInfo() : PlayerMarryInfo{c.state, coupleId, wifeId};
    MarriageRegistorFeature registration;
    MarriageDivorceFeature divorce;
    WeddingHoldFeature hold;
    WeddingAttendFeature attend;
    EXPECT_EQ(registration.IsRelease(), c.registration.released) << c.what;
    if (c.registration.released) {
      const DialogFeatureAvailability offer = registration.CheckAvailable();
      EXPECT_EQ(offer.available, c.registration.available) << c.what;
      EXPECT_EQ(offer.label, c.registration.label) << c.what;
      // This holds for the single player too, whose registration is available: being able to
      // choose the entry and being able to register are separate answers.
      EXPECT_FALSE(registration.CanRegister()) << c.what;
    }
    EXPECT_EQ(divorce.IsRelease(), c.divorce.released) << c.what;
    EXPECT_EQ(hold.IsRelease(), c.hold.released) << c.what;
    // These two are checked through the common interface. Registration is handled apart above
    // because of its extra CanRegister check.
    for (const auto& [feature, offer] : {std::pair<IDialogFeature*, const Offer*>{&divorce, &c.divorce}, {&hold, &c.hold}}) {
      if (!offer->released) continue;
      const DialogFeatureAvailability check = feature->CheckAvailable();
      EXPECT_EQ(check.available, offer->available) << c.what << " " << feature->FeatureId();
      EXPECT_EQ(check.label, offer->label) << c.what << " " << feature->FeatureId();
    }
    // Attending is not in the table, as its answer is the same in all five cases.
    EXPECT_TRUE(attend.IsRelease());
    EXPECT_TRUE(attend.CheckAvailable().available);
  }
  // The dialog's table builds the four by their ids.
  for (const char* id : {"marry_regis", "marry_divorce", "wedding_hold", "wedding_attend"}) {
    const std::unique_ptr<IDialogFeature> feature = DialogFeatureManager::MakeFeature(id);
    // Stops before the checks below would use a null feature.
    ASSERT_TRUE(feature) << id;
    EXPECT_EQ(feature->FeatureId(), id);
    EXPECT_TRUE(feature->CloseDialog()) << id;
  }
}

using LoveActivityValidatorTest = lv::test::EngineFixture;

// Needs only the engine and no world, since the check reads the player's stamina alone. The alert
// counter proves both halves: passing at 50 of 50 leaves it at 0, and failing at 49 raises it to
// 1.
TEST_F(LoveActivityValidatorTest, PassesAtFullStaminaAndAlertsOnePointBelow) {
  NavigatorState::ResetForTests();
  PlayerHub::ResetForTests();
  PlayerHub::Stamina().StaminaCapacity = 50;
  MarriageManager::LoveActivityConfirmValidator validator;
  PlayerHub::Stamina().CurrentStaminaAmount = 50;
  EXPECT_TRUE(validator.IsValidate());
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 0u);
  PlayerHub::Stamina().CurrentStaminaAmount = 49;
  EXPECT_FALSE(validator.IsValidate());
  EXPECT_EQ(NavigatorState::AlertPopup().ShowCount(), 1u);
  // Stamina and alerts are static state that outlives the test, so both are reset again for
  // whichever test runs next.
  NavigatorState::ResetForTests();
  PlayerHub::ResetForTests();
}

// A refused engagement or registration request tells the player its cause, by the world's code.
TEST(MarriageRefusalTest, EachRefusalCodeNamesItsCause) {
  // The cause depends on the feature together with the code: 404 and 403 occur under both features
  // with different texts, so neither value is enough alone.
  struct Case {
    FeatureType feature;
    std::int32_t code;
    std::string_view key;
  };
  const Case cases[] = {
      {FeatureType::engage, 404, "propose_notify_target_not_present"},
      {FeatureType::engage, 402, "propose_notify_need_ring"},
      {FeatureType::engage, 403, "propose_notify_target_not_available"},
      {FeatureType::marry, 404, "marriage_registration_spouse_absent"},
      {FeatureType::marry, 403, "marriage_registration_no_spouse_2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarriageManager::RefusalKey(c.feature, c.code), c.key) << static_cast<int>(c.feature) << " " << c.code;
  }
}

}  // namespace
}  // namespace Lumaville
