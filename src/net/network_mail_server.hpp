#pragma once
// NetworkMailServer: the game server of the mailbox (IMailServer) on the network facade. The
// listing and the remote procedures run through the request executor under their request-table
// rows.
#include <cstdint>
#include <string>

#include "player/mail.hpp"

namespace Lumaville {

class NetworkMailServer : public IMailServer {
 public:
  // The whole "Mails" collection of the signed-in player in one page (the facade follows the
  // cursors itself, `limit` objects a call): NakamaService::GetUserStorageDataListByCollectionIdAsync.
  // A listing that fails part way keeps the objects read before (the executor has reported the
  // failure). A cursor names no further page.
  Task<StoragePage> ListMails(std::int32_t limit, std::string cursor) override;
  // The procedure of the request-table row whose procedure name is `rpcName`, with the payload as
  // it stands; the reply's success flag. A name without a row throws std::invalid_argument.
  Task<bool> SendRpcAsync(std::string rpcName, std::string payload) override;
  // The same; the reply's data, nothing when it failed.
  Task<std::optional<std::string>> SendAndReceiveRpcAsync(std::string rpcName, std::string payload) override;
};

}  // namespace Lumaville
