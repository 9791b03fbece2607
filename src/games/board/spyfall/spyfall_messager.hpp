#pragma once
// Spyfall's player messager, which decodes the peer messages into the calls of ISpyfallManager.
#include <map>
#include <optional>
#include <string>

#include "games/board/board_game_external_manager.hpp"

namespace Lumaville {

using SpyfallMessageData = std::map<OperationHashKey, MatchValue>;

// What a Spyfall messager calls on the local manager; user ids are the sender's.
class ISpyfallManager {
 public:
  virtual ~ISpyfallManager() = default;
  // Whether the player is the match's host now (the host's kinds act only from him).
  virtual bool IsCurrentHost(const std::string& userId) const = 0;
  virtual void OnReceiveRequestUpdateLobbyDataOnPlayerJoined() = 0;
  virtual void OnReceiveStartGameCountdownCommnad(const SpyfallMessageData& data) = 0;
  virtual void OnReceiveUpdateLobbyData(const SpyfallMessageData& data) = 0;
  virtual void OnReceiveReadyStatus(const std::string& receiveUserId, const SpyfallMessageData& data) = 0;
  virtual void OnReceiveRequestGameStatus(const std::string& receiveUserId) = 0;
  virtual void OnReceiveSetGameStatus(const SpyfallMessageData& data) = 0;
  virtual void OnReceiveStartGame() = 0;
  virtual void OnReceiveEnterInitRole(const SpyfallMessageData& data) = 0;
  virtual void OnReceiveEnterInitKeyword(const SpyfallMessageData& data) = 0;
  virtual void OnReceiveEnterHintKeyword() = 0;
  virtual void OnReceiveEnterHintKeywordResult() = 0;
  virtual void OnReceiveEnterVote() = 0;
  virtual void OnReceiveEnterVoteResult(const SpyfallMessageData& data) = 0;
  virtual void OnReceiveEnterOutcastResult(const SpyfallMessageData& data) = 0;
  virtual void OnReceiveEnterSpyAnswer(const SpyfallMessageData& data) = 0;
  virtual void OnReceiveEnterSpyAnswerResult(const SpyfallMessageData& data) = 0;
  virtual void OnReceiveEnterEndGameAndWinnerRole(const SpyfallMessageData& data) = 0;
  virtual void OnReceiveHint(const std::string& senderUserId, const SpyfallMessageData& data) = 0;
  virtual void OnReceiveVote(const std::string& senderUserId, const SpyfallMessageData& data) = 0;
  virtual void OnReceiveSpySelectAnswer(const std::string& userId, const SpyfallMessageData& data) = 0;
  virtual void OnReceiveActiveVoiceHintStep(const SpyfallMessageData& data) = 0;
  virtual void OnReceiveStopVoiceHintStep(const SpyfallMessageData& data) = 0;
  virtual void OnReceiveFinishVoiceHint() = 0;
  virtual void OnReceiveChatMessage(const std::string& userId, const SpyfallMessageData& data) = 0;
  virtual void OnReceiveEndGameOnPlayerDisconnected() = 0;
};

// The kind a message's "BoardGameSmg" names (its member name or number); none when it names none.
std::optional<SpyfallClientMessage> ReadSpyfallMessageKind(const SpyfallMessageData& data);

class SpyfallPlayerMessager : public PlayerMessager {
 public:
  virtual ISpyfallManager* Manager() = 0;
  void OnRecieveMessage(const MessageStateData& messageData) override;
  // Calls the manager's handler of that kind.
  virtual void ExecuteMessage(SpyfallClientMessage type, const SpyfallMessageData& messageData);
};

}  // namespace Lumaville
