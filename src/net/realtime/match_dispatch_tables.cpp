// The match dispatch's tables; written in the composition root, read on the main thread.
#include "net/realtime/match_dispatch_tables.hpp"

#include "core/slot_list.hpp"

#include <string>

#include <map>
#include <utility>

namespace Lumaville {

namespace {

// The whole dispatch state in one value, so that assigning a fresh Tables resets it all. The
// server map is keyed by type and code together: a push, a response and an error with code 402 are
// three separate entries, and filling or removing one leaves the others alone. The two maps hold
// no empty functions, because their setters erase instead of storing one; editingRoom has no key
// and may be empty.
struct Tables {
  std::map<std::pair<OpCodeType, std::int64_t>, ServerMessageReceiver> server;
  EditingRoomReceiver editingRoom;
  std::map<MatchOperationCode, RejectionReceiver> rejections;
  IServerMessagePassOn* externalGame = nullptr;
  IServerMessagePassOn* boardGame = nullptr;
};

// Built on the first call, so a setter that runs during static initialisation of another source
// file still finds a constructed object. Nothing here locks, so later reads and writes have to
// stay on one thread.
Tables& MatchDispatchTablesState() {
  static Tables tables;
  return tables;
}

}  // namespace

void MatchDispatchTables::SetServerReceiver(OpCodeType type, std::int64_t code, ServerMessageReceiver receiver) {
  // An empty function must not be stored: FindServerReceiver would then return a non-null pointer,
  // and calling through it would throw std::bad_function_call. Passing nullptr as the receiver
  // makes such an empty function and so takes the erase branch, which does nothing when the key is
  // absent.
  if (receiver) {
    MatchDispatchTablesState().server[{type, code}] = std::move(receiver);
  } else {
    MatchDispatchTablesState().server.erase({type, code});
  }
}

const ServerMessageReceiver* MatchDispatchTables::FindServerReceiver(OpCodeType type, std::int64_t code) {
  const auto it = MatchDispatchTablesState().server.find({type, code});
  // The pointer leads into the map's own node. Adding other entries leaves it valid, and replacing
  // this one changes the function behind it; erasing the entry or calling Clear makes it dangle.
  // Look it up for each message instead of keeping it, and don't let a receiver remove its own
  // entry while it is being called through this pointer.
  return it == MatchDispatchTablesState().server.end() ? nullptr : &it->second;
}

void MatchDispatchTables::SetEditingRoomReceiver(EditingRoomReceiver receiver) {
  // An empty receiver is stored as it is, and that is how this step is removed.
  MatchDispatchTablesState().editingRoom = std::move(receiver);
}

// Returns a reference even when nothing is installed, so test the function for emptiness before
// calling it.
const EditingRoomReceiver& MatchDispatchTables::GetEditingRoomReceiver() { return MatchDispatchTablesState().editingRoom; }

void MatchDispatchTables::SetRejectionReceiver(MatchOperationCode code, RejectionReceiver receiver) {
  // Same rule as for the server receivers: an empty function erases the entry, so a found
  // rejection receiver can be called without a further test.
  if (receiver) {
    MatchDispatchTablesState().rejections[code] = std::move(receiver);
  } else {
    MatchDispatchTablesState().rejections.erase(code);
  }
}

const RejectionReceiver* MatchDispatchTables::FindRejectionReceiver(MatchOperationCode code) {
  const auto it = MatchDispatchTablesState().rejections.find(code);
  // Null means no entry for this code; otherwise the pointer is good only until that entry is
  // erased or the tables are cleared.
  return it == MatchDispatchTablesState().rejections.end() ? nullptr : &it->second;
}

void MatchDispatchTables::SetPassOn(PassOnKind kind, IServerMessagePassOn* receiver) {
  (kind == PassOnKind::ExternalGame ? MatchDispatchTablesState().externalGame : MatchDispatchTablesState().boardGame) = receiver;
}

IServerMessagePassOn* MatchDispatchTables::GetPassOn(PassOnKind kind) {
  // Like SetPassOn, this treats every kind other than ExternalGame as the board game, so a new
  // PassOnKind needs its own field and a branch in both methods, or it would share the board
  // game's pointer.
  return kind == PassOnKind::ExternalGame ? MatchDispatchTablesState().externalGame : MatchDispatchTablesState().boardGame;
}

// Destroys the stored functions along with whatever they captured and sets both pass-on pointers
// to null, without deleting the objects they pointed to. Pointers obtained earlier from the Find
// methods are invalid afterwards.
void MatchDispatchTables::Clear() { MatchDispatchTablesState() = Tables(); }

// Each slot added here carries a description, the group "net", a text showing how it gets filled,
// a test whether it is filled now, and an action that empties it. The tests and actions go through
// the public getters and setters, so they act on the live tables, not on a snapshot taken when the
// list was built.
void MatchDispatchTables::AddSlots(SlotList& list) {
  // One expected server receiver. name and filledBy are only text for the list: the compiler does
  // not check the function named there, so a rename has to be carried over by hand.
  struct Receiver {
    OpCodeType type;
    OpCodeConst code;
    const char* name;
    const char* filledBy;
  };
  // Dispatch does not read this array; it only decides which server receivers get a slot. A
  // receiver set for a pair without a row still works but is not listed. Each row stands for one
  // type and code pair, so code 402 has a response, an error and a push row, while several rows
  // may name the same function, as the plot pushes 10, 11, 15 and 30 do.
  static constexpr Receiver kReceivers[] = {
      {OpCodeType::ServerResponse, OpCodeConst::OpCodeUpdateEquipment, "response 2 (the saved equipment)",
       "`AvatarOpCodeExecute::ExecuteApplyAvatarDataToMainPlayer`"},
      {OpCodeType::ServerPush, OpCodeConst::OpCodeUpdateEquipment, "push 2 (another player's new look)",
       "`AvatarOpCodeExecute::ExcuteApplyAvatarDataToOtherPlayer`"},
      {OpCodeType::ServerPush, OpCodeConst::OpCodePlantWaterAll,
       "push 15 (another player's water or harvest machine: each answered plot)", "`PlantExecute::ExecutePlotPush`"},
      {OpCodeType::ServerPush, OpCodeConst::OpCodeAreaInfo, "push 1 (the room's plants rewritten)",
       "`PlantExecute::ExecuteAreaInfoPush`"},
      {OpCodeType::ServerPush, OpCodeConst::OpCodeAreaPlant, "push 10 (a plot changed by another player)",
       "`PlantExecute::ExecutePlotPush`"},
      {OpCodeType::ServerPush, OpCodeConst::OpCodePlantSeed, "push 11 (a plot seeded by another player)",
       "`PlantExecute::ExecutePlotPush`"},
      {OpCodeType::ServerPush, OpCodeConst::OpCodePlantFinish, "push 30 (a plot finished by the world)",
       "`PlantExecute::ExecutePlotPush`"},
      {OpCodeType::ServerPush, OpCodeConst::OpCodePlantFinishAll, "push 31 (the room's finished plots)",
       "`PlantExecute::ExecuteFinishAll`"},
      {OpCodeType::ServerResponse, OpCodeConst::OpCodePlantFinishAll, "response 31 (the room's finished plots)",
       "`PlantExecute::ExecuteFinishAll`"},
      {OpCodeType::ServerResponse, OpCodeConst::OpCodeOnsen, "response 301 (the onsen's stay answer)",
       "`OnsenArea::ReceiveStayAnswer`"},
      {OpCodeType::ServerResponse, OpCodeConst::OpCodeOnsenVip, "response 305 (the onsen's VIP stay answer)",
       "`OnsenArea::ReceiveStayAnswer`"},
      {OpCodeType::ServerPush, OpCodeConst::OpCodeMarryEngageRequest, "push 401 (an engagement request received)",
       "`MarriageManager::OnEngageRequestReceived`"},
      {OpCodeType::ServerResponse, OpCodeConst::OpCodeMarryEngageRequest,
       "response 401 (the answer to the own engagement request)", "`MarriageManager::OnEngageRequestAnswered`"},
      {OpCodeType::ServerPush, OpCodeConst::OpCodeMarryRegisterRequest, "push 403 (a registration request received)",
       "`MarriageManager::OnMarryRegisRequestReceived`"},
      {OpCodeType::ServerResponse, OpCodeConst::OpCodeMarryRegisterRequest,
       "response 403 (the answer to the own registration request)", "`MarriageManager::OnMarryRegisRequestAnswered`"},
      {OpCodeType::ServerResponse, OpCodeConst::OpCodeMarryEngageAccept, "response 402 (the accepted engagement)",
       "`MarriageManager::OnAcceptMarryRegisComplete`"},
      {OpCodeType::ServerResponse, OpCodeConst::OpCodeMarryRegisterAccept, "response 404 (the accepted registration)",
       "`MarriageManager::OnAcceptMarryRegisComplete`"},
      {OpCodeType::RpcError, OpCodeConst::OpCodeMarryEngageAccept, "error 402 (a locked item of the engagement)",
       "`MarriageManager::OnMarryAcceptError`"},
      {OpCodeType::RpcError, OpCodeConst::OpCodeMarryRegisterAccept, "error 404 (a locked item of the registration)",
       "`MarriageManager::OnMarryAcceptError`"},
      {OpCodeType::ServerPush, OpCodeConst::OpCodeMarryEngageAccept, "push 402 (the own engagement request accepted)",
       "`MarriageManager::OnEngageRequestAccepted`"},
      {OpCodeType::ServerPush, OpCodeConst::OpCodeMarryRegisterAccept,
       "push 404 (the own registration request accepted)", "`MarriageManager::OnMarryRegisRequestAccepted`"},
      {OpCodeType::ServerPush, OpCodeConst::OpCodeWeddingRequest, "push 405 (the wedding's next step asked)",
       "`MarriageManager::OnReceiveRequestNextstepWedding`"},
      {OpCodeType::ServerPush, OpCodeConst::OpCodeWeddingHostUpdateOffset, "push 407 (the wedding's party match)",
       "`MarriageManager::OnReceiveWeddingAccepted`"},
      {OpCodeType::ServerPush, OpCodeConst::OpCodeWeddingAcceptedOffset, "push 408 (the wedding on its way to its party)",
       "`MarriageManager::OnReceiveWeddingAcceptedOffset`"},
  };
  for (const Receiver& receiver : kReceivers) {
    // Copied into locals so that the two lambdas below can capture plain values and stay valid
    // after the loop has ended.
    const OpCodeType type = receiver.type;
    const std::int64_t code = Code(receiver.code);
    list.Add(std::string("`MatchDispatchTables` ") + receiver.name, "net",
             std::string("`MatchDispatchTables::SetServerReceiver(...);` ") + receiver.filledBy,
             [type, code] { return FindServerReceiver(type, code) != nullptr; },
             [type, code] { SetServerReceiver(type, code, nullptr); });
  }
  list.Add("`MatchDispatchTables` `EditingRoom` step (one editor of a club room or marital house)", "net",
           "`MatchDispatchTables::SetEditingRoomReceiver(&EditingRoom::Receive);`",
           [] { return static_cast<bool>(GetEditingRoomReceiver()); }, [] { SetEditingRoomReceiver(nullptr); });
  // Only these two operation codes get a slot. SetRejectionReceiver itself accepts any code, so a
  // further rejection must be added here to be listed, and the two-way choice of texts below
  // extended with it.
  for (const MatchOperationCode code : {MatchOperationCode::RejectConfirm, MatchOperationCode::RejectRequest}) {
    const bool confirm = code == MatchOperationCode::RejectConfirm;
    list.Add(confirm ? "`MatchDispatchTables` rejection 20 addressed to the local player"
                     : "`MatchDispatchTables` rejection 28 addressed to the local player",
             "net",
             confirm ? "`MatchDispatchTables::SetRejectionReceiver(MatchOperationCode::RejectConfirm, "
                       "&ConfirmationNotificationManager::OnRejectConfirmMessage);`"
                     : "`MatchDispatchTables::SetRejectionReceiver(MatchOperationCode::RejectRequest, "
                       "&ConfirmationNotificationManager::OnRejectRequestMessage);`",
             [code] { return FindRejectionReceiver(code) != nullptr; },
             [code] { SetRejectionReceiver(code, nullptr); });
  }
  // Emptying a pass-on slot only forgets the pointer; the receiver object itself lives on with its
  // owner.
  list.Add("`MatchDispatchTables` pass-on `ExternalGame` (the running external game's root)", "net",
           "`MatchDispatchTables::SetPassOn(PassOnKind::ExternalGame, &externalGamePassOn);`",
           [] { return GetPassOn(PassOnKind::ExternalGame) != nullptr; },
           [] { SetPassOn(PassOnKind::ExternalGame, nullptr); });
  list.Add("`MatchDispatchTables` pass-on `BoardGame` (the board-game match controller)", "net",
           "`MatchDispatchTables::SetPassOn(PassOnKind::BoardGame, &boardGamePassOn);`",
           [] { return GetPassOn(PassOnKind::BoardGame) != nullptr; },
           [] { SetPassOn(PassOnKind::BoardGame, nullptr); });
}

}  // namespace Lumaville
