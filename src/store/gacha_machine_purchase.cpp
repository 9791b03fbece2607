/*
 * Buys one draw of a gacha machine and waits for an answer that arrives through a handler, not as
 * the result of the send. Purchase finds the box, installs the handler, sends the request and then
 * awaits a completion source. The handler and the GiveUpAfter timer race to fill that source, and
 * the first one decides the outcome. The handler is one shared slot, so each ending after the send
 * empties it.
 */
#include "store/gacha_machine_purchase.hpp"

#include <optional>
#include <string>
#include <utility>

#include <boost/json.hpp>

#include "data/game_database.hpp"
#include "data/item/item_function.hpp"
#include "data/item_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/tasks/completion_source.hpp"
#include "net/gacha_response.hpp"
#include "net/realtime/network_service.hpp"
#include "protocol/op_code_const.hpp"
#include "net/realtime/op_code_executors.hpp"
#include "net/realtime/op_code_type.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

using DrawSource = lv::engine::CompletionSource<std::optional<GachaResponse>>;

lv::engine::Task<void> GiveUpAfter(DrawSource source) {
  co_await lv::engine::Delay(GachaMachinePurchase::AnswerTimeoutMS, true);
  // This succeeds only if no draw came first. Otherwise the late timer changes nothing, and a
  // handler that a later purchase has installed stays in place.
  if (source.TrySetResult(std::nullopt)) {
    lv::engine::Debug::LogWarning("The gacha machine's draw did not come in time");
    FeatureOpCodeExecute::OnReceieveGachaMachineMessage = nullptr;
  }
}

PurchaseCallbackParam Failed() {
  NavigatorState::ShowNotification(LocalizationSystem::GetText("noti_buy_failed"));
  return PurchaseCallbackParam{};
}

}  // namespace

lv::engine::Task<PurchaseCallbackParam> GachaMachinePurchase::Purchase(PurchaseItemData purchaseItemData) {
  if (purchaseItemData.ShopItemIdDict.empty()) co_return Failed();
  // One machine is drawn per purchase: the first key of the dictionary is used and further entries
  // are ignored.
  const std::string machineItemId = purchaseItemData.ShopItemIdDict.begin()->first;
  const std::shared_ptr<const RawItemData> machine =
      GameDatabase::Instance().ItemDataContainer().GetItemDataByItemId(machineItemId);
  const std::string boxId =
      machine != nullptr ? Function::ItemFunctionExtension::ToBoxId(machine->masterItem.ItemFunction(), PlayerData::Info())
                         : std::string();
  if (boxId.empty()) {
    lv::engine::Debug::LogWarning("The gacha machine " + machineItemId + " names no box");
    co_return Failed();
  }
  const std::string payload =
      boost::json::serialize(boost::json::object{{"boxId", boxId}, {"useTicket", false}, {"multiple", 1}});
  DrawSource source;
  // The handler is installed before the send so that a quick answer finds it. It holds a copy of
  // the source that completes the same task awaited below.
  FeatureOpCodeExecute::OnReceieveGachaMachineMessage = [source](std::optional<GachaResponse> draw) mutable {
    source.TrySetResult(std::move(draw));
  };
  std::optional<std::string> body(payload);
  const bool sent = co_await NetworkService::SendMatchMessageState(
      OpCodeType::ClientRequest, static_cast<std::int64_t>(OpCodeConst::OpCodePurchaseGachaMachine), body, std::string());
  if (!sent) {
    FeatureOpCodeExecute::OnReceieveGachaMachineMessage = nullptr;
    co_return Failed();
  }
  // The timer starts only after a successful send, so the time spent sending does not count
  // towards the limit.
  GiveUpAfter(source).Forget();
  std::optional<GachaResponse> draw = co_await source.GetTask();
  FeatureOpCodeExecute::OnReceieveGachaMachineMessage = nullptr;
  // An empty result is the timeout or an answer without a draw; a draw with no rewards fails in
  // the same way.
  if (!draw || draw->rewards.empty()) co_return Failed();
  co_await lv::engine::Delay(GachaDelayTimeMS);
  // Only playerInfo is moved out, because rewardSet and rewardTier are still read below.
  PlayerData::UpdatePlayerInfoData(std::move(draw->playerInfo), draw->rewardSet);
  if (draw->rewardSet) RewardSetDisplay::ShowRewardFromData(*draw->rewardSet);
  NavigatorState::ShowNotification(LocalizationSystem::GetText("noti_buy_suc"));
  PurchaseCallbackParam result;
  result.IsSuccess = true;
  result.ResultText = std::to_string(draw->rewardTier);
  co_return result;
}

}  // namespace Lumaville
