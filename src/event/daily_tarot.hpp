#pragma once
// DailyTarot: the panel node DailyTarot where the player draws the day's tarot card. The cards are
// dealt face down behind the input blocker; the first tap after the deal asks the world for the
// draw ("draw_tarot"), the chosen card turns over with its title, description and picture, and its
// reading slides in before the panel may close. OnPanelClose runs each time the panel closes, its
// callbacks in the order added (the start-up chain's, then the reward display of the draw).
// TarotCard: one card, face down or up, with its skeletal animation. Main thread.
#include <functional>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class GameObject;
namespace skeleton {
class SkeletonGraphic;
}
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class TarotCard : public lv::engine::Cloneable<TarotCard, lv::engine::ui::UIBehaviour> {
 public:
  static constexpr const char* animationNameSpin = "SpinCard";
  static constexpr const char* animationNameSelect = "Choose";
  static constexpr const char* animationNameShuffle = "Shuffle";
  static constexpr const char* animationNameOpen = "OpenCard";
  static constexpr const char* animationNameStop = "Stop";

  lv::engine::Ref<lv::engine::ui::Text> title;
  lv::engine::Ref<lv::engine::ui::Text> description;
  lv::engine::Ref<lv::engine::ui::Image> icon;
  lv::engine::Ref<lv::engine::skeleton::SkeletonGraphic> skeleton;
  lv::engine::Ref<lv::engine::ui::Button> objectButton;
  lv::engine::Ref<lv::engine::GameObject> fx;
  std::function<void()> onClickCard;
  std::function<void()> onDoneFlipping;
  bool IsFaceUp = false;

  void Init(std::function<void()> onClick, std::function<void()> onDone, bool startFaceDown);
  void SetAndDisplay(const std::string& titleText, const std::string& desc, const std::string& iconName);
  // The face's title, description and picture show exactly while the card is face up.
  void Display();
  // The turn: the spin, half a second, then the open face; the click comes back, onDoneFlipping runs.
  static lv::engine::Task<void> PlayFlip(lv::engine::Ref<TarotCard> self);
  void FaceUp();
  void FaceDown();
  void PlayShuffleLoop();
  void StopAnimation();
  void SetEffect(bool on);
  // The animation last played on track 0 (also without skeleton data).
  const std::string& LastAnimation() const { return lastAnimation_; }

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 private:
  void Play(const char* animation, bool loop);
  void BindClick();

  std::string lastAnimation_;
};

class DailyTarot : public NavigationNode {
 public:
  static constexpr float animTime = 0.7f;
  static constexpr float startPosYReading = -200.0f;
  static constexpr float endPosYReading = -460.0f;
  static constexpr int shuffleMs = 2000;
  static constexpr int firstDealDelayMs = 30;
  static constexpr int dealDelayStepMs = 10;

  std::vector<lv::engine::Ref<TarotCard>> cardObjs;
  lv::engine::Ref<lv::engine::GameObject> stepOne;
  lv::engine::Ref<lv::engine::GameObject> stepTwo;
  lv::engine::Ref<lv::engine::GameObject> stepThree;
  lv::engine::Ref<lv::engine::GameObject> blockPanel;
  lv::engine::Ref<lv::engine::ui::Text> headerText;
  lv::engine::Ref<lv::engine::ui::Text> readingText;
  lv::engine::Ref<lv::engine::GameObject> readingObj;
  lv::engine::Ref<lv::engine::ui::Text> alertText;
  lv::Event<> OnPanelClose;
  std::string selectedTarotId;
  std::vector<float> startingPosX;

  void WhenOpen() override;
  void WhenClose() override;

  // A tap on card i: ignored while the blocker is up and once a draw succeeded; else the draw.
  static lv::engine::Task<void> RequestDrawCard(lv::engine::Ref<DailyTarot> self, int selectedIndex);
  // Whether a tap would be taken now (the blocker is down).
  bool IsBlocked() const;
  // Whether this opening's draw succeeded (later taps start nothing).
  bool HasDrawn() const { return drawn_; }
  // The waits of the deal, in milliseconds after each card (for the screen's look and its tests).
  const std::vector<int>& DealDelays() const { return dealDelays_; }

  // The panel's template under its node's address (composition root): five cards.
  static void RegisterTemplate();

 private:
  static lv::engine::Task<void> Initialize(lv::engine::Ref<DailyTarot> self);
  static lv::engine::Task<void> DisplayCards(lv::engine::Ref<DailyTarot> self);
  void FlipCard(int index, const std::string& cardItemId);
  static lv::engine::Task<void> ShowCardReading(lv::engine::Ref<DailyTarot> self, int index);
  void SetBlocked(bool blocked);
  void ShowClose(bool shown);

  std::vector<int> dealDelays_;
  bool drawn_ = false;
};

}  // namespace Lumaville
