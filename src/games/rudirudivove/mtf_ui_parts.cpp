/*
 * Builds the pieces the panels are made from, as objects anchored by shares of their parent and
 * not by pixels. Box creates the anchored object, and Fill, Label and Press add an image, a text
 * or a button on top of it. StackRows uses Place to lay out existing children again. Templates
 * come from the prefab registry by address, and the text helpers read the localization table.
 */
#include "games/rudirudivove/mtf_ui_parts.hpp"

#include <algorithm>

#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville::mtf_ui {

namespace ui = lv::engine::ui;
using lv::engine::Color;
using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::Transform;

// With both offsets at zero the edges lie exactly on the anchors, so the box follows its parent's
// size. An area of {0.25, 0, 0.75, 1} in a parent 800 wide spans 200 to 600.
GameObject* Box(const std::string& name, Transform* parent, Rect area, bool active) {
  GameObject* object = GameObject::Create(name, parent);
  auto* rect = object->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({area.x0, area.y0});
  rect->SetAnchorMax({area.x1, area.y1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  object->SetActive(active);
  return object;
}

void Place(GameObject* object, Rect area) {
  auto* rect = object != nullptr ? object->GetComponent<lv::engine::RectTransform>() : nullptr;
  if (rect == nullptr) return;
  rect->SetAnchorMin({area.x0, area.y0});
  rect->SetAnchorMax({area.x1, area.y1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
}

ui::Image* Fill(const std::string& name, Transform* parent, Rect area, Color color) {
  auto* image = Box(name, parent, area, true)->AddComponent<ui::Image>();
  image->SetColor(color);
  // A filled box takes no pointer hits, so it can't block a button beneath it.
  image->SetRaycastTarget(false);
  return image;
}

ui::Text* Label(const std::string& name, Transform* parent, Rect area, float size, Color color,
                ui::TextAnchor anchor) {
  auto* text = Box(name, parent, area, true)->AddComponent<ui::Text>();
  text->SetFontSize(size);
  text->SetColor(color);
  text->SetAlignment(anchor);
  text->SetRaycastTarget(false);
  return text;
}

ui::Button* Press(const std::string& name, Transform* parent, Rect area, const std::string& label, ui::Text** text) {
  GameObject* object = Box(name, parent, area, true);
  auto* image = object->AddComponent<ui::Image>();
  image->SetColor(Color(0.95f, 0.8f, 0.3f, 1));
  auto* button = object->AddComponent<ui::Button>();
  button->SetTargetGraphic(image);
  // Label turns raycasts off for the caption, so a click on the words reaches the button's own
  // image.
  ui::Text* caption = Label("Label", object->transform(), {0, 0, 1, 1}, 22, Color(0.15f, 0.1f, 0.05f, 1),
                            ui::TextAnchor::MiddleCenter);
  caption->SetText(label);
  if (text != nullptr) *text = caption;
  return button;
}

void Active(GameObject* object, bool value) {
  if (object != nullptr && object->activeSelf() != value) object->SetActive(value);
}

GameObject* TakeTemplate(const char* address, Transform* parent) {
  if (!lv::engine::PrefabRegistry::Contains(address)) {
    lv::engine::Debug::LogError(std::string("RuDiruDivove: no template registered under ") + address);
    return nullptr;
  }
  return lv::engine::PrefabRegistry::Instantiate(address, parent);
}

void DropTemplate(GameObject* object, const char* address) {
  lv::engine::Debug::LogError(std::string("RuDiruDivove: the template ") + address + " lacks its part");
  lv::engine::Object::Destroy(object);
}

// Hidden children take no row, so the ones below move up. Run it again after showing or hiding a
// row. With rowShare 0.2 the second shown row has its top at 0.8 and its bottom at 0.8 - 0.184 =
// 0.616; the missing 8% is the gap.
void StackRows(Transform* container, float rowShare) {
  if (container == nullptr) return;
  std::int32_t row = 0;
  for (int i = 0; i < container->childCount(); ++i) {
    GameObject* child = container->GetChild(i)->gameObject();
    if (!child->activeSelf()) continue;
    const float top = 1.0f - rowShare * static_cast<float>(row);
    Place(child, {0, std::max(0.0f, top - rowShare * 0.92f), 1, top});
    ++row;
  }
}

std::string MtfText(std::string_view key) { return LocalizationSystem::GetMTFLocalized(key); }

std::string MtfFormat(std::string_view key, const std::string& value) {
  std::string text = MtfText(key);
  // The first "{0}" alone is replaced; a text without one comes back unchanged, and the value is
  // not shown.
  const std::size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

GameObject* MtfObjectOf(const Ref<GameObject>& ref) { return ref.Get(); }

}  // namespace Lumaville::mtf_ui
