/*
 * Finds the text target of an object: its own component first, then whatever the registered
 * adapter finder returns for it.
 */
#include "ui/localization/text_target.hpp"

#include <utility>

#include "engine/game_object.hpp"

namespace Lumaville {
namespace {

ITextTarget::AdapterFinder& Finder() {
  static ITextTarget::AdapterFinder finder;
  return finder;
}

}  // namespace

ITextTarget* ITextTarget::Find(lv::engine::GameObject* object) {
  if (object == nullptr) return nullptr;
  if (auto* own = object->GetComponent<ITextTarget>()) return own;
  const AdapterFinder& finder = Finder();
  // With no finder registered, an object without its own target gives null.
  return finder ? finder(*object) : nullptr;
}

void ITextTarget::SetAdapterFinder(AdapterFinder finder) { Finder() = std::move(finder); }

}  // namespace Lumaville
