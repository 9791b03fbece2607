#include "minigame/gathering/bird_watching.hpp"

#include "avatar/view/avatar_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/random.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tags.hpp"

namespace Lumaville {

// ---- bird watching

void BirdGameplay::MakeParts() {
  using lv::engine::GameObject;
  using lv::engine::RectTransform;
  auto part = [this](const char* name, lv::engine::Vector2 size) {
    GameObject* object = GameObject::Create(name);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetParent(transform(), false);
    rect->SetSizeDelta(size);
    return rect;
  };
  if (!birdTransform) {
    birdTransform = part("Bird", {birdWidth, birdWidth * 0.75f});
    GameObject* bird = birdTransform->gameObject();
    bird->SetTag(lv::engine::Tags::NameToTag(tagToDetect));
    bird->AddComponent<lv::engine::BoxCollider2D>()->size = birdTransform->rect().size();
  }
  if (!frameTransform) frameTransform = part("CameraFrame", {frameWidth, frameWidth * 0.75f});
  if (!boxCollider2D) {
    boxCollider2D = gameObject()->AddComponent<lv::engine::BoxCollider2D>();
    boxCollider2D->size = frameTransform->rect().size();
    boxCollider2D->isTrigger = true;
  }
}

float BirdGameplay::AreaWidth() const {
  const auto* rect = dynamic_cast<const lv::engine::RectTransform*>(transform());
  const float width = rect != nullptr ? rect->rect().width : 0.0f;
  return width > 0 ? width : areaWidth;
}

float BirdGameplay::BirdX() const { return birdTransform ? birdTransform->anchoredPosition().x : 0.0f; }

float BirdGameplay::FrameX() const { return frameTransform ? frameTransform->anchoredPosition().x : 0.0f; }

void BirdGameplay::PlaceFrame(float randomMultiply) {
  MakeParts();
  randomMultiply_ = randomMultiply;
  const float x = AreaWidth() * 0.5f * randomMultiply;
  frameTransform->SetAnchoredPosition({x, frameTransform->anchoredPosition().y});
  boxCollider2D->offset = lv::engine::Vector2(x, boxCollider2D->offset.y);
}

void BirdGameplay::Setup() {
  MakeParts();
  isFever = false;
  time_ = 0;
  // The bird's flag is left to the trigger: a bird placed where it already overlaps the frame (the
  // last round ended in it) stays in without a new entry.
  const float w = AreaWidth();
  birdTransform->SetAnchoredPosition({w * 0.25f, birdTransform->anchoredPosition().y});
  birdAnimation_ = flyingBirdAnimationName;
  distance_ = w * 0.5f;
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
  isFever = birdIn_;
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
  isFever = false;
  End();
}

void BirdGameplay::End() {
  isPlaying = false;
  GatherWhenTimeIsUp(time_);
}

}  // namespace Lumaville
