// The request table: one row per remote procedure, made from its entry (protocol/procedures.hpp:
// its name and its retry rule), and one per other request that has its own retry settings.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "net/nakama_service.hpp"
#include "protocol/procedures.hpp"

namespace Lumaville {

namespace {

// A request that is not a procedure of the world.
struct Row {
  eNetworkApi api;
  int maxAutoRetryAttempt;
  bool askManualRetry;
};

std::map<eNetworkApi, NakamaService::ApiRequestConfig> BuildApiConfigDefine() {
  const Row rows[] = {
      // ---- requests without a remote-procedure name
      {eNetworkApi::FetchFirebaseRemoteConfig, 0, true},
      {eNetworkApi::SessionLogoutAsync, 0, false},
      {eNetworkApi::GetAccountAsync, 0, true},
      {eNetworkApi::ReadStorageObjectsAsync, 1, true},
      {eNetworkApi::ConnectAsync, 0, false},
      {eNetworkApi::CloseAsync, 0, false},
      {eNetworkApi::WriteChatMessageAsync, 0, true},
      {eNetworkApi::JoinChat, 0, true},
      {eNetworkApi::LeaveChatAsync, 0, true},
      {eNetworkApi::JoinMatch, 0, true},
      {eNetworkApi::LeaveMatchAsync, 0, true},
      {eNetworkApi::FollowUserAsync, 0, true},
      {eNetworkApi::UnfollowUserAsync, 0, true},
  };
  std::map<eNetworkApi, NakamaService::ApiRequestConfig> table;
  for (const ProcedureEntry& entry : kProcedures) {
    const auto api = static_cast<eNetworkApi>(entry.number);
    table.emplace(api, NakamaService::ApiRequestConfig(api, std::string(entry.name), entry.maxAutoRetryAttempt,
                                                       entry.askManualRetry));
  }
  for (const Row& row : rows) {
    table.emplace(row.api, NakamaService::ApiRequestConfig(row.api, std::nullopt, row.maxAutoRetryAttempt,
                                                           row.askManualRetry));
  }
  return table;
}

}  // namespace

const std::map<eNetworkApi, NakamaService::ApiRequestConfig>& NakamaService::ApiConfigDefine() {
  static const std::map<eNetworkApi, ApiRequestConfig> table = BuildApiConfigDefine();
  return table;
}

NakamaService::ApiRequestConfig NakamaService::GetApiConfig(eNetworkApi api) {
  const auto& table = ApiConfigDefine();
  auto it = table.find(api);
  return it != table.end() ? it->second : ApiRequestConfig();
}

}  // namespace Lumaville
