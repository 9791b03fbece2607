#pragma once
// RadioPanel: the pub radio's panel (Node::Radio), opened by the music box with itself (its
// furniture id) and a close action. The player browses stations locally (next, previous, the
// slider); a confirmed change is paid first, and only a paid change is saved on the server and
// announced to the match. Closing goes back to the pub's station unless the browsed one is it.
#include <functional>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine::ui {
class Button;
class Slider;
class Text;
}  // namespace lv::engine::ui

namespace lv::services::radio {
class IRadioPlayer;
}

namespace Lumaville {

class RadioController;

class RadioPanel : public NavigationNode {
 public:
  lv::engine::Ref<lv::engine::ui::Button> confirmButton;
  lv::engine::Ref<lv::engine::ui::Button> nextButton;
  lv::engine::Ref<lv::engine::ui::Button> prevButton;
  lv::engine::Ref<lv::engine::ui::Slider> radioSilder;  // 0 to 1 over the station list
  lv::engine::Ref<lv::engine::ui::Text> station;
  lv::engine::Ref<lv::engine::ui::Text> elapsedTime;    // optional
  lv::services::radio::IRadioPlayer* player = nullptr;
  RadioController* radioController = nullptr;
  std::string furnitureInteract;  // the music box that opened the panel
  // The close action of the last panel opened with one.
  static inline std::function<void()> onClose;

  // The price of a station change: the server configuration's radio cost in currency01.
  static std::int32_t radioCost();
  // The station index of a slider value: the slider's share of the list, at least 0 and at most
  // the last station.
  static int StationIndexOfSlider(float value, int stationCount);

  void WhenOpen() override;
  void WhenClose() override;
  void InitButton();
  void SetStationText();
  void OnSlideChange(float value);
  void AskConfirmChangeStation();
  void OnConfirm();
  // The charge, then (only once it is paid) the save, the announcement and the analytics event;
  // the overlay is up for all of it.
  lv::engine::Task<void> RequsetRadioConfirmChannelAsync();

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 protected:
  void OnDestroy() override;

 private:
  void TakePlayer();
  lv::engine::Task<void> ChangeStation(bool next);
  lv::engine::Task<void> DelayedStationChange(float value, lv::engine::CancellationToken token);
  void ShowElapsed(std::string text);

  bool created_ = false;
  std::vector<lv::Connection> playerEvents_;
  lv::engine::CancellationTokenSource slideChange_;
  lv::engine::CancellationTokenSource life_;
  int lastWholeSeconds_ = -1;
  float recordPlayTime_ = 0;
  std::string currentRecord_;
  std::string nextRecord_;
  bool stopped_ = true;
};

}  // namespace Lumaville
