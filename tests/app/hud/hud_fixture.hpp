/*
 * Puts a client and an embedded world on the same server object, so that a test can change the
 * player's record in the world and watch the HUD react. SetUp clears the process-wide state, seeds
 * the server, signs a player in and loads database, configuration and player; the HUD itself waits
 * for MakeHud. Edits go to the world's record first and reach the client through LoadPlayer, which
 * keeps the two in step. The HUD reads `location` through a callback, so Arrive can play a journey
 * by setting it and sending the loading messages. TearDown destroys the HUD before it resets the
 * static state.
 */
#pragma once
// The HUD on the embedded world: the world's features on the request road's server, a player the
// world has set up and the client has loaded (its record, wallet and the server configuration),
// the texts the HUD shows, and the HUD made, initialised and opened through the navigator.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <boost/json.hpp>

#include "app/client_navigator_features.hpp"
#include "app/hud/side_button_ui.hpp"
#include "app/hud/ui_main_game.hpp"
#include "app/hud/ui_maingame_map_zone.hpp"
#include "base/json/json.hpp"
#include "core/config.hpp"
#include "core/main_game_message.hpp"
#include "core/restart_event.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "engine/game_object.hpp"
#include "engine/prefs.hpp"
#include "engine/scene_manager.hpp"
#include "social/chat/megaphone_handle.hpp"
#include "net/realtime/network_service.hpp"
#include "net/request_road_fixture.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_records.hpp"
#include "server/masterdata_world.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/world.hpp"
#include "server/world_rules.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/navigator_features.hpp"
#include "ui_state/navigator_state.hpp"
#include "work/effect_manager.hpp"

namespace Lumaville::test {

class HudFixture : public lv::test::RequestRoadFixture {
 protected:
  // In SetUp, so that a failure still runs TearDown.
  void SetUp() override {
    // These states are static and outlive a test, so they are reset here as well as in TearDown: a
    // test on another fixture may have run before this one in the same process.
    lv::engine::PlayerPrefs::DeleteAll();
    MegaphoneHandle::ResetForTests();
    RestartEvent::ResetForTests();
    PlayerData::ResetForTests();
    EffectManager::Instance().ResetForTests();
    Config::Reset();
    GameDatabase::ResetForTests();
    TimeUtils::ResetForTests();
    // Noon on 27 December 2026 at UTC+7. A fixed start keeps date-dependent widgets from deciding
    // differently on another day; tests move the clock from here.
    TimeUtils::SetServerTime(lv::DateTimeOffset(2026, 12, 27, 12, 0, 0, lv::TimeSpan(7, 0, 0)));
    MasterdataWorld::SeedLocalServer(server, MasterdataBundle::SourceTreeFolder());
    world = std::make_unique<Server::World>(server, Server::WorldRules::Load(Server::WorldRules::SourceTreeFile()));
    Server::AddFeatures(*world);
    world->Install();
    session = server.AuthenticateCustom("custom-hud-player", std::string("hudplayer"), true, {});
    NetworkService::SetSession(session);
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    // The game database of the world's master data: the player's items are read against it.
    ASSERT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    // A failed sync is recorded but does not end SetUp, unlike the ASSERT steps around it, which
    // return at once and leave the rest undone.
    EXPECT_TRUE(Await(Config::SyncServerConfig()));
    // Both languages share one table, so an expected text holds whichever of the two is current.
    for (auto language : {lv::engine::SystemLanguage::Thai, lv::engine::SystemLanguage::English}) {
      LocalizationSystem::SetTable(language, Texts());
    }
    scenes.emplace(loop_);
    LocalSaveSettings save;
    save.iterations = 1000;
    LocalSaveManager::SetSettings(save);
    LocalSaveManager::Instance().Initialize();
    ASSERT_TRUE(Await(NetworkService::UpdateLocalAccount()));
    LoadPlayer();
  }
  void TearDown() override {
    // Asks for the current HUD instead of using `hud`, which is null when SetUp stopped early or
    // the test made none.
    if (UiMainGame* current = UiMainGame::Current()) lv::engine::Object::DestroyImmediate(current->gameObject());
    // The navigator holds a pointer to this fixture's `features` member, so it has to let go
    // before the fixture is destroyed.
    NavigatorFeatures::Install(nullptr);
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    NavigatorState::ResetForTests();
    MegaphoneHandle::ResetForTests();
    RestartEvent::ResetForTests();
    PlayerData::ResetForTests();
    EffectManager::Instance().ResetForTests();
    Config::Reset();
    TimeUtils::ResetForTests();
    LocalizationSystem::ResetForTests();
    lv::engine::PlayerPrefs::DeleteAll();
    LocalSaveManager::ResetSettings();
    // The scene manager was made over the base fixture's loop, so it goes before the base tears
    // down.
    scenes.reset();
    RequestRoadFixture::TearDown();
  }

  static LocalizationSystem::Table Texts() {
    return {{"ok", "OK"},
            {"cancel", "Cancel"},
            {"currency02", "Moon"},
            {"main_room", "room"},
            {"menu_club", "club"},
            {"add_floor_title", "Add a floor"},
            {"add_floor_dis", "Pay {0} {1} for a floor of your {2}?"},
            {"noti_unlocked_floor", "A new floor!"},
            {"megaphone_lock", "The megaphone opens at level {0}"},
            {"confirm_buy_megaphone", "Buy a megaphone?"},
            {"block_shop_activity", "Not now"},
            {"map_town", "Town"},
            {"zone_square", "Square"},
            {"zone_myroom01", "Home"},
            {"map_myroom", "My room"},
            {"ownroom", "{0}'s room"},
            {"couple_house", "Couple house"},
            {"zone_couple", "Sweet home"}};
  }

  // The client's state of the player from the world's record and wallet.
  void LoadPlayer() {
    // The record is serialised and parsed again, so the client's own JSON reading is exercised
    // too. Callers can run it repeatedly on a live HUD: the level display follows such a reload
    // without a segment load.
    PlayerData::UserId = session.UserId;
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(boost::json::serialize(info)));
    PlayerHub::InitWallet(boost::json::serialize(Server::PlayerRecords(server).Wallet(session.UserId)));
  }
  // Changes the player's record (and wallet) in the world, then loads the player again.
  template <class Change>
  void EditRecord(Change change) {
    // Reads, changes and writes back the whole record, so members that `change` leaves alone
    // survive.
    Server::PlayerRecords records(server);
    boost::json::object info = records.Read(session.UserId);
    change(info);
    records.Write(session.UserId, info);
    LoadPlayer();
  }
  void SetMoons(std::int64_t moons) {
    Server::PlayerRecords records(server);
    boost::json::object wallet = records.Wallet(session.UserId);
    wallet["currency02"] = moons;
    records.WriteWallet(session.UserId, wallet);
    LoadPlayer();
  }
  std::int64_t WorldMoons() { return Server::PlayerRecords(server).Wallet(session.UserId).at("currency02").as_int64(); }
  // Reads the world's record and not the client's copy, so it shows what the server really stored.
  // A record without "activities" counts as 0 floors.
  std::int64_t WorldOwnFloors() {
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    const boost::json::value* activities = info.if_contains("activities");
    return activities ? Server::IntMember(activities->as_object(), "purchasedFloor") : 0;
  }

  // The HUD as the main scene's step makes it, then opened through the navigator.
  UiMainGame* MakeHud() {
    hud = UiMainGame::Create();
    // The callbacks are set before InitializeModule so that they are in place from the HUD's first
    // look at the world. This one returns the member's present value, so a later assignment to
    // `location` needs no new callback.
    hud->world.location = [this] { return location; };
    // No travel happens here: the request is noted as owner and floor, for example "abc#2" for
    // floor 2 of owner "abc".
    hud->world.travelToFloor = [this](const HudLocation& where, int floor) {
      travels.push_back(where.ownerId + "#" + std::to_string(floor));
    };
    hud->InitializeModule();
    // The HUD did not exist when the current message was sent, so it is handed over now.
    hud->OnMessageReceived(MainGameMessageState::CurrentMessage());
    NavigatorFeatures::Install(&features);
    NavigatorFeatures::Current().OpenMainGameUi();
    return hud;
  }
  // A segment load at `where`.
  void Arrive(const HudLocation& where) {
    // The place changes before the messages, because the HUD looks it up while handling them. They
    // go straight to the HUD, so MainGameMessageState keeps its own current message.
    location = where;
    hud->OnMessageReceived(MainGameMessage::LoadingSegment);
    hud->OnMessageReceived(MainGameMessage::FinishLoadingSegment);
    hud->OnMessageReceived(MainGameMessage::Playing);
  }
  HudLocation OwnRoom(int floors) const {
    HudLocation room;
    room.segmentType = SegmentType::MyRoom;
    room.ownerId = session.UserId;
    room.floorCount = floors;
    room.mapId = "map_myroom";
    room.zoneId = "zone_myroom01";
    return room;
  }
  // Segment type and owner stay at their defaults; tests take this as a base and override the
  // members they are about.
  HudLocation Town() const {
    HudLocation town;
    town.mapId = "map_town";
    town.zoneId = "zone_square";
    town.channel = 3;
    return town;
  }

  std::unique_ptr<Server::World> world;
  std::optional<lv::engine::SceneManager> scenes;
  // The client's navigator features: the navigator opens the HUD through them.
  ClientNavigatorFeatures features;
  // Not owned here: the HUD's game object is destroyed in TearDown, through UiMainGame::Current().
  UiMainGame* hud = nullptr;
  HudLocation location;
  std::vector<std::string> travels;
};

}  // namespace Lumaville::test
