#include "event/login_reward.hpp"

#include <string>

#include "base/json/json.hpp"
#include "data/game_database.hpp"
#include "data/reward_data_container.hpp"
#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "protocol/login_reward_records.hpp"

namespace Lumaville {

namespace {

// The id of the board's next reward for the local player; empty when the board has none left.
std::string NextRewardId(std::string_view boardId) {
  const RewardDataContainer::RewardSheet sheet = GameDatabase::Instance().RewardDataContainer().GetRewardSheet(boardId);
  std::int32_t next = 0;
  if (const auto& activities = PlayerData::Activities()) {
    if (const auto progress = activities->GetRewardProgress(boardId)) next = progress->Number;
  }
  const std::int32_t size = static_cast<std::int32_t>(sheet.entries.size());
  // The main daily board starts again after its last entry.
  if (size > 0 && boardId == RewardDataContainer::BoardIdDaily && next >= 0) next %= size;
  if (next < 0 || next >= size) return {};
  return sheet.entries[static_cast<std::size_t>(next)].rewardId;
}

}  // namespace

lv::engine::Task<bool> LoginReward::RequestClaimDailyReward() {
  ClaimDailyRewardRequest request{NextRewardId(RewardDataContainer::BoardIdDaily),
                                  std::string(RewardDataContainer::BoardIdDaily)};
  if (request.rewardId.empty()) {
    lv::engine::Debug::LogError("Cannot get daily reward");
    co_return false;
  }
  auto answer = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<CommonResponse, ClaimDailyRewardRequest>(
      eNetworkApi::RpcDailyLogin, std::move(request));
  CommonResponse& response = answer.first;
  if (answer.second != ResponseErrorType::None || !response.RewardSetData) {
    lv::engine::Debug::LogError("Cannot get daily reward");
    co_return false;
  }
  PlayerData::UpdatePlayerInfoData(std::move(response.PlayerInfo), response.RewardSetData);
  RewardSetDisplay::ShowRewardFromData(*response.RewardSetData);
  co_return true;
}

}  // namespace Lumaville
