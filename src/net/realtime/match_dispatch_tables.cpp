// The match dispatch's tables; written in the composition root, read on the main thread.
#include "net/realtime/match_dispatch_tables.hpp"

#include <map>
#include <utility>

namespace Lumaville {

namespace {

struct Tables {
  std::map<std::pair<OpCodeType, std::int64_t>, ServerMessageReceiver> server;
  EditingRoomReceiver editingRoom;
  std::map<MatchOperationCode, RejectionReceiver> rejections;
  IServerMessagePassOn* externalGame = nullptr;
  IServerMessagePassOn* boardGame = nullptr;
};

Tables& State() {
  static Tables tables;
  return tables;
}

}  // namespace

void MatchDispatchTables::SetServerReceiver(OpCodeType type, std::int64_t code, ServerMessageReceiver receiver) {
  if (receiver) {
    State().server[{type, code}] = std::move(receiver);
  } else {
    State().server.erase({type, code});
  }
}

const ServerMessageReceiver* MatchDispatchTables::FindServerReceiver(OpCodeType type, std::int64_t code) {
  const auto it = State().server.find({type, code});
  return it == State().server.end() ? nullptr : &it->second;
}

void MatchDispatchTables::SetEditingRoomReceiver(EditingRoomReceiver receiver) {
  State().editingRoom = std::move(receiver);
}

const EditingRoomReceiver& MatchDispatchTables::GetEditingRoomReceiver() { return State().editingRoom; }

void MatchDispatchTables::SetRejectionReceiver(MatchOperationCode code, RejectionReceiver receiver) {
  if (receiver) {
    State().rejections[code] = std::move(receiver);
  } else {
    State().rejections.erase(code);
  }
}

const RejectionReceiver* MatchDispatchTables::FindRejectionReceiver(MatchOperationCode code) {
  const auto it = State().rejections.find(code);
  return it == State().rejections.end() ? nullptr : &it->second;
}

void MatchDispatchTables::SetPassOn(PassOnKind kind, IServerMessagePassOn* receiver) {
  (kind == PassOnKind::ExternalGame ? State().externalGame : State().boardGame) = receiver;
}

IServerMessagePassOn* MatchDispatchTables::GetPassOn(PassOnKind kind) {
  return kind == PassOnKind::ExternalGame ? State().externalGame : State().boardGame;
}

void MatchDispatchTables::Clear() { State() = Tables(); }

}  // namespace Lumaville
