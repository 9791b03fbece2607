/*
 * Serves the mailbox by turning its listing and its named procedure calls into requests of the
 * shared Nakama service. Both procedure calls take the same path: the name is looked up in the
 * request table, the payload goes out under the row found, and ReadRpcAnswer judges the reply.
 * They differ in what they hand back, a success flag or the reply's data. Nothing is kept between
 * calls.
 */
#include "net/network_mail_server.hpp"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "net/nakama_service.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {

namespace {

// The request-table row whose procedure is `rpcName`.
std::optional<eNetworkApi> RowOfProcedure(const std::string& rpcName) {
  // A linear scan: rows without a procedure name are passed over, and if two rows shared a name,
  // the first in the table's iteration order would be taken.
  for (const auto& [api, config] : NakamaService::ApiConfigDefine()) {
    if (config.rpcName && *config.rpcName == rpcName) return api;
  }
  return std::nullopt;
}

}  // namespace

lv::engine::Task<IMailServer::StoragePage> NetworkMailServer::ListMails(std::int32_t limit, std::string cursor) {
  StoragePage page;
  // The first page already holds everything, so a follow-up call must come back empty; reading
  // again would hand the same mails out twice.
  if (!cursor.empty()) co_return page;
  std::vector<lv::services::gameserver::StorageObject> objects =
      co_await NetworkService::nakamaService().GetUserStorageDataListByCollectionIdAsync(std::string(Mail::Collection),
                                                                                         limit, std::string());
  page.objects.reserve(objects.size());
  for (auto& object : objects) page.objects.emplace_back(std::move(object.Key), std::move(object.Value));
  co_return page;
}

lv::engine::Task<bool> NetworkMailServer::SendRpcAsync(std::string rpcName, std::string payload) {
  const std::optional<eNetworkApi> api = RowOfProcedure(rpcName);
  // Checked before anything is sent, so an unknown name raises an exception and is not mistaken
  // for a refused request, which gives false.
  if (!api) throw std::invalid_argument("No request-table row calls the procedure \"" + rpcName + "\"");
  ResponseData<std::optional<lv::services::gameserver::Rpc>> answer =
      co_await NetworkService::nakamaService().RpcAsync(*api, std::move(payload));
  co_return NetworkService::ReadRpcAnswer(answer, false).success;
}

lv::engine::Task<std::optional<std::string>> NetworkMailServer::SendAndReceiveRpcAsync(std::string rpcName,
                                                                                       std::string payload) {
  const std::optional<eNetworkApi> api = RowOfProcedure(rpcName);
  if (!api) throw std::invalid_argument("No request-table row calls the procedure \"" + rpcName + "\"");
  ResponseData<std::optional<lv::services::gameserver::Rpc>> answer =
      co_await NetworkService::nakamaService().RpcAsync(*api, std::move(payload));
  RpcOutcome<std::string> read = NetworkService::ReadRpcAnswer(answer, true);
  // Nothing means failure only: a successful reply with empty data still returns a present, empty
  // string.
  if (!read.success) co_return std::nullopt;
  co_return std::move(read.result);
}

}  // namespace Lumaville
