/*
 * Holds the active career id and tells handlers when it moves. A request sends the chosen id to
 * the server and merges the answered player record; the player-data update then runs the applied
 * hook, which passes the record's career to Init. The hooks from WorkPlayerHooks therefore have to
 * be installed before a granted change can reach the stored id and its handlers.
 */
#include "work/career.hpp"

#include <utility>

#include "base/json/json.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_data_updater.hpp"
#include "protocol/work_records.hpp"
#include "work/skill_and_effect.hpp"
#include "work/work_town.hpp"

namespace Lumaville {

namespace {

}  // namespace

Career& Career::Instance() {
  static Career career;
  return career;
}

void Career::Init(const std::string& activeCareerId) {
  if (!currentActiveCareerId_) {
    currentActiveCareerId_ = activeCareerId;
    return;
  }
  if (*currentActiveCareerId_ != activeCareerId) ChangeCareer(activeCareerId);
}

void Career::ChangeCareer(const std::string& careerId) {
  // Stored before the event is raised, so a handler that reads CurrentActiveCareerId sees the new
  // career and not the one just left.
  currentActiveCareerId_ = careerId;
  onChangeCareer_.Invoke(careerId);
}

lv::Connection Career::SubscribeOnChangeCareer(std::function<void(const std::string&)> handler) {
  return onChangeCareer_.Add(std::move(handler));
}

void Career::ResetForTests() {
  currentActiveCareerId_.reset();
  onChangeCareer_.Clear();
}

lv::engine::Task<bool> Career::RequestChangeActiveCareer(std::string careerId) {
  ActivateCareerRequest request;
  request.CareerId = careerId;
  PlayerInfo answer = co_await NetworkService::SendAndReceiveRpcAsync<PlayerInfo>(eNetworkApi::RpcActivateCareer,
                                                                                   std::move(request));
  // A failed request reads as the empty record (the request layer showed its message).
  if (answer.IsEmpty()) co_return false;
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventType::ActiveCareer),
                                     careerId);
  // The changed record brings the career and the swapped career skills; the update calls Init,
  // which raises the change event, and refreshes the local player's skills.
  PlayerData::UpdatePlayerInfoDataPartial(std::move(answer));
  // Runs after the merge and passes the career of the merged record, not the requested id, so the
  // listener hears what the player data now holds. Nothing happens when no listener is set.
  if (const auto heard = WorkTown::Own().ownCareerChanged) heard(PlayerData::PlayerInfo.Career);
  co_return true;
}

Data::PlayerWorkHooks WorkPlayerHooks() {
  Data::PlayerWorkHooks hooks;
  hooks.applied = [](const PlayerInfo& record) {
    Career::Instance().Init(record.Career);
    LocalSkillAndEffect::InitSelf(std::nullopt, false);
  };
  hooks.reset = [] {
    LocalSkillAndEffect::ClearData();
    Career::Instance().ClearOnChangeCareer();
  };
  hooks.effectValueInt = &LocalSkillAndEffect::GetEffectValueInt;
  return hooks;
}

}  // namespace Lumaville
