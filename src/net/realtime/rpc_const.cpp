/*
 * Holds the two word lists behind RpcConst as function-local statics: each is built once, on its
 * getter's first call, and later calls return the same vector.
 */
#include "net/realtime/rpc_const.hpp"

namespace Lumaville {

const std::vector<std::string>& RpcConst::ErrorExceptionRpcList() {
  static const std::vector<std::string> list = {std::string(RpcMailDelete), std::string(RpcTriggerGameStart),
                                                std::string(RpcClubDisband), std::string(RpcQueryPartyGame)};
  return list;
}

const std::vector<std::string>& RpcConst::ErrorExceptionContainKeywordsList() {
  static const std::vector<std::string> list = {"roomName"};
  return list;
}

}  // namespace Lumaville
