// Client-to-client routing: the acting player is the presence that sent the message, never an id of
// its body.
#include "net/realtime/op_code_client_execute.hpp"

#include <boost/json.hpp>

#include "engine/debug.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "net/realtime/match_dispatch_tables.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

namespace {

namespace bj = boost::json;

// A missing id and an empty one count the same, so a sender may leave the field out or send it
// blank.
bool Empty(const std::optional<std::string>& id) { return !id || id->empty(); }

// Value1 of an EditingRoom message; nothing when it does not read as the three items.
std::optional<EditingRoomMessage> ReadEditingRoom(const MessageStateData& message) {
  const auto it = message.data.find(OperationHashKey::Value1);
  if (it == message.data.end()) return std::nullopt;
  bj::error_code ec;
  // The error code overload makes malformed text come back as nothing instead of an exception, so
  // the caller can log and drop the message.
  bj::value v = bj::parse(it->second.Json(), ec);
  if (ec || !v.is_object()) return std::nullopt;
  const bj::object& items = v.get_object();
  const bj::value* segment = items.if_contains("Item1");
  const bj::value* editing = items.if_contains("Item2");
  const bj::value* editor = items.if_contains("Item3");
  // Types are checked strictly and nothing is converted. {"Item1":2,"Item2":true,"Item3":"u1"}
  // reads as segment 2, editing, editor u1, while 2.0 or "2" as Item1 rejects the whole message.
  if (!segment || !segment->is_int64() || !editing || !editing->is_bool() || !editor || !editor->is_string()) {
    return std::nullopt;
  }
  return EditingRoomMessage{static_cast<std::int32_t>(segment->get_int64()), editing->get_bool(),
                            std::string(editor->get_string())};
}

}  // namespace

// The default is a function, not a stored id, so each message is compared with the value
// PlayerData::UserId has at that moment, even if it was set after construction.
OpCodeClientExecute::OpCodeClientExecute(LocalUserId localUserId)
    : localUserId_(localUserId ? std::move(localUserId) : LocalUserId([] { return PlayerData::UserId; })) {}

void OpCodeClientExecute::ExecuteOpCodeClient(const MatchMessageData& data) {
  const auto code = static_cast<MatchOperationCode>(data.OpcodeConst());
  MessageStateData message = MessageStateData::Parse(data.Data);
  // Set from the presence after parsing, so it overrides whatever sender the body may have named.
  message.SenderUserId = data.SenderUserId;
  const std::string sender = data.SenderUserId.value_or("");
  // Only a presence can act: a message no presence sent is nobody's.
  if (sender.empty()) {
    lv::engine::Debug::LogWarning("A match message without a sender was dropped: " + data.ToString());
    return;
  }
  // System messages leave here, before the target checks, so ApplySystemMessage has to check the
  // sender by itself.
  if (message.IsSystemMessage()) {
    ApplySystemMessage(code, message, sender);
    return;
  }
  const std::string local = localUserId_();
  const std::string target = message.TargetToExecuteUserId.value_or("");
  // A message about the local player's own character is never applied.
  if (!target.empty() && target == local) return;
  // A message drives only its sender's own character.
  if (!target.empty() && target != sender) {
    lv::engine::Debug::LogWarning("A match message naming another player than its sender was dropped: " +
                                  data.ToString());
    return;
  }
  if (!Empty(message.ClientToReceiveUserId)) {
    // A message addressed to another player ends here. One addressed to the local player that is
    // not a rejection goes on and is routed by its target like a broadcast.
    if (*message.ClientToReceiveUserId != local) return;
    if (TryExecuteOnReceiveMessageTagetToLocal(code, message, sender)) return;
  }
  if (target.empty()) return;
  if (const auto it = messageReceivers_.find(target); it != messageReceivers_.end()) {
    // The queued call shares ownership, so the receiver stays alive until it runs. Removing it
    // meanwhile does not cancel a message already queued.
    std::shared_ptr<IMessageReceiver> receiver = it->second;
    lv::engine::MainThreadDispatcher::Enqueue(
        [receiver, code, message = std::move(message)] { receiver->ReceiveMatchStateMessage(code, message); });
    return;
  }
  if (OpCodeStartData* start = StartData(code)) {
    // Each code keeps one message per user, the latest. Two UnitMove messages and one
    // ActionEmotion from u1 leave the second move and the emotion. Messages with other codes are
    // dropped when no receiver exists.
    start->startPlayerData.insert_or_assign(target, std::make_pair(code, std::move(message)));
  }
}

void OpCodeClientExecute::ApplySystemMessage(MatchOperationCode code, const MessageStateData& message,
                                             const std::string& senderId) {
  if (code != MatchOperationCode::EditingRoom) return;
  std::optional<EditingRoomMessage> editing = ReadEditingRoom(message);
  if (!editing) {
    lv::engine::Debug::LogWarning("An EditingRoom message whose Value1 does not read was dropped");
    return;
  }
  // Only the editor itself may say that it edits.
  if (editing->editorUserId != senderId) {
    lv::engine::Debug::LogWarning("An EditingRoom message for another editor than its sender was dropped");
    return;
  }
  const EditingRoomReceiver& receiver = MatchDispatchTables::GetEditingRoomReceiver();
  if (!receiver) {
    lv::engine::Debug::LogWarning("No room-editing receiver: an EditingRoom message was dropped");
    return;
  }
  // Called directly on the thread that delivered the message, unlike character messages, which go
  // through the main thread queue.
  receiver(*editing);
}

bool OpCodeClientExecute::TryExecuteOnReceiveMessageTagetToLocal(MatchOperationCode code,
                                                                 const MessageStateData& message,
                                                                 const std::string& senderId) {
  if (code != MatchOperationCode::RejectRequest && code != MatchOperationCode::RejectConfirm) return false;
  // True means consumed: a rejection without a State is dropped here and must not reach a
  // character's receiver.
  if (!message.data.count(OperationHashKey::State)) return true;
  const std::optional<std::int64_t> featureType = MessageStateData::TryGetInt64(message.data, OperationHashKey::State);
  if (const RejectionReceiver* receiver = MatchDispatchTables::FindRejectionReceiver(code)) {
    (*receiver)(featureType, senderId);
  } else {
    lv::engine::Debug::LogWarning("No rejection receiver for code " + std::to_string(static_cast<int>(code)));
  }
  return true;
}

OpCodeClientExecute::OpCodeStartData* OpCodeClientExecute::StartData(MatchOperationCode code) {
  for (std::size_t i = 0; i < kStartCodes.size(); ++i) {
    // kStartCodes and opCodeStartDataDict_ are parallel: the position of a code is the position of
    // its store, so a new code needs both arrays extended.
    if (kStartCodes[i] == code) return &opCodeStartDataDict_[i];
  }
  return nullptr;
}

std::size_t OpCodeClientExecute::KeptCount(MatchOperationCode code) const {
  for (std::size_t i = 0; i < kStartCodes.size(); ++i) {
    if (kStartCodes[i] == code) return opCodeStartDataDict_[i].startPlayerData.size();
  }
  return 0;
}

void OpCodeClientExecute::AddReceiver(std::shared_ptr<IMessageReceiver> receiver) {
  if (!receiver) return;
  const std::string userId = receiver->UserId();
  // This clears kept messages only if an earlier receiver is being replaced. For a first receiver
  // it returns early, and the messages kept so far survive for the replay below.
  TryRemoveReceiver(userId);
  for (OpCodeStartData& start : opCodeStartDataDict_) {
    const auto it = start.startPlayerData.find(userId);
    if (it == start.startPlayerData.end()) continue;
    // Taken out and erased before delivery, so a message is replayed once and the store does not
    // hold it while the receiver runs.
    const auto kept = std::move(it->second);
    start.startPlayerData.erase(it);
    receiver->ReceiveMatchStateMessage(kept.first, kept.second);
  }
  // Registered only after the replay, which runs directly in this call; until then HasReceiver is
  // false for this user. The id was copied above, so moving the receiver does not affect the key.
  messageReceivers_[userId] = std::move(receiver);
}

void OpCodeClientExecute::TryRemoveReceiver(const std::string& userId) {
  if (messageReceivers_.erase(userId) == 0) return;
  for (OpCodeStartData& start : opCodeStartDataDict_) start.startPlayerData.erase(userId);
}

void OpCodeClientExecute::ClearRecieverClientAndData() {
  messageReceivers_.clear();
  for (OpCodeStartData& start : opCodeStartDataDict_) start.startPlayerData.clear();
}

}  // namespace Lumaville
