/*
 * Plays one bird-watching round: a bird slides across the area past a randomly placed camera
 * frame, and a photo taken while it is framed makes a fever round. Setup makes missing widgets and
 * resets the round, Update moves the bird, and either a tap or the time running out reaches End,
 * which schedules the result. The trigger callbacks alone change birdIn_, and it carries over
 * between rounds, so the collider box has to move together with the visible frame.
 */
#include "minigame/gathering/bird_watching.hpp"

#include "avatar/view/avatar_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/random.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tags.hpp"
#include "minigame/gathering/gathering_parts.hpp"

namespace Lumaville {

// ---- bird watching

void BirdGameplay::MakeParts() {
  // On the gameplay's interface, which shows only while a round plays: between rounds neither the
  // frame nor the bird is seen.
  lv::engine::Transform* parent = WidgetParent();
  if (!frameTransform) {
    frameTransform = MakeWidget("CameraFrame", parent, {frameWidth, frameWidth * 0.75f}, {1, 1, 1, 0.35f});
  }
  if (!birdTransform) {
    birdTransform = MakeWidget("Bird", parent, {birdWidth, birdWidth * 0.75f}, {0.35f, 0.55f, 0.95f, 1});
    lv::engine::GameObject* bird = birdTransform->gameObject();
    bird->SetTag(lv::engine::Tags::NameToTag(tagToDetect));
    bird->AddComponent<lv::engine::BoxCollider2D>()->size = birdTransform->rect().size();
  }
  if (!boxCollider2D) {
    boxCollider2D = gameObject()->AddComponent<lv::engine::BoxCollider2D>();
    boxCollider2D->size = frameTransform->rect().size();
    boxCollider2D->isTrigger = true;
  }
}

float BirdGameplay::BirdX() const { return birdTransform ? birdTransform->anchoredPosition().x : 0.0f; }

float BirdGameplay::FrameX() const { return frameTransform ? frameTransform->anchoredPosition().x : 0.0f; }

void BirdGameplay::PlaceFrame(float randomMultiply) {
  MakeParts();
  randomMultiply_ = randomMultiply;
  // At a width of 1000 a draw of 0.4 gives x = 200; the draw itself is kept so the frame can be
  // placed again after the width changes.
  const float x = AreaWidth() * 0.5f * randomMultiply;
  frameTransform->SetAnchoredPosition({x, frameTransform->anchoredPosition().y});
  // The box belongs to the gameplay's own object, so its offset moves instead of the object.
  boxCollider2D->offset = lv::engine::Vector2(x, boxCollider2D->offset.y);
}

void BirdGameplay::Setup() {
  MakeParts();
  gathering_parts::Show(tapParticle, false);
  gathering_parts::Show(idleParticle, true);
  isFever = false;
  time_ = 0;
  // The bird's flag is left to the trigger: a bird placed where it already overlaps the frame (the
  // last round ended in it) stays in without a new entry.
  const float w = AreaWidth();
  birdTransform->SetAnchoredPosition({w * 0.25f, birdTransform->anchoredPosition().y});
  birdAnimation_ = flyingBirdAnimationName;
  distance_ = w * 0.5f;
  // At a width of 800 and 4 s of play the bird covers 400 units from +200 at -100 per second.
  speed_ = -distance_ / gameplayTime;
  previousWidth_ = w;
  PlaceFrame(lv::engine::Random::Range(-0.4f, 0.4f));
}

void BirdGameplay::OnTriggerEnter2D(lv::engine::Collider2D& other) {
  if (other.gameObject()->tag() == lv::engine::Tags::NameToTag(tagToDetect)) birdIn_ = true;
}

void BirdGameplay::OnTriggerExit2D(lv::engine::Collider2D& other) {
  if (other.gameObject()->tag() == lv::engine::Tags::NameToTag(tagToDetect)) birdIn_ = false;
}

void BirdGameplay::OnTapArea() {
  if (!isPlaying) return;
  birdAnimation_ = birdIn_ ? goodEndAnimationName : badEndAnimationName;
  // Settled before End, because the gather it schedules reads isFever only after the wait.
  isFever = birdIn_;
  PlaySound("camera");
  End();
}

void BirdGameplay::Update() {
  if (!isPlaying || !birdTransform) return;
  if (AreaWidth() != previousWidth_) PlaceFrame(randomMultiply_);
  const float dt = lv::engine::Time::DeltaTime();
  const lv::engine::Vector2 at = birdTransform->anchoredPosition();
  birdTransform->SetAnchoredPosition({at.x + speed_ * dt, at.y});
  time_ += dt;
  if (time_ < gameplayTime) return;
  // Letting the time run out is a miss, even with the bird in the frame.
  isFever = false;
  End();
}

void BirdGameplay::End() {
  gathering_parts::Show(idleParticle, false);
  gathering_parts::Show(tapParticle, true);
  isPlaying = false;
  GatherWhenTimeIsUp(time_);
}

}  // namespace Lumaville
