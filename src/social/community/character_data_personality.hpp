#pragma once
// CharaterData::Personality: a personality view with its radar chart and its six score labels. The
// character-data screen shows one per column and the personality-search rows one per player. Every
// view that has shown a personality in this run draws against one scale, the largest single score
// any of them has shown (the compare group): a view showing a larger score rescales all the others.
// Views that have been destroyed drop out of the group.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/personality_data.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "social/community/character_data_show_data.hpp"

namespace Lumaville {
class RadarChart;
}

namespace Lumaville::CharaterData {

class Personality : public lv::engine::Cloneable<Personality, BaseShowDataCharacterData> {
 public:
  lv::engine::Ref<RadarChart> radarChart;
  // The object holding the score labels: the labels are written only while it is active.
  lv::engine::Ref<lv::engine::GameObject> details;
  lv::engine::Ref<lv::engine::ui::Text> realisticText;
  lv::engine::Ref<lv::engine::ui::Text> investigtiveText;
  lv::engine::Ref<lv::engine::ui::Text> artisticText;
  lv::engine::Ref<lv::engine::ui::Text> socialText;
  lv::engine::Ref<lv::engine::ui::Text> enterprisingText;
  lv::engine::Ref<lv::engine::ui::Text> conventional;
  lv::engine::Ref<lv::engine::ui::Text> totalPSN;

  // The local player's personality.
  void ShowOwnData() override;
  // The user's personality as the matching reads it from the server; the page stays empty
  // without one. Not awaited.
  void ShowData(std::string userId) override;

  // Shows the personality: joins the compare group, raises the shared scale to its largest score
  // and redraws every living view of the group that had another scale, then the labels.
  void AddToCompareGroupAndSetData(PersonalityData data);
  // Redraws the chart with the new scale when it differs from this view's.
  void SetNewMaxValue(std::int32_t newMaxAttr);
  // The six scores over the view's scale, realistic on the top axis and the others clockwise.
  void RefreshGraphAttr();
  void SetTextValue(const PersonalityData& data);

  const std::optional<PersonalityData>& Data() const { return data_; }
  std::int32_t MaxAttr() const { return maxAttr_; }

  // The shared scale: the largest single score shown in this run; never lowered.
  static std::int32_t MaxAttributeValue();
  // The living views of the group, in the order they joined.
  static std::vector<Personality*> CompareGroup();
  static void ResetForTests();

 private:
  static lv::engine::Task<void> LoadTarget(lv::engine::Ref<Personality> page, std::string userId);

  std::optional<PersonalityData> data_;
  std::array<std::int32_t, 6> graphAttrInt_{};
  std::int32_t maxAttr_ = 0;
};

}  // namespace Lumaville::CharaterData
