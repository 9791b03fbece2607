#pragma once
// The world's travels against the embedded world on the virtual clock: the match module and the
// main game's characters over the client's socket, the level with its segment, and the navigator's
// canvas with its fader and loading screen. What a travel does is read back from its records: the
// main-game messages in the order they came (each marked when the screen was covered at that
// moment and when the loading screen showed), the match module's leaves and joins, the procedures the server answered, the analytics
// events and the navigator's state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/client_world_doors.hpp"
#include "app/hud/hud_doors.hpp"
#include "app/main_scene/main_scene_chat.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "world/match/match_fixture.hpp"
#include "core/config.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/main_game_message.hpp"
#include "net/realtime/network_service.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/gameserver/server_api.hpp"
#include "social/club/club_manager.hpp"
#include "ui/navigation/image_fader.hpp"
#include "ui/navigation/loading_panel.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "town/town.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/level/level_controller.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/travel_controller.hpp"
#include "world/world_town.hpp"

namespace lv::test {

class TravelFixture : public MatchFixture {
 protected:
  TravelFixture() {
    Lumaville::NetworkService::InstallStorageHooks();
    Lumaville::RegisterNavigatorCanvasTemplate();
    navigator = Lumaville::SceneNavigator::Instance();
    Lumaville::FirebaseAnalyticsManager::SetService(&analytics);
    Lumaville::MainGameMessageState::SetForwarder([this](Lumaville::MainGameMessage message) { Receive(message); });
    leaves = Lumaville::MainGameMatchManager::OnLeaveMatchSuccess.Add([this] { log.push_back("leave"); });
    joins = Lumaville::MainGameMatchManager::OnJoinMatch.Add([this] { log.push_back("join"); });
    town.SetDoor<Lumaville::WorldDoors>(&worldDoors);  // the club's visit, as the composition root hands it
    Lumaville::WorldTown::Hand(&town);
    GiveMatchModuleDoors(manager);
    level->InitializeModule({}, &manager);
  }

  void TearDown() override {
    Lumaville::WorldTown::Hand(nullptr);
    leaves.Disconnect();
    joins.Disconnect();
    Lumaville::MainGameMessageState::ResetForTests();
    Lumaville::FirebaseAnalyticsManager::SetService(nullptr);
    Lumaville::Config::Reset();
    Lumaville::MainGameCharacterManager::IsResetPosition = true;
    Lumaville::SceneNavigator::ResetForTests();
    Lumaville::NavigatorCanvas::ResetRegistrationsForTests();
    Lumaville::NavigatorState::ResetForTests();
    MatchFixture::TearDown();
  }

  // As the module controller: a repeat is dropped, a new message becomes current and reaches the
  // level.
  void Receive(Lumaville::MainGameMessage message) {
    if (message == Lumaville::MainGameMessageState::CurrentMessage()) return;
    Lumaville::MainGameMessageState::SetCurrentMessage(message);
    std::string marks = Covered() ? "covered" : "";
    if (Loading()) marks += marks.empty() ? "loading" : ", loading";
    log.push_back(std::string(Lumaville::MainGameMessageName(message)) + (marks.empty() ? "" : " (" + marks + ")"));
    level->OnMessageReceived(message);
  }

  Lumaville::ImageFader& Fader() { return *navigator->GetNavigatorCanvas()->SceneFader(); }
  bool Covered() { return Fader().Alpha() == 1.0f; }
  bool Loading() { return Fader().loadingObject != nullptr && Fader().loadingObject->IsShow(); }
  bool Clear() { return !Fader().IsFading() && Fader().Alpha() == 0.0f; }

  // The main scene's first travel, into the own room; the records start empty after it.
  void EnterTheOwnRoom() {
    ConnectSocket();
    ASSERT_TRUE(StartMatchModule(manager, characters, ModuleDoors::AlreadyGiven));
    ASSERT_TRUE(Until([this] { return Clear(); }));
    ForgetRecords();
  }
  void ForgetRecords() {
    log.clear();
    server.ClearRequestLog();
    analyticsBefore = analytics.EventsNamed("Travel").size();
  }

  // The procedures the server answered since the records started, with their payloads.
  std::vector<std::string> Procedures() const {
    std::vector<std::string> calls;
    for (const auto& entry : server.RequestLog()) {
      if (entry.operation.rfind("rpc:", 0) == 0) calls.push_back(entry.operation.substr(4) + " " + entry.payload);
    }
    return calls;
  }
  // The travel events logged since the records started: "channel map zone".
  std::vector<std::string> TravelEvents() const {
    std::vector<std::string> events;
    const auto logged = analytics.EventsNamed("Travel");
    for (std::size_t i = analyticsBefore; i < logged.size(); ++i) {
      std::string line;
      for (const auto& parameter : logged[i].Parameters) {
        if (!line.empty()) line += " ";
        std::visit([&line](const auto& value) {
          if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
            line += value;
          } else {
            line += std::to_string(value);
          }
        }, parameter.Value);
      }
      events.push_back(line);
    }
    return events;
  }

  // Ends when the travel's last message has come and the screen is clear again.
  bool UntilPlayingAndClear() {
    return Until([this] {
      return Lumaville::MainGameMessageState::CurrentMessage() == Lumaville::MainGameMessage::Playing && Clear() &&
             !Loading() &&
             !level->Turns().IsUnderWay();
    });
  }

  const Lumaville::Segment& Segment() { return *level->CurrentSegment(); }
  std::string MatchOfRpc(const std::string& procedure, const std::string& payload, const char* idMember) {
    const boost::json::object envelope = boost::json::parse(server.CallRpc(session, procedure, payload).Payload).as_object();
    return std::string(envelope.at("data").at(idMember).as_string());
  }

  Lumaville::SceneNavigator* navigator = nullptr;
  services::analytics::LocalAnalytics analytics;
  std::size_t analyticsBefore = 0;
  std::vector<std::string> log;
  lv::Connection leaves;
  lv::Connection joins;
  Lumaville::MainGameCharacterManager characters;
  Lumaville::MainGameMatchManager manager;
  Lumaville::ClientWorldDoors worldDoors;
  Lumaville::HudDoors hud;
  Lumaville::MainSceneChat chat;
  Lumaville::Town town{hud, chat};
};

}  // namespace lv::test
