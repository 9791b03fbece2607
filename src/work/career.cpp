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
  // The answer is the changed player record (the career and its skills), applied as a partial update.
  PlayerInfo answer =
      co_await NetworkService::SendAndReceiveRpcAsync<PlayerInfo, ActivateCareerRequest>(eNetworkApi::RpcActivateCareer,
                                                                                         std::move(request));
  if (answer.IsEmpty()) co_return false;
  PlayerData::UpdatePlayerInfoDataPartial(std::move(answer));
  if (TargetProfileData::IsShown() && TargetProfileData::IsSelf()) TargetProfileData::Metadata.Career = careerId;
  co_return true;
}

}  // namespace Lumaville
