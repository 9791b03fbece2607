/*
 * Switches fixed popups on and off and builds the widgets they are made of. Every widget factory
 * goes through Rect or Fill, which create a child object with a RectTransform; Label, Picture and
 * PushButton then add components to the object that Rect made. PopupRoot stores the full-size root
 * in the caller's popupObject and returns the panel inside it, so widgets go under the panel while
 * visibility is switched on the root. Helpers that take an existing widget do nothing when it is
 * null.
 */
#include "ui/popups/base_popup.hpp"

#include <exception>
#include <utility>

#include "content/sprite_loader.hpp"
#include "engine/debug.hpp"
#include "services/content/assets.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville {

void BasePopup::HidePopup() {
  if (popupObject) popupObject->SetActive(false);
}

void BasePopup::ShowPopup() {
  if (popupObject) popupObject->SetActive(true);
}

void BasePopup::SetText(lv::engine::ui::Text* element, std::string_view textToApply) {
  if (!element) return;
  // The hidden element keeps its former text; the next non-empty call replaces it and activates
  // the object again.
  if (textToApply.empty()) {
    element->gameObject()->SetActive(false);
    return;
  }
  element->gameObject()->SetActive(true);
  element->SetText(std::string(textToApply));
}

void BasePopup::SetButton(lv::engine::ui::Button* button, std::function<void()> onClick) {
  if (!button) return;
  // The wrapper is bound even when onClick is empty, so the earlier listeners go in that case too.
  // The check inside matters because calling an empty std::function throws.
  BindOnlyClick(button, [onClick = std::move(onClick)] {
    if (onClick) onClick();
  });
}

lv::engine::RectTransform* PopupParts::PopupRoot(const std::string& name, lv::engine::Transform* parent,
                                                 lv::engine::Ref<lv::engine::GameObject>& popupObject,
                                                 lv::engine::Vector2 panelSize) {
  lv::engine::RectTransform* root = Fill(name, parent);
  popupObject = root->gameObject();
  return Rect("Panel", root, panelSize);
}

void PopupParts::SetVisible(lv::engine::Component* widget, bool visible) {
  if (!widget) return;
  lv::engine::GameObject* go = widget->gameObject();
  if (go->activeSelf() != visible) go->SetActive(visible);
}

lv::engine::RectTransform* PopupParts::Rect(const std::string& name, lv::engine::Transform* parent,
                                            lv::engine::Vector2 size) {
  auto* rect = lv::engine::GameObject::Create(name, parent)->AddComponent<lv::engine::RectTransform>();
  // Both anchors are the same point, so sizeDelta is the rectangle's real size and does not follow
  // the parent's size.
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition({0, 0});
  rect->SetSizeDelta(size);
  return rect;
}

lv::engine::RectTransform* PopupParts::Fill(const std::string& name, lv::engine::Transform* parent, float padding) {
  auto* rect = lv::engine::GameObject::Create(name, parent)->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition({0, 0});
  // With the anchors on the parent's corners, sizeDelta is the difference from the parent's size.
  // A padding of 10 gives -20 on each axis, which the centred pivot splits into 10 per side.
  rect->SetSizeDelta({-2 * padding, -2 * padding});
  return rect;
}

lv::engine::ui::Text* PopupParts::Label(const std::string& name, lv::engine::Transform* parent,
                                        lv::engine::Vector2 size) {
  auto* text = Rect(name, parent, size)->gameObject()->AddComponent<lv::engine::ui::Text>();
  text->SetRichText(true);
  text->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  return text;
}

lv::engine::ui::Image* PopupParts::Picture(const std::string& name, lv::engine::Transform* parent,
                                           lv::engine::Vector2 size) {
  return Rect(name, parent, size)->gameObject()->AddComponent<lv::engine::ui::Image>();
}

lv::engine::ui::Button* PopupParts::PushButton(const std::string& name, lv::engine::Transform* parent,
                                               lv::engine::ui::Text** labelText, lv::engine::Vector2 size) {
  lv::engine::ui::Image* image = Picture(name, parent, size);
  auto* button = image->gameObject()->AddComponent<lv::engine::ui::Button>();
  // The label is a child of the image and has the same size, so it covers the button and moves
  // with it.
  if (labelText) *labelText = Label("Label", image->transform(), size);
  return button;
}

std::string PopupParts::CurrencyIconName(const std::string& currencyName) {
  try {
    const SpriteLoader::Sprite icon = SpriteLoader::LoadCurrencyIcon(currencyName);
    // A missing icon and a failed load both end as an empty name, so a caller can go on presenting
    // without handling exceptions.
    return icon ? icon->address() : std::string();
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning("The icon of the currency \"" + currencyName + "\" cannot be loaded: " + error.what());
    return {};
  }
}

void PopupParts::Place(lv::engine::RectTransform* rect, lv::engine::Vector2 offset) {
  if (rect) rect->SetAnchoredPosition(offset);
}

}  // namespace Lumaville
