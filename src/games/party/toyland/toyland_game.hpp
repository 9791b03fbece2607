#pragma once
// VidOvadAdovud (TLE), the toy-land escape game, as a skeleton on the external-game frame: a root,
// a manager whose states do nothing but show the lobby room, a character manager with a local
// character only, a room manager that places rooms from content addresses, and a platform trigger
// that tracks one unit at a time. No create request, game id or scene starts it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/state_machine.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tasks/task.hpp"
#include "games/party/external_game_root.hpp"
#include "games/party/party_game_character_control.hpp"
#include "world/managers/external_game_character_manager.hpp"

namespace Lumaville::PartyGame::VidOvadAdovud {

using Definition::PartyGameMainState;

class PlatformTrigger;

class IUnitTrigger {
 public:
  virtual ~IUnitTrigger() = default;
  virtual void OnEnterPaltform(PlatformTrigger& platform) = 0;
  virtual void OnExitPlathform(PlatformTrigger& platform) = 0;
  virtual void ClearTrigger() = 0;
};

class IPlatformHandler {
 public:
  virtual ~IPlatformHandler() = default;
  virtual void OnUnitEnterPlatform(PlatformTrigger& platform, IUnitTrigger* unitTrigger) = 0;
  virtual void OnUnitExitPlatform(PlatformTrigger& platform, IUnitTrigger* unitTrigger) = 0;
};

// One unit of the target tag on the platform at a time: a second one entering is not reported,
// and any unit of the tag leaving ends the stay.
class PlatformTrigger : public lv::engine::Cloneable<PlatformTrigger>, public lv::engine::ITriggerHandler {
 public:
  int targetTag = 0;
  bool IsStaying = false;
  IPlatformHandler* Handler = nullptr;
  IUnitTrigger* StayingUnitTrigger = nullptr;

  void Initialize(IPlatformHandler* handler) { Handler = handler; }
  void Clear();
  void OnTriggerEnter(lv::engine::Collider& other) override;
  void OnTriggerExit(lv::engine::Collider& other) override;
};

class TLERoom : public lv::engine::Behaviour {
 public:
  virtual void Initialize() = 0;
};

class TLEMatchingCardRoom final : public lv::engine::Cloneable<TLEMatchingCardRoom, TLERoom> {
 public:
  void Initialize() override {}
};

// A room's id and the content address of its object.
struct TLERoomAssetReference {
  std::string id;
  std::string address;

  // The room's object under parent at the position, unrotated; its TLERoom, or none (the object stays).
  TLERoom* Instantiate(lv::engine::Vector3 position, lv::engine::Transform* parent, lv::engine::GameObject*& instance) const;
  void Release() const;
};

class TLERoomManager : public lv::engine::Cloneable<TLERoomManager> {
 public:
  lv::engine::Ref<lv::engine::Transform> roomContainer;
  lv::engine::Ref<lv::engine::GameObject> lobbyRoom;
  std::vector<TLERoomAssetReference> roomAssets;

  // The references by id (the ids must be unique).
  void Initialize();
  // The current room cleared, then the room of that id placed in the container: "Room id <ID> not
  // exited" for an unknown id, "Generate room id <ID> failed" for an object without a room.
  lv::engine::Task<void> GenerateRoom(std::string roomId);
  void ClearCurrentRoom();
  void ActiveLobbyRoom(bool active);

  TLERoom* CurrentRoom() const { return currentRoom_.Get(); }
  const std::string& CurrentRoomId() const { return currentRoomId_; }
  const std::map<std::string, TLERoomAssetReference>& RoomAsssetsGroup() const { return roomAsssetsGroup_; }

 private:
  std::map<std::string, TLERoomAssetReference> roomAsssetsGroup_;
  lv::engine::Ref<TLERoom> currentRoom_;
  std::string currentRoomId_;
};

class TLELocalCharacterController final : public PartyGameLocalCharacterControl {
 public:
  TLELocalCharacterController() { SetMovementable(true); }
};

class TLECharacterManager final : public ExternalGameCharacterManager {
 public:
  static constexpr const char* kPrefabPath = "Partygames/TLE/Prefabs/Characters/";
  static constexpr const char* kLocalCharacter = "TLELocalPlayer_Test";

  std::string prefabPath() const override { return kPrefabPath; }
  std::string localCharacterPrefabName() const override { return kLocalCharacter; }
  // The game has no online character template.
  std::string onlineCharacterPrefabName() const override;
  // The local template loaded and pooled (one object), then one frame.
  lv::engine::Task<void> InitializeLocal();
};

class TLEGameManager;

// The five states: only the lobby does something (it shows the lobby room while it lasts).
class TLEState : public StateAction<PartyGameMainState> {
 public:
  explicit TLEState(PartyGameMainState type) : type_(type) {}
  PartyGameMainState Type() const override { return type_; }
  void Enter() override {}
  void Update(float deltaTime) override { static_cast<void>(deltaTime); }
  void Exit() override {}

 private:
  PartyGameMainState type_;
};

class TLELobbyState final : public TLEState {
 public:
  TLELobbyState() : TLEState(PartyGameMainState::Lobby) {}
  void Enter() override;
  void Exit() override;
};

class TLEGameManager final : public lv::engine::Cloneable<TLEGameManager, ExternalGameManager> {
 public:
  TLEGameManager();
  TLEGameManager(const TLEGameManager& other);

  StateMachine<PartyGameMainState> stateControlelr;
  std::shared_ptr<TLEState> initState, lobbyState, playState, victoryState, loseState;

  void OnSetup() override;
  void OnJoinMatchSuccess(const std::string& matchId) override;
  void OnUserJoinMatch(const std::map<std::string, std::string>& userPresences) override { static_cast<void>(userPresences); }
  void OnUserLeaveMatch(const std::vector<std::string>& userPresencesId) override { static_cast<void>(userPresencesId); }
  PartyGameMainState CurrentState() const;

 protected:
  void Update() override;

 private:
  void MakeStates();
};

class TLEGameRoot final : public lv::engine::Cloneable<TLEGameRoot, ExternalGameRoot>, public ExternalCharacterModule {
 public:
  lv::engine::Ref<TLEGameManager> GameManager;
  lv::engine::Ref<TLERoomManager> RoomManager;
  // The game's characters (kept by the root).
  std::shared_ptr<TLECharacterManager> CharacterManager = std::make_shared<TLECharacterManager>();

  // The running root, or none.
  static TLEGameRoot* Root();

  ExternalGameManager* GetExternalGameManager() override { return GameManager.Get(); }
  ExternalCharacterModule* GetExternalCharacterModule() override { return this; }
  ICharacterManager* GetCharacterManager() override { return CharacterManager.get(); }
  Character* GetMainCharacter() override;

  // The manager's setup, the rooms, then the frame's join.
  lv::engine::Task<void> PrepareForJoin() override;
  lv::engine::Task<void> OnDisconnected() override;
};

}  // namespace Lumaville::PartyGame::VidOvadAdovud
