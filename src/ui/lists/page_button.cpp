/*
 * Binds a page record to a button's label and colours.
 */
#include "ui/lists/page_button.hpp"

namespace Lumaville {

void PageButton::InitButton(const PageToggleData& record) {
  if (lv::engine::ui::Text* label = pageNumber.Get()) label->SetText(std::to_string(record.PageNumber));
  data = record;
  if (data.OnFinishInit) data.OnFinishInit(data, this);
}

void PageButton::SetColor(bool isOn) {
  if (lv::engine::ui::Image* image = bg.Get()) image->SetColor(isOn ? SelectedTextColor : DefaultTextColor);
  if (lv::engine::ui::Text* label = pageNumber.Get()) label->SetColor(isOn ? DefaultTextColor : SelectedTextColor);
}

void PageButton::Select() {
  if (data.OnSelect) data.OnSelect(this);
  // Colouring comes after OnSelect, so an owner that deselects every button in that callback still
  // leaves this one highlighted.
  SetColor(true);
}

}  // namespace Lumaville
