#pragma once
// The panel of a gathering minigame and the gameplay inside it. A round: the start animation, a
// 2000 ms wait, the gameplay, whose fever verdict goes to the world in "do_minigame" (1013); the
// answer is merged into the player state, the reward dropped over the spot for 1500 ms with the
// character's happy (tier above 0) or sad reaction and told to the other players, the fever text and
// the reward text shown 1000 ms each, and the next round starts while the resources suffice.
// Each gathering minigame's gameplay (and panel, where it has its own) is in its own file beside
// this one. Main thread only.
#include <memory>
#include <string>

#include "base/json/json.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "minigame/gathering_spot.hpp"
#include "protocol/minigame_records.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

struct CommonResponse;
struct RewardSetData;
class BaseGatheringMinigameController;

class BaseGatheringMinigameGameplay : public lv::engine::Behaviour {
 public:
  // The length in seconds of a timed round.
  static constexpr float gameplayTime = 4.0f;
  // How long the tap effect shows before the verdict goes back, in seconds.
  static constexpr float tapParticleSeconds = 0.5f;

  lv::engine::Ref<lv::engine::GameObject> gameplayInterface;
  lv::engine::Ref<lv::engine::GameObject> tapParticle;
  // The effect of a round waiting for the player's tap.
  lv::engine::Ref<lv::engine::GameObject> idleParticle;
  bool isFever = false;
  bool isPlaying = false;
  // The area's width when the gameplay's object has no rectangle of its own.
  float areaWidth = 1600.0f;

  // The width of the gameplay's area (its rectangle's, which narrows with the panel when the chat
  // opens; `areaWidth` without one).
  float AreaWidth() const;

  virtual void Setup() {}
  virtual void SetupTapOverUIException() {}
  virtual void Play(BaseGatheringMinigameController* owner);
  // The player's tap on the play area.
  virtual void OnTapArea() {}
  // Whether a tap now would make (or keep) the round a fever round.
  virtual bool WouldBeFever() const { return false; }
  BaseGatheringMinigameController* Controller() const { return controller.Get(); }
  // A drawn widget under the parent: a rectangle of the size with an image of the colour (hidden
  // when `shown` is false).
  static lv::engine::RectTransform* MakeWidget(const std::string& name, lv::engine::Transform* parent,
                                               lv::engine::Vector2 size, lv::engine::Color color, bool shown = true);

 protected:
  // The tap effect, then the verdict to the controller (after `minimumPlaySeconds` of play).
  static lv::engine::Task<void> DelayGather(lv::engine::Ref<BaseGatheringMinigameGameplay> self, float playedSeconds);
  // The verdict to the controller once the round's time is up after `playedSeconds` of play (at once
  // when it is); a gameplay gone meanwhile gives none.
  void GatherWhenTimeIsUp(float playedSeconds);
  // One of the gameplay's sounds, played once.
  static void PlaySound(const char* soundName);
  // Where the gameplay's widgets are drawn: the interface shown while the round plays (centred on
  // the area), or the gameplay's own object.
  lv::engine::Transform* WidgetParent();
  lv::engine::Ref<BaseGatheringMinigameController> controller;
};

class BaseGatheringMinigameController : public NavigationNode {
 public:
  static constexpr float ChatPanelWidth = 1030.0f;
  static constexpr int WaitTime = 2000;
  static constexpr int DelayShowResult = 1000;

  lv::engine::Ref<BaseGatheringMinigameGameplay> gameplay;
  lv::engine::Ref<lv::engine::GameObject> feverText;
  lv::engine::Ref<lv::engine::RectTransform> rectTransform;
  lv::engine::Ref<::Lumaville::GatheringSpot> gatheringSpot;
  GatheringState gatheringState = GatheringState::Idle;
  bool isFever = false;
  bool isSetCanvasForChat = false;
  std::string happyAnimationId;
  std::string sadAnimationId;
  // The panel was closed (no further round starts).
  bool isClosed = false;
  // The reward item of the last answered round (empty before one).
  std::string lastRewardId;

  MainGameMessage NodeMessage() const override { return MainGameMessage::Minigame; }
  void WhenOpen() override;
  void OnClose() override;

  virtual void SetFacingDirection();
  // A round: start animation, wait, gameplay (fire and forget).
  virtual lv::engine::Task<void> StartGatherAsync();
  virtual void PlayStartAnimation();
  // The gameplay's verdict.
  virtual void Gather(bool fever);
  virtual lv::engine::Task<void> OnGetRewardId(std::shared_ptr<RewardSetData> rewardSet);
  virtual lv::engine::Task<void> SendEndMinigameAsync(bool fever);
  // The request's payload of this round.
  virtual MinigameRequest BuildRequest(bool fever) const;

  void StartGather();
  void StartMinigame();
  void ChangeGatheringState(GatheringState state);
  lv::engine::Task<void> ReceiveServerResponse(CommonResponse answer);
  // The reward dropped over the spot by the local player's popup (1500 ms).
  lv::engine::Task<void> ShowRewardAsync(std::string itemId);
  // The Reward message to the other players: Value1 true for a tier above 0.
  void SendRewardState(const std::string& itemId, bool isGood, const std::string& rewardText);
  void TryCloseMinigamePanel();
  // The chat panel opened / closed while this panel is on top: 1030 units on the right are left to it.
  void SetCanvasForChatPanel();
  void SetDefaultCanvasSize();

 protected:
  // Where the awaited steps of this panel stop once it is gone.
  lv::engine::Ref<BaseGatheringMinigameController> Self() { return lv::engine::Ref<BaseGatheringMinigameController>(this); }
};

// The panels of the gathering nodes. The chat panel's resize of the open panel.
class GatheringMinigamePanels {
 public:
  // Registers the templates of the ten nodes (Fishing, Mining, InsectCatching, BirdWatching,
  // Loykratong, SeaFishing, SweepLeaves, Songkran, Stargazing, FightPirate).
  static void RegisterTemplates();
  static bool IsGatheringNode(Node node);
  // The navigator's call when the chat opens or closes over a panel: a gathering panel narrows or
  // widens; any other panel is left alone.
  static void SetMinigameNodeForChat(NavigationNode* panel, bool isOpen);
};

}  // namespace Lumaville
