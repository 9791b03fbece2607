/*
 * Keeps a process-wide map from address to factory and creates instances from it. Instantiate
 * looks up the factory, picks a scene manager and hands both address and factory to it, logging an
 * error and returning null when either is absent.
 */
#include "engine/prefab_registry.hpp"

#include <map>

#include "engine/debug.hpp"
#include "engine/scene_manager.hpp"

namespace lv::engine {
namespace {

// std::less<> lets find take a string_view without building a string. The function-local static is
// created on first use, so registration also works during static initialisation.
std::map<std::string, PrefabRegistry::Factory, std::less<>>& Factories() {
  static std::map<std::string, PrefabRegistry::Factory, std::less<>> factories;
  return factories;
}

}  // namespace

void PrefabRegistry::Register(std::string address, Factory factory) {
  auto& all = Factories();
  auto it = all.find(address);
  if (it != all.end()) {
    Debug::LogWarning("Prefab '" + address + "' was registered already: its factory is replaced.");
    it->second = std::move(factory);
    return;
  }
  all.emplace(std::move(address), std::move(factory));
}

bool PrefabRegistry::Unregister(std::string_view address) {
  auto& all = Factories();
  auto it = all.find(address);
  if (it == all.end()) return false;
  all.erase(it);
  return true;
}

bool PrefabRegistry::Contains(std::string_view address) { return Factories().find(address) != Factories().end(); }

// Addresses come out in sorted order, as the map keeps them.
std::vector<std::string> PrefabRegistry::Addresses() {
  std::vector<std::string> out;
  for (const auto& [address, factory] : Factories()) out.push_back(address);
  return out;
}

GameObject* PrefabRegistry::Instantiate(std::string_view address, Transform* parent) {
  auto& all = Factories();
  auto it = all.find(address);
  // An empty factory is reported like an unknown address.
  if (it == all.end() || !it->second) {
    Debug::LogError("No prefab is registered under the address '" + std::string(address) + "'.");
    return nullptr;
  }
  // The parent's own manager takes precedence over the current one.
  SceneManager* m = parent && parent->gameObject() ? parent->gameObject()->manager() : SceneManager::Current();
  if (!m) {
    Debug::LogError("Cannot instantiate '" + std::string(address) + "': no SceneManager exists.");
    return nullptr;
  }
  // Running a copy keeps the callable alive even if the factory replaces or unregisters its own
  // entry.
  const Factory factory = it->second;  // the factory may register prefabs
  return m->InstantiateFromFactory(address, factory, parent);
}

void PrefabRegistry::ClearForTests() { Factories().clear(); }

}  // namespace lv::engine
