/*
 * Keeps one process-wide realtime socket in a function-local slot, while handlers, flags and the
 * executor pointer belong to the wrapper. Init must come first: it fills the slot and sets the
 * executor, without which ConnectSocketAsync yields false. Connecting and closing run as steps
 * handed to the executor, and two flags tie them together: isCompletelyClose_ holds back a new
 * connect until the former connection was given up, and isSetOnClose_ tells whether Closed is
 * being listened to. A deliberate close stops listening first; a Closed event that still arrives
 * goes through OnClosed to Socket_Closed.
 */
#include "net/realtime/nakama_socket.hpp"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/debug.hpp"
#include "net/nakama_service.hpp"
#include "net/network_api.hpp"
#include "net/network_request_execute.hpp"
#include "player/game_data.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;

namespace {

std::shared_ptr<lv::services::gameserver::ISocket>& SocketSlot() {
  static std::shared_ptr<lv::services::gameserver::ISocket> socket;
  return socket;
}

constexpr int kConnectTimeoutSec = 30;
constexpr const char* kLangTag = "en";

}  // namespace

// The handlers capture this and the socket in the slot can outlive the wrapper, so each
// subscription is ended here.
NakamaSocket::~NakamaSocket() {
  connectedConnection_.Disconnect();
  errorConnection_.Disconnect();
  closedConnection_.Disconnect();
}

std::shared_ptr<lv::services::gameserver::ISocket> NakamaSocket::Socket() { return SocketSlot(); }

void NakamaSocket::ResetSocket() { SocketSlot().reset(); }

lv::Event<>& NakamaSocket::OnSocketCreated() {
  static lv::Event<> created;
  return created;
}

void NakamaSocket::Init(lv::services::gameserver::Client& client,
                        NetworkRequestExecute& nakamaExecute, Logout logout) {
  nakamaExecute_ = &nakamaExecute;
  logout_ = std::move(logout);
  connectedConnection_.Disconnect();
  errorConnection_.Disconnect();
  closedConnection_.Disconnect();
  // A new socket has no connection yet.
  isSetOnClose_ = false;
  isCompletelyClose_ = true;
  // Emptied before NewSocket runs, so a throw leaves Socket() null and not the former socket.
  SocketSlot().reset();
  try {
    SocketSlot() = lv::services::gameserver::NewSocket(client, /*useMainThread=*/true);
  } catch (const std::invalid_argument& error) {
    Debug::LogError(std::string("NakamaSocket: no realtime socket: ") + error.what());
    return;
  }
  connectedConnection_ = SocketSlot()->Connected().Add([this] { Socket_Connected(); });
  errorConnection_ = SocketSlot()->ReceivedError().Add(
      [this](std::shared_ptr<const lv::services::gameserver::Exception> error) {
        std::exception_ptr failure;
        try {
          error->Throw();
        } catch (...) {
          failure = std::current_exception();
        }
        nakamaExecute_->OnReceiveSocketError(failure);
      });
  // Comes last, so that subscribers find the new socket through Socket(); it is skipped when
  // creation failed.
  OnSocketCreated().Invoke();
}

void NakamaSocket::Socket_Connected() {
  onSocketConnected_.Invoke();
  Debug::Log("<color=green>Socket_Connected</color>");
}

Task<void> NakamaSocket::ConnectStep(NakamaSocket* self, std::shared_ptr<ISocket> socket,
                                     Session session) {
  co_await lv::engine::WaitUntil([self] { return self->isCompletelyClose_; });
  co_await socket->ConnectAsync(session, false, kConnectTimeoutSec, kLangTag);
  // Reached only when ConnectAsync did not throw: a failed attempt leaves isCompletelyClose_ true,
  // so another run of the step passes the wait at once.
  self->SetOnClose();
  self->isCompletelyClose_ = false;
}

Task<bool> NakamaSocket::ConnectSocketAsync(Session session) {
  std::shared_ptr<ISocket> socket = SocketSlot();
  if (!socket || !nakamaExecute_) {
    Debug::LogError("ConnectSocketAsync: there is no socket to connect");
    co_return false;
  }
  if (socket->IsConnected()) co_return true;
  std::function<Task<void>()> step = [this, socket, session] {
    return ConnectStep(this, socket, session);
  };
  const bool connected = co_await nakamaExecute_->Execute(
      std::move(step), NakamaService::GetApiConfig(eNetworkApi::ConnectAsync), "ConnectSocketAsync");
  co_return connected;
}

Task<void> NakamaSocket::CloseStep(std::shared_ptr<ISocket> socket) {
  co_await socket->CloseAsync();
}

Task<void> NakamaSocket::DisconnectSocket() {
  std::shared_ptr<ISocket> socket = SocketSlot();
  if (socket && socket->IsConnected() && nakamaExecute_) {
    // Must precede CloseAsync, otherwise the wrapper's own close could reach OnClosed and log the
    // player out.
    RemoveOnClose();
    std::function<Task<void>()> step = [socket] { return CloseStep(socket); };
    const bool closed = co_await nakamaExecute_->Execute(
        std::move(step), NakamaService::GetApiConfig(eNetworkApi::CloseAsync), "Close");
    static_cast<void>(closed);
  }
  // Also set when nothing was connected or Execute gave false: after a lost connection this is
  // what lets a waiting ConnectStep go on.
  isCompletelyClose_ = true;
}

void NakamaSocket::SetOnClose() {
  std::shared_ptr<ISocket> socket = SocketSlot();
  // After a lost connection the flag is still true and the old subscription stands, so
  // reconnecting the same socket adds no second handler.
  if (isSetOnClose_ || !socket) return;
  closedConnection_ = socket->Closed().Add([this] { OnClosed(); });
  isSetOnClose_ = true;
}

void NakamaSocket::RemoveOnClose() {
  if (!isSetOnClose_) return;
  closedConnection_.Disconnect();
  isSetOnClose_ = false;
}

void NakamaSocket::OnClosed() {
  // The socket raises Closed from its queue on the main thread, so the close of a connection this
  // wrapper ended itself can arrive after a reconnect has subscribed again: the socket is then
  // connected, and the event belongs to the former connection, not to a lost one.
  if (IsConnected()) return;
  Socket_Closed(this).Forget();
}

// Runs detached, so self must stay alive until the logout has ended. isCompletelyClose_ is left
// false, which makes the next connect wait for DisconnectSocket.
Task<void> NakamaSocket::Socket_Closed(NakamaSocket* self) {
  if (self->logout_) {
    std::exception_ptr logoutError;
    try {
      co_await self->logout_();
    } catch (...) {
      logoutError = std::current_exception();
    }
    if (logoutError) Debug::LogException(logoutError);
  }
  // The server may not take the played time any more: the unsaved seconds are kept locally.
  // A failure here must not keep the event and the popup from the player.
  try {
    if (const auto& game = GameData::Current()) {
      if (OnlinePlayedTimeController* clock = game->Controller()) clock->SaveLocalPlayedTime();
    }
  } catch (...) {
    Debug::LogException(std::current_exception());
  }
  self->onSocketClosed_.Invoke();
  if (self->nakamaExecute_) self->nakamaExecute_->OnSocketClose();
  Debug::Log("Socket_Closed");
}

}  // namespace Lumaville
