/*
 * Hands creation, attaching and activity changes to the scene manager and does the tree lookups
 * itself. Component accessors read through the owning object and fall back to neutral values while
 * there is none. The typed searches of GameObject end in the two visitors, which pass components
 * to a callback until it returns false. Downward walks use an explicit stack instead of recursion
 * and visit a parent before its children.
 */
#include "engine/game_object.hpp"

#include <stdexcept>

#include "engine/hierarchy_changes.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"

namespace lv::engine {

// ---------------------------------------------------------------------------------------------
// Component and Behaviour

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform_ : nullptr; }

// Returns a reference, so the unattached case needs a string that outlives the call, hence the
// static one.
const std::string& Component::name() const {
  static const std::string empty;
  return gameObject_ ? gameObject_->name_ : empty;
}

void Component::SetName(std::string name) {
  if (gameObject_) gameObject_->name_ = std::move(name);
}

int Component::tag() const { return gameObject_ ? gameObject_->tag_ : 0; }
// Unattached, this is false even for tag 0, although tag() then returns 0.
bool Component::CompareTag(int tag) const { return gameObject_ && gameObject_->tag_ == tag; }

void Behaviour::SetEnabled(bool enabled) {
  // Counted only for a real change, so setting the same value again does not make others repeat
  // their work.
  if (enabled != enabled_) NoteHierarchyChange();
  if (gameObject()) {
    gameObject()->manager()->SetEnabled(this, enabled);
  } else {
    // With no object there is no manager to go through, so just the flag is stored.
    enabled_ = enabled;
  }
}

// ---------------------------------------------------------------------------------------------
// GameObject

GameObject::GameObject(SceneManager* manager, std::string name) : name_(std::move(name)), manager_(manager) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  // The parent's own manager wins over the current one, so parent and child share a manager.
  SceneManager* m = parent && parent->gameObject() ? parent->gameObject()->manager() : SceneManager::Current();
  if (!m) {
    throw std::logic_error("No SceneManager exists: create one for the frame loop before creating '" +
                           name + "'.");
  }
  return m->CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  SceneManager* m = SceneManager::Current();
  if (!m || nameOrPath.empty()) return nullptr;
  std::vector<Scene*> scenes;
  for (int i = 0; i < m->sceneCount(); ++i) scenes.push_back(m->GetSceneAt(i));
  // Added last, so its objects are found only when the loaded scenes hold no match.
  scenes.push_back(m->dontDestroyOnLoadScene());
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view path = nameOrPath;
    if (path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // "/Canvas/Panel/Button" gives first "Canvas" and rest "Panel/Button"; "/Canvas" leaves rest
    // empty, and the root itself is the match.
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Scene* s : scenes) {
      for (GameObject* root : s->roots_) {
        if (!root->IsAlive() || root->destroying_ || root->name_ != first) continue;
        Transform* t = rest.empty() ? root->transform_ : root->transform_->Find(rest);
        // A root whose path leads nowhere, or to an inactive object, does not end the search: a
        // later root of the same name is still tried.
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
      }
    }
    return nullptr;
  }
  std::vector<GameObject*> stack;
  for (Scene* s : scenes) {
    // Pushed in reverse because the stack pops the last entry first: roots A, B go in as B, A, and
    // A's whole subtree is searched before B.
    for (auto it = s->roots_.rbegin(); it != s->roots_.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      GameObject* go = stack.back();
      stack.pop_back();
      // Skipping an inactive object drops its subtree too, which is right because nothing below it
      // can be active in the hierarchy.
      if (!go->IsAlive() || go->destroying_ || !go->activeInHierarchy_) continue;
      if (go->name_ == nameOrPath) return go;
      const auto& children = go->transform_->children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
    }
  }
  return nullptr;
}

void GameObject::SetActive(bool value) {
  // Compares the object's own flag, so a change under an inactive parent counts as well.
  if (value != activeSelf()) NoteHierarchyChange();
  manager_->SetActive(this, value);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  return manager_->Attach(this, std::move(component));
}

RectTransform* GameObject::MakeRectTransform() { return manager_->MakeRectTransform(this); }

Component* GameObject::GetComponentAt(int index) const {
  if (index < 0 || index >= componentCount()) {
    throw std::out_of_range("GetComponentAt: index " + std::to_string(index) + " is outside the " +
                            std::to_string(componentCount()) + " components of '" + name_ + "'.");
  }
  return components_[static_cast<std::size_t>(index)].get();
}

// The visitor must not add or remove components of the object being visited: the loop below
// iterates its component vector directly.
void GameObject::VisitInChildren(bool includeInactive, ComponentVisitor visit, void* context) const {
  std::vector<const GameObject*> stack{this};
  while (!stack.empty()) {
    const GameObject* go = stack.back();
    stack.pop_back();
    if (!go->IsAlive()) continue;
    if (!includeInactive && !go->activeInHierarchy_) continue;
    for (const auto& c : go->components_) {
      if (!visit(c.get(), context)) return;
    }
    const auto& children = go->transform_->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
  }
}

void GameObject::VisitInParents(bool includeInactive, ComponentVisitor visit, void* context) const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    const GameObject* go = t->gameObject();
    // Skips rather than stops, since an ancestor of an inactive object can itself be active.
    if (!includeInactive && !go->activeInHierarchy_) continue;
    for (const auto& c : go->components_) {
      if (!visit(c.get(), context)) return;
    }
  }
}

}  // namespace lv::engine
