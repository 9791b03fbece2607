/*
 * Uses one owned item: picks a request by the item's id, subtype and item function, sends it, and
 * applies the answer to the player state. BaseConsume::ConsumeItem is the entry; it raises the
 * clear overlay and passes one finish callback along the chosen route. Routes that must ask the
 * player first lower the overlay for the popup and raise it again on confirmation, just before
 * sending. Boxes and gift boxes share one answer handler, which also runs a chain of follow-up
 * notices. Food and gift boxes look up skill data in the game database to decide what to ask and
 * announce.
 */
#include "inventory/base_consume.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/config.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/base_reward.hpp"
#include "data/base_reward_class_extension.hpp"
#include "data/gacha_data_container.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "data/reward_type.hpp"
#include "data/skill_effect_data_container.hpp"
#include "engine/debug.hpp"
#include "inventory/inventory_town.hpp"
#include "localization/localization_system.hpp"
#include "net/network_response_error_handler.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/reward_display.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "work/effect_manager.hpp"

LV_JSON_INSTANTIATE(Lumaville::CraftUnlockConsume::CraftUnlockResponse)

namespace Lumaville {

namespace {

using lv::engine::Task;

// Takes a localization key, not finished text.
void Toast(const std::string& key) { NavigatorState::ShowNotification(LocalizationSystem::GetText(key), true); }

// Calling an empty std::function throws, so the callers here go through this check and may pass no
// callback.
void Finish(const ConsumeFinish& callBack) {
  if (callBack) callBack();
}

// The result can be null, and the callers in this file test it before reading the item.
std::shared_ptr<const RawItemData> ItemOf(const std::string& itemId) {
  return InventoryTown::Database().ItemDataContainer().GetItemDataByItemId(itemId);
}

// A food's key in the consumables table: its master id when the table has it, else the item id.
std::string ConsumeIdOf(const std::string& itemId) {
  const SkillEffectDataContainer& skills = InventoryTown::Database().SkillEffectDataContainer();
  const std::shared_ptr<const RawItemData> item = ItemOf(itemId);
  // Both the item and a table row for its master id are needed. If either is missing the item id
  // itself becomes the key, so a later lookup may still find nothing and ConsumeOf's caller has to
  // handle null.
  if (item && skills.GetConsumeSkillDataFromFood(item->masterItemId) != nullptr) return item->masterItemId;
  return itemId;
}

const ConsumeSkillData* ConsumeOf(const std::string& itemId) {
  return InventoryTown::Database().SkillEffectDataContainer().GetConsumeSkillDataFromFood(ConsumeIdOf(itemId));
}

std::string SkillTitle(const std::string& skillId) {
  return LocalizationSystem::GetSkillEffectTitleAndDescription(skillId + "_Name");
}

}  // namespace

// Translates the item id to its consumables key first, so the effect check and the skill lookup
// agree on the key. The caller reads activeSkillId after a true result, to name the running skill.
bool HasStackEffect(const std::string& itemId, std::string& activeSkillId) {
  return InventoryTown::Effects().HasStackEffect(ConsumeIdOf(itemId), activeSkillId);
}

// ---- the usable items

void UsableItem::InitItemAction() {
  // Rebuilt from empty on each call, so calling it again before every use leaves the same table. A
  // function missing from this table makes UseItem return false.
  defineItemAction.clear();
  defineItemAction[Function::MainItemFunction::invitationCard] = &UsableItem::ConsumeWeddingInvitations;
}

bool UsableItem::UseItem(Function::MainItemFunction mainItemFunction, ConsumeFinish onFinishConsume) {
  // The callback is handed on only when an entry exists. On false it is dropped with this call's
  // parameter, so a caller that still needs it must have kept a copy.
  const auto found = defineItemAction.find(mainItemFunction);
  if (found == defineItemAction.end()) return false;
  found->second(std::move(onFinishConsume));
  return true;
}

void UsableItem::ConsumeWeddingInvitations(ConsumeFinish onConsumeFinish) {
  // Married players go to the invitation screen. For the others the overlay comes down before the
  // message popup, which receives the finish callback.
  if (PlayerData::PlayerInfo.Marry.MarryState() == MarryState::Married) {
    if (SceneNavigator* navigator = InventoryTown::Navigator()) {
      navigator->CloseAndOpenNewNode(Node::WeddingInvitations);
      return;
    }
  }
  InventoryTown::Overlays().HideClearOverlay();
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("marriage_registration_no_spouse_2"), std::move(onConsumeFinish));
}

// ---- the craft-unlock ticket

std::string CraftUnlockConsume::UnlockedText(const std::string& itemId) {
  const std::shared_ptr<const RawItemData> item = ItemOf(itemId);
  // An unknown item gets the colour of tier 0, so the text can still be built.
  const std::int32_t tier = item ? item->masterItem.tier : 0;
  return LocalizationSystem::GetText("unlocked") + " <color=#" + ItemUtils::GetItemTierColorCode(tier).first + ">" +
         LocalizationSystem::GetItemName(itemId) + "</color> " + LocalizationSystem::GetText("unlocked_craft");
}

Task<void> CraftUnlockConsume::ConsumeCraftUnlockItem(BaseGachaRequest request, ConsumeFinish callBack) {
  RpcOutcome<CraftUnlockResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<CraftUnlockResponse, BaseGachaRequest>(eNetworkApi::RpcCraftUnlock, request, true);
  // Done before the outcome is examined, because the failure branch below returns without lowering
  // the overlay itself.
  InventoryTown::Overlays().HideClearOverlay();
  if (!outcome.success) {
    UIAlertPopupData alert;
    alert.title = LocalizationSystem::GetText("noti_consume_failed");
    alert.confirm = LocalizationSystem::GetText("ok");
    // Two errors have an explanation of their own and use the alert prepared above. Any other
    // error leaves that alert unused and shows a toast with the text that would have been its
    // title.
    if (outcome.error == ResponseErrorType::NoUnlockableCraftRecipe) {
      alert.message = LocalizationSystem::GetText("noti_already_unlock_all_craft_recipe");
      NavigatorState::ShowAlertPopup(std::move(alert));
    } else if (outcome.error == ResponseErrorType::NotEnoughUnlockableCraftRecipe) {
      alert.message = LocalizationSystem::GetText("noti_exceed_unlockable_craft_recipe");
      NavigatorState::ShowAlertPopup(std::move(alert));
    } else {
      Toast("noti_consume_failed");
    }
    Finish(callBack);
    co_return;
  }
  // The answer may list several recipes, and each known one gets its own notice. Ids absent from
  // the item data are skipped.
  for (const std::string& itemId : outcome.result.itemIds) {
    if (ItemOf(itemId)) NavigatorState::ShowNotification(UnlockedText(itemId), true);
  }
  PlayerData::UpdatePlayerInfoData(std::move(outcome.result.playerInfo), outcome.result.rewardSet);
  InventoryTown::Overlays().HideClearOverlay();
  Finish(callBack);
}

// ---- bag-capacity items

Task<void> BagConsume::ConsumeBagItem(BagCapacityIncreaseRequest request, ConsumeFinish callBack) {
  RpcOutcome<BaseRewardResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<BaseRewardResponse, BagCapacityIncreaseRequest>(eNetworkApi::RpcConsumeBag,
                                                                                                   request, true);
  if (outcome.success) {
    // The player info is moved out of the answer, so nothing after this line may read it. The log
    // below takes its values from the request, which the coroutine holds by value across the wait.
    PlayerData::UpdatePlayerInfoData(std::move(outcome.result.playerInfo), outcome.result.rewardSet);
    Toast("noti_bag_increase");
    FirebaseAnalyticsManager::LogEventIdValue(FirebaseAnalyticsManager::EventType::Consume, request.itemId, request.count);
  } else {
    Toast("noti_consume_failed");
  }
  Finish(callBack);
}

// ---- boxes and gift boxes

std::string GachaConsume::GachaIdOf(const std::string& itemId) {
  const std::shared_ptr<const RawItemData> item = ItemOf(itemId);
  if (!item) return {};
  const std::string& function = item->masterItem.functionId;
  const std::size_t dash = function.find('-');
  if (dash == std::string::npos) return {};
  // The id is the part between the first and second dash, or everything after the first when there
  // is no second. For a functionId shaped like "box-abc-3", dash is 3 and next is 7, so three
  // characters from position 4 give "abc"; "box-abc" gives "abc" too. No dash at all returned an
  // empty id above.
  const std::size_t next = function.find('-', dash + 1);
  return function.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1);
}

std::vector<BaseReward> GachaConsume::GetConsumeRewardSkills(const std::string& itemId) {
  std::vector<BaseReward> skills;
  const GachaCostData* gacha = nullptr;
  // A failed lookup, a null record and a missing reward list all give an empty result, which the
  // gift-box step reads as nothing to ask about.
  if (!InventoryTown::Database().GachaDataContainer().GetGachaDataById(GachaIdOf(itemId), gacha) || gacha == nullptr ||
      !gacha->Rewards) {
    return skills;
  }
  for (const GachaReward& reward : *gacha->Rewards) {
    if (reward.Reward && reward.Reward->RewardClassType() == RewardType::Skill) skills.push_back(*reward.Reward);
  }
  return skills;
}

std::vector<std::string> GachaConsume::ConsumedRewardNotices(const std::vector<BaseReward>& skills) {
  std::vector<std::string> notices;
  const SkillEffectDataContainer& data = InventoryTown::Database().SkillEffectDataContainer();
  for (const BaseReward& reward : skills) {
    std::string skillId;
    // Rewards without a skill id, skills absent from the data and skills not marked isShow are
    // passed over, so there can be fewer notices than rewards. A gift box can therefore need
    // confirmation and still have an empty chain.
    if (!BaseRewardClassExtension::TryGetSkillId(reward, skillId)) continue;
    const SkillMasterData* skill = data.GetSkillData(skillId);
    if (skill == nullptr || !skill->isShow) continue;
    notices.push_back(LocalizationSystem::GetTextFormat("noti_get_skill", SkillTitle(skillId)));
  }
  return notices;
}

namespace {

// Runs the steps in the order they were added and skips empty ones.
void RunChain(const GachaConsume::Chain& chain) {
  for (const auto& step : chain) {
    if (step) step();
  }
}

Task<void> HandleGachaResponse(std::string itemId, std::int32_t multiple, RpcOutcome<GachaResponse> outcome,
                               ConsumeFinish callBack, GachaConsume::Chain chain) {
  // A refused request ends here without running the chain, so no skill is announced for a box that
  // was not opened.
  if (!outcome.success) {
    InventoryTown::Overlays().HideClearOverlay();
    Toast("noti_gacha_failed");
    Finish(callBack);
    co_return;
  }
  std::shared_ptr<RewardSetData> rewardSet = outcome.result.rewardSet;
  // With a reward popup the chain becomes the popup's callback, and the lambda copies it because
  // this coroutine's frame may be gone by then. Without a popup the notices run at once. Either
  // way the player state is updated afterwards, and the finish callback comes last.
  if (rewardSet && RewardSetDisplay::ShouldDisplayPopup(*rewardSet)) {
    RewardSetDisplay::ShowRewardPopup(rewardSet, [chain] { RunChain(chain); }, true, true, false);
  } else {
    RunChain(chain);
  }
  PlayerData::UpdatePlayerInfoData(std::move(outcome.result.playerInfo), rewardSet);
  FirebaseAnalyticsManager::LogEventIdValue(FirebaseAnalyticsManager::EventType::Consume, itemId, multiple);
  Finish(callBack);
}

}  // namespace

Task<void> GachaConsume::ConsumeGachaItem(BaseGachaRequest request, ConsumeFinish callBack) {
  RpcOutcome<GachaResponse> outcome = co_await NetworkService::_SendRpcAsyncCommon<GachaResponse, BaseGachaRequest>(
      eNetworkApi::RpcConsumeGachaBoxV2, request, true);
  // Plain boxes pass an empty chain, so the shared handler has no extra notices to run.
  co_await HandleGachaResponse(request.itemId, request.multiple, std::move(outcome), std::move(callBack), Chain());
}

Task<void> GachaConsume::ConsumeGiftBoxItem(BaseGachaRequest request, ConsumeFinish callBack, Chain chain) {
  RpcOutcome<GachaResponse> outcome = co_await NetworkService::_SendRpcAsyncCommon<GachaResponse, BaseGachaRequest>(
      eNetworkApi::RpcConsumeGachaGiftBox, request, true);
  co_await HandleGachaResponse(request.itemId, request.multiple, std::move(outcome), std::move(callBack), std::move(chain));
}

void GachaConsume::AskConfirmationBeforeConsumeGiftBoxItem(BaseGachaRequest request, ConsumeFinish callBack) {
  const std::vector<BaseReward> skills = GetConsumeRewardSkills(request.itemId);
  Chain chain;
  // The notices come from the box's reward table before anything is sent, not from the answer.
  // Each lambda keeps its own copy of the text, since it runs after the loop has ended.
  for (std::string notice : ConsumedRewardNotices(skills)) {
    chain.push_back([notice] { NavigatorState::ShowNotification(notice, true, true); });
  }
  const std::string gachaId = GachaIdOf(request.itemId);
  const std::string description = LocalizationSystem::GetGiftBoxDescription(gachaId);
  // A description equal to the id in brackets counts as no description: for the id "abc" that is
  // "[abc]". The player is asked only when the box holds a skill reward and has a real
  // description; otherwise the request goes out directly.
  const bool notice = !skills.empty() && description != "[" + gachaId + "]";
  if (!notice) {
    ConsumeGiftBoxItem(std::move(request), std::move(callBack), std::move(chain)).Forget();
    return;
  }
  // The overlay raised by ConsumeItem comes down so the player can answer. Confirming raises it
  // again before sending, while cancelling sends nothing and just finishes.
  InventoryTown::Overlays().HideClearOverlay();
  UIAlertPopupData alert;
  alert.title = LocalizationSystem::GetText("consume_confirm");
  alert.message = LocalizationSystem::GetTextFormat("consume_giftbox_title", LocalizationSystem::GetItemName(request.itemId)) +
                  "\n" + description;
  alert.canClose = false;
  alert.confirm = LocalizationSystem::GetText("ok");
  alert.cancel = LocalizationSystem::GetText("cancel");
  alert.panelSize = UIAlertPopupData::ePanelSize::Big;
  // Everything is captured by copy because the popup outlives this call.
  alert.OnConfirm = [request, callBack, chain] {
    InventoryTown::Overlays().ShowClearOverlay();
    ConsumeGiftBoxItem(request, callBack, chain).Forget();
  };
  alert.OnCancel = [callBack] { Finish(callBack); };
  NavigatorState::ShowAlertPopup(std::move(alert));
}

// ---- food

std::string FoodConsume::SkillNotice(const std::string& itemId) {
  // An empty result means there is nothing to announce: the food has no consumables row, its skill
  // is unknown, or the skill's effect is on the exception list. SendFood tests for this before
  // notifying.
  const ConsumeSkillData* consume = ConsumeOf(itemId);
  if (consume == nullptr) return {};
  const SkillEffectDataContainer& data = InventoryTown::Database().SkillEffectDataContainer();
  const SkillMasterData* skill = data.GetSkillData(consume->skillId);
  if (skill == nullptr) return {};
  for (const char* exception : ConsumeNotifyEffectIdsException) {
    if (skill->effectId == exception) return {};
  }
  return LocalizationSystem::GetTextFormat("noti_get_skill", SkillTitle(consume->skillId));
}

namespace {

Task<void> SendFood(BaseItemRequest request, ConsumeFinish callBack) {
  RpcOutcome<BaseRewardResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<BaseRewardResponse, BaseItemRequest>(eNetworkApi::RpcConsumeFood, request, true);
  if (outcome.success) {
    // Kept apart from the player info, which is moved away in the next statement, because the
    // reward display still needs it.
    std::shared_ptr<RewardSetData> rewardSet = outcome.result.rewardSet;
    PlayerData::UpdatePlayerInfoData(std::move(outcome.result.playerInfo), rewardSet);
    if (rewardSet) RewardSetDisplay::ShowRewardFromData(*rewardSet);
    const std::string notice = FoodConsume::SkillNotice(request.itemId);
    if (!notice.empty()) NavigatorState::ShowNotification(notice, true);
    FirebaseAnalyticsManager::LogEventIdValue(FirebaseAnalyticsManager::EventType::Consume, request.itemId, request.amount);
  } else {
    Toast("noti_consume_failed");
  }
  Finish(callBack);
}

}  // namespace

Task<void> FoodConsume::ConsumeFoodItem(BaseItemRequest request, ConsumeFinish callBack) {
  std::string active;
  // With no running effect in the same stack there is nothing to warn about, so the request is
  // sent without a popup under the overlay already raised.
  if (!HasStackEffect(request.itemId, active)) {
    co_await SendFood(std::move(request), std::move(callBack));
    co_return;
  }
  // The running skill of the same stack: its time grows, so the player confirms first.
  InventoryTown::Overlays().HideClearOverlay();
  UIAlertPopupData alert;
  alert.title = LocalizationSystem::GetText("alert");
  alert.message = LocalizationSystem::GetTextFormat("consume_duration_extend_warning", SkillTitle(active),
                                                    LocalizationSystem::GetSkillEffectTitleAndDescription(active + "_Description"));
  alert.canClose = false;
  alert.confirm = LocalizationSystem::GetText("ok");
  alert.cancel = LocalizationSystem::GetText("cancel");
  // The coroutine has ended by the time the player answers, so the request and callback are copied
  // into the lambda and the send is started as a separate task.
  alert.OnConfirm = [request, callBack] {
    InventoryTown::Overlays().ShowClearOverlay();
    SendFood(request, callBack).Forget();
  };
  alert.OnCancel = [callBack] { Finish(callBack); };
  NavigatorState::ShowAlertPopup(std::move(alert));
}

// ---- the entry

void BaseConsume::ConsumeItem(const RawItemData& item, ItemSubtype subtype, ConsumeFinish onConsumeFinish, std::int32_t amount) {
  // Raised before the route is chosen, so every route starts with the overlay up and must account
  // for it, including those that send nothing.
  InventoryTown::Overlays().ShowClearOverlay();
  BaseItemRequest itemRequest;
  itemRequest.itemId = item.itemId;
  itemRequest.amount = amount;
  itemRequest.marryId = PlayerData::PlayerInfo.Marry.MarryUid;
  // A player without a club has a null Club, and the request then carries an empty club id.
  itemRequest.clubId = PlayerData::PlayerInfo.Club ? PlayerData::PlayerInfo.Club->ClubUid : std::string();
  // Both request forms are filled up front, and at most one is moved into a route: this one serves
  // the craft-unlock ticket and both kinds of box, the other serves food. Capacity items build
  // their own below.
  BaseGachaRequest gachaRequest;
  gachaRequest.itemId = item.itemId;
  gachaRequest.multiple = amount;
  // Tested before the subtype, so the ticket takes this route whatever subtype the caller passes.
  if (item.itemId == Config::CraftUnlockItemId()) {
    CraftUnlockConsume::ConsumeCraftUnlockItem(std::move(gachaRequest), std::move(onConsumeFinish)).Forget();
    return;
  }
  if (subtype == ItemSubtype::consume) {
    const Function::MainItemFunction function = item.masterItem.ItemFunction().MainItemFunction;
    switch (function) {
      case Function::MainItemFunction::bag: {
        BagCapacityIncreaseRequest request;
        request.count = amount;
        request.itemId = item.itemId;
        BagConsume::ConsumeBagItem(std::move(request), std::move(onConsumeFinish)).Forget();
        return;
      }
      case Function::MainItemFunction::box:
        GachaConsume::ConsumeGachaItem(std::move(gachaRequest), std::move(onConsumeFinish)).Forget();
        return;
      case Function::MainItemFunction::gift_box:
        GachaConsume::AskConfirmationBeforeConsumeGiftBoxItem(std::move(gachaRequest), std::move(onConsumeFinish));
        return;
      // Functions without a request of their own go to the usable-item table, which may still not
      // know them.
      default:
        ConsumeEtc(function, std::move(onConsumeFinish));
        return;
    }
  }
  if (subtype == ItemSubtype::food) {
    FoodConsume::ConsumeFoodItem(std::move(itemRequest), std::move(onConsumeFinish)).Forget();
    return;
  }
  // Reached for any subtype other than consume and food. The overlay is lowered and the callback
  // still runs, so the caller gets its finish signal although nothing was used.
  lv::engine::Debug::LogWarning("No use of " + item.itemId + " is known: nothing was sent");
  InventoryTown::Overlays().HideClearOverlay();
  Finish(onConsumeFinish);
}

void BaseConsume::ConsumeEtc(Function::MainItemFunction mainItemFunction, ConsumeFinish onConsumeFinish) {
  usableItem.InitItemAction();
  // The copy is needed because the original is moved into UseItem even when that returns false.
  // Without it, the finish call at the end would have an empty callback.
  ConsumeFinish finish = onConsumeFinish;
  if (usableItem.UseItem(mainItemFunction, std::move(onConsumeFinish))) return;
  lv::engine::Debug::LogWarning("No use of the item function " + std::to_string(static_cast<int>(mainItemFunction)) +
                                " is known: nothing was sent");
  InventoryTown::Overlays().HideClearOverlay();
  Finish(finish);
}

}  // namespace Lumaville
