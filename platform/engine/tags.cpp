/*
 * Maps tag names to their index in one mutex-guarded list that only grows, so a number once given
 * stays valid. The searches turn the name into a number first, then compare numbers while visiting
 * scene components.
 */
#include "engine/tags.hpp"

#include <mutex>

#include "engine/game_object.hpp"

namespace lv::engine {
namespace {

struct TagTable {
  std::mutex mutex;
  // The order must match the constants Untagged, MainCamera and Player in the header.
  std::vector<std::string> names{"Untagged", "MainCamera", "Player"};
};

TagTable& TagData() {
  static TagTable t;
  return t;
}

struct Search {
  int tag;
  bool first;
  std::vector<GameObject*> found;
};

}  // namespace

int Tags::NameToTag(std::string_view name) {
  if (name.empty()) return Untagged;
  TagTable& t = TagData();
  std::lock_guard lock(t.mutex);
  for (std::size_t i = 0; i < t.names.size(); ++i) {
    if (t.names[i] == name) return static_cast<int>(i);
  }
  t.names.emplace_back(name);
  return static_cast<int>(t.names.size() - 1);
}

std::string Tags::TagToName(int tag) {
  TagTable& t = TagData();
  std::lock_guard lock(t.mutex);
  if (tag < 0 || static_cast<std::size_t>(tag) >= t.names.size()) return {};
  // Returns a copy made under the lock, as a later registration may reallocate the list.
  return t.names[static_cast<std::size_t>(tag)];
}

GameObject* Tags::FindWithTag(std::string_view name) {
  // Searching for an unknown name registers it as well.
  Search s{NameToTag(name), true, {}};
  Object::VisitSceneComponents(
      false,
      [](Component* c, void* ctx) {
        auto* search = static_cast<Search*>(ctx);
        // Matching only on the Transform avoids reporting an object again for its other
        // components.
        if (!dynamic_cast<Transform*>(c) || !c->gameObject()->CompareTag(search->tag)) return true;
        search->found.push_back(c->gameObject());
        // Returning false ends the visit at the first match.
        return !search->first;
      },
      &s);
  return s.found.empty() ? nullptr : s.found.front();
}

std::vector<GameObject*> Tags::FindGameObjectsWithTag(std::string_view name) {
  Search s{NameToTag(name), false, {}};
  Object::VisitSceneComponents(
      false,
      [](Component* c, void* ctx) {
        auto* search = static_cast<Search*>(ctx);
        if (dynamic_cast<Transform*>(c) && c->gameObject()->CompareTag(search->tag)) {
          search->found.push_back(c->gameObject());
        }
        return true;
      },
      &s);
  return s.found;
}

}  // namespace lv::engine
