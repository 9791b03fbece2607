// The facade's connection check, session restore slot and service object.
#include <atomic>
#include <utility>

#include "core/localization_hooks.hpp"
#include "engine/debug.hpp"
#include "net/nakama_service.hpp"
#include "net/network_environment.hpp"
#include "net/network_request_execute.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {

namespace {

std::atomic<bool>& NoInternetShown() {
  static std::atomic<bool> shown{false};
  return shown;
}

NetworkService::SessionRestorer& RestorerSlot() {
  static NetworkService::SessionRestorer restorer;
  return restorer;
}

}  // namespace

NakamaService& NetworkService::nakamaService() {
  static NakamaService service;
  return service;
}

lv::engine::Task<std::pair<bool, std::string>> NetworkService::CheckInternetConnection() {
  if (NetworkEnvironment::IsInternetReachable()) co_return std::pair<bool, std::string>(true, "");
  co_return std::pair<bool, std::string>(false, std::string(kNoInternetMessageKey));
}

lv::engine::Task<bool> NetworkService::EnsureInternetConnection() {
  const std::pair<bool, std::string> check = co_await CheckInternetConnection();
  if (check.first) co_return true;
  SetShowNoInternet(true);
  ShowErrorPopup(check.second);
  co_return false;
}

bool NetworkService::IsShowNoInternet() { return NoInternetShown().load(); }

void NetworkService::SetShowNoInternet(bool shown) { NoInternetShown().store(shown); }

void NetworkService::ShowErrorPopup(std::string errorMessageKey) {
  nakamaService().requestExecute().ShowRestartPopupOnError(
      LocalizationHooks::GetText(errorMessageKey));
}

void NetworkService::SetSessionRestorer(SessionRestorer restorer) {
  RestorerSlot() = std::move(restorer);
}

lv::engine::Task<NetworkService::RestoreResult> NetworkService::RestoreSession() {
  SessionRestorer restorer = RestorerSlot();
  if (!restorer) {
    lv::engine::Debug::LogWarning("[NetworkService] No session restore is installed");
    co_return RestoreResult(false, ErrorResponse(ResponseErrorType::None, 0));
  }
  RestoreResult result = co_await restorer();
  co_return result;
}

void NetworkService::ResetRequestHooksForTests() {
  RestorerSlot() = nullptr;
  SetShowNoInternet(false);
}

}  // namespace Lumaville
