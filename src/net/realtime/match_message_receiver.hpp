#pragma once
// The receiving side of the match protocol: MatchMessageReceiver takes each received message (on the
// main thread), drops what does not belong to the current match, and hands it by type to one of its
// two dispatchers: client-to-client messages to OpCodeClientExecute, the server's answers to
// OpCodeRpcExecute. MatchMessageManager owns it and registers it with the facade.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "net/realtime/op_code_client_execute.hpp"
#include "net/realtime/op_code_executors.hpp"

namespace Lumaville {

class OpCodeRpcExecute {
 public:
  // Run after each default error popup (the arcade game sets it); nothing resets it.
  static inline std::function<void()> onError;

  // Responses, errors and pushes; any other type is ignored.
  void ExecuteOpCodeRpc(const MatchMessageData& data);

  static bool IsExternalGameAllowToShowPopup(const MatchMessageData& response, std::int64_t code);

 private:
  void ExecuteSuccessResponse(const ServerMessage& response);
  void ExecuteServerPush(const ServerMessage& push);
  void ErrorHandle(const MatchMessageData& data, const ServerMessage& error);
  static void ExecutePartygameServerResponse(std::int64_t code, const std::string& response);
  static void ExecutePartygameServerPush(std::int64_t code, const std::string& response, const std::string& target);

  PlantOpCodeExecute plantOpCodeExecute_;
  FeatureOpCodeExecute featureOpCodeExecute_;
};

// Where the receiver reads the local player and the current match (the player record and the
// joined-match record unless given).
struct MatchContext {
  std::function<std::string()> localUserId;
  std::function<bool(const std::string& matchId)> isCurrentMatch;
};

class MatchMessageReceiver {
 public:
  explicit MatchMessageReceiver(MatchContext context = {});

  void ReceiveMatchStateMessage(const MatchMessageData& message);
  OpCodeClientExecute& GetOpCodeClientExecute() { return opCodeClientExecute_; }

 private:
  std::function<bool(const std::string&)> isCurrentMatch_;
  OpCodeRpcExecute opCodeRpcExecute_;
  OpCodeClientExecute opCodeClientExecute_;
  std::mutex rpcLock_;
  std::mutex clientLock_;
};

class MatchMessageManager {
 public:
  // Registers the receiver as the facade's match-state handler (the newest manager's wins).
  explicit MatchMessageManager(MatchContext context = {});

  MatchMessageReceiver& Receiver() { return *receiver_; }
  // A character control: its user id is the user whose character it drives.
  void InitSenderAndRecieverForCharacter(std::shared_ptr<IMessageReceiver> characterControl, std::string userId);
  // A board-game seat whose user id is set.
  void InitSenderAndReciever(std::shared_ptr<IMessageReceiver> listener);
  void RemoveRecieverForCharacter(const std::string& userId);
  void RemoveReciever(const std::string& userId);

 private:
  std::shared_ptr<MatchMessageReceiver> receiver_;
};

}  // namespace Lumaville
