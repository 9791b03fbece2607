/*
 * Maps layer names to indexes and bit masks through one process-wide table of 32 names, guarded by
 * a mutex. Lookups scan or index the table under the lock, and a mask is built from repeated name
 * lookups. Renaming a layer changes what later lookups return, but masks already built keep their
 * bits.
 */
#include "engine/layer_mask.hpp"

#include <array>
#include <mutex>

#include "engine/debug.hpp"

namespace lv::engine {
namespace {

using Table = std::array<std::string, LayerMask::kLayerCount>;

Table ProjectTable() {
  Table t;
  t[0] = "Default";
  t[1] = "TransparentFX";
  t[2] = "Ignore Raycast";
  t[4] = "Water";
  t[5] = "UI";
  t[8] = "Ground";
  t[9] = "ModelFurniture";
  t[10] = "NameText";
  t[11] = "RewardPopup";
  t[12] = "FurnitureBlock";
  return t;
}

struct Layers {
  std::mutex mutex;
  Table names = ProjectTable();
};

Layers& LayerTable() {
  static Layers s;
  return s;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots such as 3 hold an empty string, so without this test an empty name would match
  // the first of them.
  if (name.empty()) return -1;
  Layers& s = LayerTable();
  std::lock_guard lock(s.mutex);
  for (int i = 0; i < kLayerCount; ++i) {
    if (s.names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  Layers& s = LayerTable();
  std::lock_guard lock(s.mutex);
  return s.names[static_cast<std::size_t>(layer)];
}

std::int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (std::string_view n : names) {
    // NameToLayer takes the mutex itself, and it is not recursive, so no lock may be held here.
    const int layer = NameToLayer(n);
    // The shift is unsigned so that layer 31 can use the top bit. "Default" and "UI" give 1 | 32 =
    // 33.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<std::int32_t>(mask);
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount) {
    Debug::LogError("LayerMask.SetLayerName: layer " + std::to_string(layer) +
                    " is outside 0..31.");
    return;
  }
  Layers& s = LayerTable();
  std::lock_guard lock(s.mutex);
  s.names[static_cast<std::size_t>(layer)] = std::string(name);
}

void LayerMask::ResetForTests() {
  Layers& s = LayerTable();
  std::lock_guard lock(s.mutex);
  s.names = ProjectTable();
}

}  // namespace lv::engine
