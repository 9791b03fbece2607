// The quest status requests of QuestManager: one dialog step chooses the start, update, progress,
// reward, finish or cancel request; the answers keep the runtime records and the player record in
// step; and the questions the dialog asks of a quest's keys, rewards and handed-out items.
#include <algorithm>
#include <utility>

#include "base/json/json.hpp"
#include "core/time_utils.hpp"
#include "data/base_reward.hpp"
#include "data/dialogue_master_data.hpp"
#include "data/game_database.hpp"
#include "data/item_instance.hpp"
#include "data/quest_data_container.hpp"
#include "dialog/dialog_manager.hpp"
#include "dialog/tutorial_controller.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "net/shared_request_records.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/quest_records.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "quest/quest_town.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "quest/quest_controller.hpp"
#include "protocol/quest_records.hpp"
#include "quest/quest_manager.hpp"
#include "room/layout/segment_spawner.hpp"

namespace Lumaville {

namespace {

// Turns handed-out items into the form the request carries. An empty input gives an empty list,
// which ShowClaimItems treats like an absent one.
std::vector<QuestClaimItemPayload> QuestClaimPayload(const std::vector<BaseQuestReceiveItem>& items) {
  std::vector<QuestClaimItemPayload> claims;
  for (const auto& item : items) claims.push_back({item.itemId, item.count});
  return claims;
}

// The claimed items as the reward set's items (what the world handed out with the keys).
void ShowClaimItems(const std::optional<std::vector<QuestClaimItemPayload>>& claims) {
  // Absent and empty claims both show nothing, so the requests can call this after an answer
  // without checking first.
  if (!claims || claims->empty()) return;
  RewardSetData set;
  set.Items = std::make_shared<ItemInstanceMap>();
  for (const auto& claim : *claims) {
    auto item = std::make_shared<ItemInstance>(claim.itemId);
    item->amount = claim.count;
    set.Items->Set(claim.itemId, item);
  }
  RewardSetDisplay::ShowRewardFromData(set);
}

// Exact text comparison, case included. Used to match dialog keys against reward keys and against
// the keys of handed-out items.
bool Contains(const std::vector<std::string>& list, const std::string& key) {
  return std::find(list.begin(), list.end(), key) != list.end();
}

// The result of a request that did not go through. It carries the player info it was given, so the
// caller still has a snapshot to read although nothing changed.
QuestManager::RequestResult Failed(std::shared_ptr<PlayerInfo> current) {
  QuestManager::RequestResult result;
  result.playerInfo = std::move(current);
  return result;
}

}  // namespace

DialogManager& QuestManager::dialogManager() { return *dialogs_; }

// The hook, when set, replaces the dialog manager's answer entirely. Code here that needs the
// current condition asks through this method, so that condition checks and progress requests agree
// on the same step.
std::string QuestManager::CurrentConditionId(const std::string& questId) {
  if (hooks_.currentConditionId) return hooks_.currentConditionId(questId);
  return dialogManager().GetCurrentConditionId(questId);
}

// Builds a new copy at the time of the call. A result holding it does not follow later changes to
// PlayerData, and changing the copy does not touch the player's data.
std::shared_ptr<PlayerInfo> QuestManager::CurrentPlayerInfo() const {
  return std::make_shared<PlayerInfo>(PlayerData::PlayerInfo);
}

// --- the questions ---------------------------------------------------------------------------------

std::vector<std::shared_ptr<QuestCondition>> QuestManager::GetCurrentStateConditions(std::uint32_t questId) {
  // The list stays empty for an unknown quest, for a quest without current dialog keys, and when
  // no condition carries the current id. Several conditions may share that id; they are returned
  // in the master's order.
  std::vector<std::shared_ptr<QuestCondition>> conditions;
  const auto master = GetData(questId);
  if (!master || !GetCurrentDialogKeys(master->questId)) return conditions;
  const std::string conditionId = CurrentConditionId(master->questId);
  for (const auto& condition : master->questConditions) {
    if (condition && condition->conditionId == conditionId) conditions.push_back(condition);
  }
  return conditions;
}

// Answers two things at once: whether the current step is met, and through conditionId which step
// was judged. The id is cleared first, so a stale value from the caller cannot survive. It ends
// empty for an unknown quest, or when the requirements pass with no condition listed.
// RequestQuesItem relies on both answers.
bool QuestManager::CheckQuestCondition(std::uint32_t questId, std::string& conditionId) {
  conditionId.clear();
  const auto conditions = GetCurrentStateConditions(questId);
  if (CheckRequirements(conditions)) {
    if (!conditions.empty()) conditionId = conditions.front()->conditionId;
    return true;
  }
  // The live requirements do not hold, but the step may have been met earlier. That earlier result
  // still counts, so the id is looked up again and HadMetCondition decides.
  const auto master = GetData(questId);
  if (!master) return false;
  conditionId = CurrentConditionId(master->questId);
  return HadMetCondition(master->questId, conditionId);
}

// Without a player quest record no key counts as held.
bool QuestManager::HasDialogKey(const std::string& dialogKey) const {
  const auto playerQuest = PlayerQuest();
  return playerQuest && playerQuest->HasProgressKey(dialogKey);
}

// Walks the quest's reward keys, not the dialog keys, so the reward table's order decides when
// several match. With reward keys walked as A, B and dialog keys B, A, the result is A. An empty
// string means no match.
std::string QuestManager::GetRewardKeyByDialogKeys(std::uint32_t questId, const std::vector<std::string>* dialogKeys) const {
  if (!dialogKeys) return {};
  const auto master = GetData(questId);
  if (!master) return {};
  for (const std::string& key : GetRewardKeysByQuestId(master->questId)) {
    if (Contains(*dialogKeys, key)) return key;
  }
  return {};
}

// The keys come in the iteration order of the reward table. GetRewardKeyByDialogKeys depends on
// that order for its first match, and RequestQuestReward on the number of keys.
std::vector<std::string> QuestManager::GetRewardKeysByQuestId(const std::string& questId) const {
  std::vector<std::string> keys;
  for (const auto& [key, rewards] : QuestTown::Database().QuestDataContainer().GetQuestReward(questId))
    keys.push_back(key);
  return keys;
}

std::vector<BaseReward> QuestManager::GetRewards(const std::string& questId) const {
  // "C" is the key used unless the first reward line of the dialog names exactly one non-empty
  // save key. Save keys {"A"} select "A"; {"A", "B"}, an empty list or a single empty string leave
  // "C". The loop stops at that first reward line, so later ones have no say.
  std::string rewardKey = "C";
  for (const auto& line : const_cast<QuestManager*>(this)->dialogManager().GetDialogList(questId)) {
    if (line->StatusValue() != QuestDialogStatus::Reward.value) continue;
    if (line->saveKeys.size() == 1 && !line->saveKeys.front().empty()) rewardKey = line->saveKeys.front();
    break;
  }
  // The named local keeps the table alive while the pointer from Find is read; the rewards are
  // copied out before it goes. A key missing from the table gives an empty list.
  const QuestRewardMap table = QuestTown::Database().QuestDataContainer().GetQuestReward(questId);
  const std::vector<BaseReward>* rewards = table.Find(rewardKey);
  return rewards ? *rewards : std::vector<BaseReward>();
}

// Picks at most one handed-out item: the first entry whose dialogSaveKeys contain all the new
// keys. New keys {a} match an entry with {a, b}, while {a, c} do not. The entry may hold keys that
// are not among the new ones. Without a key list nothing is claimed.
std::vector<BaseQuestReceiveItem> QuestManager::GetClaimItemsByKeys(const QuestMasterData& master, const Keys& newKeys) {
  if (!newKeys) return {};
  for (const RecieveQuestItem& item : master.recieveQuestItems) {
    const bool all = std::all_of(newKeys->begin(), newKeys->end(),
                                 [&item](const std::string& key) { return Contains(item.dialogSaveKeys, key); });
    if (all) return {BaseQuestReceiveItem(item.itemId, item.count)};
  }
  return {};
}

// Looks at the item conditions of the current step only and stops at the first item the inventory
// will not give up. The callback is cleared first, so what the caller finds in it can only come
// from this check. A step without item conditions passes.
bool QuestManager::CheckRequiredItemsCanBeRemove(std::uint32_t questId, std::function<void()>& alertPopupCallback) {
  alertPopupCallback = nullptr;
  for (const auto& condition : GetCurrentStateConditions(questId)) {
    if (!condition || condition->type != ConditionType::Item.type) continue;
    if (!PlayerData::Inventory.CanBeRemoved(condition->key.ToString(), alertPopupCallback)) return false;
  }
  return true;
}

// The tutorial check is started without being awaited, so the caller goes on before it has
// finished.
void QuestManager::CheckPlayTutorialQuestReward(const std::string& questId) {
  if (questId == TutorialQuestId) TutorialController::CheckFinishQuestGuideTutorial().Forget();
}

// The tutorial quest is skipped while the build tutorial is not done, or from level 4 on. At level
// 3 with the build tutorial done the result is false; at level 4 it is true. Other quests are
// never skipped here.
bool QuestManager::CheckSkipTutorialQuest(const std::string& questId) {
  return questId == TutorialQuestId &&
         (!TutorialController::CheckHasDoneBuildTutorial() || PlayerData::LevelAndExp.Level() > 3);
}

// --- the executor ----------------------------------------------------------------------------------

namespace {

// One quest procedure: its answer, or none when it failed (the request layer reported it).
lv::engine::Task<std::optional<BaseRewardResponse>> SendQuestRpc(eNetworkApi api, QuestRequestPayload payload) {
  std::pair<BaseRewardResponse, ResponseErrorType> answer =
      co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<BaseRewardResponse>(api, std::move(payload));
  // An answer without player info counts as failed even when no error was reported. Succeeded
  // moves that info into the result, and callers merge it into the player's data, so an empty one
  // must not get through.
  if (answer.second != ResponseErrorType::None || answer.first.playerInfo.IsEmpty()) co_return std::nullopt;
  co_return std::move(answer.first);
}

// Applies the same test for failure as SendQuestRpc, but with the payload that holds a list of
// quests. The single cancel and the bulk expiry both go through it.
lv::engine::Task<std::optional<BaseRewardResponse>> SendCancelRpc(QuestCancelPayload payload) {
  std::pair<BaseRewardResponse, ResponseErrorType> answer =
      co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<BaseRewardResponse>(eNetworkApi::RpcQuestCancel,
                                                                                        std::move(payload));
  if (answer.second != ResponseErrorType::None || answer.first.playerInfo.IsEmpty()) co_return std::nullopt;
  co_return std::move(answer.first);
}

// Moves the player info out of the answer, so the answer's playerInfo must not be read after this
// call. The reward set is passed separately because some requests change it or leave it out.
QuestManager::RequestResult Succeeded(BaseRewardResponse& answer, std::shared_ptr<RewardSetData> rewardSet) {
  QuestManager::RequestResult result;
  result.success = true;
  result.playerInfo = std::make_shared<PlayerInfo>(std::move(answer.playerInfo));
  result.rewardSet = std::move(rewardSet);
  return result;
}

// The reward set's items become the claimed items (an empty map for none).
std::shared_ptr<RewardSetData> WithClaimItems(const std::optional<std::vector<QuestClaimItemPayload>>& claims,
                                              std::shared_ptr<RewardSetData> set) {
  // A missing set stays missing, even when there are claims. Otherwise the object behind the
  // pointer is changed in place, so the answer's own reward set shows the new items too, and the
  // items it came with are dropped.
  if (!set) return set;
  set->Items = std::make_shared<ItemInstanceMap>();
  if (claims) {
    for (const auto& claim : *claims) {
      auto item = std::make_shared<ItemInstance>(claim.itemId);
      item->amount = claim.count;
      set->Items->Set(claim.itemId, item);
    }
  }
  return set;
}

// The shared list is taken by value so that the task itself keeps it alive across the delay, after
// its starter has returned.
lv::engine::Task<void> ShowQuestNoticesLater(std::shared_ptr<std::vector<std::string>> notices) {
  co_await lv::engine::Delay(5);
  for (const std::string& notice : *notices) NavigatorState::ShowNotification(notice, true, true);
}

// A request the world refused or never answered: the error alert, whose buttons close the screen
// the request came from.
lv::engine::Task<void> OnQuestUpdateFailed() {
  // The task puts the alert up one frame later and then ends; it does not wait for a button. A
  // request awaiting it therefore returns its failed result while the alert is still open.
  co_await lv::engine::NextFrame();
  QuestManager::Debug::LogError("OnQuestUpdateFailed !");
  UIAlertPopupData data;
  data.title = LocalizationSystem::GetText("title_error_popup");
  data.message = LocalizationSystem::GetTextFormat("error_contact_dev", "quest");
  data.confirm = LocalizationSystem::GetText("menu_confirm");
  data.OnConfirm = [] {
    NavigatorState::HideAlertPopup();
    SceneNavigator::CloseCurrentNode();
  };
  // Copied after OnConfirm is assigned; in the other order OnClose would receive an empty
  // function.
  data.OnClose = data.OnConfirm;
  NavigatorState::ShowAlertPopup(std::move(data));
}

}  // namespace

// Starts a quest and creates its runtime record once the answer is in. The player info and reward
// set are only returned; merging them is left to the caller, as RequestSetStatus and
// ClaimRewardDirectly do.
lv::engine::Task<QuestManager::RequestResult> QuestManager::RequestQuestStart(std::uint32_t id, Keys newKeys) {
  const auto master = GetData(id);
  if (!master) co_return Failed(CurrentPlayerInfo());
  for (const auto& requirement : master->requirements) {
    if (!requirement || requirement->type != ConditionType::TimeOfDay.type) continue;
    // The time-of-day requirement is processed again right before its flag is read, so the
    // decision does not rest on an earlier evaluation. If it fails, the conversation is closed and
    // no request is sent. Only the first requirement of this type is looked at.
    requirement->Process();
    if (!requirement->IsFulFilled) {
      dialogManager().CloseQuestDialog(master->id, master->npcTalkList);
      co_return Failed(CurrentPlayerInfo());
    }
    break;
  }
  QuestRequestPayload payload;
  payload.questId = master->questId;
  payload.addKeyIds = newKeys;
  payload.claimItems = QuestClaimPayload(GetClaimItemsByKeys(*master, newKeys));
  // Copied before the payload is moved into the request, since the claims are needed again after
  // the answer to show the items and fill the reward set. The other requests that show claims do
  // the same.
  const auto claims = payload.claimItems;
  std::optional<BaseRewardResponse> answer = co_await SendQuestRpc(eNetworkApi::RpcQuestStart, std::move(payload));
  if (!answer) {
    co_await OnQuestUpdateFailed();
    co_return Failed(CurrentPlayerInfo());
  }
  // The player's quest logs are updated before the runtime record is made and activated, so code
  // run by ActiveQuest already finds the new log.
  if (const auto playerQuest = PlayerQuest(); playerQuest && answer->rewardSet) playerQuest->UpdateQuestLogs(answer->rewardSet->QuestLogs);
  ShowClaimItems(claims);
  lv::DateTimeOffset startTime;
  bool logged = false;
  if (answer->rewardSet && answer->rewardSet->QuestLogs) {
    for (const QuestLog& log : *answer->rewardSet->QuestLogs) {
      // The answer may carry logs of other quests as well. The first one with this quest's text id
      // supplies the start time.
      if (log.QuestId != master->questId) continue;
      startTime = log.StartTime;
      logged = true;
      break;
    }
  }
  if (!logged) {
    // A start without the quest's log runs from now: a timed quest is not expired at once.
    startTime = TimeUtils::Now();
    Debug::LogWarning("The start of " + master->questId + " came without its log; it starts now");
  }
  // The dictionary and ActiveQuest share one record, stored under the numeric id before activation
  // so that a lookup during ActiveQuest finds it.
  auto record = std::make_shared<QuestData>(master->id, master->questId, startTime, QuestStatus::Active);
  dataDict[master->id] = record;
  ActiveQuest(record);
  std::shared_ptr<RewardSetData> set = WithClaimItems(claims, answer->rewardSet);
  co_return Succeeded(*answer, std::move(set));
}

// Sends added and removed keys for a running quest without touching its runtime record.
// RequestSetStatus queues OnUpdateProgressQuest to refresh the active quest afterwards.
lv::engine::Task<QuestManager::RequestResult> QuestManager::RequestQuestUpdate(std::uint32_t id, Keys newKeys,
                                                                               Keys removingKeys) {
  const auto master = GetData(id);
  if (!master) co_return Failed(CurrentPlayerInfo());
  QuestRequestPayload payload;
  payload.questId = master->questId;
  payload.addKeyIds = newKeys;
  payload.removeKeyIds = removingKeys;
  payload.claimItems = QuestClaimPayload(GetClaimItemsByKeys(*master, newKeys));
  const auto claims = payload.claimItems;
  std::optional<BaseRewardResponse> answer = co_await SendQuestRpc(eNetworkApi::RpcQuestUpdate, std::move(payload));
  if (!answer) {
    co_await OnQuestUpdateFailed();
    co_return Failed(CurrentPlayerInfo());
  }
  ShowClaimItems(claims);
  std::shared_ptr<RewardSetData> set = WithClaimItems(claims, answer->rewardSet);
  co_return Succeeded(*answer, std::move(set));
}

lv::engine::Task<QuestManager::RequestResult> QuestManager::RequestQuestProgress(std::uint32_t id, Keys newKeys,
                                                                                 Keys removingKeys) {
  const auto master = GetData(id);
  if (!master) co_return Failed(CurrentPlayerInfo());
  QuestRequestPayload payload;
  payload.questId = master->questId;
  // The condition being completed is read before the request is sent, because it follows the
  // current dialog step, which may move on while the answer is awaited.
  payload.keyId = CurrentConditionId(master->questId);
  // Key lists and claims travel only together with new keys.
  // RequestQuestProgressAndUpdatePlayerInfo passes none, so its request names just the quest and
  // the condition.
  if (newKeys) {
    payload.addKeyIds = newKeys;
    payload.removeKeyIds = removingKeys;
    payload.claimItems = QuestClaimPayload(GetClaimItemsByKeys(*master, newKeys));
  }
  const auto claims = payload.claimItems;
  std::optional<BaseRewardResponse> answer = co_await SendQuestRpc(eNetworkApi::RpcQuestProgress, std::move(payload));
  if (!answer) {
    co_await OnQuestUpdateFailed();
    co_return Failed(CurrentPlayerInfo());
  }
  ShowClaimItems(claims);
  // Unlike start and update, the answer's reward set keeps the items it came with; the claims are
  // only displayed.
  std::shared_ptr<RewardSetData> set = answer->rewardSet;
  co_return Succeeded(*answer, std::move(set));
}

// For callers that do not go through RequestSetStatus. RequestQuestProgress only returns the new
// player info, so it has to be merged here. The quest's status is left as it is.
lv::engine::Task<bool> QuestManager::RequestQuestProgressAndUpdatePlayerInfo(std::uint32_t id) {
  RequestResult result = co_await RequestQuestProgress(id, std::nullopt, std::nullopt);
  if (result.success && result.playerInfo) PlayerData::UpdatePlayerInfoData(*result.playerInfo, result.rewardSet);
  co_return result.success;
}

lv::engine::Task<QuestManager::RequestResult> QuestManager::RequestQuestReward(std::uint32_t id, Keys newKeys,
                                                                               Keys removingKeys, bool isFinish) {
  const auto master = GetData(id);
  if (!master) co_return Failed(CurrentPlayerInfo());
  QuestRequestPayload payload;
  payload.questId = master->questId;
  payload.addKeyIds = newKeys;
  payload.removeKeyIds = removingKeys;
  payload.claimItems = QuestClaimPayload(GetClaimItemsByKeys(*master, newKeys));
  // The reward line is chosen by the dialog keys just gained. If keys were given but none is a
  // reward key, keyId goes out as an empty string.
  payload.keyId = GetRewardKeyByDialogKeys(id, newKeys ? &*newKeys : nullptr);
  if (payload.keyId->empty() && (!newKeys || newKeys->empty())) {
    // A claim without keys (a direct claim) names the quest's one reward line.
    const std::vector<std::string> keys = GetRewardKeysByQuestId(master->questId);
    // Only an unambiguous choice is made: with the single reward key "A", keyId becomes "A"; with
    // none or with two or more it stays empty.
    if (keys.size() == 1) payload.keyId = keys.front();
  }
  payload.isFinishQuest = isFinish;
  const auto claims = payload.claimItems;
  std::optional<BaseRewardResponse> answer = co_await SendQuestRpc(eNetworkApi::RpcQuestReward, std::move(payload));
  if (!answer) {
    co_await OnQuestUpdateFailed();
    co_return Failed(CurrentPlayerInfo());
  }
  ShowClaimItems(claims);
  // Only a finishing claim ends the quest. InactiveQuest runs while the record still has its old
  // status, and Rewarded is set afterwards. The record stays in dataDict, whereas a cancel removes
  // it.
  if (isFinish) {
    if (const auto it = dataDict.find(id); it != dataDict.end() && it->second) {
      InactiveQuest(it->second);
      it->second->status = QuestStatus::Rewarded;
    }
  }
  std::shared_ptr<RewardSetData> set = answer->rewardSet;
  // With no conversation open, no popup is queued here. The handler captures the shared set, which
  // keeps it alive until the conversation ends, and its name contains the quest id so that
  // different quests get different entries.
  if (set && dialogManager().IsDialogOpen()) {
    // The reward popup waits for the end of the conversation.
    dialogManager().OnEndDialog.Add("QuestRewardPopup:" + master->questId, [set] {
      RewardSetDisplay::ShowRewardPopup(set, {}, true, true, true);
    });
  }
  co_return Succeeded(*answer, std::move(set));
}

// Finishes a quest that has no reward to claim. The runtime record is not changed here;
// RequestSetStatus sets the status once this has succeeded.
lv::engine::Task<QuestManager::RequestResult> QuestManager::RequestQuestFinish(std::uint32_t id) {
  const auto master = GetData(id);
  if (!master) co_return Failed(CurrentPlayerInfo());
  QuestRequestPayload payload;
  payload.questId = master->questId;
  std::optional<BaseRewardResponse> answer = co_await SendQuestRpc(eNetworkApi::RpcQuestFinish, std::move(payload));
  if (!answer) {
    co_await OnQuestUpdateFailed();
    co_return Failed(CurrentPlayerInfo());
  }
  std::shared_ptr<RewardSetData> set = answer->rewardSet;
  co_return Succeeded(*answer, std::move(set));
}

lv::engine::Task<QuestManager::RequestResult> QuestManager::RequestQuestCancel(std::uint32_t id) {
  const auto master = GetData(id);
  if (!master) co_return Failed(CurrentPlayerInfo());
  QuestCancelPayload payload;
  payload.questIds.push_back(master->questId);
  std::optional<BaseRewardResponse> answer = co_await SendCancelRpc(std::move(payload));
  if (!answer) {
    co_await OnQuestUpdateFailed();
    co_return Failed(CurrentPlayerInfo());
  }
  // The player's record is updated even when the answer has no reward set; the logs are then
  // passed as null.
  if (const auto playerQuest = PlayerQuest()) {
    playerQuest->UpdateFinalActiveQuestInfo(answer->rewardSet ? answer->rewardSet->QuestLogs : nullptr);
  }
  if (const auto it = dataDict.find(id); it != dataDict.end() && it->second) {
    // This copy of the pointer keeps the record alive after its dictionary entry is erased,
    // because InactiveQuest still needs it. By then the quest is in neither the active list nor
    // the dictionary.
    const auto record = it->second;
    if (const auto at = std::find(activeQuestIndices.begin(), activeQuestIndices.end(), id); at != activeQuestIndices.end()) {
      activeQuestIndices.erase(at);
    }
    dataDict.erase(it);
    InactiveQuest(record);
  }
  // A cancel hands back no reward set, so the caller merges the player info alone.
  co_return Succeeded(*answer, nullptr);
}

// Expires several quests with one cancel request, so a failed answer leaves all their records in
// place. Ids without master data are dropped, and if none remains no request is sent.
lv::engine::Task<QuestManager::RequestResult> QuestManager::RequestQuestBulkExpire(std::vector<std::uint32_t> ids) {
  QuestCancelPayload payload;
  for (const std::uint32_t id : ids) {
    if (const auto master = GetData(id)) payload.questIds.push_back(master->questId);
  }
  if (payload.questIds.empty()) co_return Failed(CurrentPlayerInfo());
  // The text ids are copied before the payload is moved away; the loop after the answer needs them
  // to find the records and write the notices.
  const std::vector<std::string> questIds = payload.questIds;
  std::optional<BaseRewardResponse> answer = co_await SendCancelRpc(std::move(payload));
  if (!answer) {
    co_await OnQuestUpdateFailed();
    co_return Failed(CurrentPlayerInfo());
  }
  auto notices = std::make_shared<std::vector<std::string>>();
  for (const std::string& questId : questIds) {
    const auto master = GetData(questId);
    if (!master) continue;
    if (const auto it = dataDict.find(master->id); it != dataDict.end()) {
      // Here InactiveQuest runs before the entry is erased, the reverse of the single cancel. The
      // erase goes by key and so does not reuse the iterator found before that call.
      const auto record = it->second;
      if (record) InactiveQuest(record);
      dataDict.erase(master->id);
    }
    if (const auto at = std::find(activeQuestIndices.begin(), activeQuestIndices.end(), master->id);
        at != activeQuestIndices.end()) {
      activeQuestIndices.erase(at);
    }
    notices->push_back(LocalizationSystem::GetTextFormat("quest_expire", LocalizationSystem::GetQuestTitle(questId)));
  }
  // The notices wait for the next room set-up, then 5 ms, and show in order.
  auto once = std::make_shared<lv::Connection>();
  *once = SegmentSpawner::OnCompleteFurnituresSetup.Add([notices, once] {
    once->Disconnect();
    ShowQuestNoticesLater(notices).Forget();
  });
  std::shared_ptr<RewardSetData> set = answer->rewardSet;
  co_return Succeeded(*answer, std::move(set));
}

lv::engine::Task<bool> QuestManager::RequestSelfieQuestItem(std::uint32_t questId, std::string questConditionId,
                                                            std::string selfieItemId) {
  // A selfie is claimed as one single item. RequestQuesItem has already merged the player info, so
  // only success is passed on.
  RequestResult result = co_await RequestQuesItem(questId, questConditionId, selfieItemId, 1);
  co_return result.success;
}

lv::engine::Task<QuestManager::RequestResult> QuestManager::RequestQuesItem(std::uint32_t questId, std::string conditionId,
                                                                            std::string itemId, std::int32_t amount) {
  const auto master = GetData(questId);
  if (!master) co_return Failed(CurrentPlayerInfo());
  std::string currentConditionId;
  const bool fulfilled = CheckQuestCondition(questId, currentConditionId);
  // The item is meant for one particular step. If the quest now stands at another one, or no
  // current id was found, nothing is sent.
  if (currentConditionId != conditionId) {
    Debug::LogError("Mismatch current condition!! Please check!!");
    co_return Failed(CurrentPlayerInfo());
  }
  if (fulfilled) {
    Debug::LogError("Already have enough " + itemId + " --> Aborted!");
    co_return Failed(CurrentPlayerInfo());
  }
  // Uses the update procedure with a claim but no keys, so the item is handed out without adding a
  // dialog key.
  QuestRequestPayload payload;
  payload.questId = master->questId;
  payload.claimItems = std::vector<QuestClaimItemPayload>{QuestClaimItemPayload{itemId, amount}};
  const auto claims = payload.claimItems;
  std::optional<BaseRewardResponse> answer = co_await SendQuestRpc(eNetworkApi::RpcQuestUpdate, std::move(payload));
  if (!answer) {
    co_await OnQuestUpdateFailed();
    co_return Failed(CurrentPlayerInfo());
  }
  ShowClaimItems(claims);
  std::shared_ptr<RewardSetData> set = WithClaimItems(claims, answer->rewardSet);
  // The result leaves out the reward set, which goes straight into the merge below instead.
  RequestResult result = Succeeded(*answer, nullptr);
  // The claim is merged here; the caller merges nothing a second time.
  if (result.playerInfo) PlayerData::UpdatePlayerInfoData(*result.playerInfo, set);
  co_return result;
}

// --- the status requests -----------------------------------------------------------------------------

void QuestManager::OnUpdateProgressQuest(std::uint32_t questId) {
  Debug::Log("progress of " + std::to_string(questId));
  // The active quest is refreshed before the listeners are told, so they read the new state.
  controller().UpdateActiveQuest(questId);
  onQuestProgress.Invoke();
}

// Chooses the one request that leads to the wanted status, then merges the answer, sets the status
// and runs the callbacks. The caller's callback comes first in the list, ahead of those added
// here.
lv::engine::Task<void> QuestManager::RequestSetStatus(std::uint32_t questId, Keys newKeys, Keys removingKeys,
                                                      QuestStatus status, bool hasReward, bool hasProgress,
                                                      FinishCallback onFinishRequest) {
  std::vector<FinishCallback> callbacks;
  if (onFinishRequest) callbacks.push_back(std::move(onFinishRequest));
  RequestResult result;
  const bool hasKeys = (newKeys && !newKeys->empty()) || (removingKeys && !removingKeys->empty());
  switch (status) {
    case QuestStatus::Locked:
    case QuestStatus::Unlocked:
      // Only an active quest needs a cancel request. Otherwise the change is local: it counts as a
      // success with the current player info, and the common steps below still set the status.
      if (GetQuestStatus(questId, false) == QuestStatus::Active) {
        result = co_await RequestQuestCancel(questId);
      } else {
        result.success = true;
        result.playerInfo = CurrentPlayerInfo();
      }
      break;
    case QuestStatus::Active:
      // The order of these tests matters. A reward line goes first and claims without finishing
      // the quest; next, a quest without progress data is started; only a running one can report
      // progress or change keys.
      if (hasReward) {
        result = co_await RequestQuestReward(questId, newKeys, removingKeys, false);
      } else if (!GetProgressData(questId)) {
        result = co_await RequestQuestStart(questId, newKeys);
      } else if (hasProgress) {
        result = co_await RequestQuestProgress(questId, newKeys, removingKeys);
      } else if (hasKeys) {
        result = co_await RequestQuestUpdate(questId, newKeys, removingKeys);
        callbacks.push_back([this, questId](bool) { OnUpdateProgressQuest(questId); });
      } else {
        // A running quest with no reward, progress or keys has nothing to send. The task ends
        // here, before the status step and the callbacks.
        co_return;
      }
      break;
    case QuestStatus::Rewarded: {
      // A quest that was never started has to be started before it can be rewarded or finished. If
      // that fails, the second request is not sent and the failed result goes on to the callbacks.
      if (!GetProgressData(questId)) {
        result = co_await RequestQuestStart(questId, std::nullopt);
        if (!result.success) break;
      }
      if (hasReward) {
        result = co_await RequestQuestReward(questId, newKeys, removingKeys, true);
      } else {
        result = co_await RequestQuestFinish(questId);
      }
      // The finish callback is queued only on success. It runs after the status has been set
      // below, so whatever it triggers sees the quest as rewarded.
      if (result.success) {
        callbacks.push_back([this, questId](bool) {
          if (const auto master = GetData(questId)) Debug::Log("finished " + master->questId);
          controller().CheckCallbackOnFinish(questId);
        });
      }
      break;
    }
    default:
      Debug::LogError("Error RequestSetStatus: " + std::to_string(static_cast<int>(status)));
      break;
  }
  if (result.success) {
    // Player data is merged first, then the status is set, then the notification points are
    // checked, so each step works on what the one before it left.
    if (result.playerInfo) PlayerData::UpdatePlayerInfoData(*result.playerInfo, result.rewardSet);
    SetQuestStatus(questId, status);
    CheckNotiPoint();
  }
  for (auto& callback : callbacks) callback(result.success);
}

lv::engine::Task<bool> QuestManager::CancelQuest(std::uint32_t id) {
  bool requirementsHold = true;
  // A quest without an entry in requirementDict counts as having its requirements met. One unmet
  // requirement is enough to rule out Unlocked.
  if (const auto it = requirementDict.find(id); it != requirementDict.end()) {
    for (const auto& requirement : it->second) {
      if (requirement && !requirement->IsFulFilled) requirementsHold = false;
    }
  }
  // Unlocked needs both the requirements and repeatability; for example, a quest with its
  // requirements met that may not be repeated goes to Locked.
  const QuestStatus target = requirementsHold && CheckRepeatability(id) ? QuestStatus::Unlocked : QuestStatus::Locked;
  // The callback is moved into the request, so it shares this flag instead of returning a value.
  // The flag is read only after the request has ended.
  auto success = std::make_shared<bool>(false);
  FinishCallback callback = [success, id](bool ok) {
    *success = ok;
    if (!ok) Debug::LogError("Cannot cancel status of quest " + std::to_string(id) + "!");
  };
  co_await RequestSetStatus(id, std::nullopt, std::nullopt, target, false, false, std::move(callback));
  co_return *success;
}

lv::engine::Task<bool> QuestManager::ClaimRewardDirectly(std::string questId) {
  const auto master = GetData(questId);
  if (!master) co_return false;
  const std::uint32_t id = master->id;
  RequestResult started = co_await RequestQuestStart(id, std::nullopt);
  if (!started.success) {
    Debug::LogError("ClaimRewardDirectly QuestStart " + questId + " Fail");
    co_return false;
  }
  // Passing no keys makes RequestQuestReward fall back on the quest's only reward key, and true
  // finishes the quest in the same request.
  RequestResult rewarded = co_await RequestQuestReward(id, std::nullopt, std::nullopt, true);
  if (!rewarded.success) {
    Debug::LogError("ClaimRewardDirectly QuestReward " + questId + " Fail");
    co_return false;
  }
  // This path does not go through RequestSetStatus, so it has to merge the player info, set the
  // status and check the notification points itself, in the same order.
  if (rewarded.playerInfo) PlayerData::UpdatePlayerInfoData(*rewarded.playerInfo, rewarded.rewardSet);
  SetQuestStatus(id, QuestStatus::Rewarded);
  CheckNotiPoint();
  co_return true;
}

}  // namespace Lumaville
