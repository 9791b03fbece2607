#include "net/realtime/rpc_const.hpp"

namespace Lumaville {

const std::vector<std::string>& RpcConst::ErrorExceptionRpcList() {
  static const std::vector<std::string> list = {"mail_delete", "trigger_game_start",
                                                "club_disband", "party_game_query_match"};
  return list;
}

const std::vector<std::string>& RpcConst::ErrorExceptionContainKeywordsList() {
  static const std::vector<std::string> list = {"roomName"};
  return list;
}

}  // namespace Lumaville
