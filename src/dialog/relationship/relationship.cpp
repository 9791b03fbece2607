/*
 * Answers how far the player has come with an NPC and collects the reward for a newly reached
 * step. Points and the claimed level come from the player's activity records, and the steps from
 * the NPC master data. CheckDailyReward starts a request without waiting for it, and a successful
 * answer updates the player data.
 */
#include "dialog/relationship/relationship.hpp"

#include "data/game_database.hpp"
#include "data/npc_data_container.hpp"
#include "data/records/npc_records.hpp"
#include "dialog/dialog_town.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "net/shared_request_records.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "protocol/relationship_records.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

// Null when the activity records or their relationship part are not there, or nothing is found for
// the id. Callers take that as 0 points and no reward due.
const NpcRelationshipClaimed* Entry(std::string_view relationshipId) {
  const std::shared_ptr<PlayerActivityInfo>& activities = PlayerData::Activities();
  if (!activities || !activities->NpcRelationships) return nullptr;
  return activities->NpcRelationships->Find(std::string(relationshipId));
}

}  // namespace

std::int32_t Relationship::GetRelationshipPoint(std::string_view relationshipId) {
  const NpcRelationshipClaimed* entry = Entry(relationshipId);
  return entry ? entry->Count : 0;
}

bool Relationship::ShouldRequestDailyReward(std::string_view relationshipId) {
  const NpcRelationshipClaimed* entry = Entry(relationshipId);
  if (!entry) return false;
  const NpcDataContainer& npcs = DialogTown::Database().NpcDataContainer();
  // Steps are compared, not raw points: while both values fall on the same step, points gained
  // since the last claim bring no request.
  return npcs.GetRelationshipStepWith(relationshipId, entry->ClaimLevel) <
         npcs.GetRelationshipStepWith(relationshipId, entry->Count);
}

void Relationship::CheckDailyReward(const NpcData& npcData) {
  const auto step = DialogTown::Database().NpcDataContainer().GetCurrentRelationshipData(
      npcData.relationshipId, GetRelationshipPoint(npcData.relationshipId));
  // Having no current step, or a step without a reward, ends here without a request.
  if (!step || step->rewardId.empty()) return;
  RequestRelationshipReward(npcData.id, npcData.relationshipId).Forget();
}

lv::engine::Task<bool> Relationship::RequestRelationshipReward(std::string npcId, std::string relationshipId) {
  // Nothing due counts as success, so false is left for a request that failed.
  if (!ShouldRequestDailyReward(relationshipId)) co_return true;
  NpcRelationPayload payload{npcId};
  std::pair<BaseRewardResponse, ResponseErrorType> answer =
      co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<BaseRewardResponse>(eNetworkApi::RpcNpcDailyReward,
                                                                                        payload);
  // An error or an answer without player info leaves the player data untouched and shows no
  // reward.
  if (answer.second != ResponseErrorType::None || answer.first.playerInfo.IsEmpty()) co_return false;
  if (answer.first.rewardSet) RewardSetDisplay::ShowRewardFromData(*answer.first.rewardSet);
  PlayerData::UpdatePlayerInfoData(answer.first.playerInfo, answer.first.rewardSet);
  lv::engine::Debug::Log("NpcDailyReward " + npcId);
  co_return true;
}

bool Relationship::IsMaxRelationPoint(std::string_view relationshipId) {
  // Without an entry the points are 0, so this is true only for a ladder whose maximum is not
  // above 0.
  return GetRelationshipPoint(relationshipId) >=
         DialogTown::Database().NpcDataContainer().GetMaxRelationShipPoint(relationshipId);
}

void Relationship::ShowRelationshipMaxNotification() {
  NavigatorState::ShowNotification(LocalizationSystem::GetText("noti_npc_relation_max"), true, false);
}

}  // namespace Lumaville
