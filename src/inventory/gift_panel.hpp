#pragma once
// GiftPanel: the gift screen (panel node Gift), opened additively over the screen that asked for
// it. It offers the items of the current gift definition (GiftConst) by item category and
// subtype, shows the definition's points bar when it has one, and hands the selected item to the
// definition's confirm step with its own refresh: for friends the refresh closes the screen (the
// gift goes on where it was opened), for NPCs and exchanges it reloads the lists and the points.
// One gift screen exists at a time. Main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "inventory/bag_panel.hpp"
#include "social/community/gift_const.hpp"
#include "social/community/gift_screen.hpp"

namespace Lumaville {

class ToolTipButton;

class GiftPanel : public BagPanel, public GiftScreen {
 public:
  // The subtype tabs visible inside the tab mask.
  static constexpr float SubtypeButtonsInsideMask = 6;

  lv::engine::Ref<lv::engine::GameObject> npcRelationshipObject;
  lv::engine::Ref<lv::engine::ui::Image> relationshipPointFill;
  lv::engine::Ref<lv::engine::ui::Text> relationshipPointText;
  lv::engine::Ref<lv::engine::Transform> vfxPoint;
  lv::engine::Ref<lv::engine::ui::Text> buttonText;
  lv::engine::Ref<lv::engine::ui::Text> headerText;
  lv::engine::Ref<ToolTipButton> toolTipButton;

  // Called by every opener once the node is open: the purpose, an optional close action and the
  // opener's payload.
  void Init(GiftConst::eGiftTarget giftTarget, std::function<void()> onClose,
            std::optional<std::vector<std::string>> customPayload) override;
  // The definition's confirm step's refresh.
  void RefreshPanel();
  bool IsInit() const { return _isInit; }
  std::int64_t PreviousPoint() const { return _previousPoint; }
  // The floating gain text shown last ("" before any).
  const std::string& LastDiffText() const { return lastDiffText_; }
  // The points bar's fetch and show (not awaited by the panel).
  static lv::engine::Task<void> SetPoint(lv::engine::Ref<GiftPanel> panel, bool showDiff);

  void WhenOpen() override;
  void WhenClose() override;
  void CreateMenuButton() override;
  void GenerateCategoryAndSubTypeButton() override;
  using BagPanel::ShowItemBySubtype;
  void ShowItemBySubtype(const CategoryData& categoryData, bool regenerateCells) override;
  void OnSelectItem(const UsableItemButtonDataPtr& data) override;

  // The screen's template (node Gift) and its registration (composition root).
  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  // The offered items by category, and the category/type/subtype tabs (none for avatar items).
  void GetGiftableItemData();
  void ConfirmSendGift();
  void ShowDiffPoint(std::int64_t point);
  void ApplyPoint(const GiftConst::GiftPointData& data, bool showDiff);
  // What WhenOpen waits for: both it and Init have run.
  void StartWhenInitialised();

  bool _isInit = false;
  bool opened_ = false;
  bool started_ = false;
  std::int64_t _previousPoint = 0;
  std::function<void()> _onClose;
  std::string lastDiffText_;
};

}  // namespace Lumaville
