#pragma once
// The 32 render and physics layers of the project, by index and name, and LayerMask, a set of
// layers as a 32-bit mask (bit i is layer i). Cameras cull by these masks and ray queries filter by
// them. The names are the project's layer table: the engine's built-in layers and the layers the
// game defines, changeable at start-up with SetLayerName.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lv::engine {

struct LayerMask {
  static constexpr int kLayerCount = 32;

  std::int32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(std::int32_t mask) : value(mask) {}  // NOLINT: implicit like the engine's
  constexpr operator std::int32_t() const { return value; }  // NOLINT

  // The index of the layer with that name (exact, case-sensitive), or -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  // The layer's name; "" for an unnamed layer or an index outside 0..31.
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing.
  static std::int32_t GetMask(std::initializer_list<std::string_view> names);

  // Names (or renames) a layer of the project table; an empty name clears it. An index outside
  // 0..31 is refused with an error line.
  static void SetLayerName(int layer, std::string_view name);
  // Back to the project's table below (tests).
  static void ResetForTests();

  // The project's table: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"
  // (the engine's), and the game's 8 "Ground", 9 "ModelFurniture", 10 "NameText",
  // 11 "RewardPopup", 12 "FurnitureBlock".
  static constexpr int Default = 0;
  static constexpr int UI = 5;
};

}  // namespace lv::engine
