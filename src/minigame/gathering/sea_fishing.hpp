#pragma once
// Sea fishing's minigame, its press area and the effect over the character while it plays (the
// song). Main thread only.
#include <cmath>
#include <string>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "minigame/gathering/gathering_minigame.hpp"

namespace Lumaville {

class Character;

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
// release during the hold counts nothing more. The verdict waits for 4 s of phase time. The speed
// belongs to the area's width: when the chat narrows the area the speed and its multiplier are
// drawn again. The star, the note, the bar and the hold effect are made (and drawn) when the
// template gives none.
class SeaFishingGameplay : public BaseGatheringMinigameGameplay {
 public:
  enum class State { Idle = 0, Move = 1, Hold = 2, Fail = 3 };
  static constexpr float StartBarPosX = 312.0f;
  static constexpr float MovePhaseTime = 2.0f;
  static constexpr float MaxDelayOnStart = 0.25f;
  static constexpr float BarMinSize = 312.0f;
  static constexpr float BarMaxSize = 400.0f;
  static constexpr float FeverHoldShare = 0.9f;

  float noteX = -312.0f;
  float starWidth = 80.0f;
  float noteWidth = 80.0f;
  lv::engine::Ref<SeaFishingInput> seaFishingInput;
  lv::engine::Ref<lv::engine::GameObject> holdParticleObject;
  lv::engine::Ref<lv::engine::RectTransform> starRectTransform;
  lv::engine::Ref<lv::engine::RectTransform> noteRectTransform;
  // The draining bar of the hold.
  lv::engine::Ref<lv::engine::ui::Image> barImage;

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
  void MakeParts();
  // The star's and the bar's widgets from the phase's values.
  void DrawWidgets();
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

}  // namespace Lumaville
