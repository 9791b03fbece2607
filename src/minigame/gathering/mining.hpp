#pragma once
// Mining's minigame. Main thread only.
#include <vector>

#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "minigame/gathering/gathering_minigame.hpp"

namespace Lumaville {

// Mining: three stars start one a second, each ring shrinking from 1.5 to nothing in 2 s; a tap
// strikes the current star once it has started ("minging"). A ring that reaches 0.1 is struck by
// itself and the round is no longer fever. After the third strike the verdict waits for the rest of
// the 4 s (and 0.5 s more). Each round leaves one of the panels empty (`indexToSkip`) and places the
// stars in order into the others, each at a random offset inside its panel. The panels and stars
// are made when the template gives none.
class MiningGameplay : public BaseGatheringMinigameGameplay {
 public:
  static constexpr int starNum = 3;
  static constexpr float startScale = 1.5f;
  static constexpr float starTime = 2.0f;
  static constexpr float waitNextStep = 1.0f;
  static constexpr float minimunRatio = 0.1f;
  static constexpr float barSize = 100.0f;

  // The areas the stars are placed into: one more than there are stars.
  std::vector<lv::engine::Ref<lv::engine::RectTransform>> panel;
  // Per star: its placed group (the bar, with its image), its shrinking ring, its button and
  // picture, and its idle and tap effects.
  std::vector<lv::engine::Ref<lv::engine::RectTransform>> barRect;
  std::vector<lv::engine::Ref<lv::engine::ui::Image>> barImage;
  std::vector<lv::engine::Ref<lv::engine::RectTransform>> radius;
  std::vector<lv::engine::Ref<lv::engine::ui::Button>> starButton;
  std::vector<lv::engine::Ref<lv::engine::ui::Image>> starImageArray;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> idleParticleArray;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> tapParticleArray;
  // The panel left empty this round.
  int indexToSkip = 0;

  void Setup() override;
  void Play(BaseGatheringMinigameController* owner) override;
  void OnTapArea() override;
  void Update() override;
  bool WouldBeFever() const override { return isFever && CurrentStarStarted(); }
  // The widgets as a round begins: full rings, bars reset, stars shown, a panel skipped and the
  // stars placed.
  void SetupUi();
  // A strike without the sound (what a star's button does).
  void CheckEndStep() { Strike(); }

  int CurrentPlayStarIndex() const { return currentPlayStarIndex_; }
  bool CurrentStarStarted() const { return isPlaying && currentPlayStarIndex_ < starNum && elapsed_ >= currentPlayStarIndex_ * waitNextStep; }
  // The current star's ring scale.
  float Ratio() const;
  // The ring scale of star i now (1.5 before it starts, 0 once it has shrunk).
  float RingScale(int star) const;

 private:
  void MakeParts();
  void Strike();
  float elapsed_ = 0;
  float playTime_ = 4;
  int currentPlayStarIndex_ = 0;
};

}  // namespace Lumaville
