// The request road's fixture (tests/net/request_road_fixture.hpp), built once for every suite that
// uses it.
#include "net/request_road_fixture.hpp"

#include <chrono>
#include <optional>
#include <string>

#include "core/localization_hooks.hpp"
#include "core/main_game_message.hpp"
#include "net/nakama_service.hpp"
#include "net/network_environment.hpp"
#include "net/network_request_execute.hpp"
#include "net/realtime/network_service.hpp"
#include "support/game/test_texts.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace lv::test {

RequestRoadFixture::RequestRoadFixture() {
  // Hooks left by an earlier suite go first, before the service is set up.
  ResetHooks();
  Lumaville::NakamaService::SetSettings(Lumaville::NakamaSettings{"game.example.test", kServerKey});
  // The service is given the fixture's own server, and the client is fetched only after this call.
  Lumaville::NetworkService::nakamaService().Init("https", "game.example.test", 443, server);
  client = Lumaville::NakamaService::client();
  // An hour keeps the client's own timeout out of the way of tests that let a request wait.
  client->SetTimeout(std::chrono::hours(1));
  // A fixed seed gives the client the same random sequence on each run.
  client->SetRandomSource(services::gameserver::SeededRandomSource(kSeed));
  session = server.AuthenticateCustom("custom-road", std::string("road"), true, {});
  Lumaville::NetworkService::SetSession(session);
}

// The session, service and settings are static and would outlast the fixture, so they are put back
// before the base class tears down.
void RequestRoadFixture::TearDown() {
  ResetHooks();
  Lumaville::NetworkService::SetSession(std::nullopt);
  Lumaville::NakamaService::Reset();
  Lumaville::NakamaService::SetSettings(Lumaville::NakamaSettings());
  TaskFixture::TearDown();
}

void RequestRoadFixture::ResetHooks() {
  Lumaville::SceneNavigator::ResetForTests();
  Lumaville::MainGameMessageState::ResetForTests();
  Lumaville::NetworkEnvironment::ResetForTests();
  Lumaville::NetworkService::ResetRequestHooksForTests();
  Lumaville::NetworkRequestExecute::SetRefreshExpiredTest(nullptr);
  Lumaville::NakamaService::SetShowLoadingNetworkHook(nullptr);
  Lumaville::LocalizationHooks::ResetForTests();
  // Comes after the localization hooks are reset, so that the reset cannot undo the texts it puts
  // in place.
  UseTexts();
}

Lumaville::NetworkRequestExecute& RequestRoadFixture::Executor() {
  return Lumaville::NetworkService::nakamaService().requestExecute();
}

bool RequestRoadFixture::PopupShowing() { return Lumaville::NavigatorState::IsPopupShowing(); }

}  // namespace lv::test
