#pragma once
// RpcConst: the facade's constant lists of remote procedures: those whose cancelled calls are
// ignored, and the words whose presence in a request's source label makes its cancelled call
// ignored.
#include <string>
#include <vector>

namespace Lumaville {

struct RpcConst {
  // "mail_delete", "trigger_game_start", "club_disband", "party_game_query_match".
  static const std::vector<std::string>& ErrorExceptionRpcList();
  // "roomName".
  static const std::vector<std::string>& ErrorExceptionContainKeywordsList();
};

}  // namespace Lumaville
