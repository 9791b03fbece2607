#pragma once
// The tables through which the match dispatch reaches the features it serves, keyed by data and
// filled in the composition root: the steps by message type and code that act on a feature, the
// system and addressed client-to-client messages by code, and the pass-on receivers by kind. A code
// without an entry is logged and dropped; an error without one gets the default error popup.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/realtime/match_message.hpp"
#include "protocol/op_code_const.hpp"

namespace Lumaville {

class SlotList;

// One server message as a step reads it.
struct ServerMessage {
  OpCodeType type = OpCodeType::ServerResponse;
  std::int64_t code = 0;
  std::string data;                          // the text as it came (for responses often the envelope)
  std::optional<std::string> senderUserId;   // the presence the server names
  std::optional<std::string> senderUserName;
};
using ServerMessageReceiver = std::function<void(const ServerMessage&)>;

// An EditingRoom system message, read from Value1 {"Item1": segment type, "Item2": editing,
// "Item3": editor id}; the editor is the presence that sent it.
struct EditingRoomMessage {
  std::int32_t segmentType = 0;  // 2: a club room, 3: a marital house
  bool editing = false;
  std::string editorUserId;
};
using EditingRoomReceiver = std::function<void(const EditingRoomMessage&)>;

// A declined invitation or request addressed to this client: the feature type of "State" (none when
// the data has no State) and the client that declined.
using RejectionReceiver = std::function<void(std::optional<std::int64_t> featureType, const std::string& senderUserId)>;

// The running external game (party and arcade games) and the board-game match controller: they take
// the server messages of their own codes.
class IServerMessagePassOn {
 public:
  virtual ~IServerMessagePassOn() = default;
  virtual void OnServerResponse(std::int64_t code, const std::string& response) = 0;
  virtual void OnServerPush(std::int64_t code, const std::string& response, const std::string& targetUserId) = 0;
  // Whether the default error popup may show for this error (the external game may take it itself).
  virtual bool IsAllowShowErrorPopup(const MatchMessageData& data, std::int64_t code) {
    (void)data;
    (void)code;
    return true;
  }
};
enum class PassOnKind { ExternalGame, BoardGame };

class MatchDispatchTables {
 public:
  // A feature's step for the message of that type and code; a later entry replaces the earlier one,
  // an empty receiver removes it.
  static void SetServerReceiver(OpCodeType type, std::int64_t code, ServerMessageReceiver receiver);
  static void SetServerReceiver(OpCodeType type, OpCodeConst code, ServerMessageReceiver receiver) {
    SetServerReceiver(type, Code(code), std::move(receiver));
  }
  static const ServerMessageReceiver* FindServerReceiver(OpCodeType type, std::int64_t code);

  static void SetEditingRoomReceiver(EditingRoomReceiver receiver);
  static const EditingRoomReceiver& GetEditingRoomReceiver();
  // For RejectConfirm (20) and RejectRequest (28).
  static void SetRejectionReceiver(MatchOperationCode code, RejectionReceiver receiver);
  static const RejectionReceiver* FindRejectionReceiver(MatchOperationCode code);

  // The pass-on receiver of that kind (null: none runs). Not owned: it outlives its entry.
  static void SetPassOn(PassOnKind kind, IServerMessagePassOn* receiver);
  static IServerMessagePassOn* GetPassOn(PassOnKind kind);
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);

  // Empties every table (tests).
  static void Clear();
};

}  // namespace Lumaville
