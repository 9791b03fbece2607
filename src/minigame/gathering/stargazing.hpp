#pragma once
// Stargazing: the stars of the panel stand at random heights and their rings start one a second;
// the player presses the first star and, without lifting the finger, drags through the others in
// order, each joined while its shrinking ring is small (at most 1.1). A turn lasts 4 s; it ends
// early when the press is let go, but the verdict still waits for the 4 s. Fever: every star
// joined in order with every ring small enough. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/pointer_hover.hpp"
#include "minigame/gathering/gathering_minigame.hpp"

namespace lv::engine::ui {
class Image;
}

namespace Lumaville::Minigame::Stargazing {

// One star: a press on it, or the held pointer entering it (not for the first star), hands its
// index to the gameplay while it is enabled.
class Star : public lv::engine::Behaviour,
             public lv::engine::ui::IPointerDownHandler,
             public lv::engine::ui::IPointerEnterHandler {
 public:
  static constexpr float AnchorYSize = 0.2f;
  static constexpr float MinAnchorY = 0.0f;
  static constexpr float MaxAnchorY = 0.8f;
  static constexpr float FeverScale = 1.1f;
  static constexpr float StartScale = 1.75f;
  // The ring's shrink: scale units per second, down to its smallest scale.
  static constexpr float ShrinkPerSecond = 1.0f;
  static constexpr float SmallestScale = 0.5f;

  lv::engine::Ref<lv::engine::GameObject> tapParticleObject;
  lv::engine::Ref<lv::engine::GameObject> ring;
  std::vector<lv::engine::Ref<lv::engine::ui::Image>> replaceColorImages;

  void Initialize(std::int32_t index, std::function<void(std::int32_t)> onEnter);
  // A height drawn in [0, 0.8]: the anchors keep their x, y from it to it + 0.2.
  void RandomAchorY();
  void SetActive(bool active);
  // The ring from its start scale, shrinking.
  void StartStar();
  void SetRadiusAnimation(bool active);
  bool IsFever() const { return ringScale_ <= FeverScale; }
  // The tap effect for 500 ms, the ring stopped, the star disabled and coloured.
  void Select();
  // The end: a star not yet selected shows its tap effect; every ring stops.
  void PauseStar();
  void Clear();
  void SetReplaceColor(lv::engine::Color color);

  std::int32_t Index() const { return index_; }
  bool IsEnable() const { return isEnable_; }
  bool IsSelected() const { return selected_; }
  float RingScale() const { return ringScale_; }
  bool RingRunning() const { return ringRunning_; }

  void OnPointerDown(lv::engine::ui::PointerEventData& eventData) override;
  void OnPointerEnter(lv::engine::ui::PointerEventData& eventData) override;

 protected:
  void Update() override;

 private:
  std::function<void(std::int32_t)> onEnter_;
  std::int32_t index_ = -1;
  bool isEnable_ = false;
  bool selected_ = false;
  bool ringRunning_ = false;
  float ringScale_ = StartScale;
};

class StargazingGameplay : public BaseGatheringMinigameGameplay {
 public:
  static constexpr int DelayInitalize = 1000;
  static constexpr int StarCount = 4;

  std::vector<lv::engine::Ref<Star>> stars;
  // Line i joins star i and star i + 1.
  std::vector<lv::engine::Ref<lv::engine::ui::Image>> lines;

  void Setup() override;
  void Play(BaseGatheringMinigameController* owner) override;
  void OnTapArea() override {}
  bool WouldBeFever() const override;

  void OnPointEnterStar(std::int32_t index);
  void StopLoop();
  std::int32_t CurrentIndex() const { return currentIndex_; }
  bool IsMouseDown() const { return isMouseDown_; }
  float PlayTime() const { return playTime_; }

 protected:
  void Update() override;

 private:
  // The stars and lines of the panel, made once.
  void EnsureStars();
  void SetupUi();
  lv::engine::Task<void> InitailizeStar(std::uint64_t turn);
  void SetSelectLineColor();
  void ResetLinesColor();
  void EndMinigameAsync();
  void EndMinigame();
  void ClearStars();
  bool PrimaryPointerDown() const;

  bool isMouseDown_ = false;
  std::int32_t currentIndex_ = -1;
  float playTime_ = 0;
  // Each set-up starts a new turn; the star sequence of an older turn stops.
  std::uint64_t turn_ = 0;
  bool pointerWasDown_ = false;
};

}  // namespace Lumaville::Minigame::Stargazing
