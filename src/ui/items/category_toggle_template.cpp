#include "ui/items/category_toggle_template.hpp"

#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville::LeftCategory {

namespace {

lv::engine::RectTransform* Rect(lv::engine::GameObject* object) {
  auto* rect = object->GetComponent<lv::engine::RectTransform>();
  return rect != nullptr ? rect : object->AddComponent<lv::engine::RectTransform>();
}

// A plain plate of `color` (no picture; the column's colours tint the tab's) named `name` under
// `parent`.
lv::engine::ui::Image* Plate(const std::string& name, lv::engine::Transform* parent, lv::engine::Color color) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create(name, parent);
  Rect(object);
  auto* image = object->AddComponent<lv::engine::ui::Image>();
  image->SetSprite("");
  image->SetColor(color);
  return image;
}

}  // namespace

void BuildToggleParts(BaseLeftCategoryToggle& tab, bool withTag) {
  lv::engine::GameObject* go = tab.gameObject();
  // The rectangle first: it takes the place of the object's plain transform, which the parts must
  // not be made under.
  lv::engine::RectTransform* rect = Rect(go);
  rect->SetSizeDelta({kTabWidth, kTabHeight});
  lv::engine::Transform* at = rect;
  // The plate first, so that the mark and the label stand over it.
  // The chosen tab's plate takes the bright active colour, the others the inactive one; the label
  // takes the other colour, or black or white where that does not read on the plate.
  lv::engine::ui::Image* plate = Plate("Bg", at, {0.2f, 0.25f, 0.35f, 1});
  setting_page::Fill(plate->rectTransform());
  tab.revertedColorGraphics.emplace_back(plate);
  tab.labelPlate = plate;
  lv::engine::ui::Image* check = Plate("Check", at, {1, 0.8f, 0.3f, 1});
  setting_page::Place(check->rectTransform(), {0, 0.5f}, {0, 0}, {10, kTabHeight});
  tab.toggle = go->AddComponent<lv::engine::ui::Toggle>();
  tab.toggle->SetGraphic(check);
  tab.label = setting_page::MakeText("Label", at);
  setting_page::Fill(tab.label->rectTransform(), 12);
  tab.label->SetFontSize(26);
  tab.label->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  tab.colorAffectedGraphics.emplace_back(tab.label.Get());
  if (withTag) {
    tab.tagBg = Plate("TagBg", at, {0.9f, 0.4f, 0.4f, 1});
    setting_page::Place(tab.tagBg->rectTransform(), {1, 0.5f}, {-8, 0}, {104, 40});
    tab.tagLabel = setting_page::MakeText("Tag", tab.tagBg->transform());
    setting_page::Fill(tab.tagLabel->rectTransform(), 2);
    tab.tagLabel->SetFontSize(20);
    tab.tagLabel->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
    tab.tagBg->gameObject()->SetActive(false);
  }
  // The badge: a red dot in the top right corner.
  lv::engine::ui::Image* dot = Plate("Noti", at, kBadgeColor);
  dot->SetRaycastTarget(false);
  setting_page::Place(dot->rectTransform(), {1, 1}, {-6, -6}, {22, 22});
  tab.notiPoint = dot->gameObject()->AddComponent<NotiPoint>();
  tab.notiPoint->SetNotiStatus(false);
}

void MakeHead(BaseLeftCategoryToggle& tab) {
  tab.colorAffectedGraphics.clear();
  tab.revertedColorGraphics.clear();
  if (lv::engine::ui::Graphic* plate = tab.labelPlate.Get()) plate->SetColor(kHeadColor);
  if (lv::engine::ui::Text* label = tab.label.Get()) tab.revertedColorGraphics.emplace_back(label);
}

void LayOutColumn(lv::engine::Transform* holder) {
  if (holder == nullptr) return;
  auto* column = holder->gameObject()->AddComponent<lv::engine::ui::VerticalLayoutGroup>();
  column->SetChildAlignment(lv::engine::ui::TextAnchor::UpperLeft);
  column->SetSpacing(8);
  column->SetChildControlWidth(true);
  column->SetChildControlHeight(false);
  column->SetChildForceExpandWidth(true);
  column->SetChildForceExpandHeight(false);
}

}  // namespace Lumaville::LeftCategory
