#pragma once
// The rectangle a widget is laid out by, for the panels that place their parts by hand.

namespace lv::engine {
class Component;
class GameObject;
class RectTransform;
}  // namespace lv::engine

namespace Lumaville::setting_page {

// The rectangle of a widget's or an object's transform; null for null or a plain transform.
lv::engine::RectTransform* RectOf(lv::engine::Component* widget);
lv::engine::RectTransform* RectOf(lv::engine::GameObject* object);

}  // namespace Lumaville::setting_page
