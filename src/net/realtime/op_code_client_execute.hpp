#pragma once
// OpCodeClientExecute: routes client-to-client messages to the receiver registered for the acting
// player (a character's control or a board-game seat), keeps the latest lasting-state messages of
// players whose receiver does not exist yet and replays them when it appears, and applies the
// system and addressed messages itself.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "net/realtime/match_message.hpp"

namespace Lumaville {

class IMessageReceiver {
 public:
  virtual ~IMessageReceiver() = default;
  virtual const std::string& UserId() const = 0;
  virtual void SetUserId(std::string userId) = 0;
  virtual void ReceiveMatchStateMessage(MatchOperationCode operationCode, const MessageStateData& matchData) = 0;
};

class OpCodeClientExecute {
 public:
  // The local player's user id (PlayerData::UserId unless given).
  using LocalUserId = std::function<std::string()>;
  explicit OpCodeClientExecute(LocalUserId localUserId = {});

  // Routes one message; std::invalid_argument when its data is not a message body.
  void ExecuteOpCodeClient(const MatchMessageData& data);
  // Registers the receiver under its user id (replacing an earlier one) and replays at once, in the
  // order UnitMove, ActionEmotion, FurnitureInteract, what was kept for that user.
  void AddReceiver(std::shared_ptr<IMessageReceiver> receiver);
  // Removes the user's receiver and what was kept for the user; nothing when it has no receiver.
  void TryRemoveReceiver(const std::string& userId);
  void ClearRecieverClientAndData();

  bool HasReceiver(const std::string& userId) const { return messageReceivers_.count(userId) != 0; }
  // How many users have a kept message of that code (tests and logs).
  std::size_t KeptCount(MatchOperationCode code) const;

 private:
  struct OpCodeStartData {
    std::map<std::string, std::pair<MatchOperationCode, MessageStateData>> startPlayerData;
  };
  static constexpr std::array<MatchOperationCode, 3> kStartCodes = {
      MatchOperationCode::UnitMove, MatchOperationCode::ActionEmotion, MatchOperationCode::FurnitureInteract};

  void ApplySystemMessage(MatchOperationCode code, const MessageStateData& message, const std::string& senderId);
  bool TryExecuteOnReceiveMessageTagetToLocal(MatchOperationCode code, const MessageStateData& message,
                                              const std::string& senderId);
  OpCodeStartData* StartData(MatchOperationCode code);

  LocalUserId localUserId_;
  std::array<OpCodeStartData, 3> opCodeStartDataDict_;
  std::map<std::string, std::shared_ptr<IMessageReceiver>> messageReceivers_;
};

}  // namespace Lumaville
