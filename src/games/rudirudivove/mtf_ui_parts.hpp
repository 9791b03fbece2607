#pragma once
// The small building blocks of RuDiruDivove's panels: boxes placed by their share of the parent
// (anchors from the lower left, as the canvas measures them), filled boxes, labels, buttons with a
// caption, rows stacked from the top; the panels' colours and texts.
#include <string>
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville::mtf_ui {

// Shares of the parent: left, bottom, right, top.
struct Rect {
  float x0 = 0;
  float y0 = 0;
  float x1 = 1;
  float y1 = 1;
};

lv::engine::GameObject* Box(const std::string& name, lv::engine::Transform* parent, Rect area, bool active);
void Place(lv::engine::GameObject* object, Rect area);
lv::engine::ui::Image* Fill(const std::string& name, lv::engine::Transform* parent, Rect area, lv::engine::Color color);
lv::engine::ui::Text* Label(const std::string& name, lv::engine::Transform* parent, Rect area, float size,
                            lv::engine::Color color, lv::engine::ui::TextAnchor anchor);
// A button with its caption (given back through `text` when asked for).
lv::engine::ui::Button* Press(const std::string& name, lv::engine::Transform* parent, Rect area, const std::string& label,
                              lv::engine::ui::Text** text);
void Active(lv::engine::GameObject* object, bool value);
// The active children one under the other from the top, each `rowShare` of the height.
void StackRows(lv::engine::Transform* container, float rowShare);

// A new instance of the template registered under the address, placed under the parent; none,
// logged, when the address is not registered.
lv::engine::GameObject* TakeTemplate(const char* address, lv::engine::Transform* parent);
// An instance that lacks the part it was taken for: logged and destroyed.
void DropTemplate(lv::engine::GameObject* object, const char* address);
template <class T>
T* Take(const char* address, lv::engine::Transform* parent) {
  lv::engine::GameObject* object = TakeTemplate(address, parent);
  if (object == nullptr) return nullptr;
  if (T* part = object->GetComponent<T>()) return part;
  DropTemplate(object, address);
  return nullptr;
}

template <class T>
T* Find(lv::engine::Transform* at, std::string_view path) {
  lv::engine::Transform* found = at != nullptr ? at->Find(path) : nullptr;
  return found != nullptr ? found->gameObject()->GetComponent<T>() : nullptr;
}

// ---- the panels' colours and texts

inline constexpr lv::engine::Color kMtfWhite(1, 1, 1, 1);
inline constexpr lv::engine::Color kMtfShade(0.05f, 0.08f, 0.12f, 0.78f);
inline constexpr lv::engine::Color kMtfGold(1, 0.85f, 0.35f, 1);

// The game's text of the key (the MTF table).
std::string MtfText(std::string_view key);
// The text of the key with its "{0}" replaced by the value.
std::string MtfFormat(std::string_view key, const std::string& value);
lv::engine::GameObject* MtfObjectOf(const lv::engine::Ref<lv::engine::GameObject>& ref);

}  // namespace Lumaville::mtf_ui
