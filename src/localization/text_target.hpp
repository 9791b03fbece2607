#pragma once
// ITextTarget: the text element a localized text component drives, as a component of the element's
// scene object. The engine's text widget is reached through an adapter component deriving from it,
// which a finder installed with SetAdapterFinder adds when the widget is there; TextLabel is a plain
// element that only keeps its text (for objects without a widget, and for tests).
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/component.hpp"

namespace Lumaville {

class ITextTarget : public lv::engine::Component {
 public:
  virtual void SetText(std::string_view text) = 0;
  virtual std::string GetText() const = 0;

  // Gives the text element of an object that has none of its own yet (for instance by adding the
  // adapter of the engine's text widget), or null.
  using AdapterFinder = std::function<ITextTarget*(lv::engine::GameObject& object)>;

  // The text element of the object: its first ITextTarget component, else what the installed
  // adapter finder gives, else null.
  static ITextTarget* Find(lv::engine::GameObject* object);
  // Installs the finder; an empty one restores the default, which adapts the engine's text widget.
  // Main thread.
  static void SetAdapterFinder(AdapterFinder finder);

 protected:
  ITextTarget() = default;
  ITextTarget(const ITextTarget& other) : lv::engine::Component(other) {}
};

// A text element that keeps the text it is given.
class TextLabel : public lv::engine::Cloneable<TextLabel, ITextTarget> {
 public:
  TextLabel() = default;
  explicit TextLabel(std::string text) : text_(std::move(text)) {}
  TextLabel(const TextLabel& other) : Cloneable(other), text_(other.text_) {}

  void SetText(std::string_view text) override {
    text_.assign(text);
    ++setCount_;
  }
  std::string GetText() const override { return text_; }
  // How many times SetText was called (tests of refreshes).
  int setCount() const { return setCount_; }

 private:
  std::string text_;
  int setCount_ = 0;
};

}  // namespace Lumaville
