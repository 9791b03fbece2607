#pragma once
// The request road against the in-process server: the one client (seeded jitter, a time-out far
// beyond the tests' waits), a signed-in session, and every hook of the road reset before and after.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "core/localization_hooks.hpp"
#include "core/main_game_message.hpp"
#include "net/nakama_service.hpp"
#include "net/network_environment.hpp"
#include "net/network_request_execute.hpp"
#include "net/realtime/network_service.hpp"
#include "services/gameserver/local_server.hpp"
#include "support/task_fixture.hpp"
#include "support/game/test_texts.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/state/navigator_state.hpp"

namespace lv::test {

class RequestRoadFixture : public TaskFixture {
 protected:
  static constexpr std::uint64_t kSeed = 20261226;
  static constexpr const char* kServerKey = "roadkeys";

  RequestRoadFixture() {
    ResetHooks();
    Lumaville::NakamaService::SetSettings(Lumaville::NakamaSettings{"game.example.test", kServerKey});
    Lumaville::NetworkService::nakamaService().Init("https", "game.example.test", 443, server);
    client = Lumaville::NakamaService::client();
    client->SetTimeout(std::chrono::hours(1));
    client->SetRandomSource(services::gameserver::SeededRandomSource(kSeed));
    session = server.AuthenticateCustom("custom-road", std::string("road"), true, {});
    Lumaville::NetworkService::SetSession(session);
  }

  void TearDown() override {
    ResetHooks();
    Lumaville::NetworkService::SetSession(std::nullopt);
    Lumaville::NakamaService::Reset();
    Lumaville::NakamaService::SetSettings(Lumaville::NakamaSettings());
    TaskFixture::TearDown();
  }

  static void ResetHooks() {
    Lumaville::SceneNavigator::ResetForTests();
    Lumaville::MainGameMessageState::ResetForTests();
    Lumaville::NetworkEnvironment::ResetForTests();
    Lumaville::NetworkService::ResetRequestHooksForTests();
    Lumaville::NetworkRequestExecute::SetRefreshExpiredTest(nullptr);
    Lumaville::NakamaService::SetShowLoadingNetworkHook(nullptr);
    Lumaville::LocalizationHooks::ResetForTests();
    UseTexts();
  }

  Lumaville::NetworkRequestExecute& Executor() {
    return Lumaville::NetworkService::nakamaService().requestExecute();
  }

  // Ticks (with a short real pause, for the server's worker threads) until the task completes.
  template <class T>
  bool Drive(const engine::Task<T>& task) {
    return TickUntilReal([&task] { return task.IsCompleted(); });
  }
  // Ticks until the alert popup shows (or the task completes without it).
  template <class T>
  bool DriveUntilPopup(const engine::Task<T>& task) {
    return TickUntilReal([&task] {
      return Lumaville::NavigatorState::IsPopupShowing() || task.IsCompleted();
    }) && Lumaville::NavigatorState::IsPopupShowing();
  }

  // Drives the task to its end and gives its result (rethrows its error).
  template <class T>
  T Await(engine::Task<T> task) {
    EXPECT_TRUE(Drive(task));
    if constexpr (std::is_void_v<T>) {
      task.GetResult();
    } else {
      return task.GetResult();
    }
  }

  services::gameserver::LocalServer server;
  std::shared_ptr<services::gameserver::Client> client;
  services::gameserver::Session session;
};

}  // namespace lv::test
