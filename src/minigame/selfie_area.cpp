#include "minigame/selfie_area.hpp"

#include <utility>

#include "base/json/json.hpp"
#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {

namespace {

std::vector<std::string>& ActiveIds() {
  static std::vector<std::string> ids;
  return ids;
}

struct AreaSelfiePoint {
  std::vector<std::string> furnituresUid;
};
LV_JSON_STRUCT(AreaSelfiePoint, (), (furnituresUid))

}  // namespace

lv::engine::Task<void> SelfieArea::RefreshSelfieArea() {
  std::vector<std::string> ids =
      co_await NetworkService::SendAndReceiveRpcAsync<std::vector<std::string>>(eNetworkApi::RpcGetSelfiePoints);
  if (!ids.empty()) ActiveIds() = std::move(ids);
}

void SelfieArea::UpdateActivePointsFromNotification(const std::string& notificationValueJson) {
  if (notificationValueJson.empty()) return;
  try {
    ActiveIds() = lv::json::Parse<AreaSelfiePoint>(notificationValueJson).furnituresUid;
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning(std::string("[SelfieArea] The selfie spots of the notification do not read: ") + e.what());
  }
}

const std::vector<std::string>& SelfieArea::ActiveSelfieFurnitureIds() { return ActiveIds(); }

void SelfieArea::ResetForTests() { ActiveIds().clear(); }

}  // namespace Lumaville
