/*
 * Builds the process's game-server client and keeps it, with the settings and the loading-screen
 * hook, in one mutex-guarded static. Init builds and publishes the client, then sets up the
 * session, so the settings must be in place before it runs. Retries are reported in two ways:
 * table rows bring up the loading screen on the main thread, while the client's global
 * configuration writes a debug line.
 */
#include "net/nakama_service.hpp"

#include <mutex>
#include <utility>

#include "base/format.hpp"
#include "engine/debug.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "net/nakama_authentication.hpp"
#include "net/network_request_execute.hpp"
#include "net/realtime/nakama_socket.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace gs = lv::services::gameserver;

namespace {

// The mutex guards the other three members and is held just long enough to copy or swap one of
// them.
struct ServiceStatics {
  std::mutex mutex;
  std::shared_ptr<gs::Client> client;
  NakamaSettings settings;
  std::function<void()> showLoadingNetwork;
};

ServiceStatics& Statics() {
  static ServiceStatics statics;
  return statics;
}

// The one listener every row shares, made when the first row is built.
const gs::RetryListener& RowRetryListener() {
  static const gs::RetryListener listener = &NakamaService::OnRowAutoRetry;
  return listener;
}

}  // namespace

// ---- rows

NakamaService::ApiRequestConfig::ApiRequestConfig(eNetworkApi api,
                                                  std::optional<std::string> rpcName,
                                                  int maxAutoRetryAttempt, bool askManualRetry)
    : api(api),
      rpcName(std::move(rpcName)),
      retry(gs::MakeRetryConfiguration(kRetryBaseDelayMs, maxAutoRetryAttempt, RowRetryListener(),
                                       gs::FullJitter)),
      hasManualRetry(askManualRetry) {}

void NakamaService::OnRowAutoRetry(int numRetry, const gs::Retry& retry) {
  (void)numRetry;
  (void)retry;
  // No scheduler (shutting down): the loading screen has nowhere to show; the action is dropped.
  (void)lv::engine::MainThreadDispatcher::Enqueue([] {
    std::function<void()> hook;
    {
      // The hook is read when the queued action runs, so a later change still counts. It is copied
      // and called after the lock is released, since a hook that calls SetShowLoadingNetworkHook
      // would otherwise lock the same non-recursive mutex twice.
      std::lock_guard lock(Statics().mutex);
      hook = Statics().showLoadingNetwork;
    }
    if (hook) {
      hook();
    } else {
      NavigatorState::ShowLoadingNetwork();
    }
  });
}

void NakamaService::SetShowLoadingNetworkHook(std::function<void()> hook) {
  std::lock_guard lock(Statics().mutex);
  Statics().showLoadingNetwork = std::move(hook);
}

void NakamaService::OnAutoRetryInvoke(int numRetry, const gs::Retry& retry) {
  lv::engine::Debug::Log(
      lv::Format(kAutoRetryLogFormat, numRetry, retry.exponentialBackoffMs, retry.jitterBackoffMs));
}

// ---- the object

NakamaService::NakamaService()
    : requestExecute_(std::make_unique<NetworkRequestExecute>()),
      nakamaAuthentication_(std::make_unique<NakamaAuthentication>()),
      nakamaSocket_(std::make_unique<NakamaSocket>()) {}

// Defined here because the header only forward-declares some of the owned types, and unique_ptr
// needs them complete to delete them.
NakamaService::~NakamaService() = default;

// ---- the client

void NakamaService::Init(std::string scheme, std::string host, int port,
                         gs::GameServerApi& backend) {
  // A repeated call skips InitSession as well, so the session holder is not set up twice for one
  // client.
  if (client()) return;
  InitClient(std::move(scheme), std::move(host), port, backend);
  InitSession();
}

void NakamaService::InitClient(std::string scheme, std::string host, int port,
                               gs::GameServerApi& backend) {
  // The server key is read at this moment; a later SetSettings does not reach a client already
  // built.
  auto built = std::make_shared<gs::Client>(std::move(scheme), std::move(host), port,
                                            Settings().serverKey, backend);
  built->SetGlobalRetryConfiguration(gs::MakeRetryConfiguration(
      kRetryBaseDelayMs, kGlobalMaxRetries, &NakamaService::OnAutoRetryInvoke, gs::FullJitter));
  built->SetTimeout(kRequestTimeout);
  // Published last, so no other thread can obtain a client that lacks its retry configuration or
  // time-out.
  SetClient(std::move(built));
}

void NakamaService::Reset() {
  // The socket speaks through the client: it goes first.
  NakamaSocket::ResetSocket();
  SetClient(nullptr);
}

std::shared_ptr<gs::Client> NakamaService::client() {
  std::lock_guard lock(Statics().mutex);
  return Statics().client;
}

void NakamaService::SetClient(std::shared_ptr<gs::Client> client) {
  // Declared outside the locked block so that the old client, if this was its last reference, is
  // destroyed after the mutex is released.
  std::shared_ptr<gs::Client> previous;
  {
    std::lock_guard lock(Statics().mutex);
    previous = std::exchange(Statics().client, std::move(client));
  }
}

// ---- settings

NakamaSettings NakamaService::Settings() {
  std::lock_guard lock(Statics().mutex);
  return Statics().settings;
}

void NakamaService::SetSettings(NakamaSettings settings) {
  std::lock_guard lock(Statics().mutex);
  Statics().settings = std::move(settings);
}

}  // namespace Lumaville
