#pragma once
// The gacha guarantee screens. GuaranteeDetail (node GuaranteeDetail): the guaranteed rewards of a
// gacha in the gacha's order, one row each with its pull count, the rows before the current target
// marked as passed and the list moved so the target is in view (rows 210 units apart).
// GuaranteeTargetNotice (node GuaranteeTargetNotice, opened with [gacha id, club flag]): the current
// target reward and how many pulls it still needs, the club's counter for the club gacha, the
// player's own otherwise. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/lifetime.hpp"
#include "data/gacha_data_container.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "player/activity_records.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine::ui {
class Text;
}  // namespace lv::engine::ui

namespace Lumaville::Store {

// One row of the guarantee list.
class GuaranteeItem {
 public:
  lv::engine::Ref<lv::engine::GameObject> object;
  lv::engine::Ref<lv::engine::ui::Text> rollGuaranteeText;
  lv::engine::Ref<lv::engine::GameObject> checkMarkObj;
  std::optional<GachaReward> myGacha;

  // The reward and the text of "gacha_iap_guarantee" with its pull count.
  void Initialize(const GachaReward& gacha);
  void SetCheckListGuaranteed();
  void ResetGuaranteeItem();
  bool Checked() const;
};

class GuaranteeDetail : public NavigationNode {
 public:
  // The gacha's guaranteed rewards and the position of the current target among them: 0 without
  // counters, unchanged without one for the gacha, -1 when the target is not among them.
  void Init(const std::string& gachaId, const GachaDataContainer& container);
  void WhenOpen() override;
  void OnConfirm();

  // The list content's height at the current target: index x 210 - 210 (none for index -1).
  static std::optional<float> ContentY(std::int32_t currentGuaranteeIndex);

  const std::vector<GachaReward>& Details() const { return details_; }
  std::int32_t CurrentGuaranteeIndex() const { return currentGuaranteeIndex_; }
  std::vector<GuaranteeItem>& GuaranteeItems() { return guaranteeItems_; }
  std::optional<float> ContentPosition() const { return contentY_; }

  static void RegisterTemplate();

 private:
  void BuildRows();

  std::string gachaId_;
  std::vector<GachaReward> details_;
  std::vector<GachaReward> guaranteedRewards_;
  std::int32_t currentGuaranteeIndex_ = 0;
  std::vector<GuaranteeItem> guaranteeItems_;
  std::optional<float> contentY_;
};

class GuaranteeTargetNotice : public NavigationNode, public lv::core::WithLifetime {
 public:
  void WhenOpen() override;
  // The texts of the target for that count: (text1, text2), text2 empty once it is complete.
  static std::pair<std::string, std::string> Texts(std::int32_t guaranteeAmount, std::int32_t pullCount);

  const std::string& GuaranteeItemId() const { return guaranteeItemId_; }
  std::int32_t PullCount() const { return pullCount_; }
  std::string Text1() const;
  std::string Text2() const;
  bool Shown() const { return shown_; }

  static void RegisterTemplate();

 private:
  static lv::engine::Task<void> ShowClubTarget(GuaranteeTargetNotice* self, lv::core::LifetimeToken alive, std::string gachaId);
  void Show();

  std::string gachaId_;
  std::string guaranteeItemId_;
  std::int32_t pullCount_ = 0;
  bool shown_ = false;
  lv::engine::Ref<lv::engine::ui::Text> text1_;
  lv::engine::Ref<lv::engine::ui::Text> text2_;
  lv::engine::Ref<lv::engine::ui::Text> itemText_;
};

}  // namespace Lumaville::Store
