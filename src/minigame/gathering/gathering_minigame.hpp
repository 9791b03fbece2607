#pragma once
// The panel of a gathering minigame and the gameplay inside it. A round: the start animation, a
// 2000 ms wait, the gameplay, whose fever verdict goes to the world in "do_minigame" (1013); the
// answer is merged into the player state, the reward dropped over the spot for 1500 ms with the
// character's happy (tier above 0) or sad reaction and told to the other players, the fever text and
// the reward text shown 1000 ms each, and the next round starts while the resources suffice.
// FishingGameplay is the timing bar of the fishing spots: a handle runs along the bar and back, a tap
// inside the round's hit window is a fever round. FillBarGameplay runs 4 s and is never fever.
// Main thread only.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "engine/object.hpp"
#include "engine/math.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/tasks/task.hpp"
#include "engine/ui/event_system.hpp"
#include "minigame/gathering_spot.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

struct CommonResponse;
struct RewardSetData;
class BaseGatheringMinigameController;
class Character;

// The payload of "do_minigame".
struct MinigameRequest {
  std::string groupId;
  std::string spotId;
  std::string equipmentId;
  bool isFever = false;
  std::string baitId;
};
LV_JSON_STRUCT(MinigameRequest, (), (groupId, spotId, equipmentId, isFever, baitId))

// The minigame effect over a character (sea fishing's song), kept on the character's object: the
// visual effect of that name at the offset from the character, with the scale; a new one replaces
// the old one.
class CharacterMinigameEffect : public lv::engine::Component {
 public:
  static void Set(Character* character, const std::string& effectName, lv::engine::Vector3 offset,
                  lv::engine::Vector3 scale);
  static void Remove(Character* character);
  // The name of the effect the character wears (empty when none).
  static std::string Current(const Character* character);

 private:
  lv::engine::Ref<lv::engine::GameObject> effect_;
  std::string name_;
};

class BaseGatheringMinigameGameplay : public lv::engine::Behaviour {
 public:
  // The length in seconds of a timed round.
  static constexpr float gameplayTime = 4.0f;
  // How long the tap effect shows before the verdict goes back, in seconds.
  static constexpr float tapParticleSeconds = 0.5f;

  lv::engine::Ref<lv::engine::GameObject> gameplayInterface;
  lv::engine::Ref<lv::engine::GameObject> tapParticle;
  bool isFever = false;
  bool isPlaying = false;

  virtual void Setup() {}
  virtual void SetupTapOverUIException() {}
  virtual void Play(BaseGatheringMinigameController* owner);
  // The player's tap on the play area.
  virtual void OnTapArea() {}
  // Whether a tap now would make (or keep) the round a fever round.
  virtual bool WouldBeFever() const { return false; }
  BaseGatheringMinigameController* Controller() const { return controller.Get(); }

 protected:
  // The tap effect, then the verdict to the controller (after `minimumPlaySeconds` of play).
  static lv::engine::Task<void> DelayGather(lv::engine::Ref<BaseGatheringMinigameGameplay> self, float playedSeconds);
  // The verdict to the controller once the round's time is up after `playedSeconds` of play (at once
  // when it is); a gameplay gone meanwhile gives none.
  void GatherWhenTimeIsUp(float playedSeconds);
  lv::engine::Ref<BaseGatheringMinigameController> controller;
};

// The fishing bar: the value runs from 0 to 1 and back at a speed drawn per round in [0.6, 1]; the
// round's hit window lies in the red zone. The bar is `barWidth` units wide and the handle's x is
// value x barWidth.
class FishingGameplay : public BaseGatheringMinigameGameplay {
 public:
  static constexpr float DefaultSliderSpeed = 0.6f;
  static constexpr float StartValue = 0.0f;
  static constexpr float StartFillSlider = 0.5f;
  static constexpr float DefaultRedZonePosX = 16.0f;

  float barWidth = 800.0f;
  float redZoneWidth = 400.0f;
  float hitZoneWidth = 60.0f;
  float handleWidth = 60.0f;

  void Setup() override;
  void OnTapArea() override;
  void Update() override;

  float SliderValue() const { return value_; }
  float HandleX() const { return value_ * barWidth; }
  // The hit window in the handle's x (lower, upper), both bounds outside the window.
  lv::engine::Vector2 PreferedValue() const { return preferedValue_; }
  bool IsInsideWindow() const { return HandleX() > preferedValue_.x && HandleX() < preferedValue_.y; }
  bool WouldBeFever() const override { return IsInsideWindow(); }
  float Speed() const { return speed_; }

  // Places the round's hit window (drawn in the red zone).
  void SetupHitZone();
  // The end of the round: a tap tests the window; the return to the minimum is a miss.
  void EndMinigame(bool tapped);

 private:
  bool speedSign_ = true;
  float value_ = StartValue;
  float time_ = 0;
  float speed_ = DefaultSliderSpeed;
  lv::engine::Vector2 preferedValue_{};
};

// Mining: three stars start one a second, each ring shrinking from 1.5 to nothing in 2 s; a tap
// strikes the current star once it has started. A ring that reaches 0.1 is struck by itself and the
// round is no longer fever. After the third strike the verdict waits for the rest of the 4 s (and
// 0.5 s more).
class MiningGameplay : public BaseGatheringMinigameGameplay {
 public:
  static constexpr int starNum = 3;
  static constexpr float startScale = 1.5f;
  static constexpr float starTime = 2.0f;
  static constexpr float waitNextStep = 1.0f;
  static constexpr float minimunRatio = 0.1f;

  void Setup() override;
  void Play(BaseGatheringMinigameController* owner) override;
  void OnTapArea() override;
  void Update() override;
  bool WouldBeFever() const override { return isFever && CurrentStarStarted(); }

  int CurrentPlayStarIndex() const { return currentPlayStarIndex_; }
  bool CurrentStarStarted() const { return isPlaying && currentPlayStarIndex_ < starNum && elapsed_ >= currentPlayStarIndex_ * waitNextStep; }
  // The current star's ring scale.
  float Ratio() const;

 private:
  void Strike();
  float elapsed_ = 0;
  float playTime_ = 4;
  int currentPlayStarIndex_ = 0;
};

// Bird watching: the bird crosses the area (w wide) from +w/4 to -w/4 in 4 s; a tap while it is
// inside the camera frame is fever. The frame stands at x = w x 0.5 x a draw in [-0.4, 0.4] and so
// does its trigger box (on the gameplay's own object): the bird's collider, tagged "Minigame",
// entering and leaving that box tells whether the bird is in the frame. An area that narrows (the
// chat opened) places the frame again by the same draw; the bird keeps its speed. The round always
// lasts 4 s. The bird, the frame and the box are made when the template gives none.
class BirdGameplay : public BaseGatheringMinigameGameplay, public lv::engine::ICollisionHandler2D {
 public:
  static constexpr const char* flyingBirdAnimationName = "flying_01";
  static constexpr const char* goodEndAnimationName = "flying_03";
  static constexpr const char* badEndAnimationName = "flying_02";
  static constexpr const char* tagToDetect = "Minigame";

  // The area's width when the gameplay's object has no rectangle of its own.
  float areaWidth = 1600.0f;
  // The sizes of the bird and the frame made when the template gives none.
  float birdWidth = 120.0f;
  float frameWidth = 260.0f;
  lv::engine::Ref<lv::engine::RectTransform> birdTransform;
  lv::engine::Ref<lv::engine::RectTransform> frameTransform;
  lv::engine::Ref<lv::engine::BoxCollider2D> boxCollider2D;

  void Setup() override;
  void OnTapArea() override;
  void Update() override;
  void OnTriggerEnter2D(lv::engine::Collider2D& other) override;
  void OnTriggerExit2D(lv::engine::Collider2D& other) override;
  bool WouldBeFever() const override { return isPlaying && birdIn_; }
  // The bird is inside the frame's trigger box.
  bool BirdIn() const { return birdIn_; }
  float BirdX() const;
  float FrameX() const;
  float Speed() const { return speed_; }
  // The width of the gameplay's area: its rectangle's, or `areaWidth`.
  float AreaWidth() const;
  // What the bird plays: flying, then the good or the bad end at a photo.
  const std::string& BirdAnimation() const { return birdAnimation_; }
  // The frame and its box at w x 0.5 x the round's draw in [-0.4, 0.4].
  void PlaceFrame(float randomMultiply);

 private:
  void MakeParts();
  void End();
  bool birdIn_ = false;
  float speed_ = 0;
  float time_ = 0;
  float distance_ = 0;
  float randomMultiply_ = 0;
  float previousWidth_ = 0;
  std::string birdAnimation_;
};

// Insect catching: the insect crawls from -w/4 to +w/4 in 4 s; a tap closes the trap (placed at
// w x 0.5 x a draw in [-0.4, 0.4]) and is fever when the insect is within half its width plus 75
// of it. A round without a tap times out after 4 s without fever.
class InsectCatchingGameplay : public BaseGatheringMinigameGameplay {
 public:
  static constexpr float feverWidthSize = 75.0f;
  static constexpr float endAnimationTime = 0.5f;
  float areaWidth = 1600.0f;
  float insectWidth = 100.0f;

  void Setup() override;
  void OnTapArea() override;
  void Update() override;
  bool WouldBeFever() const override { return isPlaying && InReach(); }
  bool InReach() const { return std::abs(insectX_ - trapX_) <= insectWidth * 0.5f + feverWidthSize; }
  float InsectX() const { return insectX_; }
  float TrapX() const { return trapX_; }

 private:
  void End(bool tested);
  float insectX_ = 0;
  float trapX_ = 0;
  float speed_ = 0;
  float time_ = 0;
};

// Runs 4 s of play, then hands back a round without fever; taps do nothing.
class FillBarGameplay : public BaseGatheringMinigameGameplay {
 public:
  void Setup() override;
  void Update() override;
  float Fill() const { return fill_; }

 private:
  float time_ = 0;
  float fill_ = 1;
};

// The press area of sea fishing: whether the player has pressed in this round (cleared only by the
// round's set-up) and whether the press is held now.
class SeaFishingInput : public lv::engine::Behaviour,
                        public lv::engine::ui::IPointerDownHandler,
                        public lv::engine::ui::IPointerUpHandler {
 public:
  bool IsMouseDownPerLoop = false;
  bool IsMouseDown = false;
  void OnPointerDown(lv::engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(lv::engine::ui::PointerEventData& eventData) override;
  void Press();
  void Release() { IsMouseDown = false; }
};

// Sea fishing: a star slides from x 312 towards the note (its mirror, x -312) in 2 / m s, m drawn in
// [1, 3] whenever the area's width changes, after a start delay of up to 0.25 s. A press beside the
// note fails the round at once; a press on it, or the move's time running out, starts the hold: the
// bar (312 to 400 wide) drains in 1 s, and holding for at least 90 % of its time is a fever round; a
// release during the hold counts nothing more. The verdict waits for 4 s of phase time.
class SeaFishingGameplay : public BaseGatheringMinigameGameplay {
 public:
  enum class State { Idle = 0, Move = 1, Hold = 2, Fail = 3 };
  static constexpr float StartBarPosX = 312.0f;
  static constexpr float MovePhaseTime = 2.0f;
  static constexpr float MaxDelayOnStart = 0.25f;
  static constexpr float BarMinSize = 312.0f;
  static constexpr float BarMaxSize = 400.0f;
  static constexpr float FeverHoldShare = 0.9f;

  float areaWidth = 1600.0f;
  float noteX = -312.0f;
  float starWidth = 80.0f;
  float noteWidth = 80.0f;
  lv::engine::Ref<SeaFishingInput> seaFishingInput;
  lv::engine::Ref<lv::engine::GameObject> holdParticleObject;

  void Setup() override;
  void Play(BaseGatheringMinigameController* owner) override;
  void Update() override;
  bool WouldBeFever() const override { return state_ == State::Move && IsTapOnArea(); }

  // The star over the note: |star - note| within half of each width.
  bool IsTapOnArea() const { return std::abs(starX_ - noteX) <= starWidth * 0.5f + noteWidth * 0.5f; }
  void StartMovePhase();
  void StartHoldPhase();
  void SetFeverAndEndMinigame(bool fever);
  // Ends whichever phase runs.
  void Dispose() { movingActive_ = false; holdingActive_ = false; }
  void StopLoop() { Dispose(); }
  // The answer script's player: a press on the note held to the end (fever), or a press beside it.
  void ScriptTurn(bool fever);
  // The song effect over the local player's character while a round plays.
  static constexpr const char* PlayEffectName = "086_play_song";
  lv::engine::Ref<Character> playerCharacter;

  State CurrentState() const { return state_; }
  float StarX() const { return starX_; }
  float TotalTime() const { return totalTime_; }
  float HoldTime() const { return holdTime_; }
  float BarTime() const { return barTime_; }
  float BarFill() const { return barFill_; }
  float BarWidth() const { return barWidth_; }
  float Multiply() const { return multiply_; }

 protected:
  void OnDestroy() override;

 private:
  void EndMinigame();
  void StepMovePhase(float dt);
  void StepHoldPhase(float dt);
  SeaFishingInput* Input();

  State state_ = State::Idle;
  float starX_ = StartBarPosX;
  float totalTime_ = 0;
  // The moving phase.
  bool movingActive_ = false;
  float startDelay_ = 0;
  float speed_ = 0;
  float canvasWidth_ = 0;
  float multiply_ = 1;
  // The holding phase.
  bool holdingActive_ = false;
  float holdTime_ = 0;
  float barTime_ = 0;
  float barFill_ = 1;
  float barWidth_ = BarMinSize;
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

// Fishing: the player faces right and the spot's end animation plays before the reward.
class FishingController : public BaseGatheringMinigameController {
 public:
  void SetFacingDirection() override;
  lv::engine::Task<void> OnGetRewardId(std::shared_ptr<RewardSetData> rewardSet) override;
};

// The float festival: faces left, and its request carries no equipment.
class LoykratongController : public FishingController {
 public:
  void SetFacingDirection() override;
  // The float's start animation once, then the idle one looped facing front, neither resetting the
  // pose; nothing waits for them. Without a start animation nothing plays.
  void PlayStartAnimation() override;
  MinigameRequest BuildRequest(bool fever) const override;
};

// The Songkran splash: a bar drains in 5 / 1.5 s while the character splashes; 0.5 s later the
// round is handed back, never fever. Taps do nothing.
class SongkranGameplay : public BaseGatheringMinigameGameplay {
 public:
  static constexpr float SpeedMultiplier = 1.5f;
  static constexpr float GameplayDuration = 5.0f;
  static constexpr float MaxSimplifiedValue = 1.0f;

  void Setup() override;
  void Update() override;
  float Progress() const { return progress_; }

 private:
  float progress_ = 0;
};

// The splash panel: open only inside the event's window (its opening parameters: start, end; the
// last 5 s admit no opening), each turn one "event_songkran" request; no reward popup, the end
// animation and 800 ms, then the next turn while the window lasts and the resources suffice.
class SongkranController : public BaseGatheringMinigameController {
 public:
  static constexpr int DelayEndRound = 800;
  static constexpr const char* NotActiveKey = "not_in_active_event_time";

  lv::DateTimeOffset start;
  lv::DateTimeOffset end;
  bool hasWindow = false;

  void WhenOpen() override;
  lv::engine::Task<void> SendEndMinigameAsync(bool fever) override;
  lv::engine::Task<void> OnGetRewardId(std::shared_ptr<RewardSetData> rewardSet) override;
  bool IsInWindow() const;
};

// The pirate fight: a round only cheers, tells the others (reward " ") and waits 3500 ms; then the
// next round while resources suffice, unless the event's schedule ended, which ends the event at
// the spot and closes the panel. No reward popup or texts.
class FightPirateController : public BaseGatheringMinigameController {
 public:
  static constexpr int DelayMs = 3500;
  lv::engine::Task<void> OnGetRewardId(std::shared_ptr<RewardSetData> rewardSet) override;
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
