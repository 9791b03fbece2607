#pragma once
// NakamaSocket: the realtime socket wrapper the session layer connects with each new session: it
// connects through the request executor, waits for the previous socket to close completely, and
// on close logs the session out and tells its listeners and the executor.
#include <functional>
#include <memory>
#include <vector>

#include "base/event.hpp"
#include "engine/tasks.hpp"
#include "services/gameserver/records.hpp"

namespace lv::services::gameserver {
class Client;
class ISocket;
}  // namespace lv::services::gameserver

namespace Lumaville {

class NetworkRequestExecute;
class NakamaAuthentication;

class NakamaSocket {
 public:
  static constexpr int kConnectTimeoutSec = 30;

  NakamaSocket() = default;
  ~NakamaSocket();
  NakamaSocket(const NakamaSocket&) = delete;
  NakamaSocket& operator=(const NakamaSocket&) = delete;

  // Keeps the collaborators and builds the realtime socket from the client (events on the main
  // thread); its error event goes to the executor. Does not connect.
  void Init(std::shared_ptr<lv::services::gameserver::Client> client,
            NetworkRequestExecute* nakamaExecute, NakamaAuthentication* nakamaAuthentication);

  // True at once when connected; otherwise, through the executor (ConnectAsync, source
  // "ConnectSocketAsync"), waits until the previous socket has completely closed and connects
  // (not appearing online, 30 s, "en"); the executor's success flag.
  lv::engine::Task<bool> ConnectSocketAsync(lv::services::gameserver::Session session);
  // Closes a connected socket through the executor (CloseAsync, source "Close") without raising
  // its closed handling; in every case marks it completely closed.
  lv::engine::Task<void> DisconnectSocket();

  bool IsConnected() const;
  bool IsCompletelyClosed() const { return completelyClosed_; }

  void AddOnSocketClosedListener(std::function<void()> action);
  void ClearSocketClosedListeners() { closedListeners_.clear(); }

 private:
  void OnClosed();

  std::shared_ptr<lv::services::gameserver::ISocket> socket_;
  NetworkRequestExecute* nakamaExecute_ = nullptr;
  NakamaAuthentication* nakamaAuthentication_ = nullptr;
  lv::Connection closedConnection_;
  lv::Connection errorConnection_;
  bool completelyClosed_ = true;
  std::vector<std::function<void()>> closedListeners_;
};

}  // namespace Lumaville
