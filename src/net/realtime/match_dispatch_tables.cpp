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

Tables& MatchDispatchTablesState() {
  static Tables tables;
  return tables;
}

}  // namespace

void MatchDispatchTables::SetServerReceiver(OpCodeType type, std::int64_t code, ServerMessageReceiver receiver) {
  if (receiver) {
    MatchDispatchTablesState().server[{type, code}] = std::move(receiver);
  } else {
    MatchDispatchTablesState().server.erase({type, code});
  }
}

const ServerMessageReceiver* MatchDispatchTables::FindServerReceiver(OpCodeType type, std::int64_t code) {
  const auto it = MatchDispatchTablesState().server.find({type, code});
  return it == MatchDispatchTablesState().server.end() ? nullptr : &it->second;
}

void MatchDispatchTables::SetEditingRoomReceiver(EditingRoomReceiver receiver) {
  MatchDispatchTablesState().editingRoom = std::move(receiver);
}

const EditingRoomReceiver& MatchDispatchTables::GetEditingRoomReceiver() { return MatchDispatchTablesState().editingRoom; }

void MatchDispatchTables::SetRejectionReceiver(MatchOperationCode code, RejectionReceiver receiver) {
  if (receiver) {
    MatchDispatchTablesState().rejections[code] = std::move(receiver);
  } else {
    MatchDispatchTablesState().rejections.erase(code);
  }
}

const RejectionReceiver* MatchDispatchTables::FindRejectionReceiver(MatchOperationCode code) {
  const auto it = MatchDispatchTablesState().rejections.find(code);
  return it == MatchDispatchTablesState().rejections.end() ? nullptr : &it->second;
}

void MatchDispatchTables::SetPassOn(PassOnKind kind, IServerMessagePassOn* receiver) {
  (kind == PassOnKind::ExternalGame ? MatchDispatchTablesState().externalGame : MatchDispatchTablesState().boardGame) = receiver;
}

IServerMessagePassOn* MatchDispatchTables::GetPassOn(PassOnKind kind) {
  return kind == PassOnKind::ExternalGame ? MatchDispatchTablesState().externalGame : MatchDispatchTablesState().boardGame;
}

void MatchDispatchTables::Clear() { MatchDispatchTablesState() = Tables(); }

}  // namespace Lumaville
