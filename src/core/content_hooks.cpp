#include "core/content_hooks.hpp"

#include <utility>

#include "engine/debug.hpp"

namespace Lumaville {
namespace {

struct Hooks {
  ContentHooks::PrefabLoader loader;
  ContentHooks::HandleReleaser releaser;
};

Hooks& Installed() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

void ContentHooks::SetPrefabLoader(PrefabLoader loader) { Installed().loader = std::move(loader); }

void ContentHooks::SetHandleReleaser(HandleReleaser releaser) { Installed().releaser = std::move(releaser); }

bool ContentHooks::HasPrefabLoader() { return static_cast<bool>(Installed().loader); }

lv::engine::GameObject* ContentHooks::LoadPrefabGameObject(std::string_view path, std::string_view key,
                                                           bool keepHandle) {
  const Hooks& hooks = Installed();
  if (!hooks.loader) {
    lv::engine::Debug::LogError("No content loader is installed: cannot load \"" + std::string(path) + "\"");
    return nullptr;
  }
  return hooks.loader(path, key, keepHandle);
}

void ContentHooks::Release(std::string_view key) {
  const Hooks& hooks = Installed();
  if (hooks.releaser && !key.empty()) hooks.releaser(key);
}

void ContentHooks::ResetForTests() { Installed() = Hooks{}; }

}  // namespace Lumaville
