#pragma once
// The groundwork of the widgets: UIBehaviour (a behaviour on an object with a RectTransform),
// UiEvent (the listener list a widget raises; a throwing listener is logged and the others still
// run) and the remapping that points a copied widget hierarchy's references into the copy.
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

#include "base/event.hpp"
#include "engine/component.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"

namespace lv::engine {
class Camera;  // the cameras' component; the widgets only pass it on
}  // namespace lv::engine

namespace lv::engine::ui {

// A widget's event (onClick, onValueChanged, ...). Listeners run in the order they were added; one
// that throws is logged through Debug::LogException and the rest still run. A copied widget starts
// with no listeners: they belong to whoever subscribed to the original.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) { return *this; }

  Connection AddListener(Listener listener) {
    return event_.Add([fn = std::move(listener)](Args... args) {
      try {
        fn(args...);
      } catch (const std::exception& e) {
        Debug::LogException(e);
      } catch (...) {
        Debug::LogException(std::current_exception());
      }
    });
  }
  Connection operator+=(Listener listener) { return AddListener(std::move(listener)); }
  void RemoveListener(Connection& connection) { connection.Disconnect(); }
  void RemoveAllListeners() { event_.Clear(); }
  void Invoke(Args... args) const { event_.Invoke(args...); }
  std::size_t GetListenerCount() const { return event_.Count(); }

 private:
  Event<Args...> event_;
};

// Maps objects and components of an original hierarchy to their counterparts in a copy made by
// Object::Instantiate (same child path; a component by its type and its place among the object's
// components of that type). Anything outside the original hierarchy maps to itself; something the
// copy lacks maps to null.
class ReferenceRemap {
 public:
  ReferenceRemap(const GameObject* originalRoot, GameObject* copyRoot)
      : original_(originalRoot), copy_(copyRoot) {}

  GameObject* Map(GameObject* object) const;
  Component* Map(Component* component) const;
  template <class T>
  T* operator()(T* component) const {
    return component ? dynamic_cast<T*>(Map(static_cast<Component*>(component))) : nullptr;
  }
  template <class T>
  Ref<T> operator()(const Ref<T>& ref) const {
    return Ref<T>((*this)(ref.Get()));
  }

 private:
  const GameObject* original_;
  GameObject* copy_;
};

// The base of every widget component.
class UIBehaviour : public Behaviour {
 public:
  // Enabled on an object active in the hierarchy.
  bool IsActive() const { return isActiveAndEnabled(); }
  // The object's RectTransform; an object that has a plain Transform gets a RectTransform the first
  // time a widget needs it (handles to the old Transform read null then).
  RectTransform* rectTransform() const;

  // Points references that lead into `remap`'s original hierarchy at the copy's counterparts. Called
  // on the copy's widgets by RemapWidgetReferences.
  virtual void RemapReferences(const ReferenceRemap& remap) { (void)remap; }

 protected:
  UIBehaviour() = default;
  UIBehaviour(const UIBehaviour&) = default;
  void Awake() override;
};

// Object::Instantiate copies references as they are. RemapWidgetReferences points the copy's
// widget references (target graphics, toggle groups, scroll contents, drop-down parts, ...) that
// lead into the original's hierarchy at the copy's own objects. InstantiateWidget copies and remaps
// before the copy wakes, so its widgets start with their own references (a copied toggle joins
// the copied group, never the original's); the copy keeps the original's local placement under
// parent.
void RemapWidgetReferences(const GameObject* original, GameObject* copy);
GameObject* InstantiateWidget(const GameObject* original, Transform* parent = nullptr);

}  // namespace lv::engine::ui
