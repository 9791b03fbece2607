// Travels a player starts from a screen or by walking: the multiverse screen's location buttons with
// the fee of its zone checked here and taken by the world (paid, unaffordable, free, and with no
// fee in the configuration), the own room, club and couple buttons, the dialog feature's label, and
// the warp triggers (enabled, closed, disabled, in guide mode, touched by something else).
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "world/match/match_records.hpp"
#include "base/json/json.hpp"
#include "core/time_utils.hpp"
#include "data/configuration_data.hpp"
#include "data/game_database.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "data/travel_data_container.hpp"
#include "dialog/dialog_feature.hpp"
#include "dialog/location_guide.hpp"
#include "engine/file_io.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "support/game/local_save_store.hpp"
#include "support/temp_data_dir.hpp"
#include "channel_popup_fixture.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/alert_popup_state.hpp"
#include "world/change_segment_button.hpp"
#include "world/travel/multiverse_travel.hpp"
#include "world/travel/multiverse_travel_feature.hpp"
#include "world/warp_area.hpp"

namespace Lumaville {
namespace {

using lv::engine::GameObject;
using Strings = std::vector<std::string>;
using Travel::MultiverseTravel;

// The zone with a fee, reached through the Wonderland button. The world takes 200 of currency01
// for it, so a wallet of 1000 ends at 800.
constexpr const char* kFeeZone = "zone_sugarcandytown01";

// The world's static data the client reads: the travel table and the feature costs.
std::string WorldStatic(const char* name) {
  // Reads from the same source tree folder the constructor seeds the server with, so the client
  // and the world work from the same travel table and fee.
  return lv::engine::File::ReadAllText(MasterdataBundle::SourceTreeFolder() / "Static" / name);
}

// Client and embedded world share one set of master data, but the client's feature costs stay
// unset until a test calls UseWorldFeatureCosts. That choice decides whether the fee is checked
// here first or by the world alone.
class MultiverseTravelTest : public lv::test::ChannelPopupFixture {
 protected:
  MultiverseTravelTest() {
    // The screen plays its opening sound, which reads the settings.
    saveStore.emplace(saveFolder.Path());
    // Both languages get the same texts, so the expected strings hold whichever of the two is
    // current. The placeholders take the amount and the currency's name: 200 and Mint give "Travel
    // (200 Mint)".
    LocalizationSystem::SetTable(lv::engine::SystemLanguage::English,
                                 {{"no_marriage", "Marry first."}, {"multiverse_travel_fee", "Travel ({0} {1})"},
                                  {"currency01", "Mint"}});
    LocalizationSystem::SetTable(lv::engine::SystemLanguage::Thai,
                                 {{"no_marriage", "Marry first."}, {"multiverse_travel_fee", "Travel ({0} {1})"},
                                  {"currency01", "Mint"}});
    // The world's master data: the travel table and the feature costs it charges by.
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    // Inside the opening times of the travel data.
    TimeUtils::SetServerTime(lv::DateTimeOffset::Parse("2026-12-27T12:00:00+07:00"));
    LoadTravels();
  }
  // The guide, the last pressed node and the texts are static and would leak into the next test.
  // The save store goes last, so it is still in place while the base fixture is torn down.
  void TearDown() override {
    LocationGuide::ResetForTests();
    ChangeSegmentButton::LastNode.reset();
    LocalizationSystem::ResetForTests();
    ChannelPopupFixture::TearDown();
    saveStore.reset();
  }

  // The container lists the storage objects it needs, and each is filled with the travel table as
  // if it had been fetched. Converting comes before initializing, and the && stops at the first
  // step that fails. A failed ASSERT returns from this helper, not from the constructor that calls
  // it.
  void LoadTravels() {
    StorageRequestList requests;
    GameDatabase::Instance().TravelDataContainer().AddStaticStorageObjects(requests);
    for (const auto& request : requests) {
      request->SetValue(WorldStatic("Travels.json"), "v1");
      ASSERT_TRUE(request->ConvertJson() && request->InitializeContainer());
    }
  }
  // The game configuration's feature costs, as the world's configuration names them.
  void UseWorldFeatureCosts() {
    const auto data = lv::json::Parse<ConfigurationData>(WorldStatic("TicketFeatures.json"));
    Config::SetStaticData(&data);
  }
  // The world's and the client's wallet hold this much of the fee's currency.
  void SetCoins(std::int64_t coins) {
    // One field of the stored wallet is replaced and the rest kept. The same JSON then initializes
    // the client's wallet, so both sides start equal and a later difference comes from the travel.
    Server::PlayerRecords records(server);
    boost::json::object wallet = records.Wallet(session.UserId);
    wallet["currency01"] = coins;
    records.WriteWallet(session.UserId, wallet);
    PlayerHub::InitWallet(boost::json::serialize(wallet));
  }
  // Reads the world's record afresh on each call, while ClientCoins reads the client's own copy;
  // comparing them shows whether the world's answer reached the client.
  std::int64_t WorldCoins() { return Server::PlayerRecords(server).Wallet(session.UserId).at("currency01").as_int64(); }
  std::int64_t ClientCoins() { return PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency01); }

  // The screen as the navigator opens it: its buttons, started.
  MultiverseTravel* OpenScreen() {
    auto* screen = GameObject::Create("MultiverseTravel")->AddComponent<MultiverseTravel>();
    Tick();
    return screen;
  }
  ChangeSegmentButton* ButtonOf(MultiverseTravel* screen, LocationType type) {
    for (ChangeSegmentButton* button : screen->changeSegmentButtons) {
      if (button->locationType == type) return button;
    }
    ADD_FAILURE() << "no button";
    return nullptr;
  }
  // Presses Wonderland on a fresh screen and picks the fee zone's first channel.
  void TravelToTheFeeZone() {
    // Looking the channel up is itself a call to the world, so it comes before the log is cleared.
    // What the log holds afterwards starts with the button press.
    const SystemChannelInfo channel = Channel(kFeeZone, 1);
    server.ClearRequestLog();
    MultiverseTravel* screen = OpenScreen();
    ButtonOf(screen, LocationType::Wonderland)->button->onClick.Invoke();
    EXPECT_EQ(askedLocation, "loc_wonderland");
    Choose(channel, "map_sugarcandytown01");
  }
  // Whether a travel began since the records started.
  bool Travelled() const { return std::find(log.begin(), log.end(), "LoadingSegment (covered)") != log.end(); }
  int WarpRequests() {
    int count = 0;
    // A recorded call is its name, a space and its payload. Searching from position 0 makes this a
    // prefix test, and the space keeps longer names that begin the same way from counting.
    for (const std::string& call : Procedures()) count += call.rfind("multiverse_warp ", 0) == 0 ? 1 : 0;
    return count;
  }
  // The travel was refused after the channel was chosen: the screen uncovered, the player at home.
  void ExpectStillHome() {
    ASSERT_TRUE(Until([this] { return Clear(); }));
    // A few more ticks give a travel that wrongly went on time to begin before the zone and the
    // turn are checked.
    Ticks(5);
    EXPECT_EQ(Segment().ZoneId(), "zone_myroom01");
    EXPECT_FALSE(level->Turns().IsUnderWay());
  }

  // Declared before the store, so it is destroyed after it and the folder outlives the store that
  // uses its path.
  lv::test::TempDataDir saveFolder;
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
};

TEST_F(MultiverseTravelTest, TheFeeZoneIsPaidOnceToTheWorldAndTheTravelGoesOn) {
  UseWorldFeatureCosts();
  EnterTheOwnRoom();
  SetCoins(1000);
  TravelToTheFeeZone();
  ASSERT_TRUE(UntilPlayingAndClear());
  // The whole list is compared, so a second warp request would fail here even if the balance came
  // out right.
  EXPECT_EQ(Procedures(), Strings{R"(multiverse_warp {"ZoneId":"zone_sugarcandytown01"})"});
  EXPECT_EQ(WorldCoins(), 800);
  EXPECT_EQ(ClientCoins(), 800) << "the wallet took the world's answer";
  EXPECT_EQ(Segment().ZoneId(), kFeeZone);
  EXPECT_EQ(AreaData::CurrentMapId, "map_sugarcandytown01");
}

TEST_F(MultiverseTravelTest, AFeeThePlayerCannotPayShowsTheWalletsPopupAndAsksNothing) {
  UseWorldFeatureCosts();
  EnterTheOwnRoom();
  // One coin short of the fee of 200, the nearest balance that must be refused. The client's own
  // check stops it, so no warp request is sent.
  SetCoins(199);
  TravelToTheFeeZone();
  ExpectStillHome();
  EXPECT_TRUE(NavigatorState::IsPopupShowing()) << "the not-enough popup";
  EXPECT_EQ(WarpRequests(), 0);
  EXPECT_EQ(WorldCoins(), 199);
}

TEST_F(MultiverseTravelTest, AZoneOutsideTheFeeTableIsFreeAndAsksNothing) {
  UseWorldFeatureCosts();
  EnterTheOwnRoom();
  SetCoins(1000);
  MultiverseTravel* screen = OpenScreen();
  ButtonOf(screen, LocationType::Downtown)->button->onClick.Invoke();
  EXPECT_EQ(askedLocation, "loc_downtown");
  Choose(Channel("zone_town01", 1), "map_town01");
  ASSERT_TRUE(UntilPlayingAndClear());
  EXPECT_EQ(Segment().ZoneId(), "zone_town01");
  EXPECT_EQ(WarpRequests(), 0);
  EXPECT_EQ(WorldCoins(), 1000);
}

TEST_F(MultiverseTravelTest, WithoutAFeeInTheConfigurationTheWorldsAnswerDecides) {
  // With no cost configured the client has nothing to compare the wallet with, so the request goes
  // out even with 100 coins and the world refuses it.
  ASSERT_FALSE(Config::MultiverseTravelCost().has_value());
  EnterTheOwnRoom();
  // The world still charges its fee: refused when the wallet cannot pay it, nothing taken.
  SetCoins(100);
  TravelToTheFeeZone();
  ExpectStillHome();
  EXPECT_EQ(WarpRequests(), 1) << "nothing was checked here";
  EXPECT_EQ(WorldCoins(), 100);
  NavigatorState::ResetForTests();

  SetCoins(1000);
  ForgetRecords();
  // Choose asserts that a pick is set. Dropping the one left from the refused trip makes that
  // assertion prove the popup was asked again.
  pick = nullptr;
  TravelToTheFeeZone();
  ASSERT_TRUE(UntilPlayingAndClear());
  EXPECT_EQ(WarpRequests(), 1);
  EXPECT_EQ(WorldCoins(), 800);
  EXPECT_EQ(Segment().ZoneId(), kFeeZone);
}

TEST_F(MultiverseTravelTest, TheDialogFeatureShowsTheFeeOrNoneAndOpensTheScreen) {
  DialogFeatureManager features;
  features.Init({"multiverse_travel", "unknown_feature"});
  EXPECT_EQ(features.GetAvailableFeature(), Strings{"multiverse_travel"});
  // Without a cost the amount is 0 and the currency name is empty; the space before the bracket
  // comes from the text's template.
  EXPECT_EQ(features.CheckFeatureAvailable("multiverse_travel").reason, "Travel (0 )") << "no fee configured";
  UseWorldFeatureCosts();
  const DialogFeatureCheck check = features.CheckFeatureAvailable("multiverse_travel");
  EXPECT_TRUE(check.available);
  EXPECT_EQ(check.reason, "Travel (200 Mint)");
  EXPECT_FALSE(features.CheckFeatureAvailable("unknown_feature").available);
  EXPECT_FALSE(features.ProcessFeature("unknown_feature", nullptr));
}

TEST_F(MultiverseTravelTest, TheOwnRoomButtonTravelsHomeFromTown) {
  EnterTheOwnRoom();
  // The trip to town comes first because the player starts in the own room, where a button that
  // did nothing would end in the same zone.
  MultiverseTravel* screen = OpenScreen();
  ButtonOf(screen, LocationType::Downtown)->button->onClick.Invoke();
  Choose(Channel("zone_town02", 1), "map_town01");
  ASSERT_TRUE(UntilPlayingAndClear());
  ASSERT_EQ(Segment().ZoneId(), "zone_town02");
  screen = OpenScreen();
  ButtonOf(screen, LocationType::MyRoom)->button->onClick.Invoke();
  ASSERT_TRUE(UntilPlayingAndClear());
  EXPECT_EQ(Segment().ZoneId(), "zone_myroom01");
  // The zone id alone does not say whose room it is; the owner id does.
  EXPECT_EQ(Segment().SegmentOwnerId(), session.UserId);
}

TEST_F(MultiverseTravelTest, ClubAndCoupleButtonsWithoutAClubOrAMarriageDoNotTravel) {
  EnterTheOwnRoom();
  MultiverseTravel* screen = OpenScreen();
  ButtonOf(screen, LocationType::CouplesRoom)->button->onClick.Invoke();
  ASSERT_TRUE(NavigatorState::IsPopupShowing());
  EXPECT_EQ(NavigatorState::AlertPopup().alertPopupData().message, "Marry first.");
  // Clears the marriage popup, so the club button is pressed with no popup left showing from the
  // couple button.
  NavigatorState::ResetForTests();
  SceneNavigator::SetAnalytics(&analytics);
  ButtonOf(screen, LocationType::MyClub)->button->onClick.Invoke();
  Ticks(5);
  const auto opened = analytics.EventsNamed("OpenNode");
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(std::get<std::string>(opened.back().Parameters.at(0).Value), "Club") << "the club screen to find or create a club";
  // The navigator's analytics is set through a static call, so it is taken off again before the
  // fixture's object goes away.
  SceneNavigator::SetAnalytics(nullptr);
  EXPECT_FALSE(Travelled());
  EXPECT_EQ(Segment().ZoneId(), "zone_myroom01");
}

// A warp furniture's trigger and the local player's character walking into it.
class WarpAreaTest : public MultiverseTravelTest {
 protected:
  // The trigger is a cube of side 2 around z 40, so it spans z 39 to 41. A walker starts at z 30
  // with radius 0.5 and reaches 30.5, well clear of it until WalkInto moves it.
  WarpArea* Warp(const std::string& zone, std::vector<GameObject*> effects = {}) {
    GameObject* object = GameObject::Create("Warp");
    object->transform()->SetPosition({0, 0, 40});
    auto* trigger = object->AddComponent<lv::engine::BoxCollider>();
    trigger->size = lv::engine::Vector3{2, 2, 2};
    trigger->isTrigger = true;
    auto* warp = object->AddComponent<WarpArea>();
    warp->Initialize(2, zone, effects, true);
    return warp;
  }
  GameObject* Walker(int tag) {
    GameObject* object = GameObject::Create("Walker");
    object->SetTag(tag);
    object->transform()->SetPosition({0, 0, 30});
    object->AddComponent<lv::engine::SphereCollider>()->radius = 0.5f;
    return object;
  }
  void WalkInto(GameObject* walker) {
    // The walker is put straight into the trigger's centre; the short ticks after it let the
    // physics notice the overlap.
    walker->transform()->SetPosition({0, 0, 40});
    Ticks(3, 0.02);
  }
  void EnterTheTown() {
    EnterTheOwnRoom();
    TravelController::GoToSegmentByLocationId("loc_downtown", nullptr);
    Choose(Channel("zone_town01", 1), "map_town01");
    ASSERT_TRUE(UntilPlayingAndClear());
    // Getting to town is a travel too. Its records are dropped so that an empty log afterwards
    // means the warp started nothing.
    ForgetRecords();
  }
};

TEST_F(WarpAreaTest, TheLocalCharacterWalkingIntoAnOpenWarpGoesToItsZoneAndSpawnPoint) {
  EnterTheTown();
  Warp("zone_town02");
  // This walker stays inside the trigger when the player's character arrives, so the two differ in
  // their tag and not in where they stand.
  GameObject* other = Walker(lv::engine::Tags::Untagged);
  WalkInto(other);
  EXPECT_TRUE(log.empty()) << "only the player's character warps";
  WalkInto(Walker(lv::engine::Tags::Player));
  ASSERT_TRUE(UntilPlayingAndClear());
  EXPECT_EQ(Segment().ZoneId(), "zone_town02");
  EXPECT_EQ(AreaData::CurrentChannel, 1);
  EXPECT_EQ(AreaData::CurrentMapId, "map_town01");
}

TEST_F(WarpAreaTest, ADisabledOrClosedZoneHidesTheEffectsAndIgnoresTheCharacter) {
  EnterTheTown();
  for (const char* zone : {"zone_town_event", "zone_sugarcandytown02", "zone_nowhere"}) {
    SCOPED_TRACE(zone);
    GameObject* effect = GameObject::Create("Vfx");
    WarpArea* warp = Warp(zone, {effect});
    // The zone is judged while the warp is initialized: the flag and the effect are already off
    // before a character comes near.
    EXPECT_FALSE(warp->isEnable);
    EXPECT_FALSE(effect->activeSelf());
    WalkInto(Walker(lv::engine::Tags::Player));
    Ticks(5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Segment().ZoneId(), "zone_town01");
    // Each warp stands at the same place, so the old one is removed, with a tick to complete it,
    // before the next zone's warp is made.
    lv::engine::Object::Destroy(warp->gameObject());
    Tick();
  }
  GameObject* effect = GameObject::Create("Vfx");
  // The counterpart with an open zone: the same setup leaves the warp enabled and its effect
  // active, so the refusals above come from the zones.
  EXPECT_TRUE(Warp("zone_town02", {effect})->isEnable);
  EXPECT_TRUE(effect->activeSelf());
}

TEST_F(WarpAreaTest, WhileTheLocationGuideRunsTheWarpOnlyRecordsItsZone) {
  EnterTheTown();
  // Set before the character touches the warp, since the touch is where the mode decides between
  // recording the zone and travelling.
  LocationGuide::IsLocationGuideMode = true;
  WarpArea* warp = Warp("zone_town02");
  WalkInto(Walker(lv::engine::Tags::Player));
  Ticks(5);
  EXPECT_EQ(LocationGuide::warpZoneId, "zone_town02");
  EXPECT_TRUE(log.empty());
  // The guide warps when it decides to.
  LocationGuide::IsLocationGuideMode = false;
  // Called directly because the character already stands in the trigger. The touch during guide
  // mode was not kept as a pending travel, so this call is what starts it.
  warp->GoToSegmentAsync();
  ASSERT_TRUE(UntilPlayingAndClear());
  EXPECT_EQ(Segment().ZoneId(), "zone_town02");
}

}  // namespace
}  // namespace Lumaville
