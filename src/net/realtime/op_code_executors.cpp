// The domain executors of the server's answers in a match.
#include "net/realtime/op_code_executors.hpp"

#include <string_view>
#include <utility>

#include <boost/json.hpp>

#include "core/firebase_analytics_manager.hpp"
#include "data/item_utils.hpp"
#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"

namespace Lumaville {

namespace {

namespace bj = boost::json;
using Analytics = FirebaseAnalyticsManager;

// The analytics value of a successful plot answer; none for codes without one.
std::optional<Analytics::EventCountType> PlotEventOf(std::int64_t code) {
  switch (static_cast<OpCodeConst>(code)) {
    case OpCodeConst::OpCodePlantSeed: return Analytics::EventCountType::Seed;
    case OpCodeConst::OpCodePlantWater: return Analytics::EventCountType::Water;
    case OpCodeConst::OpCodePlantHarvest: return Analytics::EventCountType::Harvest;
    case OpCodeConst::OpCodePlantClear: return Analytics::EventCountType::Clear;
    case OpCodeConst::OpCodePlantSystemHarvest: return Analytics::EventCountType::SystemHarvest;
    case OpCodeConst::OpCodeSweepLeaves: return Analytics::EventCountType::SweepLeaves;
    default: return std::nullopt;
  }
}

// The furniture id of a plant response; "" when it has none.
std::string FurnitureIdOf(const std::string& plantResponseJson) {
  bj::error_code ec;
  bj::value v = bj::parse(plantResponseJson, ec);
  // The text "null", which callers use for missing data, parses but is not an object, so it throws
  // here as well. An object without a string furnitureId gives "" instead.
  if (ec || !v.is_object()) throw std::invalid_argument("a plant response is not a JSON object");
  const bj::value* id = v.get_object().if_contains("furnitureId");
  return id && id->is_string() ? std::string(id->get_string()) : std::string();
}

// The envelope of an answer; std::invalid_argument when the text is not one.
BaseResponse ReadEnvelope(const ServerMessage& message) {
  std::optional<BaseResponse> envelope = BaseResponse::Read(message.data);
  if (!envelope) {
    throw std::invalid_argument("the answer of code " + std::to_string(message.code) + " is not an envelope");
  }
  return std::move(*envelope);
}

// Type and code are kept, so the copy finds the same table entry as the message it came from; only
// the payload changes.
ServerMessage WithData(const ServerMessage& message, std::string data) {
  ServerMessage out = message;
  out.data = std::move(data);
  return out;
}

}  // namespace

void ShowRequestFailedPopup() {
  PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
  NavigatorState::HideClearOverlay();
  NavigatorState::HideAlphaOverlay();
}

bool RunServerReceiver(const ServerMessage& message) {
  if (const ServerMessageReceiver* receiver = MatchDispatchTables::FindServerReceiver(message.type, message.code)) {
    (*receiver)(message);
    return true;
  }
  lv::engine::Debug::LogWarning("No receiver for the match message of type " +
                                std::to_string(static_cast<int>(message.type)) + " and code " +
                                std::to_string(message.code) + ": dropped");
  return false;
}

// ---- farming

void PlantOpCodeExecute::ExecuteWaitingPlantFurniture(std::int64_t code, const ServerMessage& response) {
  // The local copy keeps the plot alive after the slot is emptied and while its own methods run.
  std::shared_ptr<IPlotRequester> plot = PlantWaitingResponse;
  // With nobody waiting the answer is dropped unread, so even a malformed envelope does not throw
  // here.
  if (!plot) return;
  const BaseResponse envelope = ReadEnvelope(response);
  if (!envelope.Success) {
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    plot->EndExcutedResponse();
    // The plot may have filled the slot again while it ended its wait, so the slot is emptied only
    // if it still holds this plot.
    if (PlantWaitingResponse == plot) PlantWaitingResponse.reset();
    return;
  }
  const std::string data = envelope.Data.value_or("null");
  const std::string furnitureId = FurnitureIdOf(data);
  if (furnitureId != plot->FurnitureId()) {
    // A late answer of an earlier request: it tells that furniture's new state, not the waiting one's.
    ServerMessage push = WithData(response, data);
    // The table is looked up by type and code together, so both are rewritten. If the plot waits
    // for furniture A and the answer names B, B's state goes to the push step, A stays in the
    // slot, and no analytics event is logged.
    push.type = OpCodeType::ServerPush;
    push.code = Code(OpCodeConst::OpCodePlantSeed);
    RunServerReceiver(push);
    return;
  }
  // The slot is freed first: what the plot does with its answer may send its next request.
  if (PlantWaitingResponse == plot) PlantWaitingResponse.reset();
  plot->ExecuteServerResponse(data);
  if (std::optional<Analytics::EventCountType> event = PlotEventOf(code)) {
    Analytics::LogEvent(Analytics::EventType::Plant, *event);
  }
}

namespace {

// Shared by both machines: the slot is passed by reference, so the caller decides which waiting
// machine is answered and emptied.
void MachineAnswer(std::shared_ptr<IMachineRequester>& slot, const ServerMessage& response,
                   Analytics::EventCountType event) {
  // The slot is emptied before the envelope is read, so it is free even if reading throws, and
  // HandleResponse may already put the next request there.
  std::shared_ptr<IMachineRequester> machine = std::move(slot);
  slot.reset();
  if (!machine) return;
  const BaseResponse envelope = ReadEnvelope(response);
  if (!envelope.Success) {
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    machine->HandleResponse(false, std::nullopt);
    return;
  }
  Analytics::LogEvent(Analytics::EventType::Plant, event);
  // Success without data is passed on as the text "null", so the machine can tell it from a
  // refusal, which carries no text.
  machine->HandleResponse(true, envelope.Data.value_or("null"));
}

}  // namespace

void PlantOpCodeExecute::ExecuteWaitingWaterAll(const ServerMessage& response) {
  MachineAnswer(WaterMachineWaitingResponse, response, Analytics::EventCountType::WaterAll);
}

void PlantOpCodeExecute::ExecuteWaitingHarvestAll(const ServerMessage& response) {
  MachineAnswer(HarvestMachineWaitingResponse, response, Analytics::EventCountType::HarvestAll);
}

void PlantOpCodeExecute::OnGetErrorPlant() {
  // An error names no furniture here, so it goes to whichever plot is waiting. The slot is emptied
  // first so that the plot may send a new request from its handler.
  std::shared_ptr<IPlotRequester> plot = std::move(PlantWaitingResponse);
  PlantWaitingResponse.reset();
  if (plot) plot->OnPlantStateError();
}

void PlantOpCodeExecute::ExecuteWaterAll(const ServerMessage& push) {
  bj::error_code ec;
  bj::value v = bj::parse(push.data, ec);
  // A push that is not an array is rejected as a whole, before any plot is touched.
  if (ec || !v.is_array()) throw std::invalid_argument("push 15 is not an array of plant responses");
  for (const bj::value& entry : v.get_array()) {
    try {
      // Each entry is sent on as a message of its own with the type and code of the push. If the
      // second of three entries throws, the first and third are still applied.
      RunServerReceiver(WithData(push, bj::serialize(entry)));
    } catch (const std::exception& e) {
      lv::engine::Debug::LogWarning(std::string("A plot of push 15 was skipped: ") + e.what());
    }
  }
}

// ---- the other domains

void FeatureOpCodeExecute::ExecuteAppearancePurchase(const ServerMessage& response) {
  const BaseResponse envelope = ReadEnvelope(response);
  // The call runs on a copy, so the callback may replace or clear the static slot while it is
  // running. This slot is not emptied here and serves later answers too.
  auto callback = OnReceieveAppearanceShopMessage;
  // Nobody to tell of a refusal: the player is, and the screen is freed.
  if (!callback) {
    if (!envelope.Success) ShowRequestFailedPopup();
    return;
  }
  // A success without data also arrives as none, so the callback cannot tell it from a refusal.
  callback(envelope.Success ? envelope.Data : std::nullopt);
}

void FeatureOpCodeExecute::ExecuteAppearanceGachaPurchase(const ServerMessage& response) {
  // Without a callback the answer is ignored, a refusal included; no popup is shown, unlike for
  // the other appearance purchases.
  if (!OnReceieveAppearanceGachaShopMessage) return;
  const BaseResponse envelope = ReadEnvelope(response);
  auto callback = OnReceieveAppearanceGachaShopMessage;
  callback(envelope.Success ? envelope.Data : std::nullopt);
}

void FeatureOpCodeExecute::AppearanceGachaPurchaseError() {
  if (!OnReceieveAppearanceGachaShopMessage) return;
  auto callback = OnReceieveAppearanceGachaShopMessage;
  // Errors reach the callback in the same form as a refusal, so the shop needs only one failure
  // path.
  callback(std::nullopt);
}

void FeatureOpCodeExecute::ExecuteGachaMachine(const ServerMessage& response) {
  const BaseResponse envelope = ReadEnvelope(response);
  auto callback = OnReceieveGachaMachineMessage;
  if (!callback) {
    if (!envelope.Success) ShowRequestFailedPopup();
    return;
  }
  if (!envelope.Success) {
    callback(std::nullopt);  // the slot stays: the machine may ask again
    return;
  }
  // Parsed before the slot is cleared: if the data does not read and this throws, the callback is
  // still registered.
  GachaResponse draw = lv::json::Parse<GachaResponse>(envelope.Data.value_or("{}"));
  // Cleared before the call, because the callback may register itself for the next draw and
  // clearing afterwards would erase that.
  OnReceieveGachaMachineMessage = nullptr;
  callback(std::move(draw));
}

void FeatureOpCodeExecute::ExecuteSaveFurnitureInteract(const ServerMessage& response) {
  if (!OnReceieveSaveFurnitureInteractMessage) return;
  const BaseResponse envelope = ReadEnvelope(response);
  auto callback = OnReceieveSaveFurnitureInteractMessage;
  if (!envelope.Success || !envelope.Data) {
    callback(false);
    return;
  }
  bj::error_code ec;
  bj::value v = bj::parse(*envelope.Data, ec);
  const bj::value* value = (!ec && v.is_object()) ? v.get_object().if_contains("value") : nullptr;
  // A missing or null value reports false but leaves the callback registered, just like a refusal;
  // only a real value ends the wait.
  if (!value || value->is_null()) {
    callback(false);
    return;
  }
  // Only true and the exact text "true" count as saved. {"value":"true"} gives true; {"value":1}
  // gives false and still clears the callback.
  const bool saved = value->is_bool() ? value->get_bool() : (value->is_string() && value->get_string() == "true");
  OnReceieveSaveFurnitureInteractMessage = nullptr;
  callback(saved);
}

void FeatureOpCodeExecute::ExecuteLoadFurnitureInteract(const ServerMessage& response) {
  if (!OnReceieveLoadFurnitureInteractMessage) return;
  auto callback = OnReceieveLoadFurnitureInteractMessage;
  // The text is passed on without reading an envelope, so the callback has to handle refusals and
  // malformed text itself.
  callback(response.data);
}

void FeatureOpCodeExecute::ExecuteResponseStayOnsen(const ServerMessage& response) {
  const BaseResponse envelope = ReadEnvelope(response);
  if (!envelope.Success || !envelope.Data) {
    ShowRequestFailedPopup();
    return;
  }
  // The step receives the inner data without its envelope, under the same type and code as the
  // answer.
  RunServerReceiver(WithData(response, *envelope.Data));
}

void FeatureOpCodeExecute::OnAcceptMarryRegisComplete(const ServerMessage& response) {
  const BaseResponse envelope = ReadEnvelope(response);
  if (!envelope.Success) {
    ShowRequestFailedPopup();
    return;
  }
  // Missing data is no refusal here, unlike for the onsen stay: the step runs with the text
  // "null". The event is logged only if the step does not throw.
  RunServerReceiver(WithData(response, envelope.Data.value_or("null")));
  Analytics::LogEvent(Analytics::EventType::Marry, Analytics::EventCountType::MarryRegisAccept);
}

std::optional<std::string> FeatureOpCodeExecute::LockedItemOf(const std::string& errorText) {
  // Three lowercase letters, five digits and "__", followed by " is locked".
  constexpr std::string_view kTail = "__ is locked";
  for (std::size_t at = errorText.find(kTail); at != std::string::npos; at = errorText.find(kTail, at + 1)) {
    // The item needs eight characters before the tail. In "abc12345__ is locked" the tail is found
    // at 8, so the head is positions 0 to 7 and the result is "abc12345__".
    if (at < 8) continue;
    const std::string_view head(errorText.data() + at - 8, 8);
    bool shaped = true;
    for (std::size_t i = 0; i < head.size(); ++i) {
      const char c = head[i];
      shaped = shaped && (i < 3 ? (c >= 'a' && c <= 'z') : (c >= '0' && c <= '9'));
    }
    if (!shaped) continue;
    std::string item = std::string(head) + "__";
    if (ItemUtils::IsInItemFormat(item)) return item;
    // A code of the right shape that ItemUtils does not accept ends the search; later matches in
    // the text are not tried.
    return std::nullopt;
  }
  return std::nullopt;
}

void FeatureOpCodeExecute::HandleMarryErrorResponse(const ServerMessage& error) {
  std::optional<std::string> item = LockedItemOf(error.data);
  // Without a recognizable item there is no name to show, so the general popup appears and the
  // table's step is not run.
  if (!item) {
    ShowRequestFailedPopup();
    return;
  }
  PopupManager::ShowMessagePopup(PopupMessageType::ItemLockedFormat, {}, LocalizationSystem::GetItemName(*item));
  // The confirmations of that feature are force-rejected by the feature's step.
  if (const ServerMessageReceiver* step = MatchDispatchTables::FindServerReceiver(error.type, error.code)) (*step)(error);
  // Only the alpha overlay is hidden on this path, and it happens after the step, whether or not
  // the table has one.
  NavigatorState::HideAlphaOverlay();
}

}  // namespace Lumaville
