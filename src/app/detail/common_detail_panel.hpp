#pragma once
// CommonDetailPanel: the information sheet of the node CommonDetail. A feature opens it with
// Display(module, parameters); once the node exists the module of that member builds the sheet:
// the panel's size, title and content mode, then its boxes. In list mode every box is a pooled
// scene object under mainLayout; in recycling mode every add appends a cell record and the
// recycling list shows them with one box template. The VIP and fame sheets carry claim buttons
// whose requests update the sheet in place. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "data/base_reward.hpp"
#include "protocol/shared_enums.hpp"
#include "town/panel_doors.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "ui/lists/start_infinite_loop.hpp"
#include "ui/navigation/navigation_node.hpp"
#include "ui/widgets/detail_boxes.hpp"

namespace lv::engine::ui {
class CanvasGroup;
class GridLayoutGroup;
class LoopScrollRect;
class ScrollRect;
class VerticalLayoutGroup;
}  // namespace lv::engine::ui

namespace Lumaville {

class CommonDetailPanel : public NavigationNode {
 public:
  // The modules (town/detail_sheet_doors.hpp, by which the features below the application open it).
  using eDetailModule = DetailSheet;
  // The popup frame's size: Small 1040 x 960, Middle 1240 x 960, Big 1440 x 960.
  enum class ePanelSize : std::int32_t { Small = 0, Middle = 1, Big = 2 };

  static constexpr float ContentBottomOffsetWithConfirmButton = 170;
  static constexpr float ContentBottomOffset = 70;

  // What a sheet is made of: its settings, then its boxes, built when the panel has opened.
  class BaseDetailModule {
   public:
    virtual ~BaseDetailModule() = default;
    virtual ePanelSize Size() const = 0;
    virtual std::string TitlePanelKey() const = 0;
    virtual bool InnerBgVisible() const = 0;
    virtual bool UseInfiniteLoop() const = 0;

    // The size, the title key and the content mode.
    void InitPanel(CommonDetailPanel& panel) const;
    // Scrolls the box list so that the child at claimableIndex is at its top (nothing below 1).
    static void SetFocusAt(CommonDetailPanel& panel, int claimableIndex);
  };

  lv::engine::Ref<lv::engine::ui::Image> headerIcon;
  lv::engine::Ref<lv::engine::ui::Button> secondCloseButton;
  lv::engine::Ref<lv::engine::RectTransform> contentSize;
  lv::engine::Ref<lv::engine::ui::CanvasGroup> contentCanvasGroup;  // on mainLayout's object
  lv::engine::Ref<lv::engine::GameObject> innerBg;
  lv::engine::Ref<lv::engine::ui::Button> confirmButton;
  lv::engine::Ref<lv::engine::ui::Text> confirmLabel1;
  lv::engine::Ref<lv::engine::ui::Text> confirmLabel2;
  lv::engine::Ref<lv::engine::ui::Image> confirmUnitIcon;
  lv::engine::Ref<lv::engine::ui::ScrollRect> contentScroll;
  lv::engine::Ref<lv::engine::RectTransform> mainLayout;
  lv::engine::Ref<lv::engine::ui::LoopScrollRect> infiniteScroll;
  lv::engine::Ref<lv::engine::RectTransform> infiniteLayout;
  lv::engine::Ref<TitleBoxSubModule> titleBoxPrefab;
  lv::engine::Ref<DescriptionBoxSubModule> descriptionBoxPrefab;
  lv::engine::Ref<LabelBoxSubModule> labelBoxPrefab;
  lv::engine::Ref<RewardBoxSubModule> rewardBoxPrefab;
  lv::engine::Ref<ItemListSubModule> itemListBoxPrefab;
  lv::engine::Ref<lv::engine::GameObject> lineObjectPrefab;
  lv::engine::Ref<lv::engine::GameObject> spaceObjectPrefab;

  // The cell records of the recycling mode: one list of one box kind per sheet.
  using ItemDataList = std::variant<std::monostate, std::vector<TitleBoxSubModule::PackedData>,
                                    std::vector<DescriptionBoxSubModule::PackedData>, std::vector<std::string>,
                                    std::vector<RewardBoxSubModule::PackedDataWithTitle>,
                                    std::vector<ItemListSubModule::PackedData>>;

  // Opens the node (additive, not clearing the stack) and builds the module's sheet in it.
  static void Display(eDetailModule module, OpenNodeParameters parameters = {});
  // The same; onClosed runs once when this sheet closes.
  static void Display(eDetailModule module, OpenNodeParameters parameters, std::function<void()> onClosed);
  // Builds the sheet of that module (nothing for an unknown member).
  void Init(eDetailModule displayModule, OpenNodeParameters parameters);
  void WhenOpen() override;
  // Empties the boxes' pools, then the node's closing.
  void OnClose() override;

  static lv::engine::Vector2 SizeOf(ePanelSize size);
  void SetSize(ePanelSize size);
  void SetBasePanel(bool showInnerBg, bool useInfiniteLoop);
  // Adds to the active layout's padding (it grows with each call).
  void SetPaddingOffset(int left, int right, int top, int bottom);
  void SetSpacing(float spacingY);
  void SetHeaderIcon(const std::string& icon);
  // The button goes back, then onClick; the content ends 170 above the bottom.
  void SetConfirmButtonActive(const std::string& text1, const std::string& text2, const std::string& icon,
                              std::function<void()> onClick);
  void HideConfirmButton();
  void Clear();

  TitleBoxSubModule* AddTitleBox(const std::string& icon, const std::string& title, const std::string& subTitle,
                                 bool rebuildLayout = false);
  DescriptionBoxSubModule* AddDescriptionBox(const std::string& title, const std::string& description,
                                             bool rebuildLayout = false);
  LabelBoxSubModule* AddLabelBox(const std::string& text, bool rebuildLayout = false);
  RewardBoxSubModule* AddRewardBox(const std::string& title, const std::vector<BaseReward>* rewards,
                                   eRewardClaimState claimState, std::function<void()> onClickClaim,
                                   bool rebuildLayout = false);
  ItemListSubModule* AddItemListBox(const BaseReward& imageRewardData, const std::string& text1,
                                    const std::string& text2, bool skipAmountLabel, bool rebuildLayout = false);
  lv::engine::GameObject* AddLineObject();
  lv::engine::GameObject* AddSpaceObject();

  static void RebuildLayout(lv::engine::RectTransform* layout);
  // One frame later mainLayout is rebuilt, then onFinish (fire and forget).
  void RebuildMainLayout(std::function<void()> onFinish = {});
  // The recycling list with the records and that template, its cells one column wide.
  void RebuildInfiniteScroll(lv::engine::GameObject* itemPrefab);
  void SetContentActive(bool visible, bool interactable, bool blockRaycast);

  bool UseInfiniteLoopMode() const { return useInfiniteLoop; }
  const ItemDataList& InfiniteLoopItemDataList() const { return infiniteLoopItemDataList; }
  const std::shared_ptr<BaseDetailModule>& Module() const { return module_; }
  lv::engine::ui::VerticalLayoutGroup* MainVerticalLayout() const;
  lv::engine::ui::GridLayoutGroup* InfiniteGrid() const;

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  // Places the second close button alone or beside the confirm button.
  void PlaceSecondClose(bool besideConfirm);
  template <class Box>
  Box* TakeBox(const lv::engine::Ref<Box>& prefab);
  lv::engine::GameObject* TakeObject(const lv::engine::Ref<lv::engine::GameObject>& prefab);
  template <class Record>
  void AppendRecord(Record record);
  static lv::engine::Task<void> RebuildMainLayoutAsync(lv::engine::Ref<CommonDetailPanel> panel,
                                                       std::function<void()> onFinish);

  std::optional<Qv::StartInfiniteLoop> startInfiniteLoop;
  bool useInfiniteLoop = false;
  ItemDataList infiniteLoopItemDataList;
  std::shared_ptr<BaseDetailModule> module_;
  // Run once when the sheet closes (the opener's follow-up).
  std::function<void()> onClosed_;
};

}  // namespace Lumaville
