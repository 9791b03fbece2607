/*
 * Runs a fishing round in two timed phases: a star slides towards a note, then a bar drains while
 * the time the press is held is added up. Setup must come before Play, because it resets the
 * timers and the bar fill that the phases go on counting from. Update first judges the press flags
 * kept by SeaFishingInput, then steps the move, then the hold, then draws. A missed press and an
 * empty bar both end in EndMinigame, which hands on the phase time. The effect over the character
 * lives in a component on the character's object, set by Play and removed at the end.
 */
#include "minigame/gathering/sea_fishing.hpp"

#include <cmath>

#include "avatar/view/avatar_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/random.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "minigame/gathering/gathering_parts.hpp"
#include "ui/effects/particle_factory.hpp"
#include "world/characters/character.hpp"
#include "world/characters/main_character_control.hpp"

namespace Lumaville {

namespace {

using gathering_parts::Show;

}  // namespace

// ---- the effect over the character

void CharacterMinigameEffect::Set(Character* character, const std::string& effectName, lv::engine::Vector3 offset,
                                  lv::engine::Vector3 scale) {
  if (character == nullptr) return;
  // The old effect goes first, so the character is left without one when the new one cannot be
  // made.
  Remove(character);
  lv::engine::GameObject* effect = ParticleFactory::GenerateParticle(effectName, offset, character->transform(), scale);
  if (effect == nullptr) return;
  auto* holder = character->GetComponent<CharacterMinigameEffect>();
  if (holder == nullptr) holder = character->gameObject()->AddComponent<CharacterMinigameEffect>();
  holder->effect_ = effect;
  holder->name_ = effectName;
}

void CharacterMinigameEffect::Remove(Character* character) {
  auto* holder = character != nullptr ? character->GetComponent<CharacterMinigameEffect>() : nullptr;
  if (holder == nullptr) return;
  if (lv::engine::GameObject* effect = holder->effect_.Get()) lv::engine::Object::Destroy(effect);
  holder->effect_ = nullptr;
  holder->name_.clear();
}

std::string CharacterMinigameEffect::Current(const Character* character) {
  const auto* holder = character != nullptr ? character->GetComponent<CharacterMinigameEffect>() : nullptr;
  return holder != nullptr && holder->effect_ ? holder->name_ : std::string();
}

// ---- sea fishing

void SeaFishingInput::OnPointerDown(lv::engine::ui::PointerEventData& eventData) {
  static_cast<void>(eventData);
  Press();
}

void SeaFishingInput::OnPointerUp(lv::engine::ui::PointerEventData& eventData) {
  static_cast<void>(eventData);
  Release();
}

// IsMouseDownPerLoop stays set after Release, which clears IsMouseDown alone; the pair lets Update
// tell a released press from no press yet.
void SeaFishingInput::Press() {
  IsMouseDown = true;
  IsMouseDownPerLoop = true;
}

SeaFishingInput* SeaFishingGameplay::Input() {
  if (!seaFishingInput && gameObject() != nullptr) {
    seaFishingInput = gameObject()->GetComponent<SeaFishingInput>();
    if (!seaFishingInput) seaFishingInput = gameObject()->AddComponent<SeaFishingInput>();
  }
  return seaFishingInput.Get();
}

// A part is made when its reference is empty, so a template's own parts stay and a later Setup
// makes no second set.
void SeaFishingGameplay::MakeParts() {
  lv::engine::Transform* parent = WidgetParent();
  if (!barImage) {
    MakeWidget("BarBack", parent, {BarMaxSize, 40}, {0, 0, 0, 0.4f})->SetAnchoredPosition({0, -120});
    auto* image =
        MakeWidget("Bar", parent, {BarMinSize, 40}, {0.2f, 0.7f, 1.0f, 1})->GetComponent<lv::engine::ui::Image>();
    image->SetType(lv::engine::ui::Image::Type::Filled);
    image->SetFillMethod(lv::engine::ui::Image::FillMethod::Horizontal);
    barImage = image;
    dynamic_cast<lv::engine::RectTransform*>(image->transform())->SetAnchoredPosition({0, -120});
  }
  if (!noteRectTransform)
    noteRectTransform = MakeWidget("Note", parent, {noteWidth, noteWidth}, {1, 0.45f, 0.6f, 0.8f});
  if (!starRectTransform) starRectTransform = MakeWidget("Star", parent, {starWidth, starWidth}, {1, 0.9f, 0.1f, 1});
  if (!holdParticleObject) {
    holdParticleObject = MakeWidget("Hold", parent, {BarMaxSize + 40, 80}, {0.6f, 0.9f, 1, 0.3f}, false)->gameObject();
  }
}

void SeaFishingGameplay::DrawWidgets() {
  if (starRectTransform) starRectTransform->SetAnchoredPosition({starX_, starRectTransform->anchoredPosition().y});
  if (barImage) barImage->SetFillAmount(barFill_);
}

void SeaFishingGameplay::Setup() {
  MakeParts();
  Dispose();
  isFever = false;
  Show(tapParticle, false);
  starX_ = StartBarPosX;
  totalTime_ = 0;
  state_ = State::Idle;
  // A press still held from before the set-up does not count until the player presses again.
  if (SeaFishingInput* input = Input()) input->IsMouseDownPerLoop = false;
  holdTime_ = 0;
  barTime_ = 0;
  barFill_ = 1;
  barWidth_ = lv::engine::Random::Range(BarMinSize, BarMaxSize);
  // Zero differs from any real area width, so the first moving step draws the multiplier and the
  // speed.
  canvasWidth_ = 0;
  Show(idleParticle, true);
  if (noteRectTransform) noteRectTransform->SetAnchoredPosition({noteX, noteRectTransform->anchoredPosition().y});
  if (barImage) {
    auto* bar = dynamic_cast<lv::engine::RectTransform*>(barImage->transform());
    if (bar != nullptr) bar->SetSizeDelta({barWidth_, bar->sizeDelta().y});
    barImage->gameObject()->SetActive(true);
  }
  DrawWidgets();
}

void SeaFishingGameplay::Play(BaseGatheringMinigameController* owner) {
  controller = owner;
  if (Character* own = MainCharacterControl::GetCharacter()) playerCharacter = own;
  CharacterMinigameEffect::Set(playerCharacter.Get(), PlayEffectName, {0, 1.2f, 0}, {1, 1, 1});
  StartMovePhase();
}

void SeaFishingGameplay::OnDestroy() {
  Dispose();
  // A panel gone during the round takes the song with it.
  if (isPlaying) CharacterMinigameEffect::Remove(playerCharacter.Get());
  BaseGatheringMinigameGameplay::OnDestroy();
}

void SeaFishingGameplay::StartMovePhase() {
  Dispose();
  isPlaying = true;
  state_ = State::Move;
  movingActive_ = true;
  // Whole milliseconds of a draw in [0, 0.25] s.
  startDelay_ = static_cast<float>(static_cast<int>(lv::engine::Random::Range(0.0f, MaxDelayOnStart) * 1000)) / 1000.0f;
}

// Reached by a press on the note or by the move's time running out. The star snaps to the note's
// mirrored side, wherever it was, and totalTime_ runs on from the move.
void SeaFishingGameplay::StartHoldPhase() {
  Dispose();
  state_ = State::Hold;
  starX_ = -std::abs(noteX);
  holdingActive_ = true;
}

void SeaFishingGameplay::StepMovePhase(float dt) {
  if (!movingActive_) return;
  // The frame that uses up the delay returns as well, so its remainder is not carried into the
  // move.
  if (startDelay_ > 0) {
    startDelay_ -= dt;
    return;
  }
  if (!isPlaying) {
    StopLoop();
    return;
  }
  // The multiplier shortens the phase as much as it speeds up the star: with 2 the speed is -624
  // per second for 2 / 2 = 1 s, which takes the star from 312 to -312. A new draw in mid-move
  // keeps the position and the time already spent.
  if (const float width = AreaWidth(); width != canvasWidth_) {
    canvasWidth_ = width;
    multiply_ = lv::engine::Random::Range(1.0f, 3.0f);
    speed_ = -std::abs(noteX * multiply_);
  }
  starX_ += speed_ * dt;
  totalTime_ += dt;
  if (totalTime_ >= MovePhaseTime / multiply_) StartHoldPhase();
}

void SeaFishingGameplay::StepHoldPhase(float dt) {
  if (!holdingActive_) return;
  barFill_ -= dt;
  totalTime_ += dt;
  barTime_ += dt;
  // The fill falls by 1 per second, so the bar lasts about 1 s. Held for 0.93 s of 1.0 s gives
  // 0.93, a fever even if the press was let go before the end; 0.85 s gives none.
  if (barFill_ <= 0) SetFeverAndEndMinigame(barTime_ > 0 && holdTime_ / barTime_ >= FeverHoldShare);
}

void SeaFishingGameplay::Update() {
  const float dt = lv::engine::Time::DeltaTime();
  if (!isPlaying) {
    Dispose();
    return;
  }
  SeaFishingInput* input = Input();
  if (input != nullptr && input->IsMouseDownPerLoop) {
    if (input->IsMouseDown) {
      if (state_ == State::Hold) {
        Show(holdParticleObject, true);
        holdTime_ += dt;
      } else if (state_ == State::Move) {
        if (IsTapOnArea()) {
          // The hold takes its first step later in this same frame, which adds to the bar's time
          // but not to the hold time.
          StartHoldPhase();
        } else {
          // A press beside the note fails the round.
          SetFeverAndEndMinigame(false);
          return;
        }
      }
    } else if (state_ == State::Hold) {
      // Fail stops the counting of hold time for good, but holdingActive_ stays set, so the bar
      // drains to its end and the share is still judged there.
      Show(holdParticleObject, false);
      state_ = State::Fail;
    }
  }
  StepMovePhase(dt);
  StepHoldPhase(dt);
  DrawWidgets();
}

void SeaFishingGameplay::SetFeverAndEndMinigame(bool fever) {
  isFever = fever;
  EndMinigame();
}

void SeaFishingGameplay::EndMinigame() {
  if (!isPlaying) return;
  Dispose();
  state_ = State::Idle;
  isPlaying = false;
  Show(tapParticle, true);
  Show(idleParticle, false);
  Show(holdParticleObject, false);
  // Drawn here because a failing press leaves Update before its own draw.
  DrawWidgets();
  CharacterMinigameEffect::Remove(playerCharacter.Get());
  // The time covers the move and the hold, without the start delay.
  GatherWhenTimeIsUp(totalTime_);
}

}  // namespace Lumaville
