#pragma once
// The client's frames as a player who takes every default answer lives them: a tick of one 60th of
// a second, the text view's poll, then the default answer to a popup or to the road's question.
#include <chrono>
#include <string>
#include <thread>

#include "driver/client_road.hpp"
#include "driver/client_text_view.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "client_process.hpp"

namespace lv::bench {

class AnsweredFrames {
 public:
  explicit AnsweredFrames(ClientProcess& process)
      : engine_(process.engine), view_(engine_.Scenes(), [](const std::string&) {}), road_([](const std::string&) {}) {}

  void operator()() {
    engine_.Tick(ClientProcess::kFrame);
    view_.Poll();
    if (!view_.AnswerPopup(defaults_)) road_.AnswerQuestion(defaults_);
  }

  // From the splash until the start-up has ended, with a short real pause a frame for the world's
  // threads; true when it reached the HUD.
  bool ToTheHud() {
    engine_.Scenes().LoadScene(Lumaville::GameDatabaseAppHooks::kSplashScene);
    for (int tick = 0; tick < 200000 && !Lumaville::MainGameController::StartupOutcome(); ++tick) {
      (*this)();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return Lumaville::MainGameController::StartupOutcome() == true;
  }

 private:
  lv::engine::EngineHost& engine_;
  Lumaville::ScriptReader defaults_;
  Lumaville::ClientTextView view_;
  Lumaville::ClientRoad road_;
};

}  // namespace lv::bench
