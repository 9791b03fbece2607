#pragma once
// The room match of two players against the embedded world with its master data loaded into the
// game database, the navigator over the main scene, a level whose room tracks the placed pieces,
// and both clocks (the world's and the client's) moved on together: what the machines' tests share.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "app/client_room_kinds.hpp"
#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/game_database_hooks.hpp"
#include "engine/scene_manager.hpp"
#include "net/realtime/game_database_storage.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "room/furniture/furniture_manager.hpp"
#include "room/furniture/machines/machine_furniture.hpp"
#include "room/interaction/furniture_interaction.hpp"
#include "room/interaction/world_control.hpp"
#include "room/layout/segment_spawner.hpp"
#include "server/player_records.hpp"
#include "support/game/local_save_store.hpp"
#include "support/temp_data_dir.hpp"
#include "tests/room/room_match_fixture.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/level/level_controller.hpp"
#include "room/room_manager.hpp"

namespace Lumaville::test {

class MachineWorldFixture : public RoomMatchFixture {
 protected:
  MachineWorldFixture() {
    serverNow = server.Now();
    server.SetClock([this] { return serverNow; });
    Await(NetworkService::SyncServerTime());
    saveStore.emplace(saveDir.Path());
    NetworkService::InstallStorageHooks();
    GameDatabaseStorage::InstallHooks();
    EXPECT_TRUE(Await(GameDatabase::Instance().LoadAllGameData()));
    SceneNavigator::InstallHooks();
    scenes.emplace(loop_);
    scenes->RegisterScene("MainGame", [](lv::engine::Scene&) {});
    auto load = scenes->LoadScene("MainGame");
    EXPECT_TRUE(TickUntilReal([&load] { return load->isDone(); }));
    // The pieces stand in the loaded scene, with what the machines make for them.
    furnitureContainer = lv::engine::GameObject::Create("Furniture");
    level.RoomManager.Initialize(&level, false);
    level.RoomManager.SetSegmentSpawner(std::make_unique<SegmentSpawner>());
    HandClientRoomKinds();  // what the features carry out for the machines, as the client hands it
  }
  void TearDown() override {
    TakeBackClientRoomKinds();
    scenes.reset();
    saveStore.reset();
    GameDatabase::ResetForTests();
    GameDatabaseHooks::ResetForTests();
    server.SetClock(nullptr);
    RoomMatchFixture::TearDown();
  }

  void WriteStorage(const std::string& collection, const std::string& key, const boost::json::object& value) {
    std::vector<lv::services::gameserver::StorageObjectWrite> writes(1);
    writes[0].Collection = collection;
    writes[0].Key = key;
    writes[0].Value = boost::json::serialize(value);
    writes[0].PermissionRead = lv::services::gameserver::kStoragePublicRead;
    server.AdminWriteStorage("", writes);
  }
  // The player's record with these items, read into the client as well.
  void HoldItems(const boost::json::object& items) {
    Server::PlayerRecords records(server);
    boost::json::object info = records.Read(session.UserId);
    info["items"] = items;
    records.Write(session.UserId, info);
    PlayerData::UpdatePlayerInfoDataAll(lv::json::Parse<PlayerInfo>(boost::json::serialize(records.Read(session.UserId))));
  }
  std::int64_t HeldOnServer(const std::string& itemId) {
    const boost::json::object info = Server::PlayerRecords(server).Read(session.UserId);
    const boost::json::value* items = info.if_contains("items");
    const boost::json::value* held = items != nullptr && items->is_object() ? items->as_object().if_contains(itemId) : nullptr;
    return held != nullptr && held->is_object() ? Server::IntMember(held->as_object(), "amount") : 0;
  }
  std::string Logs() const {
    std::string text;
    for (const auto& line : logs.Lines()) text += line.text + "\n";
    return text;
  }

  // A piece of the item, tracked by the level's room, with its machine interaction.
  template <class T>
  T* PlaceMachine(const std::string& itemId, const std::string& uniqueId, int x, int y) {
    BaseFurnitureObject* piece = PlacePiece(itemId, uniqueId, x, y);
    level.RoomManager.SegmentSpawner()->FurnitureManager().AddNewTrackObject(piece, uniqueId);
    return dynamic_cast<T*>(MachineFurniture::TryAttach(*piece, &roomManager.FurnitureInteractionManager));
  }
  // Moves both clocks on, then a little more than a second of frames.
  void Pass(std::int64_t seconds) {
    serverNow += seconds;
    clock_->Advance(static_cast<double>(seconds));
    Ticks(70);
  }
  static Node Top() {
    const std::vector<NodeData*> stack = SceneNavigator::GetNodeStack();
    return stack.empty() ? Node::MainGame : stack.front()->node;
  }
  template <class T>
  static T* Shown(Node node) {
    return dynamic_cast<T*>(SceneNavigator::Instance()->Record(node).nodeObject);
  }
  // The messages of that code the other player got, as this client reads them.
  std::vector<RoomMatchData> PeerMessages(MatchOperationCode code) const {
    std::vector<RoomMatchData> messages;
    for (const auto& s : othersStates) {
      if (s.OpCode == static_cast<std::int64_t>(code)) messages.push_back(MessageStateData::Parse(s.State).data);
    }
    return messages;
  }
  std::optional<RoomMatchData> LastPeerMessage(FurnitureInteractState state) const {
    std::optional<RoomMatchData> found;
    for (const RoomMatchData& data : PeerMessages(MatchOperationCode::FurnitureInteract)) {
      if (MessageStateData::TryGetText(data, OperationHashKey::State) == FurnitureInteractStateName(state)) found = data;
    }
    return found;
  }
  bool TickUntilPeerGot(FurnitureInteractState state) {
    return TickUntilReal([this, state] { return LastPeerMessage(state).has_value(); });
  }

  std::int64_t serverNow = 0;
  LevelController level{&RoomManager::MakeLevelRoom};
  std::optional<lv::engine::SceneManager> scenes;
  lv::test::TempDataDir saveDir;
  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
};

}  // namespace Lumaville::test
