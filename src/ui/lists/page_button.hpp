#pragma once
// PageButton: a numbered page button with a normal and a selected colour scheme (the two colours
// swap), used by ScrollSnapModule and as a cell of recycling lists. A click selects it.
#include <functional>
#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui/lists/start_infinite_loop.hpp"

namespace Lumaville {

class PageButton;

struct PageToggleData {
  int PageNumber = 0;  // shown as the label
  std::string Data;    // a payload for the owner
  std::function<void(PageButton*)> OnSelect;
  std::function<void(const PageToggleData&, PageButton*)> OnFinishInit;
};

class PageButton : public lv::engine::Cloneable<PageButton, lv::engine::ui::UIBehaviour>,
                   public lv::engine::ui::IPointerClickHandler,
                   public IInfiniteScrollCell<PageToggleData> {
 public:
  // E0DF97 and 3999B2.
  static constexpr lv::engine::Color DefaultTextColor{224.f / 255, 223.f / 255, 151.f / 255, 1};
  static constexpr lv::engine::Color SelectedTextColor{57.f / 255, 153.f / 255, 178.f / 255, 1};

  lv::engine::Ref<lv::engine::ui::Text> pageNumber;
  lv::engine::Ref<lv::engine::ui::Image> bg;
  PageToggleData data;

  // Label = the page number in decimal; keeps the record; then its OnFinishInit.
  void InitButton(const PageToggleData& record);
  void InitInfiniteScrollView(const PageToggleData& record) override { InitButton(record); }
  // Normal: background DefaultTextColor, number SelectedTextColor; selected: the other way round.
  void SetColor(bool isOn);
  // The record's OnSelect, then the selected colours.
  void Select();
  void Deselect() { SetColor(false); }

  void OnPointerClick(lv::engine::ui::PointerEventData&) override { Select(); }
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override {
    pageNumber = remap(pageNumber);
    bg = remap(bg);
  }
};

}  // namespace Lumaville
