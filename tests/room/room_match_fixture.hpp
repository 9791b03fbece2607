#pragma once
// Two players in one room match of the embedded world, on the virtual clock: this client (its
// socket, the match join, the match's message receiver) and another player on a socket of its own
// whose messages are recorded; the other player's look is queued with the main game's characters,
// so it counts as present. A room grid with usable pieces whose slots are their box colliders.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/mesh.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/match_message_receiver.hpp"
#include "net/realtime/network_service.hpp"
#include "net/realtime/op_code_executors.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/grid/grid_object.hpp"
#include "room/grid/grid_system.hpp"
#include "room/room_manager.hpp"
#include "server/match_requests.hpp"
#include "services/gameserver/socket.hpp"
#include "support/log_capture.hpp"
#include "tests/app/settings/client_world_fixture.hpp"
#include "tests/room/room_fixture.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/main_game_character_manager.hpp"

namespace Lumaville::test {

class RoomMatchFixture : public ClientWorldFixture {
 protected:
  RoomMatchFixture() {
    NavigatorState::ResetForTests();
    RoomManager::IsEditing = false;
    GridObject::RegisterTemplate();
    gridContainer = lv::engine::GameObject::Create("Grid");
    furnitureContainer = lv::engine::GameObject::Create("Furniture");
    MakeFloor();
    otherSession = server.AuthenticateCustom("custom-malee", std::string("malee"), true, {});
    world->SetUpAccount(otherSession.UserId);
    other = client->NewSocket(true);
    Await(other->ConnectAsync(otherSession));
    subscription.emplace(other->ReceivedMatchState().Add([this](const lv::services::gameserver::IMatchState& s) {
      othersStates.push_back(s);
    }));
    room = server.CreateAuthoritativeMatch(Server::kSegmentMatchHandler, R"({"segment":1})");
    Await(other->JoinMatchAsync(room));
    EXPECT_TRUE(Await(NetworkService::ReconnectSocket()));
    EXPECT_TRUE(Await(NetworkService::UpdateLocalAccount()));
    EXPECT_TRUE(Await(NetworkService::nakamaService().JoinMatchAsync(room)));
    manager.emplace();
    Match::JoinedMatch::PlayerCount = 2;
    characters.AddAvatarDataToExecute(otherSession.UserId, std::make_shared<AvatarData>());
  }
  void TearDown() override {
    subscription.reset();
    if (other) Await(other->CloseAsync());
    other.reset();
    manager.reset();
    FeatureOpCodeExecute::OnReceieveLoadFurnitureInteractMessage = nullptr;
    FeatureOpCodeExecute::OnReceieveSaveFurnitureInteractMessage = nullptr;
    Match::JoinedMatch::PlayerCount = 0;
    Match::JoinedMatch::Data = Match::JoinMatchData();
    RoomManager::IsEditing = false;
    ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
    items.ReadItemDataStorageData(ItemDataContainer::ItemDataMap());
    items.ReadCategoryDataStorageData(ItemDataContainer::CategoryDataMap());
    NavigatorState::ResetForTests();
    ClientWorldFixture::TearDown();
  }

  // The whole 24 x 24 floor on the "Ground" layer with the grid over it.
  void MakeFloor() {
    std::vector<lv::engine::Vector3> vertices{{-12, 0, -12}, {-12, 0, 12}, {12, 0, 12}, {12, 0, -12}};
    std::vector<int> triangles{0, 1, 2, 0, 2, 3};
    auto mesh = std::make_shared<lv::engine::Mesh>("walkingarea", std::move(vertices), std::move(triangles));
    lv::engine::GameObject* area = lv::engine::GameObject::Create("WalkingArea");
    area->SetLayer(lv::engine::LayerMask::NameToLayer("Ground"));
    area->AddComponent<lv::engine::MeshFilter>()->sharedMesh = mesh;
    area->AddComponent<lv::engine::MeshCollider>()->SetSharedMesh(mesh);
    grid.Init(area->AddComponent<lv::engine::MeshRenderer>(), gridContainer->transform());
  }

  // An item of a furniture category with its function text.
  void AddItem(const std::string& itemId, ItemSubtype subtype, int sizeLong, int sizeWidth, const std::string& functionId) {
    AddFurnitureItem(itemMap, itemId, subtype, sizeLong, sizeWidth, 2, false, false, functionId);
  }

  // A placed piece of the item with slot colliders named "0" .. slots-1 (none for one slot: the
  // main collider is the slot).
  BaseFurnitureObject* PlacePiece(const std::string& itemId, const std::string& uniqueId, int x, int y, int slots = 1) {
    lv::engine::GameObject* go = lv::engine::GameObject::Create(itemId, furnitureContainer->transform());
    go->AddComponent<lv::engine::BoxCollider>();
    for (int i = 0; slots > 1 && i < slots; ++i) {
      lv::engine::GameObject::Create(std::to_string(i), go->transform())->AddComponent<lv::engine::BoxCollider>();
    }
    auto* piece = go->AddComponent<BaseFurnitureObject>();
    piece->SetData(itemId, &grid);
    FurnitureInstanceData data;
    data.id = uniqueId;
    data.itemId = itemId;
    data.position = CellPosition{x, y};
    piece->UniqueId = uniqueId;
    piece->InitFurniture(&roomManager, data);
    piece->RefreshBoxColliders();
    return piece;
  }

  // The other player's request and its answer's data (null when none came).
  boost::json::value OthersRequest(std::int64_t code, const std::string& payload) {
    othersStates.clear();
    Await(other->SendMatchStateAsync(room, 1000 + code, payload));
    EXPECT_TRUE(TickUntilReal([this, code] { return OthersAnswer(2000 + code) != nullptr; }));
    const lv::services::gameserver::IMatchState* answer = OthersAnswer(2000 + code);
    if (answer == nullptr) return nullptr;
    return boost::json::parse(answer->State).at("data");
  }
  const lv::services::gameserver::IMatchState* OthersAnswer(std::int64_t opCode) const {
    for (const auto& s : othersStates) {
      if (s.OpCode == opCode) return &s;
    }
    return nullptr;
  }
  // The other player claims the slot's key.
  void OtherHolds(const std::string& key) {
    const boost::json::value saved =
        OthersRequest(21, R"({"key":")" + key + R"(","value":true,"nx":true,"persist":false})");
    ASSERT_TRUE(saved.is_object() && saved.as_object().contains("value")) << boost::json::serialize(saved);
  }
  // The record the server holds for the key, as the other player reads it.
  boost::json::value Held(const std::string& key) { return OthersRequest(22, R"({"key":")" + key + R"("})"); }
  bool HeldByMe(const std::string& key) {
    const boost::json::value record = Held(key);
    return record.is_object() && record.as_object().contains("owner") && record.at("value") == true &&
           record.at("owner").as_string() == session.UserId;
  }
  // The FurnitureInteract messages the other player received: (State, Value2) of each.
  std::vector<std::pair<std::string, std::string>> InteractMessages() const {
    std::vector<std::pair<std::string, std::string>> messages;
    for (const auto& s : othersStates) {
      if (s.OpCode != static_cast<std::int64_t>(MatchOperationCode::FurnitureInteract)) continue;
      const MessageStateData body = MessageStateData::Parse(s.State);
      messages.emplace_back(MessageStateData::TryGetText(body.data, OperationHashKey::State).value_or(""),
                            MessageStateData::TryGetText(body.data, OperationHashKey::Value2).value_or(""));
    }
    return messages;
  }
  ItemDataContainer::ItemDataMap itemMap;
  RoomManager roomManager;
  GridSystem grid;
  lv::engine::GameObject* gridContainer = nullptr;
  lv::engine::GameObject* furnitureContainer = nullptr;
  MainGameCharacterManager characters;
  std::optional<MatchMessageManager> manager;
  lv::services::gameserver::Session otherSession;
  std::shared_ptr<lv::services::gameserver::ISocket> other;
  std::optional<lv::ScopedConnection> subscription;
  std::vector<lv::services::gameserver::IMatchState> othersStates;
  std::string room;
  lv::test::LogCapture logs;
};

}  // namespace Lumaville::test
