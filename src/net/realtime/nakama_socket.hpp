#pragma once
// NakamaSocket: the wrapper of the process's one realtime socket. It connects the socket with the
// player's session through the request executor, closes it on request, and turns a close it did
// not ask for (server, network) into a server logout, the local save of the played time, the
// OnSocketClosed event and the executor's disconnected popup.
#include <functional>
#include <memory>

#include "base/event.hpp"
#include "engine/tasks.hpp"
#include "services/gameserver/client.hpp"
#include "services/gameserver/socket.hpp"

namespace Lumaville {

class NetworkRequestExecute;

class NakamaSocket {
 public:
  template <class T>
  using Task = lv::engine::Task<T>;
  using ISocket = lv::services::gameserver::ISocket;
  using Session = lv::services::gameserver::Session;
  // The session holder's logout (the session is logged out on the server); run after a lost
  // connection, its outcome is not used.
  using Logout = std::function<Task<void>()>;

  NakamaSocket() = default;
  NakamaSocket(const NakamaSocket&) = delete;
  NakamaSocket& operator=(const NakamaSocket&) = delete;
  ~NakamaSocket();

  // Creates the socket from the client (events on the main thread) and hooks its connected and
  // error events. The executor must outlive this wrapper. Called once, when the client is created;
  // a second call replaces the socket.
  void Init(lv::services::gameserver::Client& client, NetworkRequestExecute& nakamaExecute,
            Logout logout);

  // True when the socket is connected afterwards: at once when it already is (the session is then
  // not used); otherwise after the connect step ran through the executor (ConnectAsync, 2020, no
  // retry). A connect after a lost connection waits, frame by frame, until DisconnectSocket ran.
  Task<bool> ConnectSocketAsync(Session session);
  // Closes a connected socket through the executor (CloseAsync, 2021) without taking it for a lost
  // connection; in every case the previous connection then counts as completely closed.
  Task<void> DisconnectSocket();

  // Subscribe and unsubscribe the lost-connection handler, at most once.
  void SetOnClose();
  void RemoveOnClose();

  // Raised after a close the wrapper did not ask for; raised when the socket reports it connected.
  // Handlers may be added and removed from any thread.
  lv::Event<>& OnSocketClosed() { return onSocketClosed_; }
  lv::Event<>& OnSocketConnected() { return onSocketConnected_; }

  // The process's socket; null before Init, and after Init when the client's backend has no
  // realtime side.
  static std::shared_ptr<ISocket> Socket();
  // Drops the process's socket (before its client goes).
  static void ResetSocket();
  // Raised after Init made a new socket, so that subscriptions to the former one are made again.
  static lv::Event<>& OnSocketCreated();

  bool IsCompletelyClose() const { return isCompletelyClose_; }
  // Whether the process's socket reports that it is connected.
  bool IsConnected() const { return Socket() && Socket()->IsConnected(); }
  bool IsSetOnClose() const { return isSetOnClose_; }

 private:
  static Task<void> ConnectStep(NakamaSocket* self, std::shared_ptr<ISocket> socket,
                                Session session);
  static Task<void> CloseStep(std::shared_ptr<ISocket> socket);
  void Socket_Connected();
  void OnClosed();
  static Task<void> Socket_Closed(NakamaSocket* self);

  NetworkRequestExecute* nakamaExecute_ = nullptr;
  Logout logout_;
  lv::Event<> onSocketClosed_;
  lv::Event<> onSocketConnected_;
  bool isSetOnClose_ = false;
  bool isCompletelyClose_ = true;
  lv::Connection connectedConnection_;
  lv::Connection errorConnection_;
  lv::Connection closedConnection_;
};

}  // namespace Lumaville
