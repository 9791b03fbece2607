/*
 * Drives the toy-land game from setup to lobby: PrepareForJoin sets up the manager's states and
 * the room index, and a successful join moves the state machine to Lobby. The lobby state finds
 * the room manager through TLEGameRoot::Root and switches the lobby room on and off. GenerateRoom
 * looks rooms up in the index that Initialize builds, and keeps one placed room at a time by
 * clearing the old one first. Platform triggers work apart from this flow and report to the
 * handler they were given.
 */
#include "games/party/toyland/toyland_game.hpp"

#include <stdexcept>
#include <utility>

#include "content/addressable_helper.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/player_loop.hpp"
#include "world/player_character.hpp"

namespace Lumaville::PartyGame::VidOvadAdovud {

using lv::engine::Debug;
using lv::engine::GameObject;
using lv::engine::Task;

// ---- platform

void PlatformTrigger::Clear() {
  // Forgets the stay without telling the handler; Handler and targetTag are kept, so the platform
  // can take the next unit at once.
  StayingUnitTrigger = nullptr;
  IsStaying = false;
}

void PlatformTrigger::OnTriggerEnter(lv::engine::Collider& other) {
  if (IsStaying || !other.gameObject()->CompareTag(targetTag)) return;
  // Set before the handler check, so occupancy is tracked even on a platform without a handler.
  IsStaying = true;
  if (Handler == nullptr) return;
  StayingUnitTrigger = other.gameObject()->GetComponent<IUnitTrigger>();
  Handler->OnUnitEnterPlatform(*this, StayingUnitTrigger);
}

void PlatformTrigger::OnTriggerExit(lv::engine::Collider& other) {
  if (!IsStaying || !other.gameObject()->CompareTag(targetTag)) return;
  IsStaying = false;
  if (Handler == nullptr) return;
  // Passes the trigger stored on entry, not one looked up on the leaving object; the field is
  // cleared only after the call, so the handler can still read it.
  Handler->OnUnitExitPlatform(*this, StayingUnitTrigger);
  StayingUnitTrigger = nullptr;
}

// ---- rooms

TLERoom* TLERoomAssetReference::Instantiate(lv::engine::Vector3 position, lv::engine::Transform* parent,
                                            GameObject*& instance) const {
  // The object goes out through instance as well as the room through the result, so that a caller
  // who gets no TLERoom can still destroy what was placed.
  instance = AddressableHelper::InstantiateTemplate(address, parent);
  if (instance == nullptr) return nullptr;
  instance->transform()->SetPosition(position);
  instance->transform()->SetRotation(lv::engine::Quaternion::identity());
  return instance->GetComponent<TLERoom>();
}

void TLERoomAssetReference::Release() const { AddressableHelper::Release(address); }

void TLERoomManager::Initialize() {
  roomAsssetsGroup_.clear();
  for (const TLERoomAssetReference& room : roomAssets) {
    // emplace keeps the first entry of a repeated id: with two rooms "A", the second is logged and
    // its address is not used.
    if (!roomAsssetsGroup_.emplace(room.id, room).second) Debug::LogError("Room id <" + room.id + "> is listed twice");
  }
}

// The id is taken by value because ClearCurrentRoom empties currentRoomId_; a reference to that
// string would be blank by the time of the lookup. The old room is gone even when the new id turns
// out to be unknown.
Task<void> TLERoomManager::GenerateRoom(std::string roomId) {
  ClearCurrentRoom();
  const auto found = roomAsssetsGroup_.find(roomId);
  if (found == roomAsssetsGroup_.end()) {
    Debug::LogError("Room id <" + roomId + "> not exited");
    co_return;
  }
  lv::engine::Transform* container = roomContainer.Get();
  const lv::engine::Vector3 position = container != nullptr ? container->position() : lv::engine::Vector3{};
  GameObject* instance = nullptr;
  TLERoom* room = found->second.Instantiate(position, container, instance);
  if (room == nullptr) {
    Debug::LogError("Generate room id <" + roomId + "> failed");
    if (instance != nullptr) GameObject::Destroy(instance);
    co_return;
  }
  currentRoom_ = room;
  currentRoomId_ = roomId;
}

void TLERoomManager::ClearCurrentRoom() {
  TLERoom* room = currentRoom_.Get();
  // No live room, either because none was placed or because its object is already gone; only the
  // bookkeeping is reset.
  if (room == nullptr) {
    currentRoom_ = nullptr;
    currentRoomId_.clear();
    return;
  }
  GameObject::Destroy(room->gameObject());
  // The release needs the address behind currentRoomId_, so the id is cleared last.
  const auto found = roomAsssetsGroup_.find(currentRoomId_);
  if (found != roomAsssetsGroup_.end()) found->second.Release();
  currentRoom_ = nullptr;
  currentRoomId_.clear();
}

void TLERoomManager::ActiveLobbyRoom(bool active) {
  if (GameObject* lobby = lobbyRoom.Get()) lobby->SetActive(active);
}

// ---- characters

std::string TLECharacterManager::onlineCharacterPrefabName() const {
  // Throws instead of returning an empty name, so a path that asks for an online character stops
  // here.
  throw std::logic_error("The toy-land game has no online character");
}

Task<void> TLECharacterManager::InitializeLocal() {
  localCharacterPrefab = InitPrefabAssets(prefabPath(), localCharacterPrefabName());
  InitObjectPool(localCharacterPrefabName(), localCharacterPrefab.Get(), 1);
  co_await lv::engine::NextFrame();
}

// ---- manager and states

void TLELobbyState::Enter() {
  // Without a running root or a room manager the state still changes and the lobby room is left as
  // it is.
  if (TLEGameRoot* root = TLEGameRoot::Root(); root != nullptr && root->RoomManager) root->RoomManager->ActiveLobbyRoom(true);
}

void TLELobbyState::Exit() {
  if (TLEGameRoot* root = TLEGameRoot::Root(); root != nullptr && root->RoomManager) root->RoomManager->ActiveLobbyRoom(false);
}

TLEGameManager::TLEGameManager() { MakeStates(); }

// The states are held by shared_ptr, so a memberwise copy would share them with the source; the
// copy builds its own and starts with a new controller.
TLEGameManager::TLEGameManager(const TLEGameManager& other) : Cloneable(other) { MakeStates(); }

void TLEGameManager::MakeStates() {
  stateControlelr = StateMachine<PartyGameMainState>();
  initState = std::make_shared<TLEState>(PartyGameMainState::Init);
  lobbyState = std::make_shared<TLELobbyState>();
  playState = std::make_shared<TLEState>(PartyGameMainState::Playing);
  victoryState = std::make_shared<TLEState>(PartyGameMainState::GameVictory);
  loseState = std::make_shared<TLEState>(PartyGameMainState::GameLose);
}

void TLEGameManager::OnSetup() {
  ExternalGameManager::OnSetup();
  for (const std::shared_ptr<TLEState>& state : {initState, lobbyState, playState, victoryState, loseState}) {
    // Each state gets the address of this manager's own controller, which is why the wiring
    // happens here and not in MakeStates.
    state->AppyControlelr(&stateControlelr);
    stateControlelr.SetContein(state);
  }
  // Comes after the loop, since Init has to be registered before it can be entered.
  stateControlelr.ChangeByType(PartyGameMainState::Init);
}

void TLEGameManager::OnJoinMatchSuccess(const std::string& matchId) {
  ExternalGameManager::OnJoinMatchSuccess(matchId);
  stateControlelr.ChangeByType(PartyGameMainState::Lobby);
}

PartyGameMainState TLEGameManager::CurrentState() const {
  const auto* state = stateControlelr.CurrentState();
  // None stands for a controller that has not entered a state yet, as before OnSetup.
  return state != nullptr ? state->Type() : PartyGameMainState::None;
}

void TLEGameManager::Update() { stateControlelr.Update(lv::engine::Time::DeltaTime()); }

// ---- root

TLEGameRoot* TLEGameRoot::Root() { return dynamic_cast<TLEGameRoot*>(ExternalGameRoot::Instance()); }

Character* TLEGameRoot::GetMainCharacter() { return CharacterManager->GetMainCharacter(); }

Task<void> TLEGameRoot::PrepareForJoin() {
  // Both steps finish before the base join is awaited, so the Lobby state and the room index exist
  // when a match is joined.
  if (TLEGameManager* manager = GameManager.Get()) manager->OnSetup();
  if (TLERoomManager* rooms = RoomManager.Get()) rooms->Initialize();
  co_await ExternalGameRoot::PrepareForJoin();
}

Task<void> TLEGameRoot::OnDisconnected() { co_await lv::engine::NextFrame(); }

}  // namespace Lumaville::PartyGame::VidOvadAdovud
