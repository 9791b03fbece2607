#pragma once
// The frame every board game runs on: the manager of the game's additive scene joins the match the
// BoardGameMatchController chose, keeps one PlayerMessager per player of the match (the player's
// receiver of the board-game envelope, operation 16), runs the coarse states (initialise, lobby,
// play, end) with the panel each opens, and sends the game's peer messages in one envelope. The
// game itself (the host's driving, the rounds) derives from the frame. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "core/lifetime.hpp"
#include "core/mono_singleton.hpp"
#include "core/state_manager.hpp"
#include "data/records/board_game_records.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "net/realtime/op_code_client_execute.hpp"
#include "ui/panels/external_panel.hpp"

namespace Lumaville {

class BoardGameMatchController;

enum class BoardGameState : std::int32_t { None = 0, Initialize = 1, Lobby = 2, GamePlay = 3, GameEnd = 4 };

// A first-in first-out queue of deferred actions.
class StatementExecutor {
 public:
  void Add(std::function<void()> action) { actionQueue.push_back(std::move(action)); }
  // Takes the oldest action and runs it when it is set: false only when the queue was empty.
  bool TryExecute();
  void ClearAllAction() { actionQueue.clear(); }
  std::size_t Count() const { return actionQueue.size(); }

 private:
  std::deque<std::function<void()>> actionQueue;
};

// One player's receiver of the board-game peer messages: it hands the messages the player sent to
// the game's manager.
class PlayerMessager : public IMessageReceiver {
 public:
  const std::string& UserId() const override { return userId_; }
  void SetUserId(std::string userId) override { userId_ = std::move(userId); }
  // The messager stands for the local player (PlayerData::UserId).
  bool IsLocalPlayer() const;

  // Keeps a board-game envelope this player sent and the world reported as his, and decodes it.
  void ReceiveMatchStateMessage(MatchOperationCode operationCode, const MessageStateData& matchData) override;
  virtual void OnRecieveMessage(const MessageStateData& messageData) = 0;
  virtual void OnJoin() {}
  virtual void OnLeave() {}

 private:
  std::string userId_;
};

class BoardGameLobbyPanel : public lv::engine::Cloneable<BoardGameLobbyPanel, ExternalPanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> quitButton;
  std::function<void()> onQuit;
  virtual void RequestQuit();

 protected:
  void Start() override;
};

class BoardGameMainPanel : public lv::engine::Cloneable<BoardGameMainPanel, ExternalPanel> {};
class BoardGameResultPanel : public lv::engine::Cloneable<BoardGameResultPanel, ExternalPanel> {};

// The three panels of a board-game scene.
class BoardGameExternalUIManager : public MonoSingletonNonCreation<BoardGameExternalUIManager> {
 public:
  lv::engine::Ref<BoardGameLobbyPanel> lobbyPanel;
  lv::engine::Ref<BoardGameMainPanel> mainPanel;
  lv::engine::Ref<BoardGameResultPanel> resultPanel;
};

class BoardGameExternalManagerBase : public lv::core::WithLifetime {
 public:
  using Presences = std::map<std::string, std::string>;
  using MessageData = std::map<OperationHashKey, MatchValue>;

  BoardGameExternalManagerBase();
  virtual ~BoardGameExternalManagerBase();

  std::string LocalPlayerId;
  StateManager<BoardGameState> State{true};
  std::map<std::string, std::shared_ptr<PlayerMessager>> PlayerMessagersDict;

  // The host as the match controller knows it.
  virtual bool IsHost() const;
  virtual std::string HostId() const;
  // The match's players: user id to user name, the local player included.
  static const Presences& CurrentPlayerPresences();
  PlayerMessager* LocalPlayerMessager() const;
  PlayerMessager* HostPlayerMessager() const;

  virtual BoardGameType GameType() const = 0;
  // Joins the chosen match; a failed join quits.
  virtual lv::engine::Task<void> Setup();
  virtual void OnJoinMatchSuccess();
  virtual void InitializeEnter();
  virtual void InitializeExit() {}
  virtual void LobbyEnter();
  virtual void LobbyExit();
  virtual void GamePlayEnter();
  virtual void GamePlayExit();
  virtual void GameEndEnter();
  virtual void GameEndExit();
  void OpenLobby() { State.Change(BoardGameState::Lobby); }
  virtual void StartGame() { State.Change(BoardGameState::GamePlay); }
  virtual void EndGame() { State.Change(BoardGameState::GameEnd); }
  // Leaves the match and the scene for the own room; onFinish after the way home has started.
  virtual lv::engine::Task<void> Quit(std::function<void()> onFinish);
  virtual void OnOtherPlayerJoined(const Presences& presences);
  virtual void OnOtherPlayerLeave(const std::vector<std::string>& userIds);
  virtual std::shared_ptr<PlayerMessager> GetPlayerMessager(const std::string& userId) = 0;
  // Every frame, from the scene object.
  virtual void FrameUpdate() {}

  // One subscription each to the match's joins and leaves.
  void SetMatchEvent();
  void ClearMatchEvent();

  // Sends the peer message of that kind: the data with "BoardGameSmg" added, to targetUser ("" for
  // every player). Data that holds the kind's key already is refused (std::invalid_argument).
  virtual lv::engine::Task<void> SendMatchMessage(std::int32_t type, MessageData data, std::string targetUser);
  // The body a peer message of that kind is sent with (the data with the kind last).
  static MessageData EnvelopeData(std::int32_t type, MessageData data);

  // The controller of the running main scene's match manager, or none.
  static BoardGameMatchController* Controller();

 protected:
  // The scene has loaded: Setup is handed to the main thread.
  void StartFrame();
  void EndFrame();
  void AddMessagers(const Presences& presences);
  void DropMessagers(const std::vector<std::string>& userIds);
  static BoardGameExternalUIManager* UiManager() { return BoardGameExternalUIManager::Instance(); }

 private:
  lv::Connection joinConnection_;
  lv::Connection leaveConnection_;
};

// The manager of one game's scene, found there and never made: T the concrete manager, U its
// messager, Frame the game's logic over the frame.
template <class T, class U, class Frame>
class BoardGameExternalManager : public MonoSingletonNonCreation<BoardGameExternalManager<T, U, Frame>>,
                                 public Frame {
 public:
  virtual T* Module() = 0;
  std::shared_ptr<PlayerMessager> GetPlayerMessager(const std::string&) override { return std::make_shared<U>(); }

 protected:
  void Start() override { this->StartFrame(); }
  void Update() override { this->FrameUpdate(); }
  void OnDestroy() override { this->EndFrame(); }
};

}  // namespace Lumaville
