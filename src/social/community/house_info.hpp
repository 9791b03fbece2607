#pragma once
// HouseInfo: the section of the ring-bell scene that shows a house: its fame frame (the trophy of
// its current fame rank), its name, its personality, visitor and fame points and its personality
// chart.
#include <string>

#include "engine/component.hpp"
#include "engine/object.hpp"

namespace lv::engine::ui {
class Image;
class Text;
}  // namespace lv::engine::ui

namespace Lumaville {

class BaseRingBellInfo;
class RadarChart;

class HouseInfo : public lv::engine::Cloneable<HouseInfo> {
 public:
  lv::engine::Ref<lv::engine::ui::Image> houseFrameIcon;
  lv::engine::Ref<lv::engine::ui::Text> nameText;
  lv::engine::Ref<lv::engine::ui::Text> personalPointText;
  lv::engine::Ref<lv::engine::ui::Text> visitorPointText;
  lv::engine::Ref<lv::engine::ui::Text> houseFramePointText;
  lv::engine::Ref<RadarChart> radarChart;

  // The frame icon, the name, then RefreshUI.
  void Setup(const BaseRingBellInfo& info);
  // The three points as whole numbers in the currency format; the chart when the house has an
  // activity record (else it keeps its values).
  void RefreshUI(const BaseRingBellInfo& info);
  void SetName(std::string name);
  // The trophy of the current fame rank ("icon_pop_00" below the first), from the Profile atlas.
  void SetIcon(const BaseRingBellInfo& info);

  // The sprite key of the house's frame.
  static std::string FrameIconKey(const BaseRingBellInfo& info);
  // The key SetIcon last showed.
  const std::string& ShownFrameIconKey() const { return shownFrameIconKey_; }

 private:
  std::string shownFrameIconKey_;
};

}  // namespace Lumaville
