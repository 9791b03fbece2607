/*
 * Shows one reusable sheet whose content a module chosen by eDetailModule decides. Display
 * navigates to the node, and the navigator's callback runs Init, which empties the sheet and
 * creates the module. The flag set by SetBasePanel then splits the way: in list mode the Add
 * methods put pooled boxes straight under mainLayout, in recycling mode they only collect records,
 * which RebuildInfiniteScroll later hands to the loop list. SetBasePanel therefore has to run
 * before the first box is added, and RebuildInfiniteScroll after the last one. OnClose empties the
 * pools and then calls the callback given to Display. The whole object tree is built in code by
 * BuildTemplate.
 */
#include "app/detail/common_detail_panel.hpp"

#include <utility>

#include "app/detail/detail_modules.hpp"
#include "base/format.hpp"
#include "core/pooling.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/shown.hpp"
#include "localization/text_target.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

namespace {

using lv::engine::GameObject;
using lv::engine::RectTransform;
using lv::engine::Vector2;

using lv::engine::SetShown;

// The sheet's colour and the darker one of the list's frame.
constexpr lv::engine::Color kSheetColor{0.16f, 0.2f, 0.3f, 0.97f};
constexpr lv::engine::Color kInnerColor{0.1f, 0.13f, 0.2f, 1};

void ReplaceListeners(lv::engine::ui::Button* button, std::function<void()> onClick) {
  BindOnlyClick(button, std::move(onClick));
}

}  // namespace

// ---- the module base

void CommonDetailPanel::BaseDetailModule::InitPanel(CommonDetailPanel& panel) const {
  // Size, title and the two flags come from the concrete module. SetBasePanel among these calls
  // picks the mode and drops old records, so this has to run before the module adds its boxes.
  panel.SetSize(Size());
  panel.SetPopupTitleKey(TitlePanelKey());
  panel.SetBasePanel(InnerBgVisible(), UseInfiniteLoop());
}

// Scrolls the list so that the box at claimableIndex stands at the top of the view, by adding up
// the heights and spacings of the boxes before it. With index 2, boxes of 100 and 150, spacing 10
// and top padding 20, the running sum is 110, then 270, and the list moves to y 290. Index 0 or
// below leaves the list where it is, as the first box needs no scrolling.
void CommonDetailPanel::BaseDetailModule::SetFocusAt(CommonDetailPanel& panel, int claimableIndex) {
  if (claimableIndex < 1) return;
  // The canvas group sits on the same object as the vertical list, so its rect is the list itself;
  // the recycling list is not touched by this.
  RectTransform* list = panel.contentCanvasGroup ? panel.contentCanvasGroup->rectTransform() : nullptr;
  if (list == nullptr) return;
  if (list->childCount() < claimableIndex) claimableIndex = list->childCount();
  const lv::engine::ui::VerticalLayoutGroup* layout = panel.MainVerticalLayout();
  const float spacing = layout ? layout->spacing() : 0.0f;
  float running = 0;
  float offset = 0;
  for (int i = 0; i < list->childCount(); ++i) {
    if (i == claimableIndex) {
      offset = running;
      break;
    }
    // Heights are read as they stand now, so boxes whose layout is still to be rebuilt would give
    // a stale offset.
    auto* child = dynamic_cast<RectTransform*>(list->GetChild(i));
    running += spacing + (child ? child->rect().height : 0.0f);
  }
  const float top = layout ? static_cast<float>(layout->padding().top) : 0.0f;
  list->SetAnchoredPosition({list->anchoredPosition().x, offset + top});
}

// ---- opening and closing

void CommonDetailPanel::Display(eDetailModule module, OpenNodeParameters parameters) {
  Display(module, std::move(parameters), nullptr);
}

void CommonDetailPanel::Display(eDetailModule module, OpenNodeParameters parameters, std::function<void()> onClosed) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  // Without a navigator nothing opens, and onClosed is not called either.
  if (navigator == nullptr) return;
  navigator->GoToNode(
      Node::CommonDetail,
      [module, parameters = std::move(parameters), onClosed = std::move(onClosed)](NavigationNode* node) {
        // The callback receives a general node, so the cast checks that it is this panel.
        // onClosed_ is assigned after Init and overwrites whatever an earlier Display left there.
        if (auto* panel = dynamic_cast<CommonDetailPanel*>(node)) {
          panel->Init(module, parameters);
          panel->onClosed_ = onClosed;
        }
      },
      false, true);
}

void CommonDetailPanel::Init(eDetailModule displayModule, OpenNodeParameters parameters) {
  // A panel shown again starts from an empty sheet.
  Clear();
  // Back to the first box: a reused panel would otherwise keep the scroll position of the sheet
  // before.
  if (mainLayout) mainLayout->SetAnchoredPosition({mainLayout->anchoredPosition().x, 0});
  module_ = DetailModules::Create(displayModule, *this, std::move(parameters));
}

void CommonDetailPanel::WhenOpen() {
  NavigationNode::WhenOpen();
  if (secondCloseButton) {
    // The listener holds a Ref and not the bare this, so a click that comes when the panel is gone
    // finds null and does nothing.
    const lv::engine::Ref<CommonDetailPanel> self(this);
    ReplaceListeners(secondCloseButton.Get(), [self] {
      if (CommonDetailPanel* panel = self.Get()) panel->OnClose();
    });
  }
}

void CommonDetailPanel::OnClose() {
  if (Pooling* pooling = Pooling::GetExitInstance()) {
    // These are the templates TakeObject draws from. A new kind of box needs its entry here too,
    // or its pool is not cleaned when the sheet closes.
    const std::vector<const GameObject*> templates = {
        titleBoxPrefab ? titleBoxPrefab->gameObject() : nullptr,
        rewardBoxPrefab ? rewardBoxPrefab->gameObject() : nullptr,
        descriptionBoxPrefab ? descriptionBoxPrefab->gameObject() : nullptr,
        labelBoxPrefab ? labelBoxPrefab->gameObject() : nullptr,
        itemListBoxPrefab ? itemListBoxPrefab->gameObject() : nullptr,
        lineObjectPrefab.Get(),
        spaceObjectPrefab.Get()};
    // The pool is keyed by the template's name, the same key TakeObject uses; the names given to
    // the single boxes play no part. Templates that are not set are skipped.
    for (const GameObject* prefab : templates) {
      if (prefab != nullptr) pooling->CleanPool(prefab->name());
    }
  }
  // Taken out of the member before the base class closes the node, and called last from the local.
  // So it runs once even if OnClose is entered again, a new Display made inside it can set its own
  // onClosed_ without losing it, and no member is read after the base close. The explicit null is
  // needed because a moved-from std::function may still hold something.
  std::function<void()> closed = std::move(onClosed_);
  onClosed_ = nullptr;
  NavigationNode::OnClose();
  if (closed) closed();
}

// ---- the frame and the content modes

Vector2 CommonDetailPanel::SizeOf(ePanelSize size) {
  // Only the width differs between the sizes; the height stays 960. An unknown value gets the
  // small sheet.
  switch (size) {
    case ePanelSize::Middle:
      return {1240, 960};
    case ePanelSize::Big:
      return {1440, 960};
    case ePanelSize::Small:
    default:
      return {1040, 960};
  }
}

void CommonDetailPanel::SetSize(ePanelSize size) {
  if (contentSize) contentSize->SetSizeDelta(SizeOf(size));
}

lv::engine::ui::VerticalLayoutGroup* CommonDetailPanel::MainVerticalLayout() const {
  return mainLayout ? mainLayout->gameObject()->GetComponent<lv::engine::ui::VerticalLayoutGroup>() : nullptr;
}

lv::engine::ui::GridLayoutGroup* CommonDetailPanel::InfiniteGrid() const {
  return infiniteLayout ? infiniteLayout->gameObject()->GetComponent<lv::engine::ui::GridLayoutGroup>() : nullptr;
}

// Switches between the two lists so that one is enabled and shown and the other is not. The flag
// stored here is what the Add methods, SetPaddingOffset and SetSpacing go by, so calling them
// earlier would address the list of the sheet before.
void CommonDetailPanel::SetBasePanel(bool showInnerBg, bool useInfinite) {
  SetShown(innerBg.Get(), showInnerBg);
  if (infiniteScroll) infiniteScroll->SetEnabled(useInfinite);
  if (infiniteLayout) SetShown(infiniteLayout->gameObject(), useInfinite);
  if (contentScroll) contentScroll->SetEnabled(!useInfinite);
  if (mainLayout) SetShown(mainLayout->gameObject(), !useInfinite);
  useInfiniteLoop = useInfinite;
  if (useInfinite) {
    // The empty state means that no kind of record is chosen yet; the first record appended
    // decides it. This also drops the records of an earlier sheet, which Clear leaves in place.
    infiniteLoopItemDataList = std::monostate{};
    // A fresh loop object replaces the former one and knows no scroll view until it is given one
    // on the next line.
    startInfiniteLoop.emplace();
    startInfiniteLoop->SetLoopScrollRect(infiniteScroll.Get());
  }
}

void CommonDetailPanel::SetPaddingOffset(int left, int right, int top, int bottom) {
  // The casts give both branches the common base type, as the two layout pointers do not convert
  // to each other; a null stays null and is caught below.
  lv::engine::ui::LayoutGroup* layout = useInfiniteLoop ? static_cast<lv::engine::ui::LayoutGroup*>(InfiniteGrid())
                                                        : static_cast<lv::engine::ui::LayoutGroup*>(MainVerticalLayout());
  if (layout == nullptr) return;
  lv::engine::ui::RectOffset padding = layout->padding();
  // The values are added to the present padding, not set: two calls with a left of 10 move the
  // content by 20.
  padding.left += left;
  padding.right += right;
  padding.top += top;
  padding.bottom += bottom;
  layout->SetPadding(padding);
}

void CommonDetailPanel::SetSpacing(float spacingY) {
  if (useInfiniteLoop) {
    // The grid has one column, so only the vertical gap matters. Unlike the padding, spacing
    // replaces the old value.
    if (auto* grid = InfiniteGrid()) grid->SetSpacing({0, spacingY});
  } else if (auto* layout = MainVerticalLayout()) {
    layout->SetSpacing(spacingY);
  }
}

void CommonDetailPanel::SetHeaderIcon(const std::string& icon) {
  if (!headerIcon) return;
  headerIcon->SetSprite(icon);
  // A sheet without an icon shows none rather than a blank tile.
  SetShown(headerIcon->gameObject(), !icon.empty());
}

void CommonDetailPanel::PlaceSecondClose(bool besideConfirm) {
  auto* rect = secondCloseButton ? secondCloseButton->rectTransform() : nullptr;
  if (rect == nullptr) return;
  // Alone it stands in the bottom's middle, under the list; beside the confirm button, at its left.
  if (besideConfirm) {
    // The confirm button mirrors this at x 170 with the same width of 300, so the centres are 340
    // apart and a gap of 40 stays between the two.
    setting_page::Place(rect, {0.5f, 0}, {-170, 30}, {300, 90});
  } else {
    setting_page::Place(rect, {0.5f, 0}, {0, 6}, {260, 60});
  }
}

void CommonDetailPanel::SetConfirmButtonActive(const std::string& text1, const std::string& text2,
                                               const std::string& icon, std::function<void()> onClick) {
  if (!confirmButton) return;
  // Goes back first and runs onClick afterwards, so an onClick that opens another panel does so
  // after the step back and is not undone by it. The step back happens even when onClick is empty.
  ReplaceListeners(confirmButton.Get(), [onClick = std::move(onClick)] {
    if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->Back();
    if (onClick) onClick();
  });
  if (confirmLabel1) confirmLabel1->SetText(text1);
  if (confirmLabel2) {
    confirmLabel2->SetText(text2);
    SetShown(confirmLabel2->gameObject(), !text2.empty());
  }
  if (confirmUnitIcon) {
    if (!icon.empty()) confirmUnitIcon->SetSprite(icon);
    SetShown(confirmUnitIcon->gameObject(), !icon.empty());
  }
  // The price beside the currency's icon, or across the button without one.
  if (confirmLabel1) {
    // With an icon the text starts at 72, clear of the icon that begins at 18 and is 48 wide (18 +
    // 48 = 66). Without one it starts at 10 and takes 280 of the button's 300.
    setting_page::Place(confirmLabel1->rectTransform(), {0, 0.5f}, {icon.empty() ? 10.0f : 72.0f, 0},
                        {icon.empty() ? 280.0f : 210.0f, 70});
  }
  if (contentScroll) {
    RectTransform* rect = contentScroll->rectTransform();
    // Lifts the lower edge of the scroll view so the last box does not end up behind the taller
    // row of buttons; HideConfirmButton lowers it again. The left edge is kept.
    rect->SetOffsetMin({rect->offsetMin().x, ContentBottomOffsetWithConfirmButton});
  }
  SetShown(confirmButton->gameObject(), true);
  PlaceSecondClose(true);
  RebuildLayout(confirmButton->rectTransform());
}

// Takes back the button, the place of the close button and the lower edge together. Labels and
// listener stay, and the next SetConfirmButtonActive overwrites them.
void CommonDetailPanel::HideConfirmButton() {
  if (confirmButton) SetShown(confirmButton->gameObject(), false);
  PlaceSecondClose(false);
  if (contentScroll) {
    RectTransform* rect = contentScroll->rectTransform();
    rect->SetOffsetMin({rect->offsetMin().x, ContentBottomOffset});
  }
}

void CommonDetailPanel::Clear() {
  if (mainLayout) {
    // Detached at once: the list counts only the new sheet's boxes while the old ones go.
    for (int i = mainLayout->childCount() - 1; i >= 0; --i) {
      // The loop runs from the last child down because detaching a child shifts the indexes of
      // those after it; counting up would skip every second box.
      GameObject* child = mainLayout->GetChild(i)->gameObject();
      child->transform()->SetParent(nullptr, false);
      lv::engine::Object::Destroy(child);
    }
  }
  // Clears the shown cells only. The collected records stay until SetBasePanel resets them for the
  // next recycling sheet.
  if (startInfiniteLoop) startInfiniteLoop->ClearCells();
}

// ---- adding boxes

template <class Box>
Box* CommonDetailPanel::TakeBox(const lv::engine::Ref<Box>& prefab) {
  // Null comes back for an unset template, for a failure in TakeObject, or when the object lacks
  // the Box component, so the Add methods test the result before they fill the box.
  GameObject* object = prefab ? TakeObject(lv::engine::Ref<GameObject>(prefab->gameObject())) : nullptr;
  return object ? object->GetComponent<Box>() : nullptr;
}

GameObject* CommonDetailPanel::TakeObject(const lv::engine::Ref<GameObject>& prefab) {
  Pooling* pooling = Pooling::Instance();
  if (!prefab || !mainLayout || pooling == nullptr) return nullptr;
  // The template's name is the key of the pool, so two templates must not share a name, and
  // OnClose has to clean by this same name.
  GameObject* object = pooling->GetObjectUi(prefab->name(), prefab.Get(), mainLayout.Get());
  if (object == nullptr) return nullptr;
  TakeOwnWidgets(prefab.Get(), object);
  object->SetActive(true);
  // The count is taken with the new object already in the list, so LineObject added as third child
  // becomes LineObject_3.
  object->SetName(lv::Format("{0}_{1}", object->name(), mainLayout->childCount()));
  return object;
}

template <class Record>
void CommonDetailPanel::AppendRecord(Record record) {
  // The first record fixes the kind: the variant changes from empty to a vector of that record
  // type. Record must be one of the variant's list types, or this does not compile.
  if (std::holds_alternative<std::monostate>(infiniteLoopItemDataList)) {
    infiniteLoopItemDataList = std::vector<Record>();
  }
  // Null here means the sheet already holds another kind. If a title came first, a label added
  // later is logged and left out, while the titles stay as they are.
  auto* records = std::get_if<std::vector<Record>>(&infiniteLoopItemDataList);
  if (records == nullptr) {
    lv::engine::Debug::LogError("[CommonDetailPanel] A sheet in recycling mode holds boxes of one kind; one is left out");
    return;
  }
  records->push_back(std::move(record));
}

// In recycling mode the result is null although the record was taken, so a null does not mean
// failure and callers must test it before touching the box. rebuildLayout has no effect in that
// mode. The other Add methods for boxes follow the same pattern.
TitleBoxSubModule* CommonDetailPanel::AddTitleBox(const std::string& icon, const std::string& title,
                                                  const std::string& subTitle, bool rebuildLayout) {
  if (useInfiniteLoop) {
    AppendRecord(TitleBoxSubModule::GetInfiniteLoopItem(icon, title, subTitle));
    return nullptr;
  }
  TitleBoxSubModule* box = TakeBox(titleBoxPrefab);
  if (box == nullptr) return nullptr;
  box->Init(icon, title, subTitle);
  // Rebuilds this one box only; the list around it is brought up to date by RebuildMainLayout.
  if (rebuildLayout) RebuildLayout(box->rectTransform());
  return box;
}

DescriptionBoxSubModule* CommonDetailPanel::AddDescriptionBox(const std::string& title, const std::string& description,
                                                              bool rebuildLayout) {
  if (useInfiniteLoop) {
    AppendRecord(DescriptionBoxSubModule::GetInfiniteLoopItem(title, description));
    return nullptr;
  }
  DescriptionBoxSubModule* box = TakeBox(descriptionBoxPrefab);
  if (box == nullptr) return nullptr;
  box->Init(title, description);
  if (rebuildLayout) RebuildLayout(box->rectTransform());
  return box;
}

LabelBoxSubModule* CommonDetailPanel::AddLabelBox(const std::string& text, bool rebuildLayout) {
  if (useInfiniteLoop) {
    AppendRecord(LabelBoxSubModule::GetInfiniteLoopItem(text));
    return nullptr;
  }
  LabelBoxSubModule* box = TakeBox(labelBoxPrefab);
  if (box == nullptr) return nullptr;
  box->Initialize(text);
  if (rebuildLayout) RebuildLayout(box->rectTransform());
  return box;
}

RewardBoxSubModule* CommonDetailPanel::AddRewardBox(const std::string& title, const std::vector<BaseReward>* rewards,
                                                    eRewardClaimState claimState, std::function<void()> onClickClaim,
                                                    bool rebuildLayout) {
  if (useInfiniteLoop) {
    // The record is used after this call, when the caller's vector may be gone, so the rewards are
    // copied. A null pointer stays an empty optional and so remains distinct from a list with no
    // rewards.
    std::optional<std::vector<BaseReward>> copy;
    if (rewards != nullptr) copy = *rewards;
    AppendRecord(RewardBoxSubModule::GetInfiniteLoopItem(title, std::move(copy), claimState, std::move(onClickClaim)));
    return nullptr;
  }
  RewardBoxSubModule* box = TakeBox(rewardBoxPrefab);
  if (box == nullptr) return nullptr;
  box->Init(title, rewards, claimState, std::move(onClickClaim), true);
  if (rebuildLayout) RebuildLayout(box->rectTransform());
  return box;
}

ItemListSubModule* CommonDetailPanel::AddItemListBox(const BaseReward& imageRewardData, const std::string& text1,
                                                     const std::string& text2, bool skipAmountLabel,
                                                     bool rebuildLayout) {
  if (useInfiniteLoop) {
    AppendRecord(ItemListSubModule::GetInfiniteLoopItem(imageRewardData, text1, text2, skipAmountLabel));
    return nullptr;
  }
  ItemListSubModule* box = TakeBox(itemListBoxPrefab);
  if (box == nullptr) return nullptr;
  box->Initialize(imageRewardData, text1, text2, skipAmountLabel);
  if (rebuildLayout) RebuildLayout(box->rectTransform());
  return box;
}

// The line and the space below go into mainLayout in either mode and leave no record, so they are
// of use in list mode only.
GameObject* CommonDetailPanel::AddLineObject() { return TakeObject(lineObjectPrefab); }

GameObject* CommonDetailPanel::AddSpaceObject() { return TakeObject(spaceObjectPrefab); }

// ---- layout

void CommonDetailPanel::RebuildLayout(RectTransform* layout) {
  // Works at once instead of waiting for the engine's own layout pass, so sizes can be read right
  // after it. A null rect is accepted.
  if (layout != nullptr) lv::engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(layout);
}

void CommonDetailPanel::RebuildMainLayout(std::function<void()> onFinish) {
  // The work goes on after this returns, so it gets a Ref to the panel and onFinish is the only
  // sign that the layout is done.
  RebuildMainLayoutAsync(lv::engine::Ref<CommonDetailPanel>(this), std::move(onFinish)).Forget();
}

lv::engine::Task<void> CommonDetailPanel::RebuildMainLayoutAsync(lv::engine::Ref<CommonDetailPanel> panel,
                                                                 std::function<void()> onFinish) {
  // Both parameters are taken by value because they must live on across this wait. The panel may
  // be destroyed meanwhile; then the Ref gives null and onFinish is not called.
  co_await lv::engine::NextFrame();
  CommonDetailPanel* self = panel.Get();
  if (self == nullptr) co_return;
  RebuildLayout(self->mainLayout.Get());
  if (onFinish) onFinish();
}

void CommonDetailPanel::RebuildInfiniteScroll(GameObject* itemPrefab) {
  // The loop object exists only once SetBasePanel has chosen recycling mode; before that the call
  // does nothing.
  if (!startInfiniteLoop || itemPrefab == nullptr) return;
  startInfiniteLoop->ClearCells();
  if (auto* grid = InfiniteGrid()) {
    // A row fills the width inside the padding: a content width of 960 with 20 on both sides gives
    // cells of 920. The height comes from the template, and as a grid has one cell size, all rows
    // get that height however long their text is.
    const lv::engine::ui::RectOffset padding = grid->padding();
    const float width = infiniteLayout ? infiniteLayout->rect().width : 0.0f;
    auto* templateRect = itemPrefab->GetComponent<RectTransform>();
    grid->SetCellSize({width - static_cast<float>(padding.left) - static_cast<float>(padding.right),
                       templateRect ? templateRect->rect().height : 0.0f});
  }
  std::visit(
      [this, itemPrefab](auto& records) {
        using List = std::decay_t<decltype(records)>;
        // The test has to be made at compile time, since the empty state is no list that Init
        // could take. A sheet without records is left with its cells cleared.
        if constexpr (!std::is_same_v<List, std::monostate>) startInfiniteLoop->Init(records, itemPrefab);
      },
      infiniteLoopItemDataList);
}

void CommonDetailPanel::SetContentActive(bool visible, bool interactable, bool blockRaycast) {
  // Hides by alpha and not by switching the object off, so the boxes go on being laid out and can
  // be measured while unseen. The group belongs to the vertical list, so the recycling list does
  // not react to it.
  if (!contentCanvasGroup) return;
  contentCanvasGroup->SetAlpha(visible ? 1.0f : 0.0f);
  contentCanvasGroup->SetInteractable(interactable);
  contentCanvasGroup->SetBlocksRaycasts(blockRaycast);
}

// ---- the template

GameObject* CommonDetailPanel::BuildTemplate() {
  GameObject* root = GameObject::Create(std::string(NodeName(Node::CommonDetail)));
  auto* rootRect = root->AddComponent<RectTransform>();
  auto* panel = root->AddComponent<CommonDetailPanel>();
  // The sheet: the header's icon and title along its top with the close cross in its corner, the
  // boxes in a scroll view over its middle, the close (and confirm) buttons along its bottom.
  RectTransform* frame = PopupParts::Rect("Popup", rootRect, SizeOf(ePanelSize::Small));
  // In the screen's middle on any shape of screen (placed, so the panel's arrangement keeps it there).
  setting_page::Place(frame, {0.5f, 0.5f}, {0, 1}, SizeOf(ePanelSize::Small));
  frame->gameObject()->AddComponent<lv::engine::ui::Image>()->SetColor(kSheetColor);
  // The inner panel first, under the title, the buttons and the lists.
  panel->innerBg = PopupParts::Fill("InnerBg", frame, 40)->gameObject();
  panel->innerBg->AddComponent<lv::engine::ui::Image>()->SetColor(kInnerColor);
  // The popup and contentSize are the same rect, so SetSize resizes the whole sheet, and the parts
  // anchored to it follow.
  panel->popup = frame;
  panel->contentSize = frame;
  panel->closeButton = PopupParts::PushButton("Close", frame, nullptr, {80, 80});
  setting_page::Place(panel->closeButton->rectTransform(), {1, 1}, {-20, -20}, {80, 80});
  panel->secondCloseButton = PopupParts::PushButton("SecondClose", frame, nullptr, {260, 60});
  setting_page::LabelWithKey(panel->secondCloseButton->transform(), "ok", 28);
  // The starting state matches a sheet without a confirm button, as does the scroll view's lower
  // edge below.
  panel->PlaceSecondClose(false);
  panel->headerIcon = PopupParts::Picture("HeaderIcon", frame, {90, 90});
  setting_page::Place(panel->headerIcon->rectTransform(), {0, 1}, {24, -10}, {90, 90});
  // Hidden until SetHeaderIcon gets a name that is not empty.
  panel->headerIcon->gameObject()->SetActive(false);
  lv::engine::ui::Text* title = PopupParts::Label("Title", frame);
  setting_page::Place(title->rectTransform(), {0.5f, 1}, {0, -12}, {760, 60});
  title->SetFontSize(38);
  title->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  panel->popupTitle = ITextTarget::Find(title->gameObject());

  // The list mode: a scroll view over the vertical list of boxes.
  RectTransform* view = PopupParts::Fill("ContentScroll", frame, 40);
  view->SetOffsetMin({view->offsetMin().x, ContentBottomOffset});
  panel->contentScroll = view->gameObject()->AddComponent<lv::engine::ui::ScrollRect>();
  panel->contentScroll->SetHorizontal(false);
  // The list hangs from the top of the view: anchored y 0 shows its first box, a larger y scrolls down.
  RectTransform* list = PopupParts::Rect("MainLayout", view, {960, 0});
  list->SetAnchorMin({0.5f, 1});
  list->SetAnchorMax({0.5f, 1});
  list->SetPivot({0.5f, 1});
  list->SetAnchoredPosition({0, 0});
  auto* vertical = list->gameObject()->AddComponent<lv::engine::ui::VerticalLayoutGroup>();
  // The boxes keep their own heights; the fitter below then stretches the list, created with
  // height 0, to their sum. Without it the scroll view would see nothing to scroll.
  vertical->SetChildControlHeight(false);
  vertical->SetChildForceExpandHeight(false);
  list->gameObject()->AddComponent<lv::engine::ui::ContentSizeFitter>()->SetVerticalFit(
      lv::engine::ui::ContentSizeFitter::FitMode::PreferredSize);
  panel->contentCanvasGroup = list->gameObject()->AddComponent<lv::engine::ui::CanvasGroup>();
  panel->mainLayout = list;
  panel->contentScroll->SetViewport(view);
  panel->contentScroll->SetContent(list);

  // The recycling mode: a recycling list of one column.
  RectTransform* loopView = PopupParts::Fill("InfiniteScroll", frame, 40);
  panel->infiniteScroll = loopView->gameObject()->AddComponent<lv::engine::ui::LoopScrollRect>();
  RectTransform* loopContent = PopupParts::Rect("InfiniteLayout", loopView, {960, 0});
  auto* grid = loopContent->gameObject()->AddComponent<lv::engine::ui::GridLayoutGroup>();
  // One column makes the grid a plain list, which is why RebuildInfiniteScroll can give a cell the
  // full width.
  grid->SetConstraint(lv::engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(1);
  panel->infiniteLayout = loopContent;
  panel->infiniteScroll->SetViewport(loopView);
  panel->infiniteScroll->SetContent(loopContent);
  // List mode is the default; SetBasePanel turns this view on when a module asks for recycling.
  panel->infiniteScroll->SetEnabled(false);
  loopContent->gameObject()->SetActive(false);

  lv::engine::ui::Text* label1 = nullptr;
  // Created after both lists, so it is drawn over them.
  panel->confirmButton = PopupParts::PushButton("ConfirmButton", frame, &label1, {300, 90});
  panel->confirmLabel1 = label1;
  panel->confirmLabel2 = PopupParts::Label("Label2", panel->confirmButton->transform(), {200, 40});
  panel->confirmUnitIcon = PopupParts::Picture("UnitIcon", panel->confirmButton->transform(), {40, 40});
  // The price in the button, the currency's icon before it, a second line under it.
  setting_page::Place(panel->confirmUnitIcon->rectTransform(), {0, 0.5f}, {18, 0}, {48, 48});
  setting_page::Place(label1->rectTransform(), {0, 0.5f}, {72, 0}, {210, 70});
  label1->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  label1->SetFontSize(34);
  setting_page::Place(panel->confirmLabel2->rectTransform(), {0.5f, 0}, {0, 2}, {260, 28});
  panel->confirmLabel2->gameObject()->SetActive(false);
  panel->confirmUnitIcon->gameObject()->SetActive(false);
  setting_page::Place(panel->confirmButton->rectTransform(), {0.5f, 0}, {170, 30}, {300, 90});
  panel->confirmButton->gameObject()->SetActive(false);

  // The templates of the boxes, outside both lists.
  RectTransform* templates = PopupParts::Rect("Templates", rootRect);
  // The inactive parent keeps the templates out of sight; the boxes taken from them are put under
  // mainLayout instead.
  templates->gameObject()->SetActive(false);
  panel->titleBoxPrefab = TitleBoxSubModule::BuildTemplate(templates);
  panel->descriptionBoxPrefab = DescriptionBoxSubModule::BuildTemplate(templates);
  panel->labelBoxPrefab = LabelBoxSubModule::BuildTemplate(templates);
  panel->rewardBoxPrefab = RewardBoxSubModule::BuildTemplate(templates);
  panel->itemListBoxPrefab = ItemListSubModule::BuildTemplate(templates);
  RectTransform* line = PopupParts::Rect("LineObject", templates, {960, 4});
  line->gameObject()->AddComponent<lv::engine::ui::Image>();
  line->gameObject()->AddComponent<lv::engine::ui::LayoutElement>()->SetPreferredHeight(4);
  panel->lineObjectPrefab = line->gameObject();
  RectTransform* space = PopupParts::Rect("SpaceObject", templates, {960, 30});
  space->gameObject()->AddComponent<lv::engine::ui::LayoutElement>()->SetPreferredHeight(30);
  panel->spaceObjectPrefab = space->gameObject();
  return root;
}

void CommonDetailPanel::RegisterTemplate() {
  // Registers the building function and not a finished panel, under the address that belongs to
  // the node.
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::CommonDetail), &CommonDetailPanel::BuildTemplate);
}

}  // namespace Lumaville
