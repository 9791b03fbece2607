/*
 * Builds the JSON bodies of a slot's save and load requests, sends them over the match connection
 * and, once a send has gone out, registers the callback that will get the answer. Both coroutines
 * report only whether the request was sent; the state of the slot arrives later through the
 * callback.
 */
#include "room/interaction/interaction_state.hpp"

#include <utility>

#include <boost/json.hpp>

#include "base/format.hpp"
#include "net/realtime/network_service.hpp"
#include "protocol/op_code_const.hpp"
#include "net/realtime/op_code_executors.hpp"
#include "player/player_data.hpp"
#include "ui_state/popup_manager.hpp"

namespace Lumaville {

std::string InteractionState::SaveBody(const std::string& key, bool isUsing) {
  boost::json::object body;
  body["key"] = key;
  if (isUsing) {
    body["value"] = true;
  } else {
    body["value"] = nullptr;
  }
  body["owner"] = PlayerData::UserId;
  body["nx"] = true;
  body["persist"] = false;
  return boost::json::serialize(body);
}

std::string InteractionState::LoadBody(const std::string& key) {
  boost::json::object body;
  body["key"] = key;
  return boost::json::serialize(body);
}

lv::engine::Task<bool> InteractionState::SaveFurnitureUsingState(std::string key, bool isUsing,
                                                                 std::function<void(bool)> actionFurniture) {
  std::string body = SaveBody(key, isUsing);
  const bool sent = co_await NetworkService::SendMatchMessageState(
      OpCodeType::ClientRequest, Code(OpCodeConst::OpCodeFurnitureStateSave), std::move(body), std::string());
  // A release keeps the waiting action as it is: what was passed with it is dropped, and an
  // earlier claim's action stays registered. A claim that could not be sent does not displace it
  // either.
  if (sent && isUsing) FeatureOpCodeExecute::OnReceieveSaveFurnitureInteractMessage = std::move(actionFurniture);
  co_return sent;
}

lv::engine::Task<bool> InteractionState::LoadFurnitureUsingState(std::string key,
                                                                 std::function<void(const std::string&)> onReceiveLoad,
                                                                 bool isSendFailedResponse) {
  std::string body = LoadBody(key);
  const bool sent = co_await NetworkService::SendMatchMessageState(
      OpCodeType::ClientRequest, Code(OpCodeConst::OpCodeFurnitureStateLoad), std::move(body), std::string());
  if (sent) {
    FeatureOpCodeExecute::OnReceieveLoadFurnitureInteractMessage = std::move(onReceiveLoad);
    co_return true;
  }
  // The reader runs before the task completes, so whoever awaits the false result finds the
  // reader's effects already done.
  if (isSendFailedResponse && onReceiveLoad) onReceiveLoad("false");
  co_return false;
}

void InteractionState::ShowPopupStateError(int opCodeConst, bool isUsing) {
  // A failed release passes 21 and false, which adds "Code : 21 : False" on a new line.
  const std::string cat = lv::Format("\nCode : {0} : {1}", opCodeConst, std::string(isUsing ? "True" : "False"));
  PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed, cat);
}

}  // namespace Lumaville
