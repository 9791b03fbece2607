#include "net/realtime/nakama_socket.hpp"

#include "net/nakama_authentication.hpp"
#include "net/nakama_service.hpp"
#include "net/network_request_execute.hpp"
#include "services/gameserver/client.hpp"
#include "services/gameserver/socket.hpp"

namespace Lumaville {

namespace gs = lv::services::gameserver;

NakamaSocket::~NakamaSocket() {
  closedConnection_.Disconnect();
  errorConnection_.Disconnect();
}

void NakamaSocket::Init(std::shared_ptr<gs::Client> client, NetworkRequestExecute* nakamaExecute,
                        NakamaAuthentication* nakamaAuthentication) {
  closedConnection_.Disconnect();
  errorConnection_.Disconnect();
  nakamaExecute_ = nakamaExecute;
  nakamaAuthentication_ = nakamaAuthentication;
  socket_ = client ? client->NewSocket(true) : nullptr;
  completelyClosed_ = true;
  if (socket_ && nakamaExecute_) {
    NetworkRequestExecute* executor = nakamaExecute_;
    errorConnection_ = socket_->ReceivedError().Add(
        [executor](std::shared_ptr<const gs::Exception> error) {
          executor->OnReceiveSocketError(std::make_exception_ptr(*error));
        });
  }
}

bool NakamaSocket::IsConnected() const { return socket_ && socket_->IsConnected(); }

namespace {
lv::engine::Task<void> ConnectWhenClosed(NakamaSocket* self, gs::ISocket* socket,
                                         gs::Session session) {
  auto closed = [self] { return self->IsCompletelyClosed(); };
  co_await lv::engine::WaitUntil(closed);
  co_await socket->ConnectAsync(std::move(session), false, NakamaSocket::kConnectTimeoutSec, "en");
}
}  // namespace

lv::engine::Task<bool> NakamaSocket::ConnectSocketAsync(gs::Session session) {
  if (IsConnected()) co_return true;
  if (!socket_ || !nakamaExecute_) co_return false;
  gs::ISocket* socket = socket_.get();
  NakamaSocket* self = this;
  std::function<lv::engine::Task<void>()> request = [self, socket, session] {
    return ConnectWhenClosed(self, socket, session);
  };
  NakamaService::ApiRequestConfig config = NakamaService::GetApiConfig(eNetworkApi::ConnectAsync);
  const bool connected =
      co_await nakamaExecute_->Execute(std::move(request), config, "ConnectSocketAsync");
  if (connected) {
    closedConnection_.Disconnect();
    closedConnection_ = socket_->Closed().Add([self] { self->OnClosed(); });
    completelyClosed_ = false;
  }
  co_return connected;
}

lv::engine::Task<void> NakamaSocket::DisconnectSocket() {
  if (socket_ && socket_->IsConnected() && nakamaExecute_) {
    closedConnection_.Disconnect();
    gs::ISocket* socket = socket_.get();
    std::function<lv::engine::Task<void>()> request = [socket] { return socket->CloseAsync(); };
    NakamaService::ApiRequestConfig config = NakamaService::GetApiConfig(eNetworkApi::CloseAsync);
    (void)co_await nakamaExecute_->Execute(std::move(request), config, "Close");
  }
  completelyClosed_ = true;
}

void NakamaSocket::OnClosed() {
  completelyClosed_ = true;
  closedConnection_.Disconnect();
  if (nakamaAuthentication_) nakamaAuthentication_->Logout().Forget();
  for (const auto& listener : closedListeners_) {
    if (listener) listener();
  }
  if (nakamaExecute_) nakamaExecute_->OnSocketClose();
}

}  // namespace Lumaville
