#include "work/career.hpp"

#include <utility>

#include "base/json/json.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "social/profile/target_profile_data.hpp"

namespace Lumaville {

namespace {

struct ActivateCareerRequest {
  std::string CareerId;
};
LV_JSON_STRUCT(ActivateCareerRequest, (), (CareerId))
LV_JSON_RENAME(ActivateCareerRequest, {"CareerId", "careerId"})

}  // namespace

lv::engine::Task<bool> Career::RequestChangeActiveCareer(std::string careerId) {
  ActivateCareerRequest request;
  request.CareerId = careerId;
  const bool activated =
      co_await NetworkService::SendRpcAsync<ActivateCareerRequest>(eNetworkApi::RpcActivateCareer, std::move(request));
  if (!activated) co_return false;
  PlayerData::PlayerInfo.Career = careerId;
  if (TargetProfileData::IsShown() && TargetProfileData::IsSelf()) TargetProfileData::Metadata.Career = careerId;
  co_return true;
}

}  // namespace Lumaville
