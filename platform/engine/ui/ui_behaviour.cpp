#include "engine/ui/ui_behaviour.hpp"

#include <typeinfo>
#include <vector>

#include "engine/object.hpp"

namespace lv::engine::ui {

namespace {

// Child indices from root down to object; false when object is not in root's hierarchy.
bool PathFrom(const GameObject* root, const GameObject* object, std::vector<int>& path) {
  path.clear();
  const Transform* t = object->transform();
  const Transform* r = root->transform();
  while (t && t != r) {
    if (!t->parent()) return false;
    path.push_back(t->GetSiblingIndex());
    t = t->parent();
  }
  if (t != r) return false;
  std::vector<int> reversed(path.rbegin(), path.rend());
  path = std::move(reversed);
  return true;
}

GameObject* Follow(GameObject* root, const std::vector<int>& path) {
  Transform* t = root->transform();
  for (int index : path) {
    if (index < 0 || index >= t->childCount()) return nullptr;
    t = t->GetChild(index);
  }
  return t->gameObject();
}

void Collect(const Transform* t, std::vector<GameObject*>& out) {
  out.push_back(t->gameObject());
  for (const Transform* c : t->children()) Collect(c, out);
}

}  // namespace

GameObject* ReferenceRemap::Map(GameObject* object) const {
  if (!object || !original_ || !copy_) return object;
  std::vector<int> path;
  if (!PathFrom(original_, object, path)) return object;
  return Follow(copy_, path);
}

Component* ReferenceRemap::Map(Component* component) const {
  if (!component || !original_ || !copy_) return component;
  GameObject* owner = component->gameObject();
  if (!owner) return component;
  std::vector<int> path;
  if (!PathFrom(original_, owner, path)) return component;
  GameObject* target = Follow(copy_, path);
  if (!target) return nullptr;
  if (component == owner->transform()) return target->transform();
  const std::type_info& type = typeid(*component);
  int occurrence = 0;
  for (int i = 0; i < owner->componentCount(); ++i) {
    Component* c = owner->GetComponentAt(i);
    if (c == component) break;
    if (typeid(*c) == type) ++occurrence;
  }
  for (int i = 0; i < target->componentCount(); ++i) {
    Component* c = target->GetComponentAt(i);
    if (typeid(*c) == type && occurrence-- == 0) return c;
  }
  return nullptr;
}

RectTransform* UIBehaviour::rectTransform() const {
  Transform* t = transform();
  if (!t) return nullptr;
  // RectTransform is final: its type is the object's own, which is one compare where a cast walks
  // the hierarchy (the canvas pass asks this of every canvas each frame).
  if (typeid(*t) == typeid(RectTransform)) return static_cast<RectTransform*>(t);
  return gameObject()->AddComponent<RectTransform>();
}

void UIBehaviour::Awake() { (void)rectTransform(); }

void RemapWidgetReferences(const GameObject* original, GameObject* copy) {
  if (!original || !copy) return;
  const ReferenceRemap remap(original, copy);
  std::vector<GameObject*> objects;
  Collect(copy->transform(), objects);
  for (GameObject* go : objects) {
    for (auto* widget : go->GetComponents<UIBehaviour>()) {
      try {
        widget->RemapReferences(remap);
      } catch (const std::exception& e) {
        Debug::LogException(e);
      }
    }
  }
}

GameObject* InstantiateWidget(const GameObject* original, Transform* parent) {
  if (!original || !original->IsAlive()) {
    Debug::LogError("InstantiateWidget: the object to copy is null or destroyed.");
    return nullptr;
  }
  // The copy is made under an inactive holder so that its widgets wake only once their
  // references point into the copy, then it moves to its parent keeping its local placement.
  GameObject* holder = GameObject::Create("(copying " + original->name() + ")", parent);
  holder->SetActive(false);
  GameObject* copy = Object::Instantiate(original, holder->transform());
  if (copy) {
    RemapWidgetReferences(original, copy);
    copy->transform()->SetParent(parent, false);
  }
  Object::DestroyImmediate(holder);
  return copy && copy->IsAlive() ? copy : nullptr;
}

}  // namespace lv::engine::ui
