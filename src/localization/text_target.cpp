/*
 * Finds the text element of a scene object, and wraps the engine's text widget in an adapter
 * component when the object has no element of its own. The finder that makes adapters is one
 * replaceable function shared by the whole program.
 */
#include "localization/text_target.hpp"

#include <utility>

#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"

namespace Lumaville {
namespace {

// The text element of an object that carries the engine's text widget.
class TextWidgetTarget final : public lv::engine::Cloneable<TextWidgetTarget, ITextTarget> {
 public:
  TextWidgetTarget() = default;
  TextWidgetTarget(const TextWidgetTarget& other) : Cloneable(other) {}
  void SetText(std::string_view text) override {
    if (auto* widget = Widget()) widget->SetText(std::string(text));
  }
  std::string GetText() const override {
    auto* widget = Widget();
    return widget ? widget->text() : std::string();
  }

 private:
  // Looked up at each call, so the adapter keeps no pointer to the widget; without one, SetText
  // does nothing and GetText gives an empty string.
  lv::engine::ui::Text* Widget() const { return gameObject() ? gameObject()->GetComponent<lv::engine::ui::Text>() : nullptr; }
};

ITextTarget* TextWidgetAdapter(lv::engine::GameObject& object) {
  if (object.GetComponent<lv::engine::ui::Text>() == nullptr) return nullptr;
  // The adapter stays on the object as a component, so the next Find meets it first and adds no
  // second one.
  return object.AddComponent<TextWidgetTarget>();
}

ITextTarget::AdapterFinder& Finder() {
  // Created at first use and returned by reference, so that SetAdapterFinder can replace it in
  // place.
  static ITextTarget::AdapterFinder finder = TextWidgetAdapter;
  return finder;
}

}  // namespace

ITextTarget* ITextTarget::Find(lv::engine::GameObject* object) {
  if (object == nullptr) return nullptr;
  if (auto* own = object->GetComponent<ITextTarget>()) return own;
  const AdapterFinder& finder = Finder();
  return finder ? finder(*object) : nullptr;
}

void ITextTarget::SetAdapterFinder(AdapterFinder finder) {
  Finder() = finder ? std::move(finder) : AdapterFinder(TextWidgetAdapter);
}

}  // namespace Lumaville
