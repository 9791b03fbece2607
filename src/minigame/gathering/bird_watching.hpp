#pragma once
// Bird watching's minigame. Main thread only.
#include <string>

#include "engine/object.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "minigame/gathering/gathering_minigame.hpp"

namespace Lumaville {

// Bird watching: the bird crosses the area (w wide) from +w/4 to -w/4 in 4 s; a tap while it is
// inside the camera frame is fever. The frame stands at x = w x 0.5 x a draw in [-0.4, 0.4] and so
// does its trigger box (on the gameplay's own object): the bird's collider, tagged "Minigame",
// entering and leaving that box tells whether the bird is in the frame. An area that narrows (the
// chat opened) places the frame again by the same draw; the bird keeps its speed. The round always
// lasts 4 s. A photo sounds "camera". The bird, the frame and the box are made (and drawn) when the
// template gives none.
class BirdGameplay : public BaseGatheringMinigameGameplay, public lv::engine::ICollisionHandler2D {
 public:
  static constexpr const char* flyingBirdAnimationName = "flying_01";
  static constexpr const char* goodEndAnimationName = "flying_03";
  static constexpr const char* badEndAnimationName = "flying_02";
  static constexpr const char* tagToDetect = "Minigame";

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

}  // namespace Lumaville
