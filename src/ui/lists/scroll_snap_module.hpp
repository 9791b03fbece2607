#pragma once
// ScrollSnapModule: a paged horizontal scroller on ScrollSnap, with previous and next buttons, an
// optional row of page buttons, the current page and a page-change callback. The owner calls
// InitializeModule, adds its pages with AddItem, sizes them (RefreshPanelSize), then Refresh and
// SetCurrentPage; ClearAll returns to the empty module.
#include <functional>
#include <vector>

#include "core/scroll_snap.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "ui/lists/page_button.hpp"

namespace Lumaville {

class ScrollSnapModule : public lv::engine::Cloneable<ScrollSnapModule> {
 public:
  lv::engine::Ref<PageButton> pagePrefab;
  lv::engine::Ref<lv::engine::ui::ScrollRect> scroll;
  lv::engine::Ref<ScrollSnap> scrollSnap;
  // The grid of the pages' content; the pages are its children.
  lv::engine::Ref<lv::engine::ui::GridLayoutGroup> contentLayoutGroup;
  lv::engine::Ref<lv::engine::Transform> pageParent;
  lv::engine::Ref<lv::engine::ui::Button> previousButton;
  lv::engine::Ref<lv::engine::ui::Button> nextButton;
  std::vector<lv::engine::Ref<PageButton>> pages;
  lv::engine::Ref<PageButton> currentPageButton;
  std::function<void(int)> onPageIdChange;
  int currentPageId = 0;
  int maxPageCount = 0;
  bool displayPageButton = false;

  // Keeps the flag; the previous and next buttons snap to the previous and next page (their other
  // listeners go); the scroller reports every page it goes to through ShowPageByScrollSnap.
  void InitializeModule(bool displayPageButton);
  // A copy of the page template under the pages' content, its page button, one page more.
  lv::engine::GameObject* AddItem(const lv::engine::GameObject* itemPrefab);
  // The object made elsewhere becomes the next page in the same way (moved under the pages'
  // content); null without one or without a content.
  lv::engine::GameObject* AddPage(lv::engine::GameObject* page);
  template <class T>
  T* AddItem(const T* itemPrefab) {
    lv::engine::GameObject* page = AddItem(itemPrefab ? itemPrefab->gameObject() : nullptr);
    return page ? page->GetComponent<T>() : nullptr;
  }
  // With page buttons on: a button numbered maxPageCount + 1 that selects that page.
  void AddPageButton();
  void SetOnPageChange(std::function<void(int)> callback) { onPageIdChange = std::move(callback); }
  // Snaps to focusPageId when it differs from the current page or the current page is 0.
  void SetCurrentPage(int focusPageId);
  // The scroller re-reads its parts and goes back to its starting page at once.
  void Refresh();
  // The pages' cell size becomes gridCellSize (zero: the module's own size); positions are
  // worked out again.
  void RefreshPanelSize(lv::engine::Vector2 gridCellSize = {});
  void SetupPage(int pageIndexSelect, PageButton* selectedPage);
  // Ignored outside 0..maxPageCount-1; otherwise the page becomes current and is reported.
  void ShowPage(int pageIndexSelect);
  void ShowPageByScrollSnap(int index);
  // Destroys every page and page button and returns to the empty module.
  void ClearAll();
  void ResetAllPageButtonExceptCurrentActive();
};

}  // namespace Lumaville
