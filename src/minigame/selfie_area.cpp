#include "minigame/selfie_area.hpp"

#include <utility>

#include "net/realtime/network_service.hpp"

namespace Lumaville {

namespace {

std::vector<std::string>& ActiveIds() {
  static std::vector<std::string> ids;
  return ids;
}

}  // namespace

lv::engine::Task<void> SelfieArea::RefreshSelfieArea() {
  std::vector<std::string> ids =
      co_await NetworkService::SendAndReceiveRpcAsync<std::vector<std::string>>(eNetworkApi::RpcGetSelfiePoints);
  if (!ids.empty()) ActiveIds() = std::move(ids);
}

const std::vector<std::string>& SelfieArea::ActiveSelfieFurnitureIds() { return ActiveIds(); }

void SelfieArea::ResetForTests() { ActiveIds().clear(); }

}  // namespace Lumaville
