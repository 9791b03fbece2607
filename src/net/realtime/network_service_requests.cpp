// The facade's request side: the service object, the connection check, the session restore slot,
// the remote-procedure road, the typed storage readers and the friend writes.
#include <atomic>
#include <boost/json/value.hpp>
#include <utility>

#include "base/json/document.hpp"
#include "engine/debug.hpp"
#include "net/nakama_service.hpp"
#include "net/network_environment.hpp"
#include "net/network_request_execute.hpp"
#include "net/realtime/network_service.hpp"
#include "localization/localization_system.hpp"
#include "ui_state/popup_manager.hpp"

namespace Lumaville {

namespace {

// The function-local static is built on first use, so no other static initialiser can meet it
// unbuilt. Being atomic, it can be set and read from different threads without a lock.
std::atomic<bool>& NoInternetShown() {
  static std::atomic<bool> shown{false};
  return shown;
}

// Holds an empty function until SetSessionRestorer fills it. The reference lets the setter, the
// reset and the reader share one slot.
NetworkService::SessionRestorer& RestorerSlot() {
  static NetworkService::SessionRestorer restorer;
  return restorer;
}

}  // namespace

NakamaService& NetworkService::nakamaService() {
  static NakamaService service;
  return service;
}

// Nothing is awaited here, so the answer is ready as soon as the task runs. The string is a
// localization key, not display text, and is empty when the device is online.
lv::engine::Task<std::pair<bool, std::string>> NetworkService::CheckInternetConnection() {
  if (NetworkEnvironment::IsInternetReachable()) co_return std::pair<bool, std::string>(true, "");
  co_return std::pair<bool, std::string>(false, std::string(kNoInternetMessageKey));
}

// On false the flag is already raised and the popup already requested, so a caller only has to
// stop.
lv::engine::Task<bool> NetworkService::EnsureInternetConnection() {
  const std::pair<bool, std::string> check = co_await CheckInternetConnection();
  if (check.first) co_return true;
  SetShowNoInternet(true);
  ShowErrorPopup(check.second);
  co_return false;
}

bool NetworkService::IsShowNoInternet() { return NoInternetShown().load(); }

void NetworkService::SetShowNoInternet(bool shown) { NoInternetShown().store(shown); }

// Expects a localization key and looks the text up itself; passing translated text would send it
// through the lookup a second time.
void NetworkService::ShowErrorPopup(std::string errorMessageKey) {
  nakamaService().requestExecute().ShowRestartPopupOnError(
      LocalizationSystem::GetText(errorMessageKey));
}

void NetworkService::SetSessionRestorer(SessionRestorer restorer) {
  RestorerSlot() = std::move(restorer);
}

lv::engine::Task<NetworkService::RestoreResult> NetworkService::RestoreSession() {
  // The copy lives in this coroutine's frame, so replacing or clearing the slot during the
  // co_await below cannot destroy the function that is still running.
  SessionRestorer restorer = RestorerSlot();
  if (!restorer) {
    lv::engine::Debug::LogWarning("[NetworkService] No session restore is installed");
    // False with None means that nothing was restored and no error is reported.
    // RestoreSavedSession gives the same pair when no id is saved.
    co_return RestoreResult(false, ErrorResponse(ResponseErrorType::None, 0));
  }
  RestoreResult result = co_await restorer();
  co_return result;
}

// ---- the remote-procedure road

std::optional<BaseResponse> BaseResponse::Read(std::string_view text) {
  // An exception from parsing or converting becomes nullopt, the same answer as for a root that is
  // not an object.
  try {
    const lv::json::Document document(text);
    const boost::json::value& root = document.Root();
    if (!root.is_object()) return std::nullopt;
    const boost::json::object& object = root.as_object();
    BaseResponse response;
    // A member that is missing or of another type keeps the default of BaseResponse: with
    // {"ok":"true"} the string is ignored and Success is left as it was.
    if (const auto* ok = object.if_contains("ok"); ok && ok->is_bool()) response.Success = ok->as_bool();
    if (const auto* code = object.if_contains("code"); code && code->is_int64()) {
      response.Code = static_cast<std::int32_t>(code->as_int64());
    }
    if (const auto* message = object.if_contains("message"); message && message->is_string()) {
      response.Message = std::string(message->as_string());
    }
    // Data is kept as JSON text whatever kind of value it is, so the caller can parse it into its
    // own type. An explicit null counts as missing and leaves Data unset.
    if (const auto* data = object.if_contains("data"); data && !data->is_null()) {
      response.Data = lv::json::ToText(*data);
    }
    return response;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

RpcOutcome<std::string> NetworkService::ReadRpcAnswer(
    const ResponseData<std::optional<lv::services::gameserver::Rpc>>& answer,
    bool deserializeResult) {
  RpcOutcome<std::string> outcome;
  outcome.error = answer.ResponseErrorType;
  // Without a result there is no envelope to read, so the error from the request is handed on as
  // it is. Only Unknown raises a popup here.
  if (!answer.Result) {
    if (outcome.error == ResponseErrorType::Unknown) {
      // The stock message popup RequestFailed (silent behind the restart popup's error state).
      PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    }
    return outcome;
  }
  const std::optional<BaseResponse> envelope = BaseResponse::Read(answer.Result->Payload);
  // An unreadable payload and an envelope without success end alike: Other replaces the request's
  // own error, and the envelope's code and message are not passed on.
  if (!envelope || !envelope->Success) {
    outcome.error = ResponseErrorType::Other;
    return outcome;
  }
  outcome.success = true;
  // Success can come without a result, when the caller asked for none or the envelope had no data,
  // so callers must test success and not the result.
  if (deserializeResult && envelope->Data) outcome.result = *envelope->Data;
  return outcome;
}

namespace {

// Only null, false and numeric zero count as default. Empty strings, arrays and objects do not, so
// they survive the stripping.
bool IsDefaultValue(const boost::json::value& value) {
  if (value.is_null()) return true;
  if (value.is_bool()) return !value.as_bool();
  if (value.is_int64()) return value.as_int64() == 0;
  if (value.is_uint64()) return value.as_uint64() == 0;
  if (value.is_double()) return value.as_double() == 0.0;
  return false;
}

// Works in place and tests each member before descending into it, so an object emptied on the way
// stays: {"a":0,"b":{"c":false}} becomes {"b":{}}. Array elements are never removed, which keeps
// their positions: [0,{"x":0}] becomes [0,{}].
void StripDefaults(boost::json::value& value) {
  if (value.is_object()) {
    boost::json::object& object = value.as_object();
    for (auto it = object.begin(); it != object.end();) {
      if (IsDefaultValue(it->value())) {
        // Boost.JSON's erase moves the last member into the gap and returns that position, so the
        // iterator must not advance before the moved member is tested. Member order can change:
        // {"a":0,"b":1,"c":2} becomes {"c":2,"b":1}.
        it = object.erase(it);
      } else {
        StripDefaults(it->value());
        ++it;
      }
    }
  } else if (value.is_array()) {
    for (auto& element : value.as_array()) StripDefaults(element);
  }
}

}  // namespace

// Nothing is caught here, so a parse exception reaches the caller. A bare value at the root is
// kept even if it is a default: 0 stays 0.
std::string NetworkService::WithoutDefaultMembers(std::string_view json) {
  boost::json::value value = lv::json::ParseValue(json);
  StripDefaults(value);
  return lv::json::ToText(value);
}

// ---- storage write and friends

lv::engine::Task<bool> NetworkService::SaveStorageDataAsync(std::string collectionId,
                                                            std::string keyId, std::string value,
                                                            PermissionRead permissionRead,
                                                            PermissionWrite permissionWrite) {
  // The permissions go on as the enumerators' numeric values, so renumbering either enum changes
  // what is stored.
  const bool saved = co_await nakamaService().SaveStorageDataAsync(
      std::move(collectionId), std::move(keyId), std::move(value),
      static_cast<std::int32_t>(permissionRead), static_cast<std::int32_t>(permissionWrite));
  co_return saved;
}

lv::engine::Task<bool> NetworkService::AddFriendAsync(std::string userId) {
  const bool done = co_await nakamaService().AddFriendByIdAsync(std::move(userId));
  co_return done;
}

lv::engine::Task<bool> NetworkService::RemoveFriendAsync(std::string userId) {
  const bool done = co_await nakamaService().RemoveFriendByIdAsync(std::move(userId));
  co_return done;
}

bool NetworkService::HasSessionRestorer() { return static_cast<bool>(RestorerSlot()); }

void NetworkService::ResetRequestHooksForTests() {
  RestorerSlot() = nullptr;
  SetShowNoInternet(false);
}

}  // namespace Lumaville
