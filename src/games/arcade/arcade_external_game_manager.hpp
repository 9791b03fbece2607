#pragma once
// The frame every arcade game's manager stands on: the game's states (introduction, play, victory
// or loss), the ticket check before each play, the hand-over between the introduction, main-game
// and result panels of the scene's ArcadeExternalUIManager, the score's claim, and quitting (by the
// player, on the application's pause, on the realtime socket's loss and on a failed realtime
// request, the last three with isAutoClose). The client never takes a ticket itself: the world
// takes one with the claim. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "base/event.hpp"
#include "core/lifetime.hpp"
#include "core/mono_singleton.hpp"
#include "core/state_manager.hpp"
#include "engine/component.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

struct RewardSetData;

enum class ArcadeGameState : std::int32_t { None = 0, Initialize = 1, Intro = 2, Play = 3, Victory = 4, Lose = 5 };

class ArcadeExternalGameManagerBase : public lv::core::WithLifetime {
 public:
  virtual ~ArcadeExternalGameManagerBase() = default;

  // Set before a quit the player did not ask for; handed to the launcher and the unload event.
  bool isAutoClose = false;
  StateManager<ArcadeGameState> state{true};

  virtual std::string SceneKey() = 0;
  virtual std::string GameId() = 0;
  virtual std::string TicketId() = 0;

  virtual void Setup();
  virtual void InitializeEnter();
  virtual void IntroductionEnter();
  virtual void IntroductionExit();
  virtual void GamePlayEnter();
  virtual void GamePlayExit();
  virtual void GameVictoryEnter();
  virtual void GameLoseEnter();
  virtual void Continuose();
  virtual void Quit();
  virtual lv::engine::Task<void> UnLoadGameScene();
  // The score's claim: the reward set of the answer, or null when the claim failed.
  virtual lv::engine::Task<std::shared_ptr<RewardSetData>> RequestClaimReward(std::int32_t score);
  // The result panel's loading icon while the claim runs, then the count-up and rewards.
  virtual lv::engine::Task<void> GetAndShowReward(std::int32_t score);

  // The introduction's start: the ticket question, or why there is no play.
  void Play();
  void Victory() { state.Change(ArcadeGameState::Victory); }
  void Lose() { state.Change(ArcadeGameState::Lose); }
  void Intro() { state.Change(ArcadeGameState::Intro); }
  void OnPause() { QuitWithAutoClose(); }
  void OnSocketClosed() { QuitWithAutoClose(); }
  void OnRpcError() { QuitWithAutoClose(); }
  void QuitWithAutoClose();

 protected:
  // The frame's start, once the scene has loaded: the hooks, the states' handlers, the
  // introduction's buttons, then Setup.
  void StartFrame();
  // The hooks end with the scene.
  void EndFrame();

 private:
  // The bar's ticket count follows the bag: the claim's answer takes the play's ticket.
  void ShowTicketCount();

  lv::Connection pauseConnection_;
  lv::Connection socketClosedConnection_;
  lv::Connection inventoryConnection_;
  bool ownsRpcErrorHook_ = false;
};

// The manager of one game's scene: found in the loaded scene, never made. T is the game's manager.
template <class T>
class ArcadeExternalGameManager : public MonoSingletonNonCreation<ArcadeExternalGameManager<T>>,
                                  public ArcadeExternalGameManagerBase {
 public:
  virtual T* module() = 0;

 protected:
  void Start() override { StartFrame(); }
  void OnDestroy() override { EndFrame(); }
};

}  // namespace Lumaville
