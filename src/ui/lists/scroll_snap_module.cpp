/*
 * Keeps a page index, a row of page buttons and a snapping scroller in step. A button click goes
 * through SetupPage, which makes the page current and then snaps the scroller; the scroller's own
 * report arrives in ShowPageByScrollSnap, which colours the page's button. Both paths meet in
 * ShowPage, which calls the page-change callback. InitializeModule has to run before pages are
 * added, because AddPageButton reads the flag it sets and makes no button while that is false.
 */
#include "ui/lists/scroll_snap_module.hpp"

#include "engine/debug.hpp"
#include "engine/rect_transform.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville {

// The buttons and the scroller may outlive the module: their listeners reach it through a handle.
void ScrollSnapModule::InitializeModule(bool display) {
  displayPageButton = display;
  const lv::engine::Ref<ScrollSnapModule> self(this);
  if (lv::engine::ui::Button* previous = previousButton.Get()) {
    BindOnlyClick(previous, [self] {
      ScrollSnap* snap = self ? self->scrollSnap.Get() : nullptr;
      if (snap) snap->SnapToPrev();
    });
  }
  if (lv::engine::ui::Button* next = nextButton.Get()) {
    BindOnlyClick(next, [self] {
      ScrollSnap* snap = self ? self->scrollSnap.Get() : nullptr;
      if (snap) snap->SnapToNext();
    });
  }
  if (ScrollSnap* snap = scrollSnap.Get()) {
    snap->onRelease = [self](int index) {
      if (ScrollSnapModule* module = self.Get()) module->ShowPageByScrollSnap(index);
    };
  }
}

lv::engine::GameObject* ScrollSnapModule::AddItem(const lv::engine::GameObject* itemPrefab) {
  lv::engine::ui::GridLayoutGroup* grid = contentLayoutGroup.Get();
  if (!itemPrefab || !grid) {
    lv::engine::Debug::LogError("ScrollSnapModule.AddItem: no page template or no page content");
    return nullptr;
  }
  return AddPage(lv::engine::ui::InstantiateWidget(itemPrefab, grid->transform()));
}

lv::engine::GameObject* ScrollSnapModule::AddPage(lv::engine::GameObject* page) {
  lv::engine::ui::GridLayoutGroup* grid = contentLayoutGroup.Get();
  if (!page || !grid) {
    lv::engine::Debug::LogError("ScrollSnapModule.AddPage: no page or no page content");
    return nullptr;
  }
  if (page->transform()->parent() != grid->transform()) page->transform()->SetParent(grid->transform(), false);
  // The button comes before the increment because AddPageButton takes maxPageCount as the new
  // page's zero-based index: with two pages present, the third gets index 2 and number 3.
  AddPageButton();
  ++maxPageCount;
  return page;
}

void ScrollSnapModule::AddPageButton() {
  if (!displayPageButton) return;
  PageButton* prefab = pagePrefab.Get();
  if (!prefab) {
    lv::engine::Debug::LogError("ScrollSnapModule.AddPageButton: no page button template");
    return;
  }
  const int index = maxPageCount;
  lv::engine::GameObject* copy = lv::engine::ui::InstantiateWidget(prefab->gameObject(), pageParent.Get());
  PageButton* button = copy ? copy->GetComponent<PageButton>() : nullptr;
  if (!button) return;
  button->gameObject()->SetActive(true);
  PageToggleData record;
  record.PageNumber = index + 1;
  const lv::engine::Ref<ScrollSnapModule> self(this);
  record.OnSelect = [self, index](PageButton* selected) {
    if (ScrollSnapModule* module = self.Get()) module->SetupPage(index, selected);
  };
  button->InitButton(record);
  pages.emplace_back(button);
}

void ScrollSnapModule::SetCurrentPage(int focusPageId) {
  // ClearAll leaves the current page at 0, so the second test lets a first SetCurrentPage(0) still
  // position the scroller.
  if (focusPageId != currentPageId || currentPageId == 0) {
    if (ScrollSnap* snap = scrollSnap.Get()) snap->SnapToIndex(focusPageId);
  }
  currentPageId = focusPageId;
}

void ScrollSnapModule::Refresh() {
  if (ScrollSnap* snap = scrollSnap.Get()) snap->RefreshData();
}

void ScrollSnapModule::RefreshPanelSize(lv::engine::Vector2 gridCellSize) {
  // Both sides must be zero to fall back on the module's own size; (0, 200) is passed on as given.
  if (gridCellSize.x == 0 && gridCellSize.y == 0) {
    if (const auto* rect = gameObject()->GetComponent<lv::engine::RectTransform>()) gridCellSize = rect->rect().size();
  }
  if (lv::engine::ui::GridLayoutGroup* grid = contentLayoutGroup.Get()) grid->SetCellSize(gridCellSize);
  if (ScrollSnap* snap = scrollSnap.Get()) snap->RefreshScrollPositionCalculate();
}

void ScrollSnapModule::SetupPage(int pageIndexSelect, PageButton*) {
  ShowPage(pageIndexSelect);
  if (ScrollSnap* snap = scrollSnap.Get()) snap->SnapToIndex(pageIndexSelect);
}

void ScrollSnapModule::ShowPage(int pageIndexSelect) {
  if (pageIndexSelect < 0 || pageIndexSelect >= maxPageCount) return;
  if (pageIndexSelect != currentPageId) {
    currentPageId = pageIndexSelect;
    if (PageButton* old = currentPageButton.Get()) old->SetColor(false);
  }
  if (!pages.empty() && static_cast<std::size_t>(pageIndexSelect) < pages.size()) {
    currentPageButton = pages[static_cast<std::size_t>(pageIndexSelect)].Get();
  }
  // Runs even when the page was already current, so a listener can hear the same page twice: from
  // the button click and again from the scroller's report. The index is updated by then.
  if (onPageIdChange) onPageIdChange(currentPageId);
}

// Takes the index from the scroller, not from the argument. Colouring follows ShowPage, which has
// by then uncoloured the old button and switched currentPageButton.
void ScrollSnapModule::ShowPageByScrollSnap(int) {
  const ScrollSnap* snap = scrollSnap.Get();
  ShowPage(snap ? snap->CurrentIndex() : currentPageId);
  if (PageButton* button = currentPageButton.Get()) button->SetColor(true);
}

void ScrollSnapModule::ClearAll() {
  if (lv::engine::ui::GridLayoutGroup* grid = contentLayoutGroup.Get()) {
    lv::engine::Transform* content = grid->transform();
    // Detaching a page shortens the child list, so the loop runs from the end: three pages go as
    // 2, 1, 0 and none is skipped. Detached pages are out of the content before Refresh runs
    // below, whenever Destroy takes effect.
    for (int i = content->childCount() - 1; i >= 0; --i) {
      lv::engine::GameObject* page = content->GetChild(i)->gameObject();
      page->transform()->SetParent(nullptr, false);
      lv::engine::Object::Destroy(page);
    }
  }
  for (const lv::engine::Ref<PageButton>& button : pages) {
    if (PageButton* b = button.Get()) lv::engine::Object::Destroy(b->gameObject());
  }
  currentPageButton = nullptr;
  currentPageId = 0;
  maxPageCount = 0;
  pages.clear();
  Refresh();
}

void ScrollSnapModule::ResetAllPageButtonExceptCurrentActive() {
  if (!displayPageButton) return;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Position in pages serves as the page index: with three buttons and page 1 current, buttons 0
    // and 2 are uncoloured.
    if (static_cast<int>(i) == currentPageId) continue;
    if (PageButton* button = pages[i].Get()) button->SetColor(false);
  }
}

}  // namespace Lumaville
